/*
 * Trims and splits texts and reads numbers from them, keeping no state between calls. The trimming
 * functions differ only in the predicate and the sides they pass to trimmed, and splitList and
 * isNumericText build on them. Only spaces, and tabs where stated, count as blank; line breaks do
 * not.
 */
#include "textutil.h"

#include <cmath>
#include <cstdlib>

namespace {

bool isBlank(QChar c)
{
    return c == u' ';
}

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

template<typename Pred>
QString trimmed(const QString &text, Pred pred, bool left, bool right)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    if (left) {
        while (begin < end && pred(text.at(begin)))
            ++begin;
    }
    if (right) {
        // The end stops at begin, so a text of nothing but blanks gives an empty result.
        while (end > begin && pred(text.at(end - 1)))
            --end;
    }
    // Nothing to cut: the returned QString shares its data with the argument.
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

} // namespace

QString trimBlanks(const QString &text)
{
    return trimmed(text, isBlank, true, true);
}

QString trimBlanksTabs(const QString &text)
{
    return trimmed(text, isBlankOrTab, true, true);
}

QString leftTrimBlanksTabs(const QString &text)
{
    return trimmed(text, isBlankOrTab, true, false);
}

qsizetype leadingBlanksTabs(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && isBlankOrTab(text.at(n)))
        ++n;
    return n;
}

bool isBlankOrTabs(QStringView text)
{
    for (QChar c : text) {
        if (!isBlankOrTab(c))
            return false;
    }
    return true;
}

QString rightTrimBlanks(const QString &text)
{
    return trimmed(text, isBlank, false, true);
}

bool splitList(const QString &text, QChar separator, int maxCount, QStringList &items)
{
    items.clear();
    QString rest = trimBlanks(text);
    // Only one separator is skipped: with a semicolon, ";a;b" gives a and b, while ";;a" still
    // starts with an empty piece and fails.
    if (rest.startsWith(separator))
        rest.remove(0, 1);
    const QStringList pieces = rest.split(separator);
    // The items were cleared above, so they are empty on this failure as well.
    if (pieces.size() > maxCount)
        return false;
    for (const QString &piece : pieces) {
        const QString item = trimBlanks(piece);
        // An empty text splits into one empty piece, so it fails here instead of giving an empty
        // list.
        if (item.isEmpty()) {
            items.clear();
            return false;
        }
        items.append(item);
    }
    return true;
}

bool isNumericText(const QString &text)
{
    const QString t = trimBlanksTabs(text);
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    // A lone sign or point gets this far but has no digit. An exponent is refused above, so "1e5"
    // is not numeric here although numericValue reads it as 100000.
    return digits > 0;
}

double numericValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    // Collects only the characters checked here, so strtod never sees forms such as "inf" or
    // hexadecimal.
    QByteArray number;
    auto digit = [&](qsizetype at) {
        return at < text.size() && text.at(at).unicode() >= u'0' && text.at(at).unicode() <= u'9';
    };
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        number += char(text.at(i++).unicode());
    qsizetype digits = 0;
    for (; digit(i); ++i, ++digits)
        number += char(text.at(i).unicode());
    if (i < text.size() && text.at(i) == u'.') {
        number += '.';
        for (++i; digit(i); ++i, ++digits)
            number += char(text.at(i).unicode());
    }
    // Covers texts like "abc" or "-." that hold no digit before an exponent.
    if (digits == 0)
        return 0;
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        // The exponent is built apart and joined only if a digit follows: "2e+" reads as 2, "2e3x"
        // as 2000.
        qsizetype j = i + 1;
        QByteArray exponent = "e";
        if (j < text.size() && (text.at(j) == u'+' || text.at(j) == u'-'))
            exponent += char(text.at(j++).unicode());
        if (digit(j)) {
            for (; digit(j); ++j)
                exponent += char(text.at(j).unicode());
            number += exponent;
        }
    }
    return std::strtod(number.constData(), nullptr);
}

double roundHalfEven(double value)
{
    // Follows the current floating-point rounding mode, which by default takes halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}
