#include "settings.h"

#include "inifile.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString SettingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + u"/QuorvaneTesselo"_s;
}

QString SettingsFile(const QString &application)
{
    return SettingsFolder() + u'/' + application + u".ini"_s;
}

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    return IniFile::readValue(SettingsFile(application), section, key, defaultValue);
}

bool SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value)
{
    return IniFile::writeValue(SettingsFile(application), section, key, value);
}

bool SaveSetting(const QString &application, const QString &section, const QString &key,
                 qint64 value)
{
    return SaveSetting(application, section, key, QString::number(value));
}

bool SaveSetting(const QString &application, const QString &section, const QString &key, int value)
{
    return SaveSetting(application, section, key, QString::number(value));
}

bool SaveSetting(const QString &application, const QString &section, const QString &key, bool value)
{
    return SaveSetting(application, section, key, SettingText(value));
}

bool SaveSetting(const QString &application, const QString &section, const QString &key,
                 double value)
{
    return SaveSetting(application, section, key, SettingText(value));
}

bool DeleteSetting(const QString &application, const QString &section)
{
    return IniFile::deleteSection(SettingsFile(application), section);
}

QHash<QString, QString> GetAllSettings(const QString &application, const QString &section)
{
    QHash<QString, QString> values;
    for (const auto &[key, value] : IniFile::readSection(SettingsFile(application), section)) {
        if (!values.contains(key.toLower()))
            values.insert(key.toLower(), value);
    }
    return values;
}

QString SettingText(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

QString SettingText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool SettingToBool(const QString &text, bool &value)
{
    const QString t = text.trimmed();
    if (t.compare(u"True"_s, Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(u"False"_s, Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok)
        value = number != 0;
    return ok;
}

bool SettingToInt(const QString &text, qint64 &value)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (ok)
        value = qRound64(number);
    return ok;
}

bool SettingToReal(const QString &text, double &value)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (ok)
        value = number;
    return ok;
}
