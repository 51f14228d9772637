#pragma once

#include "edittext.h"

#include <QList>
#include <QString>

// Literal search in wizard text as stored (CR LF line breaks): the search text is matched
// character for character, whatever characters it holds. Without Match Case letters match in
// either case, one character for one, so that positions hold.

// Whether two texts are the same under the Match Case rule.
bool sameText(const QString &a, const QString &b, bool matchCase);

// The first match of `search` at or after the 1-based position `start`: its 1-based position,
// or 0 when there is none (or `search` is empty).
qsizetype findText(const QString &text, const QString &search, qsizetype start, bool matchCase);

// A selection that ends at or after the end of the text becomes the caret at position 0, so
// that the next search begins at the start.
TextRange fromStartWhenAtEnd(const QString &text, TextRange selection);

// How a search after the selection ends.
enum class FindEnd {
    Found,       // the match is selected
    EndOfText,   // no match after the caret, which goes to the end of the text
    NotFound,    // no match with the caret at position 0; the selection stays
    NothingLeft, // nothing after the selection to search (an empty text); the selection stays
};

struct FindStep
{
    FindEnd end = FindEnd::NotFound;
    TextRange selection; // afterwards
};

// One search from just after the selection (positions from 0).
FindStep findAfter(const QString &text, TextRange selection, const QString &search, bool matchCase);

struct ReplaceAllResult
{
    QString text;              // after the replacements
    QList<TextRange> replaced; // the ranges replaced, in the text as it was, in order of place
    TextRange selection;       // afterwards
    FindEnd end = FindEnd::EndOfText; // how the last search ended
};

// Replace All from the current place: the selection is replaced when it is the search text,
// then each match after it, every search starting after the text put in. It goes on from the
// start only when a replacement ends exactly at the end of the text, and then no further than
// the place where it began, so that no text is replaced twice.
ReplaceAllResult replaceAll(const QString &text, TextRange selection, const QString &search,
                            const QString &replacement, bool matchCase);
