#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A project file: one "Kind=File" or "Kind=Name; File" line per component (Form, Module,
// Class), file names relative to the project's folder ("\" or "/" between folders), and other
// lines, which are kept as they stand.
struct ProjectFileEntry
{
    QString kind;     // "Form", "Module", "Class"
    QString name;     // empty when the line names only the file
    QString fileName; // as written in the project file
};

struct ProjectFileContent
{
    // Each line: a component (an index into `entries`) or a line kept as it is.
    struct Line
    {
        int entry = -1;
        QString text;
    };
    QList<Line> lines;
    QList<ProjectFileEntry> entries;
};

// The component kind a line key or a file's suffix stands for; empty for none.
QString componentKindOfKey(const QString &key);
QString componentKindOfFile(const QString &path);

// Reads the text of a project file; false with a message naming the line at fault.
bool parseProjectFile(const QString &text, ProjectFileContent &content, QString &errorText);
// The text with `entries` in place of the file's components: each where its line stood, new
// ones after the last component line. Lines end in CR LF.
QString projectFileText(const ProjectFileContent &content, const QList<ProjectFileEntry> &entries);

// A file name of a project file as a path: relative to `folder`, "\" read as "/".
QString projectFilePath(const QString &folder, const QString &fileName);
