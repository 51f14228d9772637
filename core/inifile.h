#pragma once

#include <QString>

// Profile strings in INI files: [Section] lines and name=value lines. Sections and keys match
// without regard to letter case; lines this module does not change are kept as they are.
// Nothing is cached: every call reads the file. Writes replace the file atomically under an
// inter-process lock, so several programs may share it.
//
// Values are kept on one line. A value with a line break, a control character, blanks at an
// end or a leading double quote is written in double quotes with backslash escapes
// (\" \\ \r \n \t); a quoted value is read back unquoted.
namespace IniFile {

QString readValue(const QString &path, const QString &section, const QString &key,
                  const QString &defaultValue);
// A value as the profile functions copy it into a buffer of `bufferSize` characters, the last
// of them the terminating character code 0: no more than bufferSize - 1 characters, and none
// from the first character code 0 on. The default is cut the same way.
QString readValueIntoBuffer(const QString &path, const QString &section, const QString &key,
                            const QString &defaultValue, qsizetype bufferSize);
bool writeValue(const QString &path, const QString &section, const QString &key,
                const QString &value, QString *errorText = nullptr);
// Removing a section that is not there succeeds.
bool deleteSection(const QString &path, const QString &section, QString *errorText = nullptr);
// Gives a section exactly these keys, in this order, in one write: its other keys and lines go,
// the section keeps its place in the file (a missing one is added at the end), and the rest of
// the file stays as it is.
bool replaceSection(const QString &path, const QString &section,
                    const QList<QPair<QString, QString>> &entries, QString *errorText = nullptr);
// Every key of a section, in file order, with their values.
QList<QPair<QString, QString>> readSection(const QString &path, const QString &section);

// The one-line form of a value and back.
QString encodeValue(const QString &value);
QString decodeValue(const QString &stored);

} // namespace IniFile
