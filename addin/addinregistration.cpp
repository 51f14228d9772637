/*
 * Checks and writes the one line in "VB.INI" by which the environment knows the add-in.
 */
#include "addinregistration.h"

#include "addinedition.h"

#include "core/inifile.h"
#include "core/settings.h"

using namespace Qt::StringLiterals;

namespace {

// The buffer the environment reads an add-in's line into, in characters.
constexpr qsizetype ProfileBufferSize = 255;

} // namespace

bool isListedInVbIni(const AddInEdition &edition)
{
    // A missing key reads as "NotFound", so it can't pass for "1"; neither can a value such as "0"
    // or "10".
    return IniFile::readValueIntoBuffer(vbIniPath(), edition.vbIniSection, edition.className,
                                        u"NotFound"_s, ProfileBufferSize)
           == u"1"_s;
}

bool listInVbIni(const AddInEdition &edition, QString &errorText)
{
    if (isListedInVbIni(edition))
        return true;
    return IniFile::writeValue(vbIniPath(), edition.vbIniSection, edition.className, u"1"_s,
                               &errorText);
}
