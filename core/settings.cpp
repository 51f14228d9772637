/*
 * Maps application, section and key onto INI files in one per-user folder and converts values to
 * and from text. The reading and writing is done by IniFile; the typed saveSetting overloads only
 * make the text and end in the string one. The settingTo functions return false and leave `value`
 * alone when the text does not convert, so a caller can put its default there first.
 */
#include "settings.h"

#include "inifile.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString settingsFolder()
{
    // The generic location does not depend on the program's name, so all programs that call this
    // share the folder. It is not created here but by the first write.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + u"/QuorvaneTesselo"_s;
}

QString settingsFile(const QString &application)
{
    return iniFilePath(application + u".ini"_s);
}

QString vbIniPath()
{
    return iniFilePath(u"VB.INI"_s);
}

QString iniFilePath(const QString &fileName)
{
    return settingsFolder() + u'/' + fileName;
}

QString getSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    return IniFile::readValue(settingsFile(application), section, key, defaultValue);
}

bool saveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value)
{
    return IniFile::writeValue(settingsFile(application), section, key, value);
}

bool saveSetting(const QString &application, const QString &section, const QString &key,
                 qint64 value)
{
    return saveSetting(application, section, key, QString::number(value));
}

// Without this overload an int argument would be ambiguous between qint64, bool and double.
bool saveSetting(const QString &application, const QString &section, const QString &key, int value)
{
    return saveSetting(application, section, key, QString::number(value));
}

bool saveSetting(const QString &application, const QString &section, const QString &key, bool value)
{
    return saveSetting(application, section, key, settingText(value));
}

bool saveSetting(const QString &application, const QString &section, const QString &key,
                 double value)
{
    return saveSetting(application, section, key, settingText(value));
}

bool deleteSetting(const QString &application, const QString &section)
{
    return IniFile::deleteSection(settingsFile(application), section);
}

bool saveSettingSection(const QString &application, const QString &section,
                        const QList<QPair<QString, QString>> &entries, QString *errorText)
{
    return IniFile::replaceSection(settingsFile(application), section, entries, errorText);
}

QHash<QString, QString> getAllSettings(const QString &application, const QString &section)
{
    QHash<QString, QString> values;
    for (const auto &[key, value] : IniFile::readSection(settingsFile(application), section)) {
        // The first entry wins, as it does in IniFile::readValue, so both ways of reading agree on
        // a repeated key.
        if (!values.contains(key.toLower()))
            values.insert(key.toLower(), value);
    }
    return values;
}

QString settingText(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

QString settingText(double value)
{
    // The fewest digits that read back as the same number: 0.1 is stored as "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool settingToBool(const QString &text, bool &value)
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
    // Numbers count as well: "0" is false, "-1" is true.
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok)
        value = number != 0;
    return ok;
}

bool settingToInt(const QString &text, qint64 &value)
{
    bool ok = false;
    // Read as a real number, so text with a fraction converts too and is rounded: "2.5" gives 3.
    const double number = text.trimmed().toDouble(&ok);
    if (ok)
        value = qRound64(number);
    return ok;
}

bool settingToReal(const QString &text, double &value)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (ok)
        value = number;
    return ok;
}
