#pragma once

#include <QString>
#include <QStringList>

// Blanks (spaces) removed from both ends: what "trimmed" means without more.
QString trimBlanks(const QString &text);
// Blanks and tabs removed from both ends, or from the start only.
QString trimBlanksTabs(const QString &text);
QString leftTrimBlanksTabs(const QString &text);
// How many blanks and tabs a text starts with.
qsizetype leadingBlanksTabs(QStringView text);
// Whether a text holds nothing but blanks and tabs (or nothing).
bool isBlankOrTabs(QStringView text);
// Blanks removed from the end only.
QString rightTrimBlanks(const QString &text);

// Splits `text` at `separator` into at most `maxCount` items, each trimmed of blanks. The
// whole text is trimmed first and one leading separator is skipped. An empty item, or more
// than `maxCount` items, makes the split fail.
bool splitList(const QString &text, QChar separator, int maxCount, QStringList &items);

// Whether a text reads as a number: blanks and tabs around it, an optional sign, digits and an
// optional decimal point (at least one digit).
bool isNumericText(const QString &text);
// The leading number of a text as a double (leading blanks and tabs skipped, an optional
// exponent); a text without one reads as 0.
double numericValue(QStringView text);
// Rounds to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double value);
