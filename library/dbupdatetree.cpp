// DBUpdateTree: the actions on the folder outline.

#include "myoutline.h"

#include "catalogchecks.h"
#include "expansionrecord.h"
#include "myoutline_p.h"
#include "outlinewindow.h"

#include "core/catalogdb.h"
#include "core/catalogdelete.h"
#include "core/catalogfolders.h"
#include "core/catalognames.h"
#include "core/messagebox.h"
#include "core/sqldatabase.h"
#include "core/textutil.h"

using namespace Qt::StringLiterals;

namespace {

QString unexpected(const QString &description)
{
    return u"DBUpdateTree: "_s + description;
}

QString noSuchRow(int row)
{
    return unexpected(u"The outline has no row %1."_s.arg(row));
}

// How often a reveal may reload a folder whose subfolders changed, within one call.
constexpr int ReloadLimit = 4 * MaxFolderLevel;

} // namespace

// One call of DBUpdateTree: the window, the current row and the error text of the call, and
// the actions, which call each other with the same error text.
class OutlineCall
{
public:
    // Settles which row counts as current for the whole call. When the focus is recorded by the
    // window, the folder's key is preferred to the recorded index, because rows shift as folders
    // open and close; the index serves only when the key is 0.
    OutlineCall(MyOutline &outline, OutlineWindow &window)
        : m_outline(outline)
        , m_window(window)
    {
        int row = window.selectedOutlineRow();
        if (window.whoOwnsFocus() == 2) {
            // The outline may have changed while the list was active.
            const qint32 key = window.focusOutlineKey();
            row = key != 0 ? outline.findFolderRow(key) : int(window.focusOutLineIndex());
        }
        // A row outside the outline becomes -1, which saveExpansion takes as having no current
        // folder to record.
        m_currentRow = row >= 0 && row < outline.outlineRowCount() ? row : -1;
    }

    bool run(int action, qint32 argument, qint32 *result);
    bool run(int action, TreeClass &folder);

    // Public because expandBranch calls it row by row within one call, without going through run.
    bool expandNode(int row);
    // Gives false in every case, so a check can return it directly or use it as the right side of
    // an "or", as checkRow does.
    bool fail(const QString &message)
    {
        error = message;
        return false;
    }

    // Shared by the actions that call each other. An inner step whose failure is passed over may
    // leave text here, so it counts only when the action as a whole gives false.
    QString error;

private:
    // Gone is kept apart from Failed so that restoring an expansion can skip a deleted folder and
    // still stop at a catalog error.
    enum class Reveal { Shown, Gone, Failed };

    bool checkRow(int row);
    bool rebuildRoot(qint32 key);
    bool createFolderNode(TreeClass &folder);
    bool findParentRow(TreeClass &folder);
    bool collapseNode(int row);
    bool deleteFolderNode(int row);
    bool renameFolderNode(TreeClass &folder);
    Reveal revealFolder(qint32 key, bool select, qint32 *result);
    // True for a folder shown; a folder that has gone gives its message.
    bool revealed(Reveal outcome);
    bool saveExpansion(int row);
    bool restoreExpansion();
    bool refreshTree();
    bool updateFolderPicture(int row);

    bool reloadRow(int row);
    QList<qint32> expandedLeaves(int row) const;

    MyOutline &m_outline;
    OutlineWindow &m_window;
    int m_currentRow = -1;
    // Counted over the whole call and not for each folder: revealFolder and reloadRow call each
    // other, and this count is what bounds that recursion.
    int m_reloads = 0;
};

bool OutlineCall::run(int action, qint32 argument, qint32 *result)
{
    // The argument is a folder key for RebuildRoot and the two reveal actions, and a row for the
    // other actions that use it.
    const int row = int(argument);
    switch (action) {
    case MyOutline::RebuildRoot:
        return rebuildRoot(argument);
    case MyOutline::ExpandNode:
        return expandNode(row);
    case MyOutline::CollapseNode:
        return collapseNode(row);
    case MyOutline::DeleteFolderNode:
        return deleteFolderNode(row);
    case MyOutline::RevealFolder:
    case MyOutline::RevealAndSelect:
        return revealed(revealFolder(argument, action == MyOutline::RevealAndSelect, result));
    case MyOutline::SaveExpansion:
        return saveExpansion(row);
    case MyOutline::RestoreExpansion:
        return restoreExpansion();
    case MyOutline::RefreshTree:
        return refreshTree();
    case MyOutline::UpdateFolderPicture:
        return updateFolderPicture(row);
    case MyOutline::CreateFolderNode:
    case MyOutline::FindParentRow:
    case MyOutline::RenameFolderNode:
        error = unexpected(u"Action %1 takes a folder."_s.arg(action));
        return false;
    default:
        error = unexpected(u"There is no action %1."_s.arg(action));
        return false;
    }
}

bool OutlineCall::run(int action, TreeClass &folder)
{
    switch (action) {
    case MyOutline::CreateFolderNode:
        return createFolderNode(folder);
    case MyOutline::FindParentRow:
        return findParentRow(folder);
    case MyOutline::RenameFolderNode:
        return renameFolderNode(folder);
    default:
        error = unexpected(u"Action %1 takes no folder."_s.arg(action));
        return false;
    }
}

bool OutlineCall::checkRow(int row)
{
    return (row >= 0 && row < m_outline.outlineRowCount()) || fail(noSuchRow(row));
}

bool OutlineCall::rebuildRoot(qint32 key)
{
    m_outline.clearToRoot();
    // The current row was a position in the outline just cleared, so it no longer points at the
    // same folder.
    m_currentRow = -1;
    QString count;
    if (!DBFetch(u"Select count(*) from Tree where tree_parent_id = -1"_s, error, count))
        return false;
    if (count.toLongLong() != 0) {
        // expandNode does nothing for a row with another picture, so the root must be marked as
        // having hidden subfolders before it can be opened.
        m_outline.setPicture(0, MyOutline::SubfoldersHidden);
        if (!expandNode(0))
            return false;
    }
    m_window.selectOutlineRow(0);
    if (key != 0) {
        // The folder to show may have gone; the outline stands without it.
        revealFolder(key, true, nullptr);
        error.clear();
    }
    return true;
}

// Opens one level. The picture is the row's state: only a row marked SubfoldersHidden is read from
// the catalog, and one that is already open or has no subfolders gives true untouched. Callers may
// therefore expand a row without checking it first.
bool OutlineCall::expandNode(int row)
{
    if (!checkRow(row))
        return false;
    if (m_outline.folderPicture(row) != MyOutline::SubfoldersHidden)
        return true;
    // The key is taken before the status is shown, since it is the only way to find the row again
    // if the outline changes during that call.
    const qint32 key = m_outline.folderKey(row);
    m_window.showStatus(u"Expanding '"_s + m_outline.fullPath(row) + u'\'');
    // The window's events may have changed the outline meanwhile.
    row = m_outline.findFolderRow(key);
    // A row that has gone or was opened meanwhile leaves nothing to do, which is not an error.
    if (row < 0 || m_outline.folderPicture(row) != MyOutline::SubfoldersHidden)
        return true;
    // Clears rows that may still stand below, so that the insertion can not show a subfolder
    // twice.
    m_outline.removeRowsBelow(row);

    // Each subfolder with whether it has subfolders of its own, for its picture.
    Recordset found;
    DbError dbError;
    // The exists column gives each subfolder's picture in the same query, which saves one further
    // query for each row.
    if (!dbConnection()->openRecordset(
            u"Select t.tree_name, t.tree_id, exists (select tree_id from tree where "
            "tree_parent_id = t.tree_id) from tree t where t.tree_parent_id = %1 "
            "order by t.tree_parent_id, t.tree_name"_s.arg(key),
            found, dbError)) {
        error = unexpected(describedError(dbDatabaseName(), dbError));
        return false;
    }
    std::vector<MyOutline::NewRow> rows;
    rows.reserve(size_t(found.rowCount()));
    for (; !found.eof(); found.moveNext())
        rows.push_back({qint32(found.field(1).toLongLong()), DBFieldText(found.field(0)),
                        found.field(2).toLongLong() != 0 ? MyOutline::SubfoldersHidden
                                                         : MyOutline::NoSubfolders});
    // The picture follows what the query gave: a folder that lost its subfolders since it was
    // marked turns to NoSubfolders here and is not marked as expanded.
    m_outline.setPicture(row, rows.empty() ? MyOutline::NoSubfolders : MyOutline::SubfoldersShown);
    m_outline.insertRowsBelow(row, rows);
    m_outline.markExpanded(row, !rows.empty());
    return true;
}

bool OutlineCall::collapseNode(int row)
{
    if (!checkRow(row))
        return false;
    // The rows go before the catalog is asked, so the folder is closed even when the question
    // fails. The catalog then decides the picture, because the rows removed may be out of date.
    m_outline.removeRowsBelow(row);
    m_outline.markExpanded(row, false);
    bool found = false;
    if (!hasSubfolders(m_outline.folderKey(row), found, error)) {
        // The row keeps its subfolders, hidden now: expanding it again reads them anew.
        if (m_outline.folderPicture(row) != MyOutline::NoSubfolders)
            m_outline.setPicture(row, MyOutline::SubfoldersHidden);
        return false;
    }
    m_outline.setPicture(row, found ? MyOutline::SubfoldersHidden : MyOutline::NoSubfolders);
    return true;
}

bool OutlineCall::updateFolderPicture(int row)
{
    if (!checkRow(row))
        return false;
    bool found = false;
    if (!hasSubfolders(m_outline.folderKey(row), found, error))
        return false;
    int picture = MyOutline::NoSubfolders;
    // The catalog tells whether there are subfolders, the outline whether they are visible: a next
    // row with a deeper indent is the first of them. With indents 2 and then 3 they are shown;
    // with 2 and then 2 they are hidden.
    if (found)
        picture = m_outline.indent(row + 1) > m_outline.indent(row) ? MyOutline::SubfoldersShown
                                                                    : MyOutline::SubfoldersHidden;
    m_outline.setPicture(row, picture);
    return true;
}

// Finds the parent from the indents alone, as the nearest row above that is indented less. With
// indents 0, 1, 2, 2 the search from row 3 passes row 2 and stops at row 1. The root has no such
// row and keeps index -1 and RootParentID.
bool OutlineCall::findParentRow(TreeClass &folder)
{
    const int row = int(folder.OutLineIndex);
    if (!checkRow(row))
        return false;
    folder.Indent = qint16(m_outline.indent(row));
    folder.ParentIndex = -1;
    folder.ParentID = RootParentID;
    for (int above = row - 1; above >= 0; --above) {
        if (m_outline.indent(above) < folder.Indent) {
            folder.ParentIndex = above;
            folder.ParentID = m_outline.folderKey(above);
            break;
        }
    }
    return true;
}

// Makes a folder visible by opening its ancestors from the root down. The path comes from the
// catalog and not from the outline, since the folder's row may not have been read yet. Key 0 means
// no folder: it gives Shown and leaves `result` untouched.
OutlineCall::Reveal OutlineCall::revealFolder(qint32 key, bool select, qint32 *result)
{
    if (key == 0)
        return Reveal::Shown;
    // The folder and its ancestors up to the root, read from the catalog.
    QList<qint32> chain;
    const ParentWalk walk = walkFolderParents(
        key,
        [&chain](qint32 folder) {
            chain.append(folder);
            return true;
        },
        error);
    if (walk != ParentWalk::Done)
        return walk == ParentWalk::Gone ? Reveal::Gone : Reveal::Failed;
    if (chain.last() != RootFolderID) // a folder whose top does not stand below the root
        return Reveal::Gone;
    // From the root down: each folder's row, the folders above the last one expanded.
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        int row = m_outline.findFolderRow(chain.at(i));
        // The root has no entry after it in the chain, so there is no parent to reload for it.
        if (row < 0 && i + 1 < chain.size() && m_reloads < ReloadLimit) {
            // Another program added the folder after its parent was read: read it again.
            ++m_reloads;
            if (!reloadRow(m_outline.findFolderRow(chain.at(i + 1))))
                return Reveal::Failed;
            // Reloading replaces the rows below the parent, so the row is looked up again by its
            // key.
            row = m_outline.findFolderRow(chain.at(i));
        }
        if (row < 0)
            return Reveal::Gone;
        if (i > 0) {
            if (!expandNode(row))
                return Reveal::Failed;
        } else {
            if (select)
                m_window.selectOutlineRow(row);
            if (result)
                *result = row;
        }
    }
    return Reveal::Shown;
}

bool OutlineCall::revealed(Reveal outcome)
{
    if (outcome == Reveal::Gone)
        error = folderGoneMessage();
    return outcome == Reveal::Shown;
}

// Gives the smallest set of folders whose reveal opens the same branches again: one visible
// subfolder for each open folder that has no open subfolder itself. From row 0 with indents 0, 1,
// 2, 2, 1 only row 3 is recorded, and revealing it opens rows 0 and 1. Keys are returned because
// row numbers do not survive a reload.
QList<qint32> OutlineCall::expandedLeaves(int row) const
{
    QList<int> indents;
    indents.reserve(m_outline.outlineRowCount());
    for (int i = 0; i < m_outline.outlineRowCount(); ++i)
        indents.append(m_outline.indent(i));
    QList<qint32> keys;
    for (int recorded : expansionRows(indents, row))
        keys.append(m_outline.folderKey(recorded));
    return keys;
}

// Reads the subfolders of a row again, keeping the expansion below it and the first visible
// row.
bool OutlineCall::reloadRow(int row)
{
    if (!checkRow(row))
        return false;
    // The open branches and the top row must be noted before the collapse, which removes the rows
    // they are read from.
    const QList<qint32> leaves = expandedLeaves(row);
    const qint32 topKey = m_outline.folderKey(m_window.topOutlineRow());
    // The collapse is needed for the expansion to act at all: it sets the picture to
    // SubfoldersHidden when the catalog has subfolders.
    if (!collapseNode(row) || !expandNode(row))
        return false;
    for (qint32 leaf : leaves) {
        if (revealFolder(leaf, false, nullptr) == Reveal::Failed)
            return false;
    }
    // The folder that was at the top may itself have gone, in which case the scroll position is
    // left as it is.
    const int top = m_outline.findFolderRow(topKey);
    if (top >= 0)
        m_window.setTopOutlineRow(top);
    return true;
}

bool OutlineCall::saveExpansion(int row)
{
    if (!checkRow(row))
        return false;
    ExpansionRecord record;
    // Folders are recorded by key, but the top position below is a plain row number, which fits
    // only once the same branches are open again.
    record.nodes = expandedLeaves(row);
    if (m_currentRow >= 0)
        record.currentNode = m_outline.folderKey(m_currentRow);
    record.topIndex = std::max(m_window.topOutlineRow(), 0);
    QString saveError;
    if (!saveExpansionRecord(record, saveError)) {
        error = unexpected(saveError);
        return false;
    }
    return true;
}

bool OutlineCall::restoreExpansion()
{
    const ExpansionRecord record = loadExpansionRecord();
    // Folders that have gone meanwhile are passed over.
    for (qint32 key : record.nodes) {
        if (revealFolder(key, false, nullptr) == Reveal::Failed)
            return false;
    }
    // The selection comes after the branches, and the top row last, because its number has a
    // meaning only when the rows above it are back.
    if (record.currentNode != 0
        && revealFolder(record.currentNode, true, nullptr) == Reveal::Failed)
        return false;
    if (record.topIndex >= 0 && record.topIndex < m_outline.outlineRowCount())
        m_window.setTopOutlineRow(record.topIndex);
    return true;
}

bool OutlineCall::refreshTree()
{
    // The order matters: the expansion is read from the rows that rebuildRoot clears. If saving
    // fails, the outline is left as it was. The record goes through the stored settings, so a
    // refresh replaces the one saved before.
    return saveExpansion(0) && rebuildRoot(0) && restoreExpansion();
}

bool OutlineCall::createFolderNode(TreeClass &folder)
{
    // The parent's row as the caller saw it, unless the outline changed since.
    int parentRow = int(folder.ParentIndex);
    // The index is trusted only while that row still holds the parent's key; otherwise the parent
    // is searched for by key.
    if (parentRow < 0 || parentRow >= m_outline.outlineRowCount()
        || m_outline.folderKey(parentRow) != folder.ParentID)
        parentRow = m_outline.findFolderRow(folder.ParentID);
    const QString parentPath
        = parentRow >= 0 ? SpacedPath(m_outline.fullPath(parentRow)) : QString();
    // The path serves only for the message, so a parent without a row in the outline does not
    // prevent the creation.
    if (!folderStillThere(folder.ParentID, parentPath, error))
        return false;
    if (!DBCreateFolder(error, folder))
        return false;
    // Reading the parent again puts the new folder in its place by name and keeps the other open
    // branches.
    if (parentRow >= 0 && !reloadRow(parentRow))
        return false;
    if (!revealed(revealFolder(folder.ID, true, nullptr)))
        return false;
    m_window.updateTreeList();
    return true;
}

bool OutlineCall::renameFolderNode(TreeClass &folder)
{
    if (folder.ID == RootFolderID) {
        error = rootRenameMessage();
        return false;
    }
    if (!checkCatalogName(CatalogName::Folder, folder.Name, error))
        return false;
    // The trimmed name goes both to the catalog and to the row, so the two show the same text.
    const QString name = trimBlanks(folder.Name);
    int row = int(folder.OutLineIndex);
    if (m_outline.folderKey(row) != folder.ID)
        row = m_outline.findFolderRow(folder.ID);
    if (!folderStillThere(folder.ID, row >= 0 ? SpacedPath(m_outline.fullPath(row)) : QString(),
                          error))
        return false;
    StatementList &statements = dbStatementList();
    statements.add(u"Update tree set tree_name = "_s + DBQuote(name) + u" where tree_id = "_s
                   + QString::number(folder.ID));
    int number = 0;
    if (!DBExecute(statements, error, &number)) {
        // The database's own text for a duplicate key is replaced by one that names the cause;
        // other errors keep their description.
        if (number == DbError::DuplicateKey)
            error = u"Sub folder name already exists in target folder."_s;
        return false;
    }
    // A folder that has no row in the outline is renamed in the catalog alone.
    if (row >= 0)
        m_outline.setRowText(row, name);
    return true;
}

bool OutlineCall::deleteFolderNode(int row)
{
    // Row 0 is the root, which is not deleted here; it and negative rows are passed over as a
    // success.
    if (row < 1)
        return true;
    if (!checkRow(row))
        return false;
    const qint32 key = m_outline.folderKey(row);
    const QString path = SpacedPath(m_outline.fullPath(row));
    if (!folderStillThere(key, path, error))
        return false;
    // The third button is the default, so pressing Enter cancels. Any answer but Yes gives true
    // with nothing deleted.
    if (ShowMessage(u"Are you sure you want to delete folder \r\n'"_s + path
                        + u"' and all of its contents?"_s,
                    MessageButtons::YesNoCancel | MessageButtons::DefaultButton3,
                    u"Confirm Delete"_s)
        != MessageResponse::Yes)
        return true;
    bool declined = false;
    if (!DBDeleteNode(key, error, declined,
                      [this](const QString &status) { m_window.showStatus(status); })) {
        // A deletion that was declined is no error, so its text is dropped and the caller sees
        // success.
        if (declined) {
            error.clear();
            return true;
        }
        return false;
    }
    // The question and the progress let the window's events run: find the row again.
    row = m_outline.findFolderRow(key);
    if (row > 0) {
        TreeClass place;
        place.OutLineIndex = row;
        // The parent must be found while the row still stands, since the search starts from its
        // indent. The index stays valid after the removal because the parent lies above: taking
        // out row 5 does not move row 2.
        findParentRow(place);
        m_outline.removeOutlineRow(row);
        // The deleted folder may have been the last one below its parent, whose picture then has
        // to change.
        if (!updateFolderPicture(int(place.ParentIndex)))
            return false;
    }
    m_window.updateTreeList();
    return true;
}

// --- entry points ------------------------------------------------------------------------

namespace {

// Runs `act` on a new call within one login; the call's error text on failure.
template<typename Act>
bool withCall(MyOutline &outline, OutlineWindow &window, QString &errorText, const Act &act)
{
    // While updates are suppressed, no action runs and the caller gets true, so a true result does
    // not prove that anything was done.
    if (outline.treeUpdateSuppressed())
        return true;
    const DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    // Made after the login, and new for each request, so the current row, the error text and the
    // count of reloads start afresh.
    OutlineCall call(outline, window);
    if (act(call))
        return true;
    errorText = call.error;
    return false;
}

} // namespace

bool MyOutline::DBUpdateTree(OutlineWindow &window, int action, QString &errorText, qint32 argument,
                             qint32 *result)
{
    return withCall(*this, window, errorText,
                    [&](OutlineCall &call) { return call.run(action, argument, result); });
}

bool MyOutline::DBUpdateTree(OutlineWindow &window, int action, QString &errorText,
                             TreeClass &folder)
{
    return withCall(*this, window, errorText,
                    [&](OutlineCall &call) { return call.run(action, folder); });
}

bool MyOutline::expandBranch(OutlineWindow &window, int row, QString &errorText)
{
    // One open file for the whole branch.
    return withCall(*this, window, errorText, [&](OutlineCall &call) {
        if (row < 0 || row >= outlineRowCount())
            return call.fail(noSuchRow(row));
        const int startIndent = indent(row);
        // The row count is read again on each pass because expandNode inserts rows directly below
        // j, and the loop then reaches and opens those too. It ends at the first row indented no
        // deeper than the start; the start row itself needs the exception for j == row.
        for (int j = row; j < outlineRowCount() && (j == row || indent(j) > startIndent); ++j) {
            if (!call.expandNode(j))
                return false;
        }
        return true;
    });
}
