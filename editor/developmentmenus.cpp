/*
 * Supplies the development window's fixed texts: the menu bar, the status bar's messages and the
 * caption. The menus and the status texts are tables built on first use and kept in function-local
 * statics for the rest of the run. The ids in DevCommand tie them together: a menu item carries
 * its id, and commandStatusText looks its message up by the same id.
 */
#include "developmentmenus.h"

#include "core/textutil.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// Each menu lists its name, caption, item name and items, in the order of DevMenu's fields.
// Separators given as plain numbers use ids that DevCommand leaves free, such as 105 between
// SaveAs (104) and Properties (106), so a new command must not take one of those.
QList<DevMenu> buildMenus()
{
    const QString separator = u"-"_s;
    // The order of this list sets the order of the bar, not the ids: Insert (701 to 704) stands
    // before Run (501 to 504), and Options (301, 302) after it. The F1 of the Contents item is
    // part of its caption and its shortcut is empty, so code that reads shortcuts does not find F1
    // there.
    return {
        {u"mnuFile"_s,
         u"&File"_s,
         u"mnuFileAction"_s,
         {{DevCommand::New, u"&New..."_s, u"Ctrl+N"_s},
          {DevCommand::Open, u"&Open"_s, u"Ctrl+O"_s},
          {DevCommand::Save, u"&Save"_s, u"Ctrl+S"_s},
          {DevCommand::SaveAs, u"Save &As..."_s, {}},
          {105, separator, {}},
          {DevCommand::Properties, u"P&roperties..."_s, {}},
          {107, separator, {}},
          {DevCommand::CodeBlocks, u"Code Blocks..."_s, {}},
          {109, separator, {}},
          {DevCommand::Print, u"&Print..."_s, u"Ctrl+P"_s},
          {DevCommand::PrintSetup, u"Print Set&up..."_s, {}},
          {DevCommand::RecentSeparator, separator, {}},
          {DevCommand::Recent1, QString(), {}},
          {qint16(DevCommand::Recent1 + 1), QString(), {}},
          {qint16(DevCommand::Recent1 + 2), QString(), {}},
          {qint16(DevCommand::Recent1 + 3), QString(), {}},
          {117, separator, {}},
          {DevCommand::Exit, u"E&xit"_s, {}}}},
        {u"mnuEdit"_s,
         u"&Edit"_s,
         u"mnuEditAction"_s,
         {{DevCommand::Undo, u"&Undo"_s, u"Ctrl+Z"_s},
          {202, separator, {}},
          {DevCommand::Cut, u"Cu&t"_s, u"Ctrl+X"_s},
          {DevCommand::Copy, u"&Copy"_s, u"Ctrl+C"_s},
          {DevCommand::Append, u"Appen&d"_s, u"Ctrl+D"_s},
          {DevCommand::Paste, u"&Paste     "_s, u"Ctrl+V"_s},
          {DevCommand::Clear, u"Cle&ar"_s, u"Del"_s},
          {DevCommand::SelectAll, u"Select &All"_s, u"Ctrl+A"_s},
          {209, separator, {}},
          {DevCommand::Find, u"&Find..."_s, u"Ctrl+F"_s},
          {DevCommand::FindNext, u"Find &Next"_s, u"F3"_s},
          {DevCommand::Replace, u"&Replace..."_s, u"Ctrl+H"_s}}},
        {u"mnuView"_s,
         u"&View"_s,
         u"mnuViewAction"_s,
         {{DevCommand::ViewToolbar, u"&Toolbar"_s, {}},
          {DevCommand::ViewStatusBar, u"&Status Bar"_s, {}},
          {403, separator, {}},
          {DevCommand::CodeBlockDefinition, u"CodeBlock Definition..."_s, u"Shift+F2"_s}}},
        {u"mnuInsert"_s,
         u"&Insert"_s,
         u"mnuInsertAction"_s,
         {{DevCommand::InsertYesNo, u"&Yes/No Prompt..."_s, {}},
          {DevCommand::InsertSingleSelect, u"&Single Select Prompt..."_s, {}},
          {DevCommand::InsertMultipleSelect, u"&Multiple Select Prompt.."_s, {}},
          {DevCommand::InsertFillIn, u"&Fill in the Blank Prompt..."_s, {}}}},
        {u"mnuRun"_s,
         u"&Run"_s,
         u"mnuRunAction"_s,
         {{DevCommand::Start, u"&Start"_s, u"F5"_s},
          {DevCommand::StartFullCompile, u"Start With &Full Compile"_s, u"Ctrl+F5"_s},
          {503, separator, {}},
          {DevCommand::CompileOnly, u"&Compile Only"_s, u"Ctrl+F8"_s}}},
        {u"mnuOption"_s,
         u"&Options"_s,
         u"mnuOptionAction"_s,
         {{DevCommand::Font, u"&Font..."_s, {}}, {DevCommand::Settings, u"&Settings..."_s, {}}}},
        {u"mnuHelp"_s,
         u"&Help"_s,
         u"mnuHelpAction"_s,
         {{DevCommand::HelpContents, u"&Contents                                  F1"_s, {}},
          {DevCommand::HelpSearch, u"&Search for help on..."_s, {}},
          {DevCommand::HelpCommandLines, u"Help with Command &Lines"_s, {}},
          {DevCommand::HelpSupport, u"&Obtaining Technical Support"_s, {}},
          {605, separator, {}},
          {DevCommand::HelpTutorial, u"&Tutorial..."_s, {}},
          {607, separator, {}},
          {DevCommand::About, u"&About Quorvane Tesselo 97..."_s, {}}}},
    };
}

// The using directive stays inside the function so that short names such as Open, Find and Print
// do not spread over the file. Commands without an entry, such as ViewStatusBar and the Help
// items, write no status text.
QHash<qint16, QString> buildStatusTexts()
{
    using namespace DevCommand;
    QHash<qint16, QString> texts{
        {New, u"File New"_s},
        {Open, u"File Open"_s},
        {Save, u"Save Wizard"_s},
        {SaveAs, u"Save Wizard As"_s},
        {Properties, u"Properties"_s},
        {CodeBlocks, u"Code Blocks"_s},
        {Print, u"Print..."_s},
        {PrintSetup, u"Printer Setup"_s},
        {Exit, u"Exit"_s},
        {Undo, u"Undo"_s},
        {Cut, u"Cut"_s},
        {Copy, u"Copy"_s},
        {Append, u"Append"_s},
        {Paste, u"Paste"_s},
        {Clear, u"Delete"_s},
        {SelectAll, u"Select All"_s},
        {Find, u"Find"_s},
        {Replace, u"Replace"_s},
        {FindNext, u"Find Next"_s},
        {Font, u"Font"_s},
        {Settings, u"Options"_s},
        {ViewToolbar, u"View ToolBar"_s},
        {CodeBlockDefinition, u"View Code Block"_s},
        {Start, u"Executing Wizard"_s},
        {StartFullCompile, u"Compiling Wizard"_s},
        {CompileOnly, u"Compiling Wizard"_s},
    };
    // Covers ids 113 to 116, the recent wizards, with the same text as Open. The next id, 117, is
    // a separator.
    for (qint16 i = 0; i < 4; ++i)
        texts.insert(qint16(Recent1 + i), u"File Open"_s);
    // Relies on the four Insert ids being consecutive, 701 to 704. An id placed between them would
    // get this text too, and one placed after InsertFillIn would get none.
    for (qint16 id = InsertYesNo; id <= InsertFillIn; ++id)
        texts.insert(id, u"Insert prompt"_s);
    return texts;
}

} // namespace

const QList<DevMenu> &developmentMenus()
{
    // Built once, so the reference returned stays valid and later calls cost nothing more.
    static const QList<DevMenu> menus = buildMenus();
    return menus;
}

QString commandStatusText(qint16 menuId)
{
    static const QHash<qint16, QString> texts = buildStatusTexts();
    // For an id without an entry, value() returns an empty string and does not add one to the
    // table, as operator[] would.
    return texts.value(menuId);
}

QString idleStatusText()
{
    return u"Press F1 for help"_s;
}

QString initialStatusText()
{
    // Not interchangeable with idleStatusText: the wording differs and this text begins with a
    // blank.
    return u" For Help, Press F1"_s;
}

QString developmentCaption(const QString &wizardName, bool executing)
{
    // The parentheses around the choice are needed because + binds tighter than ?:, which would
    // otherwise take the whole joined text as its condition. Both state texts end with a blank, so
    // a comparison with the caption must include it.
    return u"'"_s + trimBlanks(wizardName) + u"' - Quorvane Tesselo 97 Development Environment"_s
           + (executing ? u" [executing] "_s : u" [edit] "_s);
}
