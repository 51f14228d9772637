#include "catalogdelete.h"

#include "catalogdb.h"
#include "catalogfolders.h"
#include "messagebox.h"
#include "sqldatabase.h"

using namespace Qt::StringLiterals;

namespace {

// The statements that delete a wizard: its pieces first, then its row.
QStringList wizardDeletion(qint32 key)
{
    return {u"Delete from WizardDetail where wzd_id = %1"_s.arg(key),
            u"Delete from Wizard where wzd_id = %1"_s.arg(key)};
}

QString counted(int count, const QString &noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : u"s"_s);
}

} // namespace

bool DeleteWizard(QString &errorText, qint32 wizardKey, qint32 folderKey, const QString &wizardName)
{
    const DBLoginScope login; // the lookup and the deletion on one open file
    if (!login.ok(errorText))
        return false;
    if (wizardKey == 0) {
        QString key;
        if (!DBFetch(
                u"Select wzd_id from Wizard where tree_id = %1 and wzd_name = "_s.arg(folderKey)
                    + DBQuote(wizardName),
                errorText, key))
            return false;
        wizardKey = key.toInt();
    }
    StatementList &statements = dbStatementList();
    for (const QString &statement : wizardDeletion(wizardKey))
        statements.add(statement);
    return DBExecute(statements, errorText);
}

bool DBDeleteNode(qint32 folderKey, QString &errorText, bool &declined,
                  const DeleteProgress &progress)
{
    declined = false;
    const DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    SqlDatabase &db = *dbConnection();
    DbError error;
    const auto keepEverything = [&db] {
        DbError ignored;
        db.rollback(ignored);
        return false;
    };
    const auto failed = [&] {
        errorText = u"Error occurred in DBDeleteNode: "_s + describedError(db.path(), error);
        return keepEverything();
    };
    // Each folder goes after the folders below it, its wizards and their pieces before it.
    int folders = 0;
    int wizards = 0;
    // The walk reports a failure through error.description, which the statements fill.
    const auto deleteFolder = [&](const TreeClass &folder, QString &) {
        ++folders;
        Recordset found;
        bool ok = db.openRecordset(
            u"Select wzd_id,wzd_name from Wizard where tree_id = %1"_s.arg(folder.ID), found,
            error);
        for (; ok && !found.eof(); found.moveNext()) {
            ++wizards;
            if (progress)
                progress(u"Deleting "_s + DBFieldText(found.field(1)));
            const qint32 key = found.field(0).toInt();
            for (const QString &statement : wizardDeletion(key))
                ok = ok && db.execute(statement, error);
        }
        return ok && db.execute(u"Delete from tree where tree_id = %1"_s.arg(folder.ID), error);
    };
    if (!db.beginTransaction(error))
        return failed();
    if (!walkFolderTree(folderKey, FolderOrder::SubfoldersFirst, deleteFolder, error.description))
        return failed();
    // Everything is deleted and counted; a deletion of more than one thing is confirmed
    // before it is committed.
    if (folders > 1 || wizards > 1) {
        const QString question = counted(folders, u"folder"_s) + u" and "_s
                                 + counted(wizards, u"wizard"_s)
                                 + u" will be deleted by this action. Continue?"_s;
        if (ShowMessage(question, MessageButtons::YesNoCancel | MessageButtons::DefaultButton3,
                        u"Confirm Delete"_s)
            != MessageResponse::Yes) {
            declined = true;
            return keepEverything();
        }
    }
    if (!db.commit(error))
        return failed();
    return true;
}
