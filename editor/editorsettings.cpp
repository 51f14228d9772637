/*
 * Loads and saves the editor's settings in the section "Wizard" under appKey(). Reading takes the
 * whole section once into a SectionReader, which puts defaults in place of missing or unreadable
 * values and limits the numbers; saving goes key by key through a SectionWriter. Both sides must
 * use the same key names, or a saved value is not found again. The window state is written by
 * saveEditorSettings but read on its own by readFormWindowState.
 */
#include "editorsettings.h"

#include "core/appinit.h"
#include "core/printoptions.h"
#include "core/settings.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString Section = u"Wizard"_s;

// Section "Wizard" as read once, by lower-case key.
class SectionReader
{
public:
    SectionReader()
        : m_values(getAllSettings(appKey(), Section))
    {}

    QString text(const QString &key, const QString &defaultValue) const
    {
        // Lookups lower-case their key to match the map, so callers may write keys in any case.
        return m_values.value(key.toLower(), defaultValue);
    }
    // The limits apply to a stored number only; the default is returned as given. With a range of
    // 1 to 32767, a stored 0 becomes 1 and 99999 becomes 32767, while text that is no number gives
    // the default.
    qint64 integer(const QString &key, qint64 defaultValue, qint64 low, qint64 high) const
    {
        qint64 value = defaultValue;
        const auto found = m_values.constFind(key.toLower());
        if (found == m_values.cend() || !settingToInt(*found, value))
            return defaultValue;
        return std::clamp(value, low, high);
    }
    bool boolean(const QString &key, bool defaultValue) const
    {
        bool value = defaultValue;
        const auto found = m_values.constFind(key.toLower());
        return found != m_values.cend() && settingToBool(*found, value) ? value : defaultValue;
    }
    const QHash<QString, QString> &values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
};

// Upper limits that let the values read fit the qint16 and qint32 fields they are cast to.
constexpr qint64 Int16Max = 32767;
constexpr qint64 Int32Max = 2147483647;

// Writes one key after another; a key that cannot be written is remembered and the rest is
// still written.
class SectionWriter
{
public:
    void write(const QString &key, const QString &value)
    {
        // saveSetting must stand to the left of &&. The other way round, one failed key would make
        // m_ok false and stop every later write.
        m_ok = saveSetting(appKey(), Section, key, value) && m_ok;
    }
    // Callers cast whole numbers to qint64 because a plain int or qint16 would be ambiguous
    // between the qint64, bool and double overloads.
    void write(const QString &key, qint64 value) { write(key, QString::number(value)); }
    void write(const QString &key, bool value) { write(key, settingText(value)); }
    void write(const QString &key, double value) { write(key, settingText(value)); }
    bool ok() const { return m_ok; }

private:
    bool m_ok = true;
};

// Makes keys such as "LastFour1". The margin keys count from 0, the recent wizards from 1.
QString numbered(const QString &key, int digit)
{
    return key + QString::number(digit);
}

} // namespace

EditorSettings &editorSettings()
{
    // The one settings object that all callers share; it holds its defaults until someone fills
    // it.
    static EditorSettings settings;
    return settings;
}

void readEditorSettings(EditorSettings &settings, EditorWindowSettings &window,
                        const EditorDesign &design)
{
    // One reader serves the whole function, so the values come from a single reading of the
    // section.
    const SectionReader s;
    settings.fontName = s.text(u"FontName"_s, design.fontName);
    settings.fontSize = qint16(s.integer(u"FontSize"_s, design.fontSize, 1, Int16Max));
    settings.fontBold = s.boolean(u"FontBold"_s, design.fontBold);
    settings.fontItalic = s.boolean(u"FontItalic"_s, design.fontItalic);
    settings.formWidth = qint32(s.integer(u"FormWidth"_s, design.formWidth, 0, Int32Max));
    settings.formHeight = qint32(s.integer(u"FormHeight"_s, design.formHeight, 0, Int32Max));
    settings.formLeft = qint32(s.integer(u"FormLeft"_s, design.formLeft, 0, Int32Max));
    settings.formTop = qint32(s.integer(u"FormTop"_s, design.formTop, 0, Int32Max));
    settings.tabWidth = qint16(s.integer(u"TabWidth"_s, 4, 0, Int16Max));
    // The print settings read as the printing routines read them.
    const PrintOptions print = PrintOptions::fromSection(s.values());
    settings.landscapeMargins = print.landscapeMargins;
    settings.portraitMargins = print.portraitMargins;
    // Limited before the cast to 16 bits, so 40000 becomes 32767 instead of wrapping to a negative
    // number.
    settings.printHeader = qint16(std::clamp(print.printHeader, -32768, 32767));
    settings.printFooter = qint16(std::clamp(print.printFooter, -32768, 32767));
    settings.dateFormat = s.text(u"DateFormat"_s, u"mm/dd/yyyy"_s);
    settings.leftDelimiter = s.text(u"LeftDelimiter"_s, u"<"_s);
    settings.rightDelimiter = s.text(u"RightDelimiter"_s, u">"_s);

    window.showToolBar = s.boolean(u"ShowToolBar"_s, true);
    window.showStatusBar = s.boolean(u"ShowStatusBar"_s, true);
    // Keys run from 1 and the array from 0, hence i - 1; a missing entry becomes an empty string.
    for (int i = 1; i <= RecentWizardCount; ++i)
        window.lastFour[size_t(i - 1)] = s.text(numbered(u"LastFour"_s, i), QString());
}

FormState readFormWindowState(FormState current)
{
    // The current state serves as the default too, so a missing key leaves the window as it is.
    qint64 state = qint64(current);
    if (!settingToInt(
            getSetting(appKey(), Section, u"FormWindowState"_s, QString::number(qint64(current))),
            state))
        return current;
    switch (state) {
    // A minimised state is never stored; a window does not start minimised.
    case qint64(FormState::Normal):
    case qint64(FormState::Maximised):
        return FormState(state);
    // A number that is no state ends here as well, so it is never cast to FormState.
    default:
        return current;
    }
}

bool saveEditorSettings(EditorSettings &settings, const EditorWindowSettings &window,
                        const EditorWindowView &view)
{
    SectionWriter w;
    w.write(u"FontName"_s, settings.fontName);
    w.write(u"FontSize"_s, qint64(settings.fontSize));
    w.write(u"FontBold"_s, settings.fontBold);
    w.write(u"FontItalic"_s, settings.fontItalic);
    w.write(u"ShowToolBar"_s, window.showToolBar);
    w.write(u"ShowStatusBar"_s, window.showStatusBar);
    // When minimised, the key is not written and the state saved earlier stays in place.
    if (view.state != FormState::Minimised)
        w.write(u"FormWindowState"_s, qint64(view.state));
    // Only a normal window's frame is worth restoring. When maximised or minimised, the settings
    // keep the last normal frame and that is written instead. This update is why settings is not
    // const here.
    if (view.state == FormState::Normal) {
        settings.formWidth = view.width;
        settings.formHeight = view.height;
        settings.formLeft = view.left;
        settings.formTop = view.top;
    }
    // A width of 0 means no frame is known; the four keys are then skipped together, and those
    // already stored remain.
    if (settings.formWidth != 0) {
        w.write(u"FormWidth"_s, qint64(settings.formWidth));
        w.write(u"FormHeight"_s, qint64(settings.formHeight));
        w.write(u"FormLeft"_s, qint64(settings.formLeft));
        w.write(u"FormTop"_s, qint64(settings.formTop));
    }
    w.write(u"TabWidth"_s, qint64(settings.tabWidth));
    // The numbers 0 to 3 in the keys are also the array's indexes, so reordering the margins would
    // change what the stored keys mean.
    for (int i = 0; i < 4; ++i)
        w.write(numbered(u"LandScapeMargin"_s, i), settings.landscapeMargins[size_t(i)]);
    for (int i = 0; i < 4; ++i)
        w.write(numbered(u"PortraitMargin"_s, i), settings.portraitMargins[size_t(i)]);
    w.write(u"LeftDelimiter"_s, settings.leftDelimiter);
    w.write(u"RightDelimiter"_s, settings.rightDelimiter);
    w.write(u"DateFormat"_s, settings.dateFormat);
    w.write(u"PrintHeader"_s, qint64(settings.printHeader));
    w.write(u"PrintFooter"_s, qint64(settings.printFooter));
    for (int i = 1; i <= RecentWizardCount; ++i)
        w.write(numbered(u"LastFour"_s, i), window.lastFour[size_t(i - 1)]);
    return w.ok();
}
