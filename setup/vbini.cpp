#include "vbini.h"

#include "core/inifile.h"
#include "core/settings.h"

using namespace Qt::StringLiterals;

QString vbLocation(const QString &key)
{
    constexpr int BufferSize = 1024;
    QString text
        = IniFile::readValue(vbIniPath(), u"Visual Basic"_s, key, QString()).left(BufferSize - 1);
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}
