/*
 * Reads one value of section "Visual Basic" and drops its trailing blanks, so a value of blanks
 * alone comes back empty.
 */
#include "vbini.h"

#include "core/inifile.h"
#include "core/settings.h"

using namespace Qt::StringLiterals;

QString vbLocation(const QString &key)
{
    constexpr qsizetype BufferSize = 1024;
    QString text
        = IniFile::readValueIntoBuffer(vbIniPath(), u"Visual Basic"_s, key, QString(), BufferSize);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}
