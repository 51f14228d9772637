/*
 * Loads and stores the search window's choices one key at a time. A stored number outside its
 * range becomes 0 on reading, so the enum casts only see 0, 1 or 2.
 */
#include "searchsettings.h"

#include "core/appinit.h"
#include "core/settings.h"

using namespace Qt::StringLiterals;

namespace {

const QString General = u"General"_s;

// The number stored under `key` when it is one of 0 to `greatest`, else 0.
int choiceSetting(const QString &key, int greatest)
{
    qint64 value = 0;
    // The range is checked on 64 bits, before narrowing, so a huge number cannot wrap into it.
    // With `greatest` 2, a stored 3 or -1 gives 0.
    if (!settingToInt(getSetting(appKey(), General, key, u"0"_s), value) || value < 0
        || value > greatest)
        return 0;
    return int(value);
}

} // namespace

SearchSettings readSearchSettings()
{
    SearchSettings s;
    s.FindString = getSetting(appKey(), General, u"FindString"_s, QString());
    qint64 caseSensitive = 0;
    s.CaseSensitive
        = settingToInt(getSetting(appKey(), General, u"CaseSensitive"_s, u"0"_s), caseSensitive)
          && caseSensitive != 0;
    s.Scope = SearchScope(choiceSetting(u"SearchScope"_s, 2));
    s.LookIn = SearchField(choiceSetting(u"LookIn"_s, 2));
    return s;
}

bool saveSearchSettings(const SearchSettings &settings)
{
    bool ok = saveSetting(appKey(), General, u"FindString"_s, settings.FindString);
    // `&& ok` stands last so that this key is written even when an earlier one failed.
    ok = saveSetting(appKey(), General, u"CaseSensitive"_s, settings.CaseSensitive ? 1 : 0) && ok;
    ok = saveSetting(appKey(), General, u"SearchScope"_s, int(settings.Scope)) && ok;
    return saveSetting(appKey(), General, u"Lookin"_s, int(settings.LookIn)) && ok;
}
