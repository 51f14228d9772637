// The commands of the library window and MenuClick, the frame they all run in.

#include "frmlibrary.h"
#include "frmlibrary_p.h"

#include "librarycommands.h"
#include "usagenotes.h"

#include "core/aboutprogram.h"
#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/favorites.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/settings.h"
#include "core/ui/filedialogs.h"
#include "core/ui/helpviewer.h"
#include "core/ui/textboxes.h"
#include "core/ui/toolbar.h"
#include "library/catalogchecks.h"
#include "library/libraryprocess.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStyle>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace LibraryCommand;

namespace {

// A command number goes to MenuClick, which keeps a second command out while one runs, sets the
// status text and passes the number to runCommand. That switch picks the handler, in many cases by
// which pane has the focus and what is selected, and the handler answers with a CommandResult
// whose message is empty on success. Refusals and failures are thus returned to MenuClick, which
// shows them after the hourglass is gone. The handlers share the panes' models, the window's
// settings and the process-wide clipboard, and a listed wizard is checked against the list and the
// catalog before it is handed over.
const QString MustSelectWizard = u"You must select a wizard."_s;
const QString MustSelectFolder = u"You must select a folder."_s;

// The font dialog offers sizes from 4 to 24 points.
constexpr double LeastFontSize = 4;
constexpr double GreatestFontSize = 24;

} // namespace

// Menu and popup variants of a command share one text, and a drop shows the same text as a paste.
// An id without a case, such as Export or ViewToolbar, gives an empty string, which MenuClick
// takes as no change to the status line.
QString frmLibrary::commandStatus(int id)
{
    switch (id) {
    case Drop:
    case Paste:
    case PopupPaste:
        return u"Paste"_s;
    case NewWizard:
        return u"New Wizard"_s;
    case OpenWizard:
    case PopupOpenWizard:
        return u"Open Wizard"_s;
    case ExecuteWizard:
    case PopupExecuteWizard:
        return u"Execute Wizard"_s;
    case NewFolder:
    case PopupCreateFolder:
        return u"Create Folder"_s;
    case Delete:
    case PopupDelete:
        return u"Delete"_s;
    case Rename:
    case PopupRename:
    case Properties:
    case PopupProperties:
        return u"Properties"_s;
    case Exit:
        return u"Exit"_s;
    case Cut:
    case PopupCut:
    case Copy:
    case PopupCopy:
        return u"Cut/Copy"_s;
    case SelectAll:
        return u"Select"_s;
    case InvertSelection:
        return u"Invert"_s;
    case FindWizard:
        return u"Find"_s;
    case Font:
        return u"Font"_s;
    case Database:
        return u"Database"_s;
    case HelpContents:
        return u"Help Contents"_s;
    case HelpSearch:
        return u"Help Search"_s;
    case HelpSupport:
        return u"Help Support"_s;
    case About:
        return u"Help About"_s;
    case PopupExpandBranch:
    case ExpandBranch:
        return u"Expand Branch"_s;
    case ExpandOneLevel:
        return u"Expand"_s;
    case CollapseBranch:
        return u"Collapse"_s;
    case Refresh:
        return u"Refesh"_s;
    case LibraryCommand::SortByName:
    case LibraryCommand::SortByDescription:
        return u"Sort"_s;
    default:
        return QString(); // the status line keeps its text
    }
}

void frmLibrary::MenuClick(int MenuID)
{
    LibraryProcess &process = libraryProcess();
    // A command that arrives while another runs (or while a pane's reaction reads the
    // catalog) is dropped.
    if (process.CommandRunning)
        return;
    // From here on the function must reach its last lines: CommandRunning is cleared only there,
    // and while it stays set each later command is dropped at the test above.
    m_busy = true;
    const ActionScope scope(*this);
    PushMousePointer(MousePointer::Hourglass);
    m_toolbar->timer()->stop();
    m_toolbar->balloon()->hide();
    process.CommandRunning = true;
    CommandResult result;
    try {
        const QString status = commandStatus(MenuID);
        if (!status.isEmpty())
            m_status->setText(status);
        result = runCommand(MenuID);
    } catch (const std::exception &e) {
        // A standard exception is turned into an ordinary message, so that the pointer is restored
        // and the flags are cleared below just as after a command that returned normally.
        result.message = QString::fromLocal8Bit(e.what());
    }
    // The hourglass goes before the message box opens, so the user doesn't answer it under a wait
    // pointer.
    PopMousePointer();
    StatusCountText();
    applyMenuRules(); // the command may have filled or emptied the clipboard
    if (!result.message.isEmpty())
        ShowMessage(result.message);
    // Exit only sets the flag; the close happens here, after any message. The ActionScope above
    // puts off the deletion of the window, so the members used in the remaining lines still exist.
    if (m_exitRequested)
        close();
    // Clicks and keys that piled up during the command are delivered while CommandRunning is still
    // set, so a command among them is dropped instead of starting late.
    QApplication::processEvents();
    m_busy = false;
    process.CommandRunning = false;
}

// Runs one command and returns the text to show, empty when there is nothing to tell. It relies on
// MenuClick for the busy flags, the pointer and the message, so it is not meant to be called
// without that frame.
frmLibrary::CommandResult frmLibrary::runCommand(int id)
{
    // WhoOwnsFocus is 2 while the list has the focus; with another value, commands that fit both
    // panes act on the outline's folder.
    const bool listActive = WhoOwnsFocus == 2;
    MyOutline &outline = m_panes->outline;
    QString error;
    switch (id) {
    case NewWizard:
        return newWizard();
    case OpenWizard:
        return listActive ? handOverListedWizard(true, currentListedWizard())
                          : CommandResult{MustSelectWizard};
    case PopupOpenWizard:
        // The popup variant takes the single selected wizard, while the menu variant above takes
        // the current row. The two can differ, since a row can be current in a selection of
        // several.
        return listActive ? handOverListedWizard(true, SingleSelectedWizard())
                          : CommandResult{MustSelectWizard};
    case ExecuteWizard:
    case PopupExecuteWizard:
        return listActive ? handOverListedWizard(false, currentListedWizard())
                          : CommandResult{MustSelectWizard};
    case NewFolder:
    case PopupCreateFolder:
        // The folder selection is tested whichever pane has the focus, so a new folder can also be
        // made while the list is active.
        if (selectedOutlineRow() < 0)
            return {MustSelectFolder};
        return createFolder();
    case Delete:
    case PopupDelete:
        return deleteSelection();
    case Rename:
    case PopupRename:
        // The target is tested before either rename routine starts. The upper bound matters as
        // well as -1, because the current row is checked against the rows the model holds now.
        if (listActive) {
            const int row = listCurrentRow();
            if (row < 0 || row >= m_panes->list.rowCount())
                return {MustSelectWizard};
        } else if (selectedOutlineRow() < 0) {
            return {MustSelectFolder};
        }
        return listActive ? renameWizard() : renameFolder();
    case Properties:
    case PopupProperties:
        return showProperties();
    case Export:
        return runTransfer(false);
    case Import:
        return runTransfer(true);
    case Exit:
        // The selected wizard is noted in the settings while the list still exists; the window
        // itself is closed by MenuClick.
        m_settings.WizardID = SingleSelectedWizard();
        m_exitRequested = true;
        return {};
    case Cut:
    case PopupCut:
        return cutOrCopy(LibraryClipboard::Move);
    case Copy:
    case PopupCopy:
        return cutOrCopy(LibraryClipboard::Copy);
    case Paste:
    case PopupPaste:
        return paste();
    case Drop:
        return drop();
    case SelectAll:
        // The busy flag is lowered before the focus changes pane, as Refresh and chooseDatabase do
        // too. CommandRunning stays set, so other commands are still kept out.
        m_busy = false;
        ListBoxHasFocus();
        m_list->selectAll();
        return {};
    case InvertSelection: {
        // Toggling the range from the first to the last row flips each row once: of five rows with
        // 1 and 3 selected, 0, 2 and 4 are selected afterwards. The Rows flag widens the range,
        // given in column 0, to whole rows.
        QItemSelectionModel *selection = m_list->selectionModel();
        const QItemSelection all(m_panes->list.index(0, 0),
                                 m_panes->list.index(m_panes->list.rowCount() - 1, 0));
        selection->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        return {};
    }
    case ViewToolbar:
        m_settings.ShowToolBar = !m_settings.ShowToolBar;
        FormReDraw(1);
        return {};
    case ViewStatusBar:
        m_settings.ShowStatusBar = !m_settings.ShowStatusBar;
        FormReDraw(1);
        return {};
    case FindWizard:
        return showSearch();
    case Font:
        return chooseFont();
    case Database:
        return chooseDatabase();
    case HelpContents:
        showHelp(LibraryHelp::Contents, this);
        return {};
    case HelpSearch:
        showHelpSearch(this);
        return {};
    case HelpSupport:
        showHelp(LibraryHelp::Support, this);
        return {};
    case ReadMe:
        return showReadMe();
    case About:
        return showAbout();
    case PopupExpandBranch:
    case ExpandBranch:
        // Without a selected folder the branch commands do nothing and give no message, unlike the
        // folder commands above.
        if (const int row = selectedOutlineRow(); row >= 0) {
            if (!outline.expandBranch(*m_panes, row, error))
                return {error};
        }
        return {};
    case ExpandOneLevel:
        // The test is for a row above 0, so the outline's first row is passed over here, although
        // expanding or collapsing a branch accepts it.
        if (const int row = selectedOutlineRow(); row > 0) {
            if (!outline.DBUpdateTree(*m_panes, MyOutline::ExpandNode, error, row))
                return {error};
        }
        return {};
    case CollapseBranch:
        if (const int row = selectedOutlineRow(); row >= 0) {
            if (!outline.DBUpdateTree(*m_panes, MyOutline::CollapseNode, error, row))
                return {error};
        }
        return {};
    case Refresh:
        // When the outline can't be refreshed, neither the focus nor the list is touched and the
        // error goes back to MenuClick.
        if (!outline.DBUpdateTree(*m_panes, MyOutline::RefreshTree, error))
            return {error};
        m_busy = false;
        OutLineHasFocus();
        DBUpdateTreeList();
        return {};
    case LibraryCommand::SortByName:
    case LibraryCommand::SortByDescription:
        return sortList(id);
    default:
        return {}; // separators and numbers of no command
    }
}

frmLibrary::CommandResult frmLibrary::handOverWizard(bool editor, qint32 wizardId)
{
    QString error;
    // The leading :: is needed: inside this method the plain name finds the member, which hides
    // the free function of the same name.
    if (!::handOverWizard(m_handOver.get(), editor, wizardId, error))
        return {error};
    return {};
}

// Asks whether the wizard, under the name the list shows, is still in the catalog. False means
// that errorText is for the user and that the list has been read again, so rows taken before the
// call may no longer fit.
bool frmLibrary::wizardStillListed(qint32 wizardId, QString &errorText)
{
    if (wizardId <= 0)
        return true; // no wizard of the list: a new one, or none
    const QString name = m_panes->list.name(m_panes->list.rowOfWizard(wizardId));
    if (wizardStillThere(wizardId, name, errorText))
        return true;
    // Another program deleted it: the list shows the folder as it is now.
    DBUpdateTreeList();
    return false;
}

// Gives 0 when no row is current or the current row lies outside the model, and
// handOverListedWizard refuses that value.
qint32 frmLibrary::currentListedWizard() const
{
    const int row = listCurrentRow();
    return row >= 0 && row < m_panes->list.rowCount() ? m_panes->list.wizardId(row) : 0;
}

frmLibrary::CommandResult frmLibrary::handOverListedWizard(bool editor, qint32 wizardId)
{
    // Only a wizard the list shows now: none (0), several (-1) or one of a folder shown before
    // is no wizard to open or run.
    if (wizardId <= 0 || m_panes->list.rowOfWizard(wizardId) < 0)
        return {MustSelectWizard};
    QString error;
    // The list is only a copy read earlier, so the catalog is asked as well before the wizard goes
    // to the editor or is run.
    if (!wizardStillListed(wizardId, error))
        return {error};
    return handOverWizard(editor, wizardId);
}

// Properties exist here for wizards only. With the focus outside the list the answer is always a
// message: to select a folder if none is selected, otherwise to select a wizard.
frmLibrary::CommandResult frmLibrary::showProperties()
{
    if (WhoOwnsFocus != 2)
        return {selectedOutlineRow() < 0 ? MustSelectFolder : MustSelectWizard};
    const int row = listCurrentRow();
    if (row < 0 || row >= m_panes->list.rowCount())
        return {MustSelectWizard};
    const qint32 wizardId = m_panes->list.wizardId(row);
    QString error;
    if (!wizardStillListed(wizardId, error))
        return {error};
    if (!showUsageNotes(this, wizardId, error))
        return {error};
    // The row number was taken before the notes were shown and is passed on so that the list, read
    // again, can keep its place.
    DBUpdateTreeList(row);
    PublishFavorites();
    return {};
}

frmLibrary::CommandResult frmLibrary::cutOrCopy(qint16 operation)
{
    LibraryClipboard &clipboard = libraryProcess().clipboard;
    // Without a folder the clipboard would keep the key of one taken earlier, and a paste
    // would move that folder instead.
    const int row = selectedOutlineRow();
    if (WhoOwnsFocus != 2 && row < 0)
        return {MustSelectFolder};
    // This comes after the folder test, so a refused cut or copy leaves the clipboard as it was.
    // The catalog is not changed here; only the operation and what it applies to are recorded.
    clipboard.Operation = operation;
    if (WhoOwnsFocus == 2) {
        SaveListSelection();
        return {};
    }
    clipboard.Kind = LibraryClipboard::Folder;
    clipboard.FolderKey = m_panes->outline.folderKey(row);
    return {};
}

frmLibrary::CommandResult frmLibrary::sortList(int method)
{
    // The command's id is itself the sort method, both in the settings and for sortBy, so
    // renumbering the sort commands would change what a stored value means.
    m_settings.SortMethod = qint16(method);
    // The clipboard takes the selection, as whenever the selection is put aside.
    SaveListSelection();
    // The rows are put in the catalog's order where they are: the selection and the current
    // row stay on the same wizards, and the catalog is not read again.
    m_panes->list.sortBy(method);
    return {};
}

// Tries the chosen catalog before switching to it. Up to the login test a failure puts the old
// name back and nothing else has changed; after it the new catalog stays in use, even if the
// outline can't be built.
frmLibrary::CommandResult frmLibrary::chooseDatabase()
{
    const QString current = dbDatabaseName();
    FileQuestion question;
    question.caption = u"Current Database"_s;
    question.filters = {u"Database (*.mdb)"_s, allFilesFilter()};
    question.proposed = current;
    question.save = false;
    const QString chosen = askFileName(this, question);
    // An empty name means the dialog was cancelled, and choosing the open catalog again would
    // change nothing.
    if (chosen.isEmpty() || chosen == current)
        return {};
    dbSetDatabaseName(chosen);
    QString error;
    // The login is only a trial and is ended at once. The logout writes to its own string, so it
    // can't overwrite the reason the login failed.
    const bool loggedIn = DBLogin(error);
    QString ignored;
    DBLogout(ignored);
    if (!loggedIn) {
        dbSetDatabaseName(current);
        return {error};
    }
    // The catalog is in use either way; the user learns when the next start will not find it.
    const bool recorded = saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, chosen);
    const bool rebuilt = rebuildOutline(0, error);
    m_busy = false;
    if (rebuilt)
        OutLineHasFocus();
    // Keys of the old catalog name nothing, or something else, in the new one; the outline
    // taking the focus above has put the list's selection aside, and it goes too.
    LibraryProcess &process = libraryProcess();
    process.clipboard = LibraryClipboard();
    process.SelectedWizardIDs.clear();
    m_settings.WizardID = 0;
    // The error is returned only now, because the old clipboard, selection and wizard key had to
    // be dropped even when the rebuild failed.
    if (!rebuilt)
        return {error};
    DBUpdateTreeList();
    PublishFavorites();
    if (!recorded)
        return {u"The catalog '%1' is open, but the settings could not be written: the next start "
                "opens the catalog it opened before."_s.arg(chosen)};
    return {};
}

frmLibrary::CommandResult frmLibrary::chooseFont()
{
    bool chosen = false;
    QFont font = QFontDialog::getFont(&chosen, m_listFont, this, QString(),
                                      QFontDialog::DontUseNativeDialog);
    if (!chosen)
        return {};
    // Sizes outside the bounds are moved to the nearest one: 30 becomes 24, 3 becomes 4, and 12
    // stays.
    font.setPointSizeF(std::clamp(font.pointSizeF(), LeastFontSize, GreatestFontSize));
    // Only family, bold, italic and size are taken over, so the list font's other attributes
    // survive the dialog.
    QFont applied = m_listFont;
    applied.setFamily(font.family());
    applied.setBold(font.bold());
    applied.setItalic(font.italic());
    applied.setPointSizeF(font.pointSizeF());
    applyListFont(applied);
    // The metrics are computed from the list font and therefore follow applyListFont. Redrawing,
    // pictures and list come after, so that they work with the new sizes.
    computeScreenMetrics(m_listFont, style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    FormReDraw(2);
    loadPictures();
    DBUpdateTreeList();
    return {};
}

frmLibrary::CommandResult frmLibrary::showReadMe()
{
    const QString path = appFolder() + u"/readme.txt"_s;
    if (!QFileInfo::exists(path))
        return {u"File not found: "_s + path};
    // A false result means the desktop did not take the request to open the file, so that case
    // gets a message different from the one for a missing file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return {u"No program to show the file could be started: "_s + path};
    return {};
}

frmLibrary::CommandResult frmLibrary::showAbout()
{
    // The failure's description, then the program it was about.
    switch (launchAboutProgram()) {
    case AboutProgramStart::Started:
        return {};
    case AboutProgramStart::Missing:
        return {u"File not found: "_s + aboutProgramPath()};
    // Leads to the return after the switch, which also gives the function a result on every path.
    case AboutProgramStart::NotStarted:
        break;
    }
    return {u"The program could not be started: "_s + aboutProgramPath()};
}
