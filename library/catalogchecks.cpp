/*
 * Answers whether a folder or a wizard still has its row in the catalog, and words the messages
 * for one that has gone. Except for the root folder, each question goes through anyRow, which logs
 * in, runs one query and only looks whether a first row came back. The InCatalog functions keep
 * the answer apart from a failure, while the StillThere functions fold both into one false that
 * only the error text tells apart.
 */
#include "catalogchecks.h"

#include "core/catalogdb.h"
#include "core/sqldatabase.h"
#include "core/treeclass.h"

using namespace Qt::StringLiterals;

namespace {

// Whether the query gives a row. A query that fails gives `prefix` and the description.
bool anyRow(const QString &sql, bool &found, QString &errorText, const QString &prefix = {})
{
    const DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    Recordset rs;
    DbError error;
    if (!dbConnection()->openRecordset(sql, rs, error)) {
        errorText = prefix + describedError(dbDatabaseName(), error);
        return false;
    }
    // Written only after a query that succeeded, so on failure the caller's variable keeps its
    // earlier value.
    found = !rs.eof();
    return true;
}

QString goneMessage(const QString &what, const QString &name)
{
    const QString named = name.isEmpty() ? what : what + u" '"_s + name + u'\'';
    return u"The "_s + named
           + u" is no longer in the catalog; another program may have deleted it. Refresh "
             "shows the catalog as it is now."_s;
}

} // namespace

QString folderGoneMessage(const QString &spacedPath)
{
    return goneMessage(u"folder"_s, spacedPath);
}

QString wizardGoneMessage(const QString &name)
{
    return goneMessage(u"wizard"_s, name);
}

QString rootRenameMessage()
{
    return u"The catalog itself can not be renamed."_s;
}

bool folderInCatalog(qint32 folderKey, bool &exists, QString &errorText)
{
    // The root is answered without a login or a query.
    if (folderKey == RootFolderID) {
        exists = true;
        return true;
    }
    return anyRow(u"Select tree_id from Tree where tree_id = %1"_s.arg(folderKey), exists,
                  errorText);
}

bool wizardInCatalog(qint32 wizardKey, bool &exists, QString &errorText)
{
    return anyRow(u"Select wzd_id from Wizard where wzd_id = %1"_s.arg(wizardKey), exists,
                  errorText);
}

bool hasSubfolders(qint32 folderKey, bool &found, QString &errorText)
{
    return anyRow(u"Select tree_id from tree where tree_parent_id = %1 limit 1"_s.arg(folderKey),
                  found, errorText, u"DBFetch: "_s);
}

bool folderStillThere(qint32 folderKey, const QString &spacedPath, QString &errorText)
{
    bool exists = false;
    // A failed question has already set its description, which the message about a folder that has
    // gone must not replace.
    if (!folderInCatalog(folderKey, exists, errorText))
        return false;
    if (!exists)
        errorText = folderGoneMessage(spacedPath);
    return exists;
}

bool wizardStillThere(qint32 wizardKey, const QString &name, QString &errorText)
{
    bool exists = false;
    if (!wizardInCatalog(wizardKey, exists, errorText))
        return false;
    if (!exists)
        errorText = wizardGoneMessage(name);
    return exists;
}
