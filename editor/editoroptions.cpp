/*
 * Carries the editor's settings to the options dialog and back. optionsEntries turns them into
 * text, checkOptions judges the text as typed, and storeOptions converts it into settings again.
 * Call storeOptions only after checkOptions has passed, since it converts the margins without
 * testing them. In the margins array, 0 to 3 are portrait and 4 to 7 landscape.
 */
#include "editoroptions.h"

#include "core/textutil.h"

#include <QLocale>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The tab width as the 16-bit whole number it must be; false when it is none.
bool wholeTabWidth(const QString &text, qint16 &width)
{
    const double value = numericValue(text);
    const double whole = roundHalfEven(value);
    // "4.0" is accepted as 4, "4.5" is refused because rounding changes it, and "40000" because it
    // is above 32767. The range is tested before the cast, which is undefined for a double that
    // does not fit.
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max()
        || whole != value)
        return false;
    width = qint16(whole);
    return true;
}

// A margin as a plain decimal number, which the numeric check reads back.
QString decimalText(double value)
{
    // Fixed notation keeps exponents out of the box, and the shortest form keeps just the digits
    // needed to get the same double back.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

OptionsEntries optionsEntries(const EditorSettings &settings)
{
    OptionsEntries e;
    for (int i = 0; i < 4; ++i) {
        e.margins[i] = decimalText(settings.portraitMargins[i]);
        e.margins[i + 4] = decimalText(settings.landscapeMargins[i]);
    }
    e.tabWidth = QString::number(settings.tabWidth);
    e.leftDelimiter = settings.leftDelimiter;
    e.rightDelimiter = settings.rightDelimiter;
    e.dateFormat = settings.dateFormat;
    e.printHeader = settings.printHeader != 0;
    e.printFooter = settings.printFooter != 0;
    return e;
}

OptionsCheck checkOptions(const OptionsEntries &entries)
{
    for (int i = 0; i < int(entries.margins.size()); ++i) {
        // The index i goes into the result, so a bad landscape left margin is reported as box 4.
        if (!isNumericText(entries.margins[i]))
            return {u"All print margins must be numerics."_s, OptionsBox::Margin, i};
    }
    if (!isNumericText(entries.tabWidth))
        return {u"Tab width must be a numeric."_s, OptionsBox::TabWidth};
    qint16 width = 0;
    if (!wholeTabWidth(entries.tabWidth, width))
        return {u"Tab width must be an integer."_s, OptionsBox::TabWidth};
    // A delimiter of blanks counts as missing, in line with storeOptions, which trims it. Two
    // missing delimiters pass.
    const bool left = !trimBlanks(entries.leftDelimiter).isEmpty();
    const bool right = !trimBlanks(entries.rightDelimiter).isEmpty();
    // The box named is the empty one that needs filling, not the one already filled.
    if (left && !right)
        return {u"If you enter a left delimiter you must also enter a right delimiter."_s,
                OptionsBox::RightDelimiter};
    if (right && !left)
        return {u"If you enter a right delimiter you must also enter a left delimiter."_s,
                OptionsBox::LeftDelimiter};
    return {};
}

void storeOptions(const OptionsEntries &entries, EditorSettings &settings)
{
    // Starts from the current width, which therefore stays when the text is no whole number.
    qint16 width = settings.tabWidth;
    if (wholeTabWidth(entries.tabWidth, width))
        settings.tabWidth = width;
    for (int i = 0; i < 4; ++i) {
        settings.portraitMargins[i] = numericValue(entries.margins[i]);
        settings.landscapeMargins[i] = numericValue(entries.margins[i + 4]);
    }
    settings.leftDelimiter = trimBlanks(entries.leftDelimiter);
    settings.rightDelimiter = trimBlanks(entries.rightDelimiter);
    settings.dateFormat = trimBlanks(entries.dateFormat);
    settings.printHeader = entries.printHeader ? 1 : 0;
    settings.printFooter = entries.printFooter ? 1 : 0;
}
