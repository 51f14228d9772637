/*
 * Builds the print options from the stored text of section Wizard, with a default for what is
 * missing or does not convert.
 */
#include "printoptions.h"

#include "appinit.h"
#include "settings.h"

using namespace Qt::StringLiterals;

PrintOptions PrintOptions::read()
{
    return fromSection(getAllSettings(appKey(), u"Wizard"_s));
}

PrintOptions PrintOptions::fromSection(const QHash<QString, QString> &section)
{
    // Keys are looked up in lower case, as getAllSettings stores them.
    auto integer = [&](const QString &key, int defaultValue) {
        qint64 value = defaultValue;
        return settingToInt(section.value(key.toLower(), QString::number(defaultValue)), value)
                   ? int(value)
                   : defaultValue;
    };
    auto real = [&](const QString &key) {
        double value = 0;
        return settingToReal(section.value(key.toLower(), u"0"_s), value) ? value : 0.0;
    };
    PrintOptions o;
    o.printHeader = integer(u"PrintHeader"_s, 1);
    o.printFooter = integer(u"PrintFooter"_s, 1);
    // The digit ending the key is the array index, so "PortraitMargin2" is the top margin.
    for (int i = 0; i < 4; ++i) {
        o.portraitMargins[size_t(i)] = real(u"PortraitMargin"_s + QString::number(i));
        o.landscapeMargins[size_t(i)] = real(u"LandScapeMargin"_s + QString::number(i));
    }
    return o;
}
