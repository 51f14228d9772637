#pragma once

#include <QDateTime>
#include <QString>

// Formats a date and time by a pattern such as "mm/dd/yyyy". Tokens, in either letter case:
// d dd (day), ddd dddd (weekday name), m mm (month), mmm mmmm (month name), yy yyyy (year),
// y (day of the year), h hh (hour), n nn (minute), s ss (second). Every other character is
// copied as it stands. Names come from the default locale.
QString formatDatePattern(const QDateTime &when, const QString &pattern);
