#pragma once

// The command numbers of the library window: each menu item passes its own (101, 102, ... per
// menu), the toolbar, keys, double-clicks, column headings and drops map onto the same numbers.
namespace LibraryCommand {
enum : int {
    Drop = 1, // a drop on the outline; no menu item
    NewWizard = 101,
    OpenWizard = 102,
    ExecuteWizard = 103,
    NewFolder = 105,
    Delete = 107,
    Rename = 108,
    Properties = 109,
    Export = 111,
    Import = 112,
    Exit = 114,
    Cut = 201,
    Copy = 202,
    Paste = 203,
    SelectAll = 205,
    InvertSelection = 206,
    ViewToolbar = 301,
    ViewStatusBar = 302,
    WizardSort = 304, // the submenu of 801 and 802
    FindWizard = 401,
    Font = 403,
    Database = 405,
    HelpContents = 501,
    HelpSearch = 502,
    HelpSupport = 503,
    ReadMe = 505,
    About = 507,
    PopupCreateFolder = 601,
    PopupOpenWizard = 602,
    PopupExecuteWizard = 603,
    PopupExpandBranch = 604,
    PopupCut = 606,
    PopupCopy = 607,
    PopupPaste = 608,
    PopupDelete = 610,
    PopupRename = 611,
    PopupSeparatorProperties = 612,
    PopupProperties = 613,
    ExpandOneLevel = 701,
    ExpandBranch = 702,
    CollapseBranch = 703,
    Refresh = 705,
    SortByName = 801,
    SortByDescription = 802,
};
} // namespace LibraryCommand

// Help topics of the commands on folders and on wizards.
namespace LibraryHelp {
constexpr int Contents = 1;
constexpr int Support = 26;
constexpr int CreateFolder = 50;
constexpr int FindWizard = 60;
constexpr int RenameFolder = 51;
constexpr int DeleteFolder = 52;
constexpr int CopyFolder = 53;
constexpr int MoveFolder = 55;
constexpr int RenameWizard = 62;
constexpr int DeleteWizards = 64;
constexpr int CopyWizards = 65;
constexpr int MoveWizards = 67;
} // namespace LibraryHelp
