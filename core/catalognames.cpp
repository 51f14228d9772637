/*
 * Checks a proposed folder or wizard name against the rules in turn and words the first one broken
 * for the user. Nothing is looked up, so a name already taken is not noticed here.
 */
#include "catalognames.h"

#include "textutil.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// `name` itself is not changed: the tests see a trimmed copy, so the caller must trim what it
// stores, as DBQuote does.
bool checkCatalogName(CatalogName kind, const QString &name, QString &errorText)
{
    const QString noun = kind == CatalogName::Wizard ? u"wizard"_s : u"folder"_s;
    const QString trimmed = trimBlanks(name);
    if (trimmed.isEmpty()) {
        errorText = kind == CatalogName::NewFolder ? u"A folder must have a name."_s
                                                   : u"You must enter a %1 name."_s.arg(noun);
        return false;
    }
    if (trimmed.contains(u'\\')) {
        errorText = u"You can not have a backslash in a %1 name."_s.arg(noun);
        return false;
    }
    // Blanks at the ends do not count: 64 characters pass, 65 fail.
    if (trimmed.size() > MaxCatalogNameLength) {
        errorText = u"A %1 name is limited to %2 characters."_s.arg(noun).arg(MaxCatalogNameLength);
        return false;
    }
    // A name box holds one line, and a tab moves on to the next control.
    if (std::any_of(trimmed.cbegin(), trimmed.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; })) {
        errorText
            = u"A %1 name can not hold a line break or another control character."_s.arg(noun);
        return false;
    }
    return true;
}
