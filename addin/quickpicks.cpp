/*
 * Turns an edition's stored Count, Folder and Wizard texts into submenu entries, with
 * readQuickPicks() passing each favourite through quickPick().
 */
#include "quickpicks.h"

#include "addinedition.h"

#include "core/textutil.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

int quickPickCount(const QString &countText)
{
    const double value = roundHalfEven(numericValue(countText));
    // A number too large for a double reads as infinity: the cap, like any other large one.
    if (std::isnan(value) || value <= 0)
        return 0;
    // The cap comes before the cast, so int() gets at most 64: "70" and infinity both give 64, and
    // "3" gives 3.
    return int(std::min<double>(value, QuickPicks::MaxCount));
}

QuickPick quickPick(int number, const QString &folder, const QString &name)
{
    return {u"&"_s + QString::number(number) + u". "_s + name, folder + u'\\' + name};
}

QList<QuickPick> readQuickPicks(const AddInEdition &edition)
{
    const QString missing = u"0"_s;
    // A missing Count reads as "0" and gives an empty list.
    const int count = quickPickCount(edition.favoriteValue(u"Count"_s, missing));
    QList<QuickPick> picks;
    picks.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const QString number = QString::number(i);
        picks.append(quickPick(i, edition.favoriteValue(u"Folder"_s + number, missing),
                               edition.favoriteValue(u"Wizard"_s + number, missing)));
    }
    return picks;
}
