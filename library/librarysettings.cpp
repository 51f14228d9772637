/*
 * Moves the window's settings between the settings store and a LibrarySettings. Reading starts
 * from the struct's defaults and passes each field as its own fallback to a typed lookup, so a bad
 * key costs only that one value. Section Wizard is read as well, but writing touches only section
 * Directory.
 */
#include "librarysettings.h"

#include "core/appinit.h"
#include "core/settings.h"

#include <QHash>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Section = QHash<QString, QString>; // keys in lower case, as getAllSettings gives them

// A number outside the range of T is clamped, not replaced by the default: 70000 read as qint16
// gives 32767. The default is for a missing key or text that is no number.
template<typename T>
T integerOf(const Section &section, const QString &key, T defaultValue)
{
    qint64 value = 0;
    const auto found = section.constFind(key.toLower());
    if (found == section.cend() || !settingToInt(*found, value))
        return defaultValue;
    return T(
        std::clamp<qint64>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The converted value counts only when the conversion succeeds, so whatever a failed one leaves in
// `value` is ignored.
bool boolOf(const Section &section, const QString &key, bool defaultValue)
{
    bool value = defaultValue;
    const auto found = section.constFind(key.toLower());
    return found != section.cend() && settingToBool(*found, value) ? value : defaultValue;
}

double realOf(const Section &section, const QString &key, double defaultValue)
{
    double value = defaultValue;
    const auto found = section.constFind(key.toLower());
    return found != section.cend() && settingToReal(*found, value) ? value : defaultValue;
}

QString textOf(const Section &section, const QString &key, const QString &defaultValue)
{
    return section.value(key.toLower(), defaultValue);
}

} // namespace

QString librarySettingsSection()
{
    return u"Directory"_s;
}

LibrarySettings readLibrarySettings(qint16 currentState)
{
    LibrarySettings s;
    const Section directory = getAllSettings(appKey(), librarySettingsSection());
    s.SortMethod = integerOf<qint16>(directory, u"SortMethod"_s, s.SortMethod);
    // Clamping alone would let an unknown sort method through, so any other number falls back to
    // sorting by name.
    if (s.SortMethod != SortByName && s.SortMethod != SortByDescription)
        s.SortMethod = SortByName;
    s.ShowToolBar = boolOf(directory, u"ShowToolBar"_s, s.ShowToolBar);
    s.ShowStatusBar = boolOf(directory, u"ShowStatusBar"_s, s.ShowStatusBar);
    s.FormWidth = integerOf<qint32>(directory, u"FormWidth"_s, s.FormWidth);
    s.FormHeight = integerOf<qint32>(directory, u"FormHeight"_s, s.FormHeight);
    // A stored -300 becomes 0; width, height and splitter are taken as stored.
    s.FormLeft = std::max(0, integerOf<qint32>(directory, u"FormLeft"_s, s.FormLeft));
    s.FormTop = std::max(0, integerOf<qint32>(directory, u"FormTop"_s, s.FormTop));
    s.FormSplit = integerOf<qint32>(directory, u"FormSplit"_s, s.FormSplit);
    s.TreeID = integerOf<qint32>(directory, u"TreeID"_s, s.TreeID);
    s.WizardID = integerOf<qint32>(directory, u"WizardID"_s, s.WizardID);
    s.FontName = textOf(directory, u"FontName"_s, s.FontName);
    s.FontBold = boolOf(directory, u"FontBold"_s, s.FontBold);
    s.FontItalic = boolOf(directory, u"FontItalic"_s, s.FontItalic);
    s.FontSize = realOf(directory, u"FontSize"_s, s.FontSize);
    // The fallback here is the state the window has now, not the struct's default, so a missing
    // key does not change the window's state.
    s.FormWindowState = integerOf<qint16>(directory, u"FormWindowState"_s, currentState);

    const Section wizard = getAllSettings(appKey(), u"Wizard"_s);
    s.tabWidth = integerOf<int>(wizard, u"TabWidth"_s, s.tabWidth);
    s.print = PrintOptions::fromSection(wizard);
    s.dateFormat = textOf(wizard, u"DateFormat"_s, s.dateFormat);
    s.leftDelimiter = textOf(wizard, u"LeftDelimiter"_s, s.leftDelimiter);
    s.rightDelimiter = textOf(wizard, u"RightDelimiter"_s, s.rightDelimiter);
    return s;
}

bool writeLibrarySettings(const LibrarySettings &s, qint16 windowState)
{
    const QString app = appKey();
    const QString section = librarySettingsSection();
    bool ok = true;
    auto write = [&](const QString &key, const auto &value) {
        // saveSetting stands before the && so that it still runs after an earlier failure; the
        // other way round, the first failure would suppress all later writes.
        ok = saveSetting(app, section, key, value) && ok;
    };
    // A minimised state is not written, so this function leaves the previously stored state as it
    // is.
    if (windowState != FormWindowState::Minimised)
        write(u"FormWindowState"_s, int(windowState));
    write(u"SortMethod"_s, int(s.SortMethod));
    write(u"ShowToolBar"_s, s.ShowToolBar);
    write(u"ShowStatusBar"_s, s.ShowStatusBar);
    write(u"TreeID"_s, int(s.TreeID));
    write(u"WizardID"_s, int(s.WizardID));
    // A width of 0 means there is no size to keep: all five geometry keys are skipped together and
    // the stored ones are not overwritten with zeros.
    if (s.FormWidth != 0) {
        write(u"FormWidth"_s, int(s.FormWidth));
        write(u"FormHeight"_s, int(s.FormHeight));
        write(u"FormLeft"_s, int(s.FormLeft));
        write(u"FormTop"_s, int(s.FormTop));
        write(u"FormSplit"_s, int(s.FormSplit));
    }
    write(u"FontName"_s, s.FontName);
    write(u"FontBold"_s, s.FontBold);
    write(u"FontItalic"_s, s.FontItalic);
    write(u"FontSize"_s, s.FontSize);
    return ok;
}
