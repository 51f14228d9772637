/*
 * Reads the stored Wizard section into an EngineSettings; a tabwidth that is missing or that
 * settingToInt rejects leaves the width at 4.
 */
#include "enginesettings.h"

#include "core/appinit.h"
#include "core/settings.h"

using namespace Qt::StringLiterals;

EngineSettings EngineSettings::read()
{
    const QHash<QString, QString> section = getAllSettings(appKey(), u"Wizard"_s);
    EngineSettings s;
    qint64 tabWidth = 4;
    if (settingToInt(section.value(u"tabwidth"_s, u"4"_s), tabWidth))
        s.tabWidth = int(tabWidth);
    s.dateFormat = section.value(u"dateformat"_s, u"mm/dd/yyyy"_s);
    return s;
}
