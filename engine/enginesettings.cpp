#include "enginesettings.h"

#include "core/appinit.h"
#include "core/inifile.h"
#include "core/settings.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

QString wizardSetting(const QString &key, const QString &defaultValue)
{
    return GetSetting(AppKey(), u"Wizard"_s, key, defaultValue);
}

int intSetting(const QString &key, int defaultValue)
{
    qint64 value = defaultValue;
    return SettingToInt(wizardSetting(key, QString::number(defaultValue)), value) ? int(value)
                                                                                  : defaultValue;
}

double realSetting(const QString &key)
{
    double value = 0;
    return SettingToReal(wizardSetting(key, u"0"_s), value) ? value : 0;
}

} // namespace

EngineSettings EngineSettings::read()
{
    EngineSettings s;
    s.tabWidth = intSetting(u"TabWidth"_s, 4);
    for (int i = 0; i < 4; ++i) {
        s.landscapeMargins[size_t(i)] = realSetting(u"LandScapeMargin"_s + QString::number(i));
        s.portraitMargins[size_t(i)] = realSetting(u"PortraitMargin"_s + QString::number(i));
    }
    s.dateFormat = wizardSetting(u"DateFormat"_s, u"mm/dd/yyyy"_s);
    s.printHeader = intSetting(u"PrintHeader"_s, 1);
    s.printFooter = intSetting(u"PrintFooter"_s, 1);
    return s;
}

EngineSettings &EngineSettings::current()
{
    static EngineSettings settings;
    return settings;
}
