#include "filedialogs.h"

#include "core/appinit.h"
#include "core/settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString allFilesFilter()
{
    return u"All Files (*)"_s;
}

QString startFolder(const FilePurpose &purpose)
{
    const QFileInfo last(getSetting(appKey(), purpose.section, purpose.key, QString()));
    if (!last.filePath().isEmpty() && last.isAbsolute() && last.dir().exists())
        return last.absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

namespace {

void setUpFileDialog(QFileDialog &dialog, const FileQuestion &question)
{
    dialog.setWindowTitle(question.caption);
    dialog.setAcceptMode(question.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(question.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The suite asks itself whether to replace or append; a desktop's own file chooser may
    // ask "replace?" whatever the option says, so the dialog is always Qt's.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!question.filters.isEmpty())
        dialog.setNameFilters(question.filters);
    // A bare name, or a path into a folder that is gone, goes into the start folder.
    const QString folder = startFolder(question.purpose);
    const QFileInfo proposed(QDir(folder).filePath(question.proposed));
    const bool ownFolder = !question.proposed.isEmpty() && proposed.dir().exists();
    dialog.setDirectory(ownFolder ? proposed.absolutePath() : folder);
    if (!question.proposed.isEmpty())
        dialog.selectFile(proposed.fileName());
}

} // namespace

QString askFileName(QWidget *parent, const FileQuestion &question)
{
    QFileDialog dialog(parent);
    setUpFileDialog(dialog, question);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    if (!question.purpose.key.isEmpty())
        saveSetting(appKey(), question.purpose.section, question.purpose.key, path);
    return path;
}
