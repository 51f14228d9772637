#pragma once

#include <QString>

// The delimited name the caret stands on in stored text (CR LF line breaks): on the caret's
// line, the names between `left` and `right` are taken from left to right, and the first whose
// right delimiter ends at or after the caret is the one; so the caret may stand anywhere from
// the start of the line up to just after that name. `caret` counts from 0. False when the line
// holds no such name (no further left delimiter, a left delimiter without a right one after
// it, or an empty delimiter); an empty name between the delimiters gives true and "".
bool delimitedNameAt(const QString &text, qsizetype caret, const QString &left,
                     const QString &right, QString &name);
