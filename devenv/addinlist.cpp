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
    const auto entries = IniFile::readSection(iniFilePath(u"VB.INI"_s), addInSection(sixteenBit));
    for (const auto &[key, value] : entries) {
        // A class listed twice is loaded once.
        if (value.trimmed() == u"1"_s && !classes.contains(key, Qt::CaseInsensitive))
            classes.append(key);
    }
    return classes;
}
