#pragma once

#include <QList>
#include <QString>

#include <functional>

class QIODevice;

// Exporting wizards to transfer files and importing them (transferfile.h has the format).
// Questions and messages go through ShowMessage.

// What a transfer asks of the window that runs it; either part may be left empty.
struct TransferHost
{
    // The status line shows `status` and the window processes pending events. While a file is
    // imported, `position` of its `size` bytes have been read; both are 0 while exporting.
    std::function<void(const QString &status, qint64 position, qint64 size)> progress;
    // After an import of a file that has the signature, also after a failure: the outline is
    // rebuilt (the library's RefreshTree, then the outline takes the focus and the list is
    // filled). False with its message.
    std::function<bool(QString &errorText)> rebuildOutline;
};

// How an export treats the file it writes.
enum class ExportMode {
    NewFile, // made anew; one that is there is replaced
    Append,  // added to a transfer file that is there
};

// The refusal of an append to a file that is not a transfer file.
QString appendRefusedMessage();
// "Export complete. Number of wizards exported: " and the count.
QString exportCompleteMessage(int count);

// Writes one wizard with the folder path `path` ("" or names each followed by "\"). The status
// line shows "Exporting " + path + name first.
bool ExportWizard(QIODevice &file, qint32 wizardKey, const QString &path, QString &errorText,
                  const TransferHost &host = {});
// Writes a folder with all its subfolders and wizards, depth first: the wizards of subfolders
// before those of the folder itself, subfolders and wizards in the order of their names. Each
// wizard's path is `pathPrefix`, then the names of the folders from the written one down (the
// root adds no name). On success the completion message is shown.
bool DBExportTree(QIODevice &file, qint32 folderKey, const QString &pathPrefix, QString &errorText,
                  const TransferHost &host = {});
// Writes the wizards of `keys` in that order, each with an empty path; after the last, the
// completion message is shown.
bool exportWizardList(QIODevice &file, const QList<qint32> &keys, QString &errorText,
                      const TransferHost &host = {});

// Runs `write` on the transfer file at `path`, positioned after the signature (NewFile) or at
// the end of the file (Append, which needs a file of at least 6 bytes that begins with the
// signature). When `write` or the file fails, the file is as it was: a new file is written
// beside the old one and takes its place only at the end, and an append is cut back.
bool exportTransferFile(const QString &path, ExportMode mode,
                        const std::function<bool(QIODevice &file, QString &errorText)> &write,
                        QString &errorText);

// Reads the transfer file `file` (open for reading, at its start) into the folder
// `targetFolder`, wizard by wizard, each saved whole before the next is read. True on success
// and when the user ends the import; wizards saved before a failure stay.
bool ImportTransferFile(QIODevice &file, qint32 targetFolder, QString &errorText,
                        const TransferHost &host = {});
// The same for the file at `path`; a file that cannot be opened gives its error.
bool importTransferFile(const QString &path, qint32 targetFolder, QString &errorText,
                        const TransferHost &host = {});

// Carries out a transfer job: "02|file|folder key" imports, "01|file|01 or 02|01|folder key"
// exports a folder into a new file or appended, "01|file|01 or 02|02|key|key..." exports
// wizards. Each part is trimmed and read as the number it starts with.
bool RunTransferJob(const QString &job, QString &errorText, const TransferHost &host = {});
