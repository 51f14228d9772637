#pragma once

#include <QString>

struct RunContext;

// Scans the next segment of the line remainder: text up to the next left delimiter, and the
// item after it. Returns the item's kind (Item::...), with ItemText, ItemCode, TextBefore,
// ItemStart and the error span set, a history snapshot taken before the first delimited
// item of the segment, and the remainder moved past the item.
int scanSegment(RunContext &ctx);

// "value" or value: the value of PREFIX, SUFFIX, SEPARATOR, PREFIXADD and DEFINE. On failure
// the run's message says why, or stays as it was when the quotes are not at the value's ends.
bool readQuotedValue(RunContext &ctx, const QString &text, QString &value);
