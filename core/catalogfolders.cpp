/*
 * Turns the catalog's folder rows into walks, depths and paths, and paths back into keys. The
 * folders form a tree in the Tree table, linked by tree_parent_id, and the walks follow those
 * links with one query per folder: downwards through SubtreeReader, upwards in loops that stop at
 * the root. Nested logins share one connection, so a routine holds a DBLoginScope around its
 * queries, while fetchFirst, SubtreeReader and followFolders open none and count on their
 * caller's. Stored links could form a loop, so the walks up and down carry a step limit.
 */
#include "catalogfolders.h"

#include "catalogdb.h"
#include "catalognames.h"
#include "sqldatabase.h"
#include "textutil.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// NoRow and Failed are kept apart because callers report them differently: a name or folder that
// is not there, against a database error. Only Row fills the value; the other two leave it as it
// was.
enum class Fetched { Row, NoRow, Failed };

// The first column of the first row of a query, inside the current login.
Fetched fetchFirst(const QString &sql, QVariant &value, DbError &error)
{
    Recordset rs;
    if (!dbConnection() || !dbConnection()->openRecordset(sql, rs, error))
        return Fetched::Failed;
    if (rs.eof())
        return Fetched::NoRow;
    value = rs.field(0);
    return Fetched::Row;
}

// Reads a subtree into the order of a walk. Every folder has one parent, so a folder met a
// second time means that the tree loops back on itself.
class SubtreeReader
{
public:
    explicit SubtreeReader(FolderOrder order)
        : m_order(order)
    {}

    // Recurses depth first, with folder.Indent as the depth. Where the folder is appended decides
    // the order: for A holding B, ParentsFirst lists A, B and SubfoldersFirst lists B, A.
    bool read(const TreeClass &folder, QString &errorText)
    {
        // Both tests come before the query, so a loop ends here instead of recursing without end.
        // With A inside B and B inside A, a walk from A stops at the third call, which finds A in
        // m_seen. An Indent of 128 still passes.
        if (folder.Indent > FolderWalkLimit || m_seen.contains(folder.ID)) {
            errorText = damagedTreeMessage();
            return false;
        }
        m_seen.insert(folder.ID);
        if (m_order == FolderOrder::ParentsFirst)
            folders.append(folder);
        Recordset children;
        DbError error;
        if (!dbConnection()->openRecordset(
                u"Select tree_id, tree_name from tree where "
                "tree_parent_id = %1 order by tree_name"_s.arg(folder.ID),
                children, error)) {
            errorText = error.description;
            return false;
        }
        for (; !children.eof(); children.moveNext()) {
            TreeClass child;
            child.ID = qint32(children.field(0).toLongLong());
            child.ParentID = folder.ID;
            child.Name = DBFieldText(children.field(1));
            child.Indent = qint16(folder.Indent + 1);
            if (!read(child, errorText))
                return false;
        }
        if (m_order == FolderOrder::SubfoldersFirst)
            folders.append(folder);
        return true;
    }

    QList<TreeClass> folders;

private:
    FolderOrder m_order;
    QSet<qint32> m_seen;
};

// Splits a catalog path at "\\" into at most `maxNames` names. A leading CATALOG names the
// root and does not count; it is dropped unless it is the path's only name and `loneName`
// says that such a name stands for itself.
bool splitCatalogPath(const QString &path, int maxNames, bool loneName, QStringList &names)
{
    // One name more than allowed is asked for, to leave room for a leading CATALOG; the size test
    // below refuses a path that used the extra place for another name.
    if (!splitList(path, u'\\', maxNames + 1, names))
        return false;
    // With loneName a single CATALOG stays, so that WizardResolve can look for a wizard of that
    // name in the root. Without it the list ends up empty, which resolveFolderPath takes as the
    // root.
    if (names.size() > (loneName ? 1 : 0) && names.first().toUpper() == u"CATALOG"_s)
        names.removeFirst();
    if (names.size() > maxNames) {
        names.clear();
        return false;
    }
    return true;
}

// Follows the first `count` names of `names` down from the root, inside the current login;
// `key` ends as the last folder's tree_id. A name not found fails as an invalid `path`.
bool followFolders(const QStringList &names, qsizetype count, const QString &path, QVariant &key,
                   QString &errorText)
{
    DbError error;
    // With a count of 0 the loop does not run and the key stays the root's, which is how a wizard
    // directly in the root is found.
    key = RootFolderID;
    for (qsizetype i = 0; i < count; ++i) {
        // The text takes the parent's key before fetchFirst overwrites `key` with the child's.
        const QString sql = u"Select tree_id from Tree where tree_parent_id = "_s + key.toString()
                            + u" and tree_name = "_s + DBQuote(names.at(i));
        const Fetched found = fetchFirst(sql, key, error);
        if (found != Fetched::Row) {
            errorText = found == Fetched::NoRow ? u"Invalid folder: "_s + path
                                                : u"DBFetch: "_s + error.description;
            return false;
        }
    }
    return true;
}

} // namespace

QString catalogRootName()
{
    return u" Catalog"_s;
}

QString damagedTreeMessage()
{
    return u"The folder tree of the catalog is damaged: a folder lies inside itself."_s;
}

// Because the list is complete before the first visit, a visitor may change the tree: DBDeleteNode
// deletes each folder's row as it is visited. The login here then shares the connection that holds
// its transaction.
bool walkFolderTree(qint32 folderId, FolderOrder order, const FolderVisitor &visit,
                    QString &errorText)
{
    const DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    SubtreeReader reader(order);
    TreeClass start;
    start.ID = folderId;
    if (!reader.read(start, errorText))
        return false;
    for (const TreeClass &folder : std::as_const(reader.folders)) {
        if (!visit(folder, errorText))
            return false;
    }
    return true;
}

ParentWalk walkFolderParents(qint32 folderId, const ParentVisitor &visit, QString &errorText)
{
    const DBLoginScope login;
    if (!login.ok()) {
        errorText = login.error();
        return ParentWalk::Failed;
    }
    qint32 current = folderId;
    for (int step = 0;; ++step) {
        if (!visit(current))
            return ParentWalk::Done;
        QVariant parent;
        DbError error;
        const Fetched found = fetchFirst(
            u"Select tree_parent_id from Tree where tree_id = %1"_s.arg(current), parent, error);
        if (found == Fetched::Failed) {
            errorText = u"DBFetch: "_s + describedError(dbDatabaseName(), error);
            return ParentWalk::Failed;
        }
        if (found == Fetched::NoRow)
            return ParentWalk::Gone;
        const qint32 parentKey = qint32(parent.toLongLong());
        // Tested before the limit, so a way up that reaches the top at the last allowed step still
        // gives Done.
        if (parentKey == RootParentID)
            return ParentWalk::Done;
        // `step` counts from 0, so the 129th folder is still visited and only a further parent is
        // refused.
        if (step >= FolderWalkLimit) {
            errorText = damagedTreeMessage();
            return ParentWalk::Failed;
        }
        current = parentKey;
    }
}

// Takes the key from folder.ID and fills in Name and ParentID; on failure the folder stays as it
// was.
bool DBLoadTree(TreeClass &folder, QString &errorText)
{
    DBLoginScope login;
    if (!login.ok()) {
        errorText = u"Error occurred in DBLoadTree: "_s + login.error();
        return false;
    }
    Recordset rs;
    DbError error;
    if (!dbConnection()->openRecordset(u"Select * from Tree where tree_id = %1"_s.arg(folder.ID),
                                       rs, error)) {
        errorText = u"Error occurred in DBLoadTree: "_s + error.description;
        return false;
    }
    if (rs.eof()) {
        errorText = u"Unable to load tree properties."_s;
        return false;
    }
    folder.Name = DBFieldText(rs.collect(u"tree_name"_s));
    folder.ParentID = qint32(rs.collect(u"tree_parent_id"_s).toLongLong());
    return true;
}

// Climbs to the root and puts each name in front of the text gathered so far. For Dialogs inside
// Forms the text grows from "\Dialogs" to "\Forms\Dialogs", and the path becomes "
// Catalog\Forms\Dialogs". The root's own row is not read: its name comes from catalogRootName(),
// and the root itself gives that name alone.
bool DBFolderPath(QString &errorText, QString &path, qint32 folderId, bool spaced)
{
    const QString separator = spaced ? u" \\ "_s : u"\\"_s;
    DBLoginScope login; // one open file for the whole walk
    QString text;
    QString key = QString::number(folderId);
    for (int steps = 0; key != u"-1"_s; ++steps) {
        QString parent, name;
        if (!DBFetch(u"Select tree_parent_id, tree_name from tree where tree_id = "_s + key,
                     errorText, parent, &name))
            return false;
        if (steps > FolderWalkLimit) {
            errorText = damagedTreeMessage();
            return false;
        }
        text = separator + name + text;
        key = parent;
    }
    path = catalogRootName() + text;
    return true;
}

// Counts upwards from 1 for the root itself, so a folder directly below it gives 2. `level` is set
// only on success.
bool DBFolderDepth(qint32 folderId, qint16 &level, QString &errorText)
{
    DBLoginScope login;
    int depth = 1;
    QString key = QString::number(folderId);
    while (key != u"-1"_s) {
        ++depth;
        if (depth > FolderWalkLimit) {
            errorText = damagedTreeMessage();
            return false;
        }
        QString parent;
        if (!DBFetch(u"Select tree_parent_id from tree where tree_id = "_s + key, errorText,
                     parent))
            return false;
        key = parent;
    }
    level = qint16(depth);
    return true;
}

// The number of levels that a folder and everything below it take up: 1 without subfolders, 3 when
// it holds a folder that holds another. A failed walk leaves 0.
bool DBSubtreeDepth(qint32 folderId, qint16 &levels, QString &errorText)
{
    levels = 0;
    qint16 deepest = 0;
    const bool ok = walkFolderTree(
        folderId, FolderOrder::ParentsFirst,
        [&deepest](const TreeClass &folder, QString &) {
            deepest = std::max(deepest, folder.Indent);
            return true;
        },
        errorText);
    if (ok)
        levels = qint16(deepest + 1);
    return ok;
}

bool DBCreateFolder(QString &errorText, TreeClass &folder)
{
    if (!checkCatalogName(CatalogName::NewFolder, folder.Name, errorText))
        return false;
    DBLoginScope login;
    qint16 level = 0;
    if (!DBFolderDepth(folder.ParentID, level, errorText))
        return false;
    // The new folder stands one level below its parent: a parent at level 31 gives 32, which is
    // allowed, and a parent at 32 is refused.
    if (level >= MaxFolderLevel) {
        errorText
            = u"A folder may not be deeper than %1 levels. Update aborted."_s.arg(MaxFolderLevel);
        return false;
    }
    qint32 id = 0;
    if (!DBGetNewID(id, u"Tree"_s, u"tree_id"_s, errorText))
        return false;
    folder.ID = id;
    StatementList &statements = dbStatementList();
    statements.add(
        u"Insert into tree (tree_id, tree_parent_id, tree_name) values (%1,%2,%3)"_s.arg(folder.ID)
            .arg(folder.ParentID)
            .arg(DBQuote(folder.Name)));
    int number = 0;
    if (!DBExecute(statements, errorText, &number)) {
        // No query looks for the name beforehand: the unique index on parent and name refuses the
        // insert, and its error gets a message the user can understand.
        if (number == DbError::DuplicateKey)
            errorText = u"Sub folder name already exists in target folder."_s;
        return false;
    }
    return true;
}

bool resolveFolderPath(const QString &path, qint32 &folderId, QString &errorText)
{
    // Trimming also removes the blank that catalogRootName() starts with, so an unspaced path from
    // DBFolderPath can be read back here.
    QString names = trimBlanks(path);
    if (names.endsWith(u'\\'))
        names.chop(1);
    QStringList parts;
    // An empty path is not split: `parts` stays empty, followFolders makes no query, and the
    // root's key is the result.
    if (!trimBlanks(names).isEmpty() && !splitCatalogPath(names, MaxFolderLevel, false, parts)) {
        errorText = u"Invalid folder: "_s + path;
        return false;
    }

    DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    QVariant key;
    if (!followFolders(parts, parts.size(), path, key, errorText))
        return false;
    folderId = qint32(key.toLongLong());
    return true;
}

bool WizardResolve(const QString &path, qint32 &wizardId, QString &errorText)
{
    QStringList parts;
    if (!splitCatalogPath(path, MaxPathParts, true, parts)) {
        errorText = u"Invalid wizard name: "_s + path;
        return false;
    }

    DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    QVariant key;
    // The last name is the wizard's, so only those before it are followed: "CATALOG\Forms\About
    // box" looks up Forms, then the wizard About box in it.
    if (!followFolders(parts, parts.size() - 1, path, key, errorText))
        return false;
    DbError error;
    const QString sql = u"Select wzd_ID from Wizard where tree_ID = "_s + key.toString()
                        + u" and wzd_name = "_s + DBQuote(parts.last());
    const Fetched found = fetchFirst(sql, key, error);
    if (found != Fetched::Row) {
        errorText = found == Fetched::NoRow ? u"Wizard not found: "_s + path
                                            : u"DBFetch: "_s + error.description;
        return false;
    }
    wizardId = qint32(key.toLongLong());
    return true;
}
