/*
 * Gathers what an export or import needs and encodes it as one job text, its parts separated by
 * "|", for RunTransferJob to carry out. The source or target folder is settled first, then the
 * file, then whether to replace or append, and each answer adds its part in that order. A
 * cancelled question ends the command as a success without running a job.
 */
#include "transferdialog.h"

#include "frmlibrary.h"

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/ui/filedialogs.h"
#include "library/libraryprocess.h"
#include "library/myoutline.h"
#include "library/transfer.h"

#include <QFile>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The job's first parts.
const QString ImportJob = u"02|"_s;
// The same codes mean different things by position: "01|" is an export as the first part, a new
// file as the third and a folder as the fourth.
const QString ExportJob = u"01|"_s;
const QString NewFile = u"01|"_s;
const QString Append = u"02|"_s;
const QString FolderExport = u"01|"_s;
// Has no separator of its own, because each wizard key that follows puts one in front of itself.
const QString WizardsExport = u"02"_s;

const FilePurpose TransferFilePurpose = {u"ImportExport"_s, u"FileName"_s};

// The file chosen for the transfer, or empty when the user cancels.
QString askTransferFile(frmLibrary &window, bool import)
{
    FileQuestion question;
    question.caption = import ? u"Import File"_s : u"Export File"_s;
    question.filters = {u"Quorvane Tesselo 97 (*.kvw)"_s, u"All Files(*)"_s};
    question.proposed
        = getSetting(appKey(), TransferFilePurpose.section, TransferFilePurpose.key, QString());
    question.purpose = TransferFilePurpose;
    question.save = !import;
    return askFileName(&window, question);
}

bool runDialog(frmLibrary &window, int context, bool import, const TransferHost &host,
               QString &errorText)
{
    window.statusBar()->setText(u"Import/Export"_s);
    // Key 0 stands for no folder. It stays 0 for the list pane and when no outline row is
    // selected, and an import then ends with the message below.
    qint32 folderKey = 0;
    if (context == TransferContext::List) {
        window.SaveListSelection();
    } else if (const int row = window.selectedOutlineRow(); row >= 0) {
        folderKey = window.outlineModel().folderKey(row);
    }
    const QList<qint32> &selected = libraryProcess().SelectedWizardIDs;
    QString job;
    if (import) {
        if (folderKey == 0) {
            errorText = u"You must select a folder to receive the import files."_s;
            return false;
        }
        job = ImportJob;
    } else {
        if (context == TransferContext::List ? selected.isEmpty() : folderKey == 0) {
            errorText = u"You must select either a folder or a group of files to export."_s;
            return false;
        }
        job = ExportJob;
    }
    const QString fileName = askTransferFile(window, import);
    if (fileName.isEmpty())
        return true;
    // The job text has no escape for its separator, so a name holding one would be split into two
    // parts.
    if (fileName.contains(u'|')) {
        errorText = u"The name of a transfer file may not hold \"|\": "_s + fileName;
        return false;
    }
    job += fileName + u'|';
    QFile file(fileName);
    // Opening the file for reading is the test, so an import also stops here, with the reason,
    // when its file is there but cannot be read.
    const bool exists = file.open(QIODevice::ReadOnly);
    file.close();
    if (!exists) {
        if (import) {
            errorText = u"%1: %2"_s.arg(fileName, file.errorString());
            return false;
        }
        job += NewFile;
    } else if (!import) {
        switch (ShowMessage(
            u"File already exists. Would you like to overwrite this file or append to it."_s,
            MessageButtons::ReplaceAppendCancel | MessageButtons::DefaultButton3)) {
        case MessageResponse::Append:
            job += Append;
            break;
        case MessageResponse::Replace:
            job += NewFile;
            break;
        // Every other answer, Cancel among them, leaves the file alone and reports no error.
        default:
            return true;
        }
    }
    // For a.kvw, an import into folder 5 gives "02|a.kvw|5", appending folder 5 gives
    // "01|a.kvw|02|01|5", and wizards 7 and 9 in a new file give "01|a.kvw|01|02|7|9".
    if (import) {
        job += QString::number(folderKey);
    } else if (context == TransferContext::Outline) {
        job += FolderExport + QString::number(folderKey);
    } else {
        job += WizardsExport;
        for (const qint32 key : selected)
            job += u'|' + QString::number(key);
    }
    return RunTransferJob(job, errorText, host);
}

} // namespace

bool TransferDialog(frmLibrary &window, int context, bool import, const TransferHost &host,
                    QString &errorText)
{
    // Declared at function level so that the login lasts through the questions and the job.
    const DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    return runDialog(window, context, import, host, errorText);
}
