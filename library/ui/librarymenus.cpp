/*
 * Fills the window's menu bar and one pop-up menu from static tables, then adapts their items to
 * the state of the window. An entry's id gives the object name, the key in m_items and the number
 * handed to the run callback. The adjust functions therefore reach an item by id alone, and an id
 * passed to them has to be in the tables, since a lookup that finds nothing gives a null pointer.
 * They set enabling, visibility, ticks and help topics on the existing actions; no menu is
 * rebuilt.
 */
#include "librarymenus.h"

#include "librarycommands.h"

#include "core/ui/helpcontext.h"
#include "core/ui/menubarkeys.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace {

using namespace LibraryCommand;

// A separator is an item without a caption.
struct MenuEntry
{
    // Separators need an id as well, because they are stored and can be hidden like commands. The
    // bare numbers in the tables, such as 104 or 605, are separators.
    int id;
    QString caption;
    // Left empty in the pop-up menu even where the menu bar has the same command: two actions with
    // one key in a window would make the key ambiguous, and neither would run.
    QKeySequence shortcut = {};
};

struct MenuTable
{
    // Becomes the menu's object name. The constructor also tells the pop-up menu by it, so that
    // name must match in both places.
    QString name;
    QString caption;
    QList<MenuEntry> items;
};

// The menus in the order of the menu bar; the pop-up menu last, kept off the bar.
const QList<MenuTable> &menuTables()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QList<MenuTable> tables = {
        {u"mnuFile"_s,
         u"&File"_s,
         {{NewWizard, u"&New Wizard"_s},
          {OpenWizard, u"&Open Wizard"_s, QKeySequence(Qt::CTRL | Qt::Key_O)},
          {ExecuteWizard, u"&Execute Wizard"_s, QKeySequence(Qt::Key_F5)},
          {104, {}},
          {NewFolder, u"New &Folder..."_s},
          {106, {}},
          {Delete, u"&Delete"_s, QKeySequence(Qt::Key_Delete)},
          {Rename, u"Rena&me"_s},
          {Properties, u"P&roperties"_s},
          {110, {}},
          {Export, u"Ex&port..."_s},
          {Import, u"&Import..."_s},
          {113, {}},
          {Exit, u"E&xit"_s}}},
        {u"mnuEdit"_s,
         u"&Edit"_s,
         {{Cut, u"Cu&t"_s, QKeySequence(Qt::CTRL | Qt::Key_X)},
          {Copy, u"&Copy"_s, QKeySequence(Qt::CTRL | Qt::Key_C)},
          {Paste, u"&Paste"_s, QKeySequence(Qt::CTRL | Qt::Key_V)},
          {204, {}},
          {SelectAll, u"Select &All"_s, QKeySequence(Qt::CTRL | Qt::Key_A)},
          {InvertSelection, u"&Invert Selection"_s}}},
        {u"mnuView"_s,
         u"&View"_s,
         {{ViewToolbar, u"&Toolbar"_s},
          {ViewStatusBar, u"&Status Bar"_s},
          {303, {}},
          {WizardSort, u"&Wizard Sort"_s}}},
        {u"mnuFolder"_s,
         u"Fo&lder"_s,
         {{ExpandOneLevel, u"E&xpand One Level"_s},
          {ExpandBranch, u"Expand &Branch"_s},
          {CollapseBranch, u"&Collapse Branch"_s},
          {704, {}},
          {Refresh, u"&Refresh"_s}}},
        {u"mnuTools"_s,
         u"&Tools"_s,
         {{FindWizard, u"&Find WIzard...."_s},
          {402, {}},
          {Font, u"Fo&nt"_s},
          {404, {}},
          {Database, u"&Database..."_s}}},
        // The F1 that the caption shows is the item's shortcut.
        {u"mnuHelp"_s,
         u"&Help"_s,
         {{HelpContents, u"&Contents"_s, QKeySequence(Qt::Key_F1)},
          {HelpSearch, u"&Search for Help On..."_s},
          {HelpSupport, u"&Support"_s},
          {504, {}},
          {ReadMe, u"&Read Me..."_s},
          {506, {}},
          {About, u"&About Quorvane Tesselo 97..."_s}}},
        {u"Popup"_s,
         u"Popup"_s,
         {{PopupCreateFolder, u"Create &Folder"_s},
          {PopupOpenWizard, u"&Open Wizard"_s},
          {PopupExecuteWizard, u"&Execute Wizard"_s},
          {PopupExpandBranch, u"&Expand Branch"_s},
          {605, {}},
          {PopupCut, u"Cu&t"_s},
          {PopupCopy, u"&Copy"_s},
          {PopupPaste, u"&Paste"_s},
          {609, {}},
          {PopupDelete, u"&Delete"_s},
          {PopupRename, u"Re&name"_s},
          {PopupSeparatorProperties, {}},
          {PopupProperties, u"P&roperties"_s}}},
    };
    return tables;
}

// Kept apart from the tables because these two fill the submenu of WizardSort, not a menu of the
// bar.
const QList<MenuEntry> sortItems
    = {{SortByName, u"by &Name"_s}, {SortByDescription, u"by &Description"_s}};

QString itemName(int id)
{
    return u"MenuID(%1)"_s.arg(id);
}

} // namespace

LibraryMenus::LibraryMenus(QMainWindow *window, std::function<void(int command)> run)
{
    QMenuBar *bar = window->menuBar();
    bar->setObjectName(u"MainMenu"_s);
    // Serves commands, separators and the sort entries alike, so that all of them end up in
    // m_items.
    auto addItem = [&](QMenu *menu, const MenuEntry &entry) {
        QAction *item
            = entry.caption.isEmpty() ? menu->addSeparator() : menu->addAction(entry.caption);
        item->setObjectName(itemName(entry.id));
        if (!entry.shortcut.isEmpty()) {
            item->setShortcut(entry.shortcut);
            item->setShortcutContext(Qt::WindowShortcut);
        }
        if (!entry.caption.isEmpty()) {
            // The handler holds copies of run and id, because the parameters they come from are
            // gone when the item is triggered.
            const int id = entry.id;
            QObject::connect(item, &QAction::triggered, window, [run, id] { run(id); });
        }
        m_items.insert(entry.id, item);
        return item;
    };
    for (const MenuTable &entry : menuTables()) {
        const bool popup = entry.name == u"Popup"_s;
        auto *menu = popup ? new QMenu(entry.caption, window) : bar->addMenu(entry.caption);
        menu->setObjectName(entry.name);
        for (const MenuEntry &item : entry.items) {
            QAction *action = addItem(menu, item);
            // Added as an ordinary item first and then given a submenu. The sort entries go
            // through addItem() too, so 801 and 802 are run and looked up like the others.
            if (item.id == WizardSort) {
                auto *sort = new QMenu(item.caption, menu);
                sort->setObjectName(u"mnuWizardSort"_s);
                for (const MenuEntry &order : sortItems)
                    addItem(sort, order);
                action->setMenu(sort);
            }
        }
        installMenuHelpKey(menu);
        m_menus.append(menu);
    }
    // The shortcuts work while the pop-up menu is closed, and in either pane.
    for (QAction *item : std::as_const(m_items)) {
        if (!item->shortcut().isEmpty())
            window->addAction(item);
    }
    // Qt flips the tick of a checkable item when it is triggered; adjustView() sets it again from
    // the window's state.
    m_items.value(ViewToolbar)->setCheckable(true);
    m_items.value(ViewStatusBar)->setCheckable(true);
    attachMenuBarKeys(bar);
}

void LibraryMenus::setEnabled(const QList<int> &ids, bool enabled)
{
    for (int id : ids)
        m_items.value(id)->setEnabled(enabled);
}

void LibraryMenus::setVisible(const QList<int> &ids, bool visible)
{
    for (int id : ids)
        m_items.value(id)->setVisible(visible);
}

void LibraryMenus::setHelp(int id, int context)
{
    setHelpContext(m_items.value(id), context);
}

// Kind 2 gives a wizard topic and any other kind, 0 included, a folder topic; operation 10 chooses
// the move topic. Kind 2 with operation 10 gives MoveWizards, 67, and kind 2 with another
// operation CopyWizards, 65.
int LibraryMenus::pasteHelpContext(qint16 clipboardKind, qint16 clipboardOperation)
{
    const bool move = clipboardOperation == 10;
    if (clipboardKind == 2)
        return move ? LibraryHelp::MoveWizards : LibraryHelp::CopyWizards;
    return move ? LibraryHelp::MoveFolder : LibraryHelp::CopyFolder;
}

// The active pane decides. Delete and Rename work in both panes and change their help topic, while
// New Folder needs the outline and Properties the list.
void LibraryMenus::adjustFile(const LibraryMenuState &state)
{
    m_items.value(NewFolder)->setEnabled(!state.listActive);
    m_items.value(Properties)->setEnabled(state.listActive);
    setHelp(Delete, state.listActive ? LibraryHelp::DeleteWizards : LibraryHelp::DeleteFolder);
    setHelp(Rename, state.listActive ? LibraryHelp::RenameWizard : LibraryHelp::RenameFolder);
}

void LibraryMenus::adjustEdit(const LibraryMenuState &state)
{
    // With the list active, Paste is off whatever the clipboard holds. With the outline active it
    // follows clipboardKind, where 0 means there is nothing to paste.
    if (state.listActive) {
        m_items.value(Paste)->setEnabled(false);
        m_items.value(InvertSelection)->setEnabled(true);
        setHelp(Cut, LibraryHelp::MoveWizards);
        setHelp(Copy, LibraryHelp::CopyWizards);
    } else {
        m_items.value(InvertSelection)->setEnabled(false);
        m_items.value(Paste)->setEnabled(state.clipboardKind != 0);
        setHelp(Cut, LibraryHelp::MoveFolder);
        setHelp(Copy, LibraryHelp::CopyFolder);
    }
    // Set for both panes, since the topic depends on what is in the clipboard and not on the pane.
    setHelp(Paste, pasteHelpContext(state.clipboardKind, state.clipboardOperation));
}

void LibraryMenus::adjustView(const LibraryMenuState &state)
{
    m_items.value(ViewToolbar)->setChecked(state.showToolBar);
    m_items.value(ViewStatusBar)->setChecked(state.showStatusBar);
}

void LibraryMenus::adjustFolder(const LibraryMenuState &state)
{
    // Refresh is left out, so the active pane does not affect it.
    setEnabled({ExpandOneLevel, ExpandBranch, CollapseBranch}, !state.listActive);
}

namespace {
// Holds each id of the pop-up table, separators included, to switch the menu as a whole. An entry
// added to the table must be added here too, or it keeps its old enabled state.
const QList<int> popupItems = {PopupCreateFolder,
                               PopupOpenWizard,
                               PopupExecuteWizard,
                               PopupExpandBranch,
                               605,
                               PopupCut,
                               PopupCopy,
                               PopupPaste,
                               609,
                               PopupDelete,
                               PopupRename,
                               PopupSeparatorProperties,
                               PopupProperties};
// These entries show for the outline only and the wizardItems for the list only. Cut, Copy, Delete
// and Rename are in neither list: they show for both, with a help topic that changes.
const QList<int> folderItems = {PopupExpandBranch, PopupPaste, PopupCreateFolder};
const QList<int> wizardItems
    = {PopupExecuteWizard, PopupOpenWizard, PopupSeparatorProperties, PopupProperties};
} // namespace

void LibraryMenus::adjustListPopup()
{
    // Both panes share one menu, and the root row of the outline may have left items disabled, so
    // all are enabled again first.
    setEnabled(popupItems, true);
    setVisible(folderItems, false);
    setVisible(wizardItems, true);
    setHelp(PopupDelete, LibraryHelp::DeleteWizards);
    setHelp(PopupRename, LibraryHelp::RenameWizard);
    setHelp(PopupCut, LibraryHelp::MoveWizards);
    setHelp(PopupCopy, LibraryHelp::CopyWizards);
}

void LibraryMenus::adjustOutlinePopup(bool rootRow, const LibraryMenuState &state)
{
    setVisible(folderItems, true);
    setVisible(wizardItems, false);
    setHelp(PopupDelete, LibraryHelp::DeleteFolder);
    setHelp(PopupRename, LibraryHelp::RenameFolder);
    setHelp(PopupCut, LibraryHelp::MoveFolder);
    setHelp(PopupCopy, LibraryHelp::CopyFolder);
    setHelp(PopupPaste, pasteHelpContext(state.clipboardKind, state.clipboardOperation));
    // The order counts: this sets all items, and the next two steps override it for three of them.
    // On the root row with an empty clipboard only Expand Branch and Create Folder can be chosen;
    // on another row everything shown but Paste can.
    setEnabled(popupItems, !rootRow);
    setEnabled({PopupExpandBranch, PopupCreateFolder}, true);
    // Something in the clipboard may be pasted on any row, the root's included.
    m_items.value(PopupPaste)->setEnabled(state.clipboardKind != 0);
}
