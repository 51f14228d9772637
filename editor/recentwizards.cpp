/*
 * Keeps the short list of recent wizards and makes its menu captions. Neither function changes the
 * list it is given; the caller has to keep the one returned.
 */
#include "recentwizards.h"

using namespace Qt::StringLiterals;

namespace {

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    return text.sliced(start);
}

} // namespace

RecentWizards withRecentWizard(const RecentWizards &list, const QString &newFile)
{
    const QString entry = withoutLeadingBlanks(newFile);
    if (entry.isEmpty())
        return list;
    RecentWizards updated;
    updated[0] = entry;
    const QString key = entry.toUpper();
    size_t filled = 1;
    // With A, B, C, D in the list, opening "c" gives c, A, B, D, and opening E gives E, A, B, C:
    // the oldest falls out only when nothing was left out as a duplicate.
    for (const QString &old : list) {
        if (filled == updated.size())
            break;
        if (old.toUpper() != key)
            updated[filled++] = old;
    }
    return updated;
}

QStringList recentWizardCaptions(const RecentWizards &list)
{
    QStringList captions;
    for (const QString &entry : list) {
        if (entry.isEmpty())
            break;
        // An "&" of the path is shown as itself, not as a second access key.
        captions.append(u"&%1. "_s.arg(captions.size() + 1)
                        + QString(entry).replace(u'&', u"&&"_s));
    }
    return captions;
}
