#include "addinregistration.h"

#include "addinedition.h"

#include "core/inifile.h"
#include "core/settings.h"

using namespace Qt::StringLiterals;

namespace {

// A profile string as a fixed buffer of this many characters holds it, its last one the
// terminating character code 0.
constexpr qsizetype ProfileBufferSize = 255;

QString listedValue(const AddInEdition &edition)
{
    QString value
        = IniFile::readValue(vbIniPath(), edition.vbIniSection, edition.className, u"NotFound"_s)
              .left(ProfileBufferSize - 1);
    const qsizetype end = value.indexOf(QChar(0));
    if (end >= 0)
        value.truncate(end);
    return value;
}

} // namespace

bool isListedInVbIni(const AddInEdition &edition)
{
    return listedValue(edition) == u"1"_s;
}

bool listInVbIni(const AddInEdition &edition, QString &errorText)
{
    if (isListedInVbIni(edition))
        return true;
    return IniFile::writeValue(vbIniPath(), edition.vbIniSection, edition.className, u"1"_s,
                               &errorText);
}
