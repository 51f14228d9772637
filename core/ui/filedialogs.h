#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The key of the settings store that keeps the file last chosen for one purpose (printing to
// a file, saving a result, ...); the next question for that purpose starts in its folder. A
// question without a key keeps nothing: it starts in the folder of its proposed path.
struct FilePurpose
{
    QString section;
    QString key;
};

// One question for a file name.
struct FileQuestion
{
    QString caption;
    QStringList filters; // "Text (*.txt)", allFilesFilter(); none shows every file
    QString proposed;    // a path, or a name that goes into the start folder
    FilePurpose purpose;
    bool save = true; // a file to write (it may exist), else an existing file to read
};

// The filter that shows every file, those without an extension too.
QString allFilesFilter();

// The folder a question for `purpose` starts in: that of the file last chosen for it, else the
// user's documents folder (the home folder when there is none).
QString startFolder(const FilePurpose &purpose);

// Asks in a file dialog; the chosen path, also kept for the question's purpose, or empty when
// the user cancels. The dialog itself never asks whether to replace a file: callers ask the
// suite's own question.
QString askFileName(QWidget *parent, const FileQuestion &question);
