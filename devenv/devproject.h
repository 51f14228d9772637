#pragma once

#include "projectaccess.h"
#include "projectfile.h"

#include "core/sourcetext.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// One component of a project: its kind, its name, the file it is kept in and its code as
// stored (CR LF line breaks), the encoding and line breaks of that file, whether the file
// does not hold the code yet (edited, new, or moved with the project), and the bytes last read
// from or written to its file while the code is still theirs (empty once it is edited), which
// a component moved but not edited is copied as.
struct DevComponent
{
    QString kind;
    QString name;
    QString filePath;
    QString code;
    SourceTextFormat format;
    bool unsaved = false;
    QByteArray fileBytes;
};

// The project open in the development environment: the project file, its components, the
// selected component with the caret in its code, and whether anything changed since the
// project was opened or saved. Positions are stored positions (a line break counts two).
class DevProject : public QObject, public ProjectAccess
{
    Q_OBJECT
public:
    explicit DevProject(QObject *parent = nullptr);

    // Opens a project file with all its components; on failure the project open before stays
    // as it was and `errorText` says what is wrong.
    bool open(const QString &path, QString &errorText);
    // A new project that has no file yet, with one new module, "Module1", which is kept beside
    // the project file when the project is first saved.
    void newProject();
    // Writes the project file and the file of every component changed since it was read or
    // written, each in its file's own encoding and line breaks; a new project needs saveAs
    // first.
    bool save(QString &errorText);
    // Asked before files that are there already are replaced, with their paths; true replaces
    // them.
    using ReplaceQuestion = std::function<bool(const QStringList &files)>;
    // Saves the project as `path`: the project file there, components without a file of their
    // own beside it, and every component named relative to its folder where it lies inside.
    // When the project's old folder cannot be written (a project installed for everyone), the
    // components inside it move with the project, to the same place under the new folder, so
    // that the copy is whole and can be saved again; the others keep their files. Two
    // components, or a component and the project file, that would be kept in one file are
    // refused before anything is written. A component file that is there already is replaced
    // only when `mayReplace` says so; without it, or when it says no, nothing is written
    // (`errorText` is empty when it said no). A write that fails after others leaves the
    // project where it was, and `errorText` names the files written already.
    bool saveAs(const QString &path, QString &errorText, const ReplaceQuestion &mayReplace = {});

    bool isOpen() const override { return m_open; }
    // Empty for a new project that has not been saved.
    bool hasFile() const { return !m_fileName.isEmpty(); }
    QString fileName() const override { return m_fileName; }
    bool isChanged() const { return m_changed; }
    const QList<DevComponent> &components() const { return m_components; }

    // -1 when the project has no component.
    int selectedIndex() const override { return m_selected; }
    QString componentNameAt(int index) const override;
    void select(int index);
    qsizetype caret() const;
    void setCaret(qsizetype position);

    // The user's edit of a component's code.
    void setCode(int index, const QString &code);
    // Puts the text of a file into a component's code: the selected one at the caret (which
    // ends up after the text), another at its end. `path` is a full path.
    bool insertFile(int index, const QString &path, QString &errorText) override;
    // A file joins the project as a new component. `path` is a full path.
    bool addFile(const QString &path, QString &errorText) override;

    // The name a component file gives itself (its VB_Name attribute), else its base name.
    static QString componentName(const QString &code, const QString &path);

Q_SIGNALS:
    void opened();
    void componentsChanged();
    void selectionChanged(int index);
    void codeChanged(int index);
    void changedMarkChanged(bool changed);

private:
    // save, giving the files it wrote, also when it fails.
    bool saveFiles(QString &errorText, QStringList &written);
    void setChanged(bool changed);
    void showOpened();
    // The entry of the project file for a component kept in `filePath`.
    ProjectFileEntry entryFor(const DevComponent &component) const;

    QString m_fileName;
    SourceTextFormat m_fileFormat; // of the project file
    ProjectFileContent m_file;
    QList<ProjectFileEntry> m_entries; // one per component
    QList<DevComponent> m_components;
    QList<qsizetype> m_carets; // one per component
    int m_selected = -1;
    bool m_open = false;
    bool m_changed = false;
};
