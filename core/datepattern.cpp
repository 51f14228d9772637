/*
 * Expands a date pattern in one pass from left to right. formatDatePattern measures each run of
 * one token letter, and token() turns the front of that run into text and reports how many letters
 * it took; the rest of the run is read as a further token. There is no escape, so token letters
 * inside ordinary words are expanded too: on 5 March 2024 "Day" gives "5a65".
 */
#include "datepattern.h"

#include <QLocale>

namespace {

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// The text of a run of `count` copies of the token letter `letter` (lower case); consumes
// as many of them as one token takes and returns that number in `used`.
QString token(const QDateTime &when, char16_t letter, qsizetype count, qsizetype &used)
{
    const QDate date = when.date();
    const QTime time = when.time();
    const QLocale locale;
    switch (letter) {
    case u'd':
        used = qMin<qsizetype>(count, 4);
        if (used == 1)
            return QString::number(date.day());
        if (used == 2)
            return twoDigits(date.day());
        return locale.dayName(date.dayOfWeek(),
                              used == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
    case u'm':
        used = qMin<qsizetype>(count, 4);
        if (used == 1)
            return QString::number(date.month());
        if (used == 2)
            return twoDigits(date.month());
        return locale.monthName(date.month(),
                                used == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
    // Takes four letters, two or one, never three: on 5 March 2024 "yyy" gives "24" and then the
    // day of the year, "2465".
    case u'y':
        if (count >= 4) {
            used = 4;
            return QString::number(date.year()).rightJustified(4, u'0');
        }
        if (count >= 2) {
            used = 2;
            return twoDigits(date.year() % 100);
        }
        used = 1;
        return QString::number(date.dayOfYear());
    case u'h':
        used = qMin<qsizetype>(count, 2);
        return used == 2 ? twoDigits(time.hour()) : QString::number(time.hour());
    case u'n':
        used = qMin<qsizetype>(count, 2);
        return used == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
    case u's':
        used = qMin<qsizetype>(count, 2);
        return used == 2 ? twoDigits(time.second()) : QString::number(time.second());
    // Not reached while isTokenLetter and the cases above list the same letters. `used` must be at
    // least 1 all the same, or the caller's loop would not advance.
    default:
        used = 1;
        return QString();
    }
}

bool isTokenLetter(char16_t c)
{
    return c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's';
}

} // namespace

QString formatDatePattern(const QDateTime &when, const QString &pattern)
{
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const char16_t letter = c.toLower().unicode();
        if (!isTokenLetter(letter)) {
            out += c;
            ++i;
            continue;
        }
        // Compared in lower case, so "Mm" is one run of two.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower().unicode() == letter)
            ++run;
        qsizetype used = 0;
        out += token(when, letter, run, used);
        // Advances by what the token took, not by the run: "ddddd" is the long weekday name
        // followed by the day number.
        i += used;
    }
    return out;
}
