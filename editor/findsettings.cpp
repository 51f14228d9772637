/*
 * Moves the find texts and the case flag between the settings store and a FindSettings. The search
 * text is written through one function, alone or with the rest, so both ways use the same key.
 */
#include "findsettings.h"

#include "core/appinit.h"
#include "core/settings.h"

using namespace Qt::StringLiterals;

namespace {

const QString General = u"General"_s;
const QString Wizard = u"Wizard"_s;

} // namespace

FindSettings readFindSettings()
{
    FindSettings s;
    s.findString = getSetting(appKey(), General, u"FindString"_s, QString());
    qint64 caseSensitive = 0;
    if (settingToInt(getSetting(appKey(), General, u"CaseSensitive"_s, u"0"_s), caseSensitive))
        s.caseSensitive = caseSensitive != 0;
    s.replaceString = getSetting(appKey(), Wizard, u"ReplaceString"_s, QString());
    return s;
}

bool saveFindSettings(const FindSettings &settings)
{
    bool ok = saveSetting(appKey(), General, u"CaseSensitive"_s, settings.caseSensitive ? 1 : 0);
    // The call stands before "&& ok": a failed earlier write must not skip this one, yet still
    // makes the result false.
    ok = saveFindString(settings.findString) && ok;
    return saveSetting(appKey(), Wizard, u"ReplaceString"_s, settings.replaceString) && ok;
}

bool saveFindString(const QString &findString)
{
    return saveSetting(appKey(), General, u"FindString"_s, findString);
}
