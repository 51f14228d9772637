/*
 * Holds the two editions of the add-in as constant records and reads favourites from the store
 * each one names. Code elsewhere takes an edition by reference and asks it, instead of testing the
 * bit size itself.
 */
#include "addinedition.h"

#include "automation/classnames.h"
#include "core/appinit.h"
#include "core/inifile.h"
#include "core/settings.h"

using namespace Qt::StringLiterals;

QString AddInEdition::favoriteValue(const QString &key, const QString &defaultValue) const
{
    if (favoritesStore == FavoritesStore::SuiteIni)
        return IniFile::readValue(iniFilePath(iniFileName()), favoritesSection, key, defaultValue);
    return getSetting(appKey(), favoritesSection, key, defaultValue);
}

const AddInEdition &addInEdition32()
{
    // Made on the first call and kept until the program ends, so references to it may be stored,
    // as Application does.
    static const AddInEdition edition{ClassName::AddIn, 32, u"Add-Ins32"_s,
                                      AddInEdition::FavoritesStore::Settings, u"AddIn32"_s};
    return edition;
}

const AddInEdition &addInEdition16()
{
    static const AddInEdition edition{ClassName::AddIn16, 16, u"Add-Ins16"_s,
                                      AddInEdition::FavoritesStore::SuiteIni, u"AddIn16"_s};
    return edition;
}
