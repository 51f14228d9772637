/*
 * Works out the name column's width and the contents heading for the wizard list.
 */
#include "wizardlistlayout.h"

#include "core/textutil.h"

#include <algorithm>

using namespace Qt::StringLiterals;

int maxNameWidth(const QStringList &names, const TextWidth &width)
{
    int widest = 0;
    for (const QString &name : names)
        widest = std::max(widest, width(name));
    const int x = width(u"X"_s);
    // With "X" 100 wide, a widest name of 650 gives 750; 300, or no names, gives 500.
    return std::max(widest + x, 5 * x);
}

QString contentsCaption(const QString &fullPath)
{
    return u"Contents of ' "_s + trimBlanks(fullPath) + u'\'';
}
