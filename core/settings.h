#pragma once

#include <QHash>
#include <QString>

// The per-user settings store: sections of keys with text values under an application key,
// kept in "<config>/QuorvaneTesselo/<application>.ini" ($XDG_CONFIG_HOME, else ~/.config).
QString getSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue);
bool saveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value);
bool saveSetting(const QString &application, const QString &section, const QString &key,
                 qint64 value);
bool saveSetting(const QString &application, const QString &section, const QString &key, int value);
bool saveSetting(const QString &application, const QString &section, const QString &key,
                 bool value);
bool saveSetting(const QString &application, const QString &section, const QString &key,
                 double value);
bool saveSetting(const QString &application, const QString &section, const QString &key,
                 const char *value)
    = delete;
bool deleteSetting(const QString &application, const QString &section);
// Gives a section exactly these keys, in this order, in one write (see IniFile::replaceSection).
bool saveSettingSection(const QString &application, const QString &section,
                        const QList<QPair<QString, QString>> &entries,
                        QString *errorText = nullptr);
// Every key of a section at once, keys in lower case (the first of a key counts).
QHash<QString, QString> getAllSettings(const QString &application, const QString &section);

// The text forms of stored values and their readings; a reading fails on text that does not
// convert.
QString settingText(bool value);
QString settingText(double value);
bool settingToBool(const QString &text, bool &value);
bool settingToInt(const QString &text, qint64 &value);
bool settingToReal(const QString &text, double &value);

// The folder of the settings store, which also holds the suite's "KVRN97.INI" and the
// development environment's "VB.INI".
QString settingsFolder();
QString settingsFile(const QString &application);
// An INI file of that folder, such as "KVRN97.INI".
QString iniFilePath(const QString &fileName);
// "VB.INI", the development environment's own INI file, where it lists its add-ins and
// records its location.
QString vbIniPath();
