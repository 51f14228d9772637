/*
 * Reads the records of a transfer file into a target folder of the catalog. ImportTransferFile
 * checks the target and the signature, then Importer::run takes one record after another:
 * readRecord reads it, findFolder finds or creates its folder, and save stores the wizard. The
 * Step each of them returns says whether to go on, to fail with a text, or to end without an error
 * because the user chose so. Wizards are stored one by one, and nothing here takes earlier ones
 * back when a later record fails.
 */
#include "catalogchecks.h"
#include "transfer.h"
#include "transferfile.h"
#include "transferwizard.h"

#include "core/catalogdb.h"
#include "core/catalogdelete.h"
#include "core/catalogfolders.h"
#include "core/catalognames.h"
#include "core/catalogtransaction.h"
#include "core/dberror.h"
#include "core/messagebox.h"
#include "core/sqldatabase.h"
#include "core/textutil.h"
#include "core/wizardrecord.h"

#include <QFile>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// A folder path of a record names at most this many folders.
constexpr int MaxImportPathParts = 100;

constexpr int QuestionWithYesToAll
    = MessageButtons::YesNoYesToAllCancel | MessageButtons::DefaultButton4; // Cancel default

// How one step of an import ended.
enum class Step {
    Next,     // go on with the next record
    Failed,   // the import ends with the error text
    QuietEnd, // the user ended the import
};

// Serves one import: the answers "Yes to All" are kept in the object, so a new file needs a new
// Importer. The file and the host are held by reference and must outlive it.
class Importer
{
public:
    Importer(QIODevice &file, const TransferHost &host)
        : m_file(file)
        , m_host(host)
    {}

    bool run(qint32 target, const QString &targetPath, QString &errorText);

private:
    Step readRecord(TransferRecord &record, bool &skip, QString &errorText);
    Step readField(qint32 longest, QString &text, QString &errorText);
    Step readFlag(qint16 &flag, QString &errorText);
    Step findFolder(const QString &path, qint32 &folder, QString &errorText);
    Step save(const TransferRecord &record, qint32 folder, QString &errorText);

    QIODevice &m_file;
    const TransferHost &m_host;
    qint32 m_target = 0;
    QString m_targetPath; // spaced display path of the target
    // Once set by "Yes to All", these two spare the user the same question for the rest of the
    // file.
    bool m_createAll = false;
    bool m_replaceAll = false;
};

Step cutShort(QString &errorText)
{
    errorText = u"Unexpected end of file."_s;
    return Step::Failed;
}

Step importAborted(QString &errorText)
{
    errorText = u"Import aborted."_s;
    return Step::Failed;
}

Step corrupt(QString &errorText)
{
    errorText = corruptTransferFileMessage();
    return Step::Failed;
}

// A longer field is not passed over here: for every field but the wizard's text, being too long
// counts as damage, like a negative length. A file that ends inside the field gets a message of
// its own.
Step Importer::readField(qint32 longest, QString &text, QString &errorText)
{
    switch (readTransferField(m_file, longest, text, false)) {
    case FieldRead::Read:
        return Step::Next;
    case FieldRead::Cut:
        return cutShort(errorText);
    default:
        return corrupt(errorText);
    }
}

Step Importer::readFlag(qint16 &flag, QString &errorText)
{
    QString text;
    if (const Step step = readField(TransferLimit::Flag, text, errorText); step != Step::Next)
        return step;
    // A favourite flag is 0 or 1; the empty text reads as 0.
    if (text.isEmpty() || text == u"0"_s || text == u"1"_s) {
        flag = qint16(text == u"1"_s);
        return Step::Next;
    }
    return corrupt(errorText);
}

// The whole record is read before anything of it reaches the catalog, so that a record cut
// short creates no folder.
Step Importer::readRecord(TransferRecord &record, bool &skip, QString &errorText)
{
    skip = false;
    Step step = readField(TransferLimit::Path, record.path, errorText);
    if (step == Step::Next)
        step = readField(TransferLimit::Name, record.name, errorText);
    if (step != Step::Next)
        return step;
    // The name is checked before it appears in a progress text or a question. One that breaks the
    // catalog's rules is taken as a sign of a damaged file, and the specific problem is not
    // reported.
    QString nameProblem;
    if (!checkCatalogName(CatalogName::Wizard, record.name, nameProblem))
        return corrupt(errorText);
    if (m_host.progress)
        m_host.progress(u"Importing "_s + record.name, m_file.pos(), m_file.size());
    step = readField(TransferLimit::Description, record.description, errorText);
    if (step == Step::Next)
        step = readField(TransferLimit::Help, record.help, errorText);
    if (step != Step::Next)
        return step;
    // Only this field is read with skipping allowed. When it is too long, the position already
    // stands behind it, so the record can be read to its end.
    switch (readTransferField(m_file, TransferLimit::Text, record.text, true)) {
    case FieldRead::Read:
        break;
    case FieldRead::TooLong:
        if (ShowMessage(u"'"_s + record.name
                            + u"' is too large for this version. File will be skipped, continue "
                              "with import"_s,
                        MessageButtons::YesNo)
            != MessageResponse::Yes)
            return Step::QuietEnd;
        // The remaining fields are still read below; without that, the next record would start in
        // the middle of this one.
        skip = true;
        break;
    case FieldRead::Cut:
        return cutShort(errorText);
    case FieldRead::Corrupt:
        return corrupt(errorText);
    }
    step = readField(TransferLimit::Delimiter, record.leftDelimiter, errorText);
    if (step == Step::Next)
        step = readField(TransferLimit::Delimiter, record.rightDelimiter, errorText);
    if (step == Step::Next)
        step = readFlag(record.addIn16, errorText);
    if (step == Step::Next)
        step = readFlag(record.addIn32, errorText);
    return step;
}

// The folder of a record's path below the target, each missing folder created when the user
// agrees.
Step Importer::findFolder(const QString &path, qint32 &folder, QString &errorText)
{
    folder = m_target;
    if (path.isEmpty())
        return Step::Next;
    QStringList parts;
    // An exported path ends with a backslash, which would leave an empty last part: "A\B\" becomes
    // "A\B" and gives the parts A and B.
    const QString names = path.endsWith(u'\\') ? path.chopped(1) : path;
    if (!splitList(names, u'\\', MaxImportPathParts, parts)) {
        errorText = u"Invalid tree name in import file:"_s + path;
        return Step::Failed;
    }
    QString shown = m_targetPath;
    for (const QString &part : std::as_const(parts)) {
        shown += u" \\ "_s + part;
        Recordset found;
        DbError error;
        if (!dbConnection()->openRecordset(u"Select tree_id from Tree where tree_parent_id = "_s
                                               + QString::number(folder) + u" and tree_name = "_s
                                               + DBQuote(part),
                                           found, error)) {
            errorText = u"DBFetch: "_s + error.description;
            return Step::Failed;
        }
        if (!found.eof()) {
            folder = found.field(0).toInt();
            continue;
        }
        if (!m_createAll) {
            const int answer = ShowMessage(u"Folder '"_s + shown
                                               + u"' does not exist. Do you want to create it?"_s,
                                           QuestionWithYesToAll, u"Create Folder"_s);
            // Yes to All goes on to create the folder, as Yes does. No ends the import with an
            // error text, while any other answer ends it quietly. Folders created for earlier
            // parts are not removed by either.
            if (answer == MessageResponse::YesToAll)
                m_createAll = true;
            else if (answer == MessageResponse::No)
                return importAborted(errorText);
            else if (answer != MessageResponse::Yes)
                return Step::QuietEnd;
        }
        TreeClass created;
        created.ParentID = folder;
        created.Name = part;
        if (!DBCreateFolder(errorText, created))
            return Step::Failed;
        // The new folder's key becomes the parent for the next part, so DBCreateFolder has to have
        // filled it in.
        folder = created.ID;
    }
    return Step::Next;
}

// Saves first and asks afterwards: a name already taken shows itself as a duplicate key, and any
// other error ends the import. No keeps the old wizard and goes on with the next record, unlike No
// to a missing folder, which aborts.
Step Importer::save(const TransferRecord &record, qint32 folder, QString &errorText)
{
    WizardRecord wizard = wizardRecordOf(record, folder);
    bool cancelled = false;
    int number = 0;
    if (WizardSave(wizard, 0, cancelled, errorText, &number))
        return Step::Next;
    if (number != DbError::DuplicateKey)
        return Step::Failed;
    if (!m_replaceAll) {
        const int answer = ShowMessage(u"Wizard '"_s + record.name
                                           + u"' already exists in the target folder. Do you "
                                             "want to replace it?"_s,
                                       QuestionWithYesToAll, u"Confirm Replace"_s);
        if (answer == MessageResponse::YesToAll)
            m_replaceAll = true;
        else if (answer == MessageResponse::No)
            return Step::Next;
        else if (answer != MessageResponse::Yes)
            return Step::QuietEnd;
    }
    // The old wizard goes only together with the new one's arrival: an import that ends
    // between the two keeps the old one.
    DBTransactionScope transaction;
    if (!transaction.ok()) {
        errorText = transaction.error();
        return Step::Failed;
    }
    // The old wizard is named by folder and name, since its key was not looked up; the key passed
    // is 0.
    if (!DeleteWizard(errorText, 0, folder, record.name))
        return Step::Failed;
    // The refused save was given this same object, so its key and Exists are set back before it is
    // saved as a new wizard.
    wizard.ID = 0;
    wizard.Exists = false;
    if (!WizardSave(wizard, 0, cancelled, errorText))
        return Step::Failed;
    return transaction.commit(errorText) ? Step::Next : Step::Failed;
}

// The end of the file is fine only between two records: one to three stray bytes after the last
// record are read as a length and fail as an unexpected end. A file with nothing behind the
// signature imports nothing and succeeds.
bool Importer::run(qint32 target, const QString &targetPath, QString &errorText)
{
    m_target = target;
    m_targetPath = targetPath;
    while (m_file.pos() < m_file.size()) {
        TransferRecord record;
        bool skip = false;
        Step step = readRecord(record, skip, errorText);
        // A skipped record gets neither its folder nor its wizard.
        if (step == Step::Next && !skip) {
            qint32 folder = 0;
            step = findFolder(record.path, folder, errorText);
            if (step == Step::Next)
                step = save(record, folder, errorText);
        }
        if (step == Step::Failed)
            return false;
        if (step == Step::QuietEnd) {
            errorText.clear();
            return true;
        }
    }
    // A save refused as a duplicate may have left its text here although the import went on, so
    // success clears it.
    errorText.clear();
    return true;
}

} // namespace

bool ImportTransferFile(QIODevice &file, qint32 targetFolder, QString &errorText,
                        const TransferHost &host)
{
    const DBLoginScope login; // the catalog stays open for the whole file
    if (!login.ok(errorText))
        return false;
    qint16 level = 0;
    QString path;
    // The target is checked before the first byte is read, so a folder that is gone is reported
    // even when the file is bad too. The path fetched here is the one shown in the questions about
    // missing folders.
    if (!folderStillThere(targetFolder, QString(), errorText)
        || !DBFolderDepth(targetFolder, level, errorText)
        || !DBFolderPath(errorText, path, targetFolder, true))
        return false;
    if (file.read(TransferSignatureSize) != transferSignatureBytes()) {
        errorText = corruptTransferFileMessage();
        return false;
    }
    bool ok = false;
    // Exceptions are caught here, not further out, so that the outline is still rebuilt after one.
    try {
        ok = Importer(file, host).run(targetFolder, path, errorText);
    } catch (const std::exception &e) {
        errorText = QString::fromLocal8Bit(e.what());
        ok = false;
    }
    // The outline shows what came in, also after a failure.
    if (host.rebuildOutline) {
        QString refreshError;
        // The rebuild runs in any case, but its error counts only after a good import; otherwise
        // the import's own message is kept.
        if (!host.rebuildOutline(refreshError) && ok) {
            errorText = refreshError;
            ok = false;
        }
    }
    return ok;
}

bool importTransferFile(const QString &path, qint32 targetFolder, QString &errorText,
                        const TransferHost &host)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = u"%1: %2"_s.arg(path, file.errorString());
        return false;
    }
    return ImportTransferFile(file, targetFolder, errorText, host);
}
