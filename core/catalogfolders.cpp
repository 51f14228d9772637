#include "catalogfolders.h"

#include "catalogdb.h"
#include "sqldatabase.h"
#include "textutil.h"

using namespace Qt::StringLiterals;

namespace {

// Pairs a DBLogin with its DBLogout for one scope; the logout's failure is ignored.
struct LoginScope
{
    QString error;
    bool ok;
    explicit LoginScope()
        : ok(DBLogin(error))
    {}
    ~LoginScope()
    {
        QString ignored;
        DBLogout(ignored);
    }
};

const QString &damagedTreeMessage()
{
    static const QString text
        = u"The folder tree of the catalog is damaged: a folder lies inside itself."_s;
    return text;
}

// Deeper than any walk of a sound tree can go.
constexpr int WalkLimit = 4 * MaxFolderLevel;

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

bool subtreeDepth(qint32 folderId, int depth, qint16 &levels, DbError &error)
{
    if (depth > WalkLimit) {
        error.description = damagedTreeMessage();
        return false;
    }
    if (levels < depth)
        levels = qint16(depth);
    Recordset children;
    if (!dbConnection()->openRecordset(
            u"Select tree_id from tree where tree_parent_id = %1"_s.arg(folderId), children, error))
        return false;
    for (; !children.eof(); children.moveNext()) {
        if (!subtreeDepth(qint32(children.field(0).toLongLong()), depth + 1, levels, error))
            return false;
    }
    return true;
}

} // namespace

QString catalogRootName()
{
    return u" Catalog"_s;
}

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
        if (steps > WalkLimit) {
            errorText = damagedTreeMessage();
            return false;
        }
        text = separator + name + text;
        key = parent;
    }
    path = catalogRootName() + text;
    return true;
}

bool DBFolderDepth(qint32 folderId, qint16 &level, QString &errorText)
{
    DBLoginScope login;
    int depth = 1;
    QString key = QString::number(folderId);
    while (key != u"-1"_s) {
        ++depth;
        if (depth > WalkLimit) {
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

bool DBSubtreeDepth(qint32 folderId, qint16 &levels, QString &errorText)
{
    levels = 0;
    DBLoginScope login;
    if (!login.ok()) {
        errorText = login.error();
        return false;
    }
    DbError error;
    if (!subtreeDepth(folderId, 1, levels, error)) {
        errorText = error.description;
        return false;
    }
    return true;
}

bool DBCreateFolder(QString &errorText, TreeClass &folder)
{
    if (trimBlanks(folder.Name).isEmpty()) { // stored trimmed: blanks alone are no name
        errorText = u"A folder must have a name."_s;
        return false;
    }
    if (folder.Name.contains(u'\\')) {
        errorText = u"You can not have a backslash in a folder name."_s;
        return false;
    }
    DBLoginScope login;
    qint16 level = 0;
    if (!DBFolderDepth(folder.ParentID, level, errorText))
        return false;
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
        if (number == DbError::DuplicateKey)
            errorText = u"Sub folder name already exists in target folder."_s;
        return false;
    }
    return true;
}

bool WizardResolve(const QString &path, qint32 &wizardId, QString &errorText)
{
    QStringList parts;
    if (!splitList(path, u'\\', MaxPathParts, parts)) {
        errorText = u"Invalid wizard name: "_s + path;
        return false;
    }
    if (parts.size() > 1 && parts.first().toUpper() == u"CATALOG"_s)
        parts.removeFirst();

    DBLoginScope login;
    if (!login.ok()) {
        errorText = login.error();
        return false;
    }
    DbError error;
    QVariant key = RootFolderID;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString sql = u"Select tree_id from Tree where tree_parent_id = "_s + key.toString()
                            + u" and tree_name = "_s + DBQuote(parts.at(i));
        const Fetched found = fetchFirst(sql, key, error);
        if (found != Fetched::Row) {
            errorText = found == Fetched::NoRow ? u"Invalid folder: "_s + path
                                                : u"DBFetch: "_s + error.description;
            return false;
        }
    }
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
