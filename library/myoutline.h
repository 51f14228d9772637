#pragma once

#include "core/treeclass.h"

#include <QAbstractItemModel>
#include <QHash>

#include <memory>
#include <vector>

class OutlineWindow;
struct OutlineNode;

// MyOutline: the catalog's folders as an outline under one root row " Catalog" (key -1).
//
// A tree model with one column. Its single top-level item is the root row; a folder's
// subfolders are its children. Only what the user opened is read: a folder's subfolders are
// loaded when it is expanded and removed again when it is collapsed (DBUpdateTree's ExpandNode
// and CollapseNode). The model never loads by itself: canFetchMore() is false, and hasChildren()
// is true for a folder whose FolderPicture is SubfoldersHidden, so that a view shows its
// expander.
//
// Outline rows. Besides model indexes, the routines of the library count rows as the outline
// shows them: row 0 is the root, then every loaded folder in display order, each folder's shown
// subfolders directly after it (OutLineIndex, ParentIndex, ListFolderRow, FocusOutLineIndex are
// such rows). indexOfRow() and outlineRow() convert between the two.
//
// A view over the model (frmLibrary's QTreeView):
// - connects expandMarkChanged() to QTreeView::setExpanded(), so that the view shows what the
//   model expanded or collapsed by itself (revealing a folder, rebuilding, Refresh);
// - calls DBUpdateTree(ExpandNode) from its expanded() signal and DBUpdateTree(CollapseNode)
//   from its collapsed() signal, with the row of the index. While the model itself marks a row,
//   treeUpdateSuppressed() is true and such a call returns at once, so nothing runs twice.
// - draws FolderPictureRole as the pictures 500 (NoSubfolders), 501 (SubfoldersHidden) and 502
//   (SubfoldersShown);
// - implements OutlineWindow for the selection, the scroll position, the status line and the
//   list.
//
// The folder commands call the model directly on the selected row r: Expand One Level
// DBUpdateTree(ExpandNode, r) when r > 0; Expand Branch expandBranch(r); Collapse Branch
// DBUpdateTree(CollapseNode, r); Refresh DBUpdateTree(RefreshTree); the Delete key
// DBUpdateTree(DeleteFolderNode, r). A row number kept while the outline changes
// (FocusOutLineIndex, ListFolderRow) may name another folder afterwards: keep the key, and
// findFolderRow() finds the folder's row again.
class MyOutline : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The actions of DBUpdateTree, by their codes.
    enum Action {
        RebuildRoot = 1,         // argument: a folder key to reveal and select, or 0
        CreateFolderNode = 2,    // folder: Name, ParentID, ParentIndex; ID comes back, and
                                 // the new folder shows selected
        FindParentRow = 3,       // folder: OutLineIndex; Indent, ParentIndex, ParentID come back
        ExpandNode = 4,          // argument: row
        CollapseNode = 5,        // argument: row
        DeleteFolderNode = 8,    // argument: row
        RenameFolderNode = 10,   // folder: ID, Name, OutLineIndex
        RevealFolder = 11,       // argument: folder key; result: its row
        SaveExpansion = 12,      // argument: the row whose subtree is recorded (0: all)
        RestoreExpansion = 13,   // no argument
        RevealAndSelect = 14,    // argument: folder key; result: its row
        RefreshTree = 15,        // no argument
        UpdateFolderPicture = 16 // argument: row
    };

    // FolderPicture: what a row's picture shows.
    enum FolderPicture {
        NoSubfolders = 0,     // a plain folder (picture 500)
        SubfoldersHidden = 1, // a folder with a plus (501): it has subfolders, not shown
        SubfoldersShown = 2   // a folder with a minus (502): its subfolders follow it
    };

    enum Role {
        FolderKeyRole = Qt::UserRole + 1, // qint32 tree_id; -1 for the root
        IndentRole,                       // int: 0 for the root, 1 below it, ...
        FolderPictureRole,                // int: FolderPicture
        ExpandedRole,                     // bool: the expanded mark, set while its subfolders show
        OutlineRowRole,                   // int: the outline row
        FullPathRole                      // QString: fullPath() of the row
    };

    explicit MyOutline(QObject *parent = nullptr);
    ~MyOutline() override;

    // DBUpdateTree: every change of the outline goes through here. True on success; otherwise
    // false with the message to show in `errorText`. Each call holds one login for its length;
    // a failed login gives the login's message. `argument` is a row or a folder key, as the
    // action says; `result` receives the row of RevealFolder and RevealAndSelect. Actions that
    // take a TreeClass use the other overload.
    //
    // The current row (for SaveExpansion's CurrentNode) is the window's focusOutLineIndex(),
    // found again by its focusOutlineKey() when the window keeps one, while the list is the
    // active pane, otherwise the outline's selected row.
    //
    // A folder that another program deleted meanwhile: ExpandNode shows it without subfolders;
    // RenameFolderNode, CreateFolderNode below it, DeleteFolderNode, RevealFolder and
    // RevealAndSelect change nothing and fail with folderGoneMessage() (catalogchecks.h);
    // RestoreExpansion and RefreshTree pass over recorded folders that are gone.
    //
    // The expansion is kept in the settings section ExplodeAnode, a scratch area written and
    // read within a rebuild (RefreshTree) and by the create and move operations. It does not
    // carry the expansion from one run of the program to the next: a window that starts again
    // shows the root level with only the folder of its TreeID revealed.
    bool DBUpdateTree(OutlineWindow &window, int action, QString &errorText, qint32 argument = 0,
                      qint32 *result = nullptr);
    bool DBUpdateTree(OutlineWindow &window, int action, QString &errorText, TreeClass &folder);

    // Expand Branch: expands `row` and every folder below it, within one login. Stops at the
    // first failure.
    bool expandBranch(OutlineWindow &window, int row, QString &errorText);

    // TreeUpdateSuppressed: set while the model marks a row expanded or collapsed, so that the
    // view's notification does not run the action a second time.
    bool treeUpdateSuppressed() const { return m_treeUpdateSuppressed; }

    // Outline rows. A row out of range reads as key 0, empty text, indent -1, NoSubfolders.
    int outlineRowCount() const { return int(m_rows.size()); }
    qint32 folderKey(int row) const;
    QString rowText(int row) const; // the folder's name; " Catalog" for the root
    int indent(int row) const;
    int folderPicture(int row) const;
    bool isExpanded(int row) const;
    // The texts from the root to the row joined by "\": " Catalog\Forms\Dialogs".
    QString fullPath(int row) const;
    // The row of a folder, -1 when it is not in the outline.
    int findFolderRow(qint32 key) const;

    // The twips between an outline's top edge and its first visible row.
    static constexpr int RowAtTopMargin = 30;
    // OutlineRowAt: the row under the vertical position `y` (twips from the outline's top edge)
    // of an outline that shows the row `firstVisibleRow` at its top and rows `rowHeight` twips
    // high. The visible line is (y - 30 - offset x rowHeight) / rowHeight, rounded down: with an
    // offset of 0.25 (drags) the top quarter of a row counts to the row above it, and a pointer
    // above the first line meets no row. From `firstVisibleRow` on, the rows that show are
    // counted (rows below a row without its expanded mark do not), and the row at that line is
    // the result. False, with `row` -1, when the line is negative (`visibleLine` -1 then) or
    // past the last row shown.
    bool OutlineRowAt(int y, int &row, int &visibleLine, double offset, int firstVisibleRow,
                      int rowHeight) const;

    QModelIndex indexOfRow(int row) const;
    int outlineRow(const QModelIndex &index) const; // -1 for an invalid index

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    // The model marked a row expanded or collapsed; the view follows it.
    void expandMarkChanged(const QModelIndex &index, bool expanded);

private:
    friend class OutlineCall;

    // A folder to add below a row.
    struct NewRow
    {
        qint32 key;
        QString text;
        int picture;
    };

    OutlineNode *nodeAt(int row) const;
    OutlineNode *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const OutlineNode *node) const;

    void clearToRoot();
    void setPicture(int row, int picture);
    void setRowText(int row, const QString &text);
    void pathsChangedBelow(const OutlineNode *node);
    void markExpanded(int row, bool expanded);
    // The rows of the subfolders shown below `row`, or 0.
    int subtreeSize(int row) const;
    void removeRowsBelow(int row);
    void insertRowsBelow(int row, const std::vector<NewRow> &rows);
    void removeOutlineRow(int row); // with the rows below it
    void renumberFrom(int row);

    std::unique_ptr<OutlineNode> m_top; // holds the root row as its only child
    std::vector<OutlineNode *> m_rows;  // in display order
    QHash<qint32, OutlineNode *> m_byKey;
    bool m_treeUpdateSuppressed = false;
};

// SpacedPath: the path as messages show it, every "\" written " \ ".
QString SpacedPath(const QString &path);
