/*
 * Copies a wizard, or a folder with everything below it, by loading each record and saving it
 * again under a new key. DBCopyNode logs in once and refuses a target inside the source, then
 * copyNode makes the folder and calls itself with the new folder's key as the parent of the next
 * level. Errors travel up through the one error text, and the first failure ends every level of
 * the recursion.
 */
#include "catalogcopy.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/sqldatabase.h"
#include "core/wizardrecord.h"

using namespace Qt::StringLiterals;

namespace {

QString copyError(const DbError &error)
{
    return u"Error occurred in DBCopyNode: "_s + describedError(dbDatabaseName(), error);
}

// The keys the first column of a query gives, read at once.
bool keysOf(const QString &sql, QList<qint32> &keys, QString &errorText)
{
    Recordset found;
    DbError error;
    if (!dbConnection()->openRecordset(sql, found, error)) {
        errorText = copyError(error);
        return false;
    }
    // copyNode passes the same list twice, so the subfolder keys must go before the wizard keys
    // come in.
    keys.clear();
    keys.reserve(found.rowCount());
    for (; !found.eof(); found.moveNext())
        keys.append(qint32(found.field(0).toLongLong()));
    return true;
}

// One folder: the folder itself, then its subfolders, then its wizards.
bool copyNode(qint32 sourceKey, qint32 newParentKey, QString &errorText,
              const CopyProgress &progress)
{
    TreeClass source;
    source.ID = sourceKey;
    if (!DBLoadTree(source, errorText))
        return false;
    TreeClass created;
    created.Name = source.Name;
    created.ParentID = newParentKey;
    // The folder has to be made first, because both loops below hang their copies under
    // created.ID.
    if (!DBCreateFolder(errorText, created))
        return false;
    QList<qint32> keys;
    if (!keysOf(u"Select tree_id from tree where tree_parent_id = %1"_s.arg(sourceKey), keys,
                errorText))
        return false;
    for (qint32 subfolder : keys) {
        if (!copyNode(subfolder, created.ID, errorText, progress))
            return false;
    }
    if (!keysOf(u"Select wzd_ID from Wizard where tree_id = %1"_s.arg(sourceKey), keys, errorText))
        return false;
    for (qint32 wizard : keys) {
        if (!copyWizard(wizard, created.ID, errorText, progress))
            return false;
    }
    return true;
}

} // namespace

bool copyWizard(qint32 wizardKey, qint32 folderKey, QString &errorText,
                const CopyProgress &progress, int *errorNumber)
{
    WizardRecord wizard;
    wizard.ID = wizardKey;
    if (!WizardLoad(wizard, errorText))
        return false;
    // Changed after the load, so that the values read from the catalog can not overwrite the new
    // place.
    wizard.TreeID = folderKey;
    wizard.Exists = false; // a new key is drawn
    if (progress)
        progress(u"Copying "_s + wizard.Name);
    bool cancelled = false;
    return WizardSave(wizard, 0, cancelled, errorText, errorNumber);
}

bool folderWithin(qint32 folderKey, qint32 ancestorKey, bool &within, QString &errorText)
{
    within = false;
    // Each visit overwrites `within`, so the walk must stop at a match or the next ancestor would
    // set it back to false. With folder 7 below 5, asking about ancestor 5 visits 7, then 5, and
    // ends there.
    const auto visit = [&within, ancestorKey](qint32 key) {
        within = key == ancestorKey;
        return !within && key != RootFolderID;
    };
    // A folder that has gone lies below nothing.
    return walkFolderParents(folderKey, visit, errorText) != ParentWalk::Failed;
}

bool DBCopyNode(qint32 sourceKey, qint32 newParentKey, QString &errorText,
                const CopyProgress &progress)
{
    const DBLoginScope login; // one open file for the whole copy
    if (!login.ok(errorText))
        return false;
    bool within = false;
    // Without this check copyNode would meet its own new folders among the subfolders of the
    // source and copy them again.
    if (!folderWithin(newParentKey, sourceKey, within, errorText))
        return false;
    if (within) {
        errorText = u"The destination folder is a subfolder of the source folder."_s;
        return false;
    }
    return copyNode(sourceKey, newParentKey, errorText, progress);
}
