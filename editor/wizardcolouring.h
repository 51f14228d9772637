#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// What a piece of wizard text is, for the colour it is shown in.
enum class ColourKind : quint8 {
    Delimiter,        // a left or right delimiter around an item
    Keyword,          // a keyword between the delimiters, or a keyword word of a condition
    Name,             // a name between the delimiters, in a condition, or declared by DEFINE
    Number,           // a number between the delimiters, in a condition, or after TAB or SECTION
    String,           // a string literal of a condition, with its quotes
    Comment,          // REM or ' between its delimiters, with the rest of its line
    DoubledDelimiter, // a left delimiter written twice, which stands for one
    UnmatchedLeft,    // a left delimiter with no right one after it on its line
    StrayRight,       // a right delimiter outside any item
};

struct ColourSpan
{
    ColourKind kind;
    qsizetype start;
    qsizetype length;

    friend bool operator==(const ColourSpan &, const ColourSpan &) = default;
};

// The coloured pieces of one line of wizard text (without its line break), cut as the engine
// reads the line in a compile: in order, none empty, none overlapping; the text between them
// is literal text. A plain-text wizard (an empty left delimiter) has none.
QList<ColourSpan> colourLine(QStringView line, const QString &left, const QString &right);
