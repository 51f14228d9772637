#include "catalogdelete.h"

#include "catalogdb.h"
#include "messagebox.h"
#include "sqldatabase.h"

using namespace Qt::StringLiterals;

namespace {

// One DBDeleteNode: the statements run inside the transaction of the outermost folder, and
// the folders and wizards met so far.
class NodeDeletion
{
public:
    NodeDeletion(SqlDatabase &db, const DeleteProgress &progress)
        : m_db(db)
        , m_progress(progress)
    {}

    bool deleteFolder(qint32 folderKey, DbError &error)
    {
        Recordset subfolders;
        if (!m_db.openRecordset(
                u"Select tree_id from tree where tree_parent_id = %1"_s.arg(folderKey), subfolders,
                error))
            return false;
        for (; !subfolders.eof(); subfolders.moveNext()) {
            ++folders;
            if (!deleteFolder(subfolders.field(0).toInt(), error))
                return false;
        }
        Recordset wizards;
        if (!m_db.openRecordset(
                u"Select wzd_id,wzd_name from Wizard where tree_id = %1"_s.arg(folderKey), wizards,
                error))
            return false;
        for (; !wizards.eof(); wizards.moveNext()) {
            ++this->wizards;
            if (m_progress)
                m_progress(u"Deleting "_s + DBFieldText(wizards.field(1)));
            const qint32 key = wizards.field(0).toInt();
            if (!m_db.execute(u"Delete from WizardDetail where wzd_id = %1"_s.arg(key), error)
                || !m_db.execute(u"Delete from Wizard where wzd_id = %1"_s.arg(key), error))
                return false;
        }
        return m_db.execute(u"Delete from tree where tree_id = %1"_s.arg(folderKey), error);
    }

    int folders = 1;
    int wizards = 0;

private:
    SqlDatabase &m_db;
    const DeleteProgress &m_progress;
};

QString counted(int count, const QString &noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : u"s"_s);
}

} // namespace

bool DeleteWizard(QString &errorText, qint32 wizardKey, qint32 folderKey, const QString &wizardName)
{
    const DBLoginScope login; // the lookup and the deletion on one open file
    if (!login.ok()) {
        errorText = login.error();
        return false;
    }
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
    statements.add(u"Delete from WizardDetail where wzd_id = %1"_s.arg(wizardKey));
    statements.add(u"Delete from Wizard where wzd_id = %1"_s.arg(wizardKey));
    return DBExecute(statements, errorText);
}

bool DBDeleteNode(qint32 folderKey, QString &errorText, bool &declined,
                  const DeleteProgress &progress)
{
    declined = false;
    const DBLoginScope login;
    if (!login.ok()) {
        errorText = login.error();
        return false;
    }
    SqlDatabase &db = *dbConnection();
    DbError error;
    const auto keepEverything = [&db] {
        DbError ignored;
        db.rollback(ignored);
        return false;
    };
    const auto failed = [&] {
        errorText = u"Error occurred in DBDeleteNode: "_s + error.description;
        return keepEverything();
    };
    NodeDeletion deletion(db, progress);
    if (!db.beginTransaction(error) || !deletion.deleteFolder(folderKey, error))
        return failed();
    // Everything is deleted and counted; a deletion of more than one thing is confirmed
    // before it is committed.
    if (deletion.folders > 1 || deletion.wizards > 1) {
        const QString question = counted(deletion.folders, u"folder"_s) + u" and "_s
                                 + counted(deletion.wizards, u"wizard"_s)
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
