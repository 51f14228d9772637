/*
 * Answers the catalog dialog's questions with Select queries: what a folder holds, which folder
 * lies above it, and which wizard a typed name means. Each public function first puts defaults in
 * its output, then opens a DBLoginScope that lasts until it returns, and runs its queries through
 * readItems or fetchKey. A failure comes back as false with a message in errorText, and the output
 * may then be only partly filled, so callers must check the result first.
 */
#include "catalogbrowser.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/catalognames.h"
#include "core/sqldatabase.h"
#include "core/textutil.h"
#include "core/treeclass.h"

using namespace Qt::StringLiterals;

namespace {

// The most folders a typed path may go through, with the wizard's name after them.
constexpr int MaxTypedPathItems = 32;

// The column numbers count from 0 in the query's select list, so they must change together with
// the order of the columns there. Rows are appended in the order the query returns them.
bool readItems(const QString &sql, int nameColumn, int idColumn, QList<CatalogItem> &items,
               QString &errorText)
{
    Recordset rs;
    DbError error;
    if (!dbConnection()->openRecordset(sql, rs, error)) {
        errorText = describedError(dbDatabaseName(), error);
        return false;
    }
    for (; !rs.eof(); rs.moveNext())
        items.append({trimBlanks(DBFieldText(rs.field(nameColumn))),
                      qint32(rs.field(idColumn).toLongLong())});
    return true;
}

// The first column of the first row of `sql`; `found` false when there is none.
bool fetchKey(const QString &sql, qint32 &key, bool &found, QString &errorText)
{
    Recordset rs;
    DbError error;
    if (!dbConnection()->openRecordset(sql, rs, error)) {
        errorText = describedError(dbDatabaseName(), error);
        return false;
    }
    // A query without rows is no failure: the call returns true, found is false and key keeps the
    // value the caller gave it.
    found = !rs.eof();
    if (found)
        key = qint32(rs.field(0).toLongLong());
    return true;
}

} // namespace

bool readFolderContents(qint32 folderId, FolderContents &contents, QString &errorText)
{
    contents = FolderContents();
    contents.folderId = folderId <= 0 ? RootFolderID : folderId;
    DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    const qint32 id = contents.folderId;
    if (!readItems(u"Select tree_parent_id, tree_name, tree_id from tree where tree_parent_id = "
                   "%1 order by tree_parent_id, tree_name"_s.arg(id),
                   1, 2, contents.subfolders, errorText))
        return false;
    // Here the name is column 2 and the key column 1, the reverse of the folder query above.
    if (!readItems(u"Select tree_id, wzd_id, wzd_name, wzd_desc from  Wizard where tree_id = %1 "
                   "order by tree_id, wzd_name"_s.arg(id),
                   2, 1, contents.wizards, errorText))
        return false;
    return DBFolderPath(errorText, contents.path, id, true);
}

bool folderAbove(qint32 folderId, qint32 &parentId, QString &errorText)
{
    parentId = folderId <= 0 ? RootFolderID : folderId;
    // The root is answered without a login or a query.
    if (folderId <= 0)
        return true;
    DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    bool found = false;
    if (!fetchKey(u"Select tree_parent_id from tree where tree_id = %1"_s.arg(folderId), parentId,
                  found, errorText))
        return false;
    if (!found) {
        errorText = u"Invalid folder."_s;
        parentId = folderId;
        return false;
    }
    return true;
}

bool resolveWizardName(const QString &typed, qint32 shownFolderId, WizardChoice &choice,
                       QString &errorText)
{
    choice = WizardChoice();
    choice.folderId = shownFolderId <= 0 ? RootFolderID : shownFolderId;
    choice.name = trimBlanks(typed);
    // An empty name needs no catalog to be refused.
    if (choice.name.isEmpty()) {
        errorText = u"You must enter a wizard name."_s;
        return false;
    }
    DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    // A path ignores the folder shown. If the split gives "Tools", "Forms" and "Login", the loop
    // finds Tools below the root, then Forms below Tools, and Login is left as the wizard's name.
    if (choice.name.contains(u'\\')) {
        QStringList items;
        if (!splitList(choice.name, u'\\', MaxTypedPathItems, items)) {
            errorText = u"Invalid wizard name."_s;
            return false;
        }
        qint32 folder = RootFolderID;
        for (qsizetype i = 0; i + 1 < items.size(); ++i) {
            bool found = false;
            // The variable folder is both the parent in the query and the place for the key found,
            // so each pass goes one level down. The quoted name is appended after arg() has run,
            // so a "%1" typed in a name is not taken for a placeholder.
            if (!fetchKey(
                    u"Select tree_id from Tree where tree_parent_id = %1 and tree_name = "_s.arg(
                        folder)
                        + DBQuote(items.at(i)),
                    folder, found, errorText))
                return false;
            if (!found) {
                errorText = u"Invalid folder."_s;
                return false;
            }
        }
        choice.folderId = folder;
        choice.name = items.last();
    }
    // Tested again because a path has replaced the name with its last item.
    if (choice.name.isEmpty()) {
        errorText = u"You must enter a wizard name."_s;
        return false;
    }
    // Only the wizard's own name is measured, not the path typed before it.
    if (choice.name.size() > MaxCatalogNameLength) {
        errorText = u"A wizard name is limited to 64 characters."_s;
        return false;
    }
    bool found = false;
    if (!fetchKey(
            u"Select wzd_ID from Wizard where tree_ID = %1 and wzd_name = "_s.arg(choice.folderId)
                + DBQuote(choice.name),
            choice.wizardId, found, errorText))
        return false;
    // A name that no wizard has still succeeds, so the caller tells a new name from an existing
    // one by wizardId.
    if (!found)
        choice.wizardId = 0;
    return true;
}
