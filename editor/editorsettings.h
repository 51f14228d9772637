#pragma once

#include "recentwizards.h"

#include <QString>

#include <array>

// The editor's settings record, kept process-wide: read when the development window loads and
// written back by the settings save (when the window closes, and after the Font and Settings
// commands). The print settings here are those the printing routines read.
struct EditorSettings
{
    QString fontName;
    qint16 fontSize = 0; // points
    bool fontBold = false;
    bool fontItalic = false;
    qint32 formWidth = 0; // the window's normal place, twips
    qint32 formHeight = 0;
    qint32 formLeft = 0;
    qint32 formTop = 0;
    qint16 tabWidth = 4;                      // in average character widths
    std::array<double, 4> landscapeMargins{}; // inches: left, right, top, bottom
    std::array<double, 4> portraitMargins{};
    QString leftDelimiter = QStringLiteral("<"); // copied into every new wizard
    QString rightDelimiter = QStringLiteral(">");
    qint16 printHeader = 1; // 0 or 1
    qint16 printFooter = 1;
    QString dateFormat = QStringLiteral("mm/dd/yyyy");
};

EditorSettings &editorSettings();

// What the development window keeps in the same section besides the record.
struct EditorWindowSettings
{
    bool showToolBar = true;
    bool showStatusBar = true;
    RecentWizards lastFour;
};

// The values a key takes when it is missing: the design font of the text area and the design
// place of the window.
struct EditorDesign
{
    QString fontName;
    qint16 fontSize = 0;
    bool fontBold = false;
    bool fontItalic = false;
    qint32 formWidth = 0;
    qint32 formHeight = 0;
    qint32 formLeft = 0;
    qint32 formTop = 0;
};

// Reads section "Wizard" of the settings store. A missing key, or a value that does not read as
// its type, gives the default; a negative left or top reads as 0.
void readEditorSettings(EditorSettings &settings, EditorWindowSettings &window,
                        const EditorDesign &design);

// The window's state as FormWindowState stores it.
enum class FormState : qint16 { Normal = 0, Minimised = 1, Maximised = 2 };

// FormWindowState, or `current` when it is missing or unreadable.
FormState readFormWindowState(FormState current);

// The window as the settings save finds it: its state and, in the normal state, its place.
struct EditorWindowView
{
    FormState state = FormState::Normal;
    qint32 width = 0; // twips
    qint32 height = 0;
    qint32 left = 0;
    qint32 top = 0;
};

// The settings save: the font keys, ShowToolBar, ShowStatusBar, FormWindowState (not for a
// minimised window), the window's place (taken into `settings` first when the window is in
// its normal state; written only once a width is known), TabWidth, the margins, the delimiters,
// DateFormat, PrintHeader, PrintFooter and LastFour1 to LastFour4, in that order. False when a
// key could not be written; the keys after it are still tried.
bool saveEditorSettings(EditorSettings &settings, const EditorWindowSettings &window,
                        const EditorWindowView &view);
