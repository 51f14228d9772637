#pragma once

#include <QList>
#include <QString>

// The commands of the development window, numbered by their menu item's index.
namespace DevCommand {
constexpr qint16 None = 0; // no command: the dispatcher's frame alone
constexpr qint16 New = 101;
constexpr qint16 Open = 102;
constexpr qint16 Save = 103;
constexpr qint16 SaveAs = 104;
constexpr qint16 Properties = 106;
constexpr qint16 CodeBlocks = 108;
constexpr qint16 Print = 110;
constexpr qint16 PrintSetup = 111;
constexpr qint16 RecentSeparator = 112;
constexpr qint16 Recent1 = 113; // to Recent1 + 3
constexpr qint16 Exit = 118;
constexpr qint16 Undo = 201;
constexpr qint16 Cut = 203;
constexpr qint16 Copy = 204;
constexpr qint16 Append = 205;
constexpr qint16 Paste = 206;
constexpr qint16 Clear = 207;
constexpr qint16 SelectAll = 208;
constexpr qint16 Find = 210;
constexpr qint16 FindNext = 211;
constexpr qint16 Replace = 212;
constexpr qint16 Font = 301;
constexpr qint16 Settings = 302;
constexpr qint16 ViewToolbar = 401;
constexpr qint16 ViewStatusBar = 402;
constexpr qint16 CodeBlockDefinition = 404;
constexpr qint16 Start = 501;
constexpr qint16 StartFullCompile = 502;
constexpr qint16 CompileOnly = 504;
constexpr qint16 HelpContents = 601;
constexpr qint16 HelpSearch = 602;
constexpr qint16 HelpCommandLines = 603;
constexpr qint16 HelpSupport = 604;
constexpr qint16 HelpTutorial = 606;
constexpr qint16 About = 608;
constexpr qint16 InsertYesNo = 701;
constexpr qint16 InsertSingleSelect = 702;
constexpr qint16 InsertMultipleSelect = 703;
constexpr qint16 InsertFillIn = 704;
} // namespace DevCommand

// One item of a menu: a command, or a separator (caption "-"). The recent wizards' items get
// their captions at run time. The shortcut is in portable key text ("Ctrl+N", "Del", "F3").
struct DevMenuItem
{
    qint16 menuId = 0;
    QString caption;
    QString shortcut;

    bool isSeparator() const { return caption == QLatin1String("-"); }
};

// A top-level menu (mnuFile "&File") and its items (mnuFileAction, indexed by MenuID).
struct DevMenu
{
    QString name;
    QString caption;
    QString itemName;
    QList<DevMenuItem> items;
};

// The menu bar of the development window, left to right.
const QList<DevMenu> &developmentMenus();

// The text the status bar shows while a command runs; empty for the commands that write none.
QString commandStatusText(qint16 menuId);
// What the status bar shows when a command has ended.
QString idleStatusText(); // "Press F1 for help"
// What it shows before the first command.
QString initialStatusText(); // " For Help, Press F1"

// The window's caption for a wizard: "'Name' - Quorvane Tesselo 97 Development Environment"
// with " [edit] " or, while the wizard runs or compiles, " [executing] ".
QString developmentCaption(const QString &wizardName, bool executing);
