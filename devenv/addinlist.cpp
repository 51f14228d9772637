/*
 * Reads and writes the development environment's entries in the INI file at vbIniPath: the add-ins
 * switched on for an edition, and the location of the environment itself.
 */
#include "addinlist.h"

#include "core/inifile.h"
#include "core/settings.h"

using namespace Qt::StringLiterals;

QString addInSection(bool sixteenBit)
{
    return sixteenBit ? u"Add-Ins16"_s : u"Add-Ins32"_s;
}

QStringList addInsToLoad(bool sixteenBit)
{
    QStringList classes;
    const auto entries = IniFile::readSection(vbIniPath(), addInSection(sixteenBit));
    // Values are trimmed, so a 1 with blanks around it counts, while 01 does not. Of keys that
    // differ only in case, the first spelling is kept.
    for (const auto &[key, value] : entries) {
        // A class listed twice is loaded once.
        if (value.trimmed() == u"1"_s && !classes.contains(key, Qt::CaseInsensitive))
            classes.append(key);
    }
    return classes;
}

bool recordEnvironmentLocation(bool sixteenBit, const QString &program)
{
    const QString file = vbIniPath();
    const QString section = u"Visual Basic"_s;
    const QString key = sixteenBit ? u"vb16location"_s : u"vb32location"_s;
    if (IniFile::readValue(file, section, key, QString()) == program)
        return true;
    return IniFile::writeValue(file, section, key, program);
}
