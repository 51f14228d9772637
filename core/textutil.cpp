#include "textutil.h"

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
        while (end > begin && pred(text.at(end - 1)))
            --end;
    }
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

} // namespace

QString TrimBlanks(const QString &text)
{
    return trimmed(text, isBlank, true, true);
}

QString TrimBlanksTabs(const QString &text)
{
    return trimmed(text, isBlankOrTab, true, true);
}

QString LeftTrimBlanksTabs(const QString &text)
{
    return trimmed(text, isBlankOrTab, true, false);
}

QString RightTrimBlanks(const QString &text)
{
    return trimmed(text, isBlank, false, true);
}

bool SplitList(const QString &text, QChar separator, int maxCount, QStringList &items)
{
    items.clear();
    QString rest = TrimBlanks(text);
    if (rest.startsWith(separator))
        rest.remove(0, 1);
    const QStringList pieces = rest.split(separator);
    if (pieces.size() > maxCount)
        return false;
    for (const QString &piece : pieces) {
        const QString item = TrimBlanks(piece);
        if (item.isEmpty()) {
            items.clear();
            return false;
        }
        items.append(item);
    }
    return true;
}
