#pragma once

#include "core/printoptions.h"
#include "library/mylist.h"

#include <QString>

// Window states as the settings store keeps them.
namespace FormWindowState {
constexpr qint16 Normal = 0;
constexpr qint16 Minimised = 1;
constexpr qint16 Maximised = 2;
} // namespace FormWindowState

// What the library window keeps in section Directory of the settings store, with the values of
// section Wizard that it reads for printing and new wizards. Sizes and places are in twips.
struct LibrarySettings
{
    // The window's design size and place, and the splitter's design position.
    static constexpr qint32 DesignWidth = 7875;
    static constexpr qint32 DesignHeight = 4695;
    static constexpr qint32 DesignLeft = 1950;
    static constexpr qint32 DesignTop = 2085;
    static constexpr qint32 DesignSplit = 3675;
    // The design width of the window minus the right edge of the list.
    static constexpr qint32 DesignRightMargin = 90;
    // A third of the design width of the heading over the outline (3570).
    static constexpr qint32 DesignMinPaneWidth = 3570 / 3;

    qint16 SortMethod = SortByName; // or SortByDescription
    bool ShowToolBar = true;
    bool ShowStatusBar = true;
    qint32 FormWidth = DesignWidth;
    qint32 FormHeight = DesignHeight;
    qint32 FormLeft = DesignLeft;
    qint32 FormTop = DesignTop;
    qint32 FormSplit = DesignSplit;
    qint32 TreeID = 0;   // the folder the list shows; 0 none
    qint32 WizardID = 0; // the current wizard; -1 when several were selected at exit
    // The list's font; a key that cannot be read keeps the design font's value.
    QString FontName = QStringLiteral("MS Sans Serif");
    bool FontBold = false;
    bool FontItalic = false;
    double FontSize = 9.75;
    qint16 FormWindowState = FormWindowState::Normal;

    // Kept without keys.
    qint32 rightMargin = DesignRightMargin;
    qint32 minPaneWidth = DesignMinPaneWidth;

    // Section Wizard, read and never written.
    int tabWidth = 4;
    PrintOptions print;
    QString dateFormat = QStringLiteral("mm/dd/yyyy");
    QString leftDelimiter = QStringLiteral("<");
    QString rightDelimiter = QStringLiteral(">");
};

// Reads the settings; a missing or unreadable key takes its default, FormWindowState that of
// `currentState` (the state the window has). A negative FormLeft or FormTop reads as 0.
LibrarySettings readLibrarySettings(qint16 currentState);

// Writes the keys in the order the window saves them as it closes: FormWindowState (unless
// `windowState` is minimised), SortMethod, ShowToolBar, ShowStatusBar, TreeID, WizardID; then,
// when FormWidth is not 0, FormWidth, FormHeight, FormLeft, FormTop and FormSplit; last the
// four font keys. False when a write failed (the others are still made).
bool writeLibrarySettings(const LibrarySettings &settings, qint16 windowState);

// The section of the settings store these keys live in.
QString librarySettingsSection(); // "Directory"
