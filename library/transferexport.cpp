/*
 * Writes wizards of the catalog as records of a transfer file, either a folder with its whole
 * subtree or a list of keys. exportTransferFile opens the file, sees to the signature and hands
 * the device to a writer such as DBExportTree or exportWizardList. Both hold a login and a read
 * snapshot while ExportWizard reads, encodes and writes one wizard at a time. Failures travel back
 * as false with a text in errorText, and exportTransferFile then discards or cuts off what was
 * written.
 */
#include "transfer.h"
#include "transferfile.h"
#include "transferwizard.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/messagebox.h"
#include "core/sqldatabase.h"
#include "core/wizardrecord.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// An append may go only to a file this long that begins with the signature.
constexpr qint64 LeastAppendSize = 6;

// A short write counts as a failure just like the -1 of a device error, since a record with bytes
// missing would make the rest of the file unreadable.
bool writeBytes(QIODevice &file, const QByteArray &bytes, QString &errorText)
{
    if (file.write(bytes) == bytes.size())
        return true;
    errorText = file.errorString();
    return false;
}

// While it lives, the queries of an export read one snapshot of the catalog in one read
// transaction: the file shows the catalog at one moment, and the queries need not take and
// drop the catalog's read lock one by one. Writers of other programs go on meanwhile.
class ReadSnapshot
{
public:
    ReadSnapshot()
    {
        SqlDatabase *db = dbConnection();
        DbError error;
        if (db && !db->inTransaction() && db->execute(u"BEGIN"_s, error))
            m_db = db; // a transaction of the caller's is left to the caller
    }
    // The export has only read, so ending with a rollback loses nothing.
    ~ReadSnapshot()
    {
        DbError ignored;
        if (m_db)
            m_db->rollback(ignored);
    }
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    // Set only when the constructor began the transaction itself; null tells the destructor to
    // leave the connection alone.
    SqlDatabase *m_db = nullptr;
};

// The folders of a subtree with their subfolders, read before anything is written.
struct Subtree
{
    QHash<qint32, QList<TreeClass>> children; // by parent, in the order of their names
};

bool readSubtree(qint32 folderKey, Subtree &subtree, QString &errorText)
{
    return walkFolderTree(
        folderKey, FolderOrder::ParentsFirst,
        [&](const TreeClass &folder, QString &) {
            // The top folder is left out of the lists because TreeExport::write starts from it;
            // its direct subfolders are filed under its key.
            if (folder.ID != folderKey)
                subtree.children[folder.ParentID].append(folder);
            return true;
        },
        errorText);
}

class TreeExport
{
public:
    TreeExport(QIODevice &file, const Subtree &subtree, const TransferHost &host)
        : m_file(file)
        , m_subtree(subtree)
        , m_host(host)
    {}

    int count = 0;

    // Goes depth first: the subfolders' records come before the folder's own wizards, which follow
    // in name order. For a folder with path "A\" and a subfolder B, the wizards of B are written
    // first with the path "A\B\", then those of A with "A\". A folder without subfolders gets an
    // empty list from value() and goes straight to its wizards.
    bool write(qint32 folderKey, const QString &path, QString &errorText)
    {
        for (const TreeClass &sub : m_subtree.children.value(folderKey)) {
            if (!write(sub.ID, path + sub.Name + u'\\', errorText))
                return false;
        }
        Recordset wizards;
        DbError error;
        if (!dbConnection()->openRecordset(
                u"Select wzd_ID from Wizard where tree_id = %1 order by wzd_name"_s.arg(folderKey),
                wizards, error)) {
            errorText = u"Error occurred in DBExportTree: "_s + error.description;
            return false;
        }
        for (; !wizards.eof(); wizards.moveNext()) {
            if (!ExportWizard(m_file, wizards.field(0).toInt(), path, errorText, m_host))
                return false;
            // Counted only after the record is written, as this number is reported to the user.
            ++count;
        }
        return true;
    }

private:
    QIODevice &m_file;
    const Subtree &m_subtree;
    const TransferHost &m_host;
};

} // namespace

QString appendRefusedMessage()
{
    return u"The selected file is not of the correct format. Select another file or utilize the "
           "replace option. Export aborted."_s;
}

QString exportCompleteMessage(int count)
{
    return u"Export complete. Number of wizards exported: "_s + QString::number(count);
}

bool ExportWizard(QIODevice &file, qint32 wizardKey, const QString &path, QString &errorText,
                  const TransferHost &host)
{
    WizardRecord wizard;
    wizard.ID = wizardKey;
    if (!readWizard(wizard, errorText))
        return false;
    if (host.progress)
        host.progress(u"Exporting "_s + path + wizard.Name, 0, 0);
    // The record is encoded completely before its first byte is written, so a character that
    // cannot be encoded leaves no partial record behind.
    QByteArray bytes;
    return encodeTransferRecord(transferRecordOf(wizard, path), bytes, errorText)
           && writeBytes(file, bytes, errorText);
}

bool DBExportTree(QIODevice &file, qint32 folderKey, const QString &pathPrefix, QString &errorText,
                  const TransferHost &host)
{
    const DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    // Declared after the login scope and therefore destroyed before it, so the rollback still
    // finds the catalog open.
    const ReadSnapshot snapshot;
    try {
        TreeClass folder;
        folder.ID = folderKey;
        if (!DBLoadTree(folder, errorText))
            return false;
        // The root adds no name of its own: with an empty prefix its wizards get an empty path and
        // are imported straight into the target. A folder "Tools" gives "Tools\", so an import
        // finds or creates that folder below the target.
        const QString path
            = folderKey == RootFolderID ? pathPrefix : pathPrefix + folder.Name + u'\\';
        Subtree subtree;
        if (!readSubtree(folderKey, subtree, errorText)) {
            errorText = u"Error occurred in DBExportTree: "_s + errorText;
            return false;
        }
        TreeExport exporter(file, subtree, host);
        if (!exporter.write(folderKey, path, errorText))
            return false;
        // What is written has reached the file before the user hears that it is complete.
        if (auto *written = qobject_cast<QFileDevice *>(&file); written && !written->flush()) {
            errorText = written->errorString();
            return false;
        }
        ShowMessage(exportCompleteMessage(exporter.count));
        return true;
    } catch (const std::exception &e) {
        errorText = u"Error occurred in DBExportTree: "_s + QString::fromLocal8Bit(e.what());
        return false;
    }
}

// The records carry an empty path, so an import puts these wizards directly into its target
// folder. A key listed twice is written twice and counted twice.
bool exportWizardList(QIODevice &file, const QList<qint32> &keys, QString &errorText,
                      const TransferHost &host)
{
    const DBLoginScope login; // one open catalog for all of them
    const ReadSnapshot snapshot;
    for (const qint32 key : keys) {
        if (!ExportWizard(file, key, QString(), errorText, host))
            return false;
    }
    if (auto *written = qobject_cast<QFileDevice *>(&file); written && !written->flush()) {
        errorText = written->errorString();
        return false;
    }
    // The size of the list is the true count here, because the first wizard that fails ends the
    // function above.
    ShowMessage(exportCompleteMessage(int(keys.size())));
    return true;
}

// The writer is called with the file positioned where the next record belongs: behind the
// signature of a new file, or at the old end of an existing one.
bool exportTransferFile(const QString &path, ExportMode mode,
                        const std::function<bool(QIODevice &, QString &)> &write,
                        QString &errorText)
{
    if (mode == ExportMode::NewFile) {
        // QSaveFile collects the output apart from the target and puts it in place on commit, so a
        // failed export leaves a file already at this path as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            errorText = u"%1: %2"_s.arg(path, file.errorString());
            return false;
        }
        if (!writeBytes(file, transferSignatureBytes(), errorText) || !write(file, errorText)) {
            file.cancelWriting();
            return false;
        }
        if (!file.commit()) {
            errorText = u"%1: %2"_s.arg(path, file.errorString());
            return false;
        }
        return true;
    }

    QFile file(path);
    // The order of the tests matters: opening for ReadWrite would create a missing file, so
    // exists() comes first. A file of nothing but the four signature bytes is below the least size
    // and is refused as well.
    if (!file.exists() || !file.open(QIODevice::ReadWrite) || file.size() < LeastAppendSize
        || file.read(TransferSignatureSize) != transferSignatureBytes()) {
        errorText = appendRefusedMessage();
        return false;
    }
    const qint64 oldSize = file.size();
    // Reading the signature left the position at 4, so without this seek the new records would
    // overwrite the old ones.
    if (!file.seek(oldSize) || !write(file, errorText)) {
        // A failed seek sets no text of its own, unlike a writer that reports its error.
        if (errorText.isEmpty())
            errorText = file.errorString();
        // Cuts the file back to its former length; a half-written record at the end would make a
        // later import fail there.
        file.resize(oldSize);
        return false;
    }
    // Buffered bytes may meet a full disk only now, so success is not reported before they are
    // handed over.
    if (!file.flush()) {
        errorText = u"%1: %2"_s.arg(path, file.errorString());
        file.resize(oldSize);
        return false;
    }
    return true;
}
