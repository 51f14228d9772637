#pragma once

#include <QHash>
#include <QList>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;

// What the menus adjust themselves to when they open.
struct LibraryMenuState
{
    bool listActive = false;       // the list is the active pane, else the outline
    qint16 clipboardKind = 0;      // 0 empty, 1 a folder, 2 wizards
    qint16 clipboardOperation = 0; // 0 none, 9 copy, 10 move
    bool showToolBar = true;
    bool showStatusBar = true;
};

// The menu bar of the library window and its pop-up menu: every item with its caption, its
// command number (LibraryCommand) and its shortcut; separators are items with numbers of their
// own, so that the pop-up menu can show and hide them. Choosing an item runs its number.
class LibraryMenus
{
public:
    enum Menu { File, Edit, View, Folder, Tools, Help, Popup };

    LibraryMenus(QMainWindow *window, std::function<void(int command)> run);

    QMenu *menu(Menu which) const { return m_menus.at(which); }
    // The item of a command number or separator; null for a number that is none.
    QAction *item(int id) const { return m_items.value(id); }
    QList<int> ids() const { return m_items.keys(); }

    void adjustFile(const LibraryMenuState &state);
    void adjustEdit(const LibraryMenuState &state);
    void adjustView(const LibraryMenuState &state);
    void adjustFolder(const LibraryMenuState &state);
    // The pop-up menu over the list: every item enabled, those for folders hidden.
    void adjustListPopup();
    // The pop-up menu over an outline row: the items for wizards hidden; on the root row only
    // Create Folder and Expand Branch enabled, and Paste; Paste only with something in the
    // clipboard.
    void adjustOutlinePopup(bool rootRow, const LibraryMenuState &state);

    // The help topic of Paste for what the clipboard holds.
    static int pasteHelpContext(qint16 clipboardKind, qint16 clipboardOperation);

private:
    void setEnabled(const QList<int> &ids, bool enabled);
    void setVisible(const QList<int> &ids, bool visible);
    void setHelp(int id, int context);

    QList<QMenu *> m_menus;
    QHash<int, QAction *> m_items;
};
