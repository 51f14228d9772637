#pragma once

#include "editorsettings.h"

#include <QString>

#include <array>

// The entries of the editor's settings dialog as typed: the eight print margins (portrait
// left, right, top, bottom, then landscape in the same order), the tab width, the default
// delimiters, the date format and the two print switches.
struct OptionsEntries
{
    std::array<QString, 8> margins;
    QString tabWidth;
    QString leftDelimiter;
    QString rightDelimiter;
    QString dateFormat;
    bool printHeader = false;
    bool printFooter = false;
};

// The box a failed check puts the focus on.
enum class OptionsBox { None, Margin, TabWidth, LeftDelimiter, RightDelimiter };

struct OptionsCheck
{
    QString message; // empty when every check passed
    OptionsBox box = OptionsBox::None;
    int margin = -1; // the margin box, for OptionsBox::Margin
    bool passed() const { return box == OptionsBox::None; }
};

// The entries the dialog starts with.
OptionsEntries optionsEntries(const EditorSettings &settings);

// The checks of OK, in order; the first that fails gives its message and its box.
OptionsCheck checkOptions(const OptionsEntries &entries);

// Stores entries that passed the checks: the tab width as a whole number, the margins, the
// delimiters and the date format trimmed of blanks, the print switches as 0 or 1.
void storeOptions(const OptionsEntries &entries, EditorSettings &settings);
