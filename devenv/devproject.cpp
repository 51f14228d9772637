/*
 * Keeps the open project in memory and carries it between its files and the editor. Opening parses
 * the project file, reads the file each entry names and then replaces the whole state; edits touch
 * one component and mark it unsaved, and saving writes the unsaved components before the project
 * file. The entries, components and carets are parallel lists joined by index, so whatever adds to
 * one must add to the others. Signals go out after the state they tell of is set.
 */
#include "devproject.h"

#include "core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A path the program is handed from outside is taken only as a full one: a relative path would
// be resolved against whatever folder the program was started in.
bool readOutsideFile(const QString &path, QString &text, SourceTextFormat &format,
                     QString &errorText)
{
    if (QDir::isRelativePath(path)) {
        errorText = u"Not a full path"_s;
        return false;
    }
    return readSourceFile(path, text, format, errorText);
}

QString suffixOfKind(const QString &kind)
{
    return kind == u"Form"_s ? u".frm"_s : kind == u"Class"_s ? u".cls"_s : u".bas"_s;
}

// One path for each file, however it is named: through links where the file is there.
QString fileKey(const QString &path)
{
    const QFileInfo info(path);
    // The canonical path is empty for a file that does not exist, as the target of a save may not
    // yet; the cleaned absolute path then serves as the key.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString quotedList(const QStringList &items)
{
    return u"'"_s + items.join(u"', '"_s) + u"'"_s;
}

} // namespace

DevProject::DevProject(QObject *parent)
    : QObject(parent)
{}

QString DevProject::componentName(const QString &code, const QString &path)
{
    // With the multiline option the attribute is found at the start of any line, so it may stand
    // below other header lines. An empty name, "", does not match, and the base name is used:
    // "a.b.cls" gives "a.b".
    static const QRegularExpression attribute(uR"re(^\s*Attribute\s+VB_Name\s*=\s*"([^"]+)")re"_s,
                                              QRegularExpression::MultilineOption
                                                  | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = attribute.match(code);
    return match.hasMatch() ? match.captured(1) : QFileInfo(path).completeBaseName();
}

bool DevProject::open(const QString &path, QString &errorText)
{
    const QString fileName = QFileInfo(path).absoluteFilePath();
    QString text;
    QString reason;
    SourceTextFormat fileFormat;
    if (!readSourceFile(fileName, text, fileFormat, reason)) {
        errorText = u"The project file '%1' could not be opened: %2."_s.arg(path, reason);
        return false;
    }
    ProjectFileContent content;
    if (!parseProjectFile(text, content, reason)) {
        errorText = u"The project file '%1' is not valid. %2"_s.arg(path, reason);
        return false;
    }
    const QString folder = QFileInfo(fileName).absolutePath();
    // Gathered in a local list: the members are assigned only once every file has been read, so
    // each early return leaves the former project whole.
    QList<DevComponent> components;
    for (const ProjectFileEntry &entry : std::as_const(content.entries)) {
        DevComponent component{
            entry.kind,  entry.name,         projectFilePath(folder, entry.fileName),
            QString(),   SourceTextFormat(), false,
            QByteArray()};
        if (!readSourceFile(component.filePath, component.code, component.format,
                            component.fileBytes, reason)) {
            errorText
                = u"The project file '%1' names the file '%2', which could not be read: %3."_s.arg(
                    path, entry.fileName, reason);
            return false;
        }
        // A line such as "Form=Main.frm" gives no name, so the name comes from the code just read.
        if (component.name.isEmpty())
            component.name = componentName(component.code, component.filePath);
        components.append(component);
    }
    m_fileName = fileName;
    m_fileFormat = fileFormat;
    m_file = content;
    m_entries = content.entries;
    m_components = components;
    showOpened();
    setChanged(false);
    return true;
}

void DevProject::newProject()
{
    m_fileName.clear();
    m_fileFormat = {};
    QString unused;
    // Both lines are kept as plain text and no entry results, so Module1's line is written at the
    // end of the file on the first save.
    parseProjectFile(u"Type=Exe\r\nName=\"Project1\"\r\n"_s, m_file, unused);
    m_components = {{u"Module"_s, u"Module1"_s, QString(),
                     u"Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n"_s,
                     SourceTextFormat(), true, QByteArray()}};
    // The file name stays empty until saveAs has chosen a path and builds the entry anew.
    m_entries = {{u"Module"_s, u"Module1"_s, QString()}};
    showOpened();
    setChanged(false);
}

// Emits selectionChanged itself rather than through select, which ignores an unchanged index:
// going from component 0 of one project to component 0 of the next would pass unnoticed.
void DevProject::showOpened()
{
    m_open = true;
    m_carets = QList<qsizetype>(m_components.size(), 0);
    m_selected = m_components.isEmpty() ? -1 : 0;
    Q_EMIT opened();
    Q_EMIT componentsChanged();
    Q_EMIT selectionChanged(m_selected);
}

ProjectFileEntry DevProject::entryFor(const DevComponent &component) const
{
    // The project file names a file of its own folder (or below) relative to it.
    const QString relative
        = QFileInfo(m_fileName).absoluteDir().relativeFilePath(component.filePath);
    // Forms are listed by file alone, the others as "Name; File". With the project in /p,
    // /p/src/a.bas becomes "src/a.bas", while /lib/a.bas would be "../lib/a.bas" and is named by
    // its full path instead. The result depends on m_fileName, so that must be set first.
    return {component.kind, component.kind == u"Form"_s ? QString() : component.name,
            relative.startsWith(u"../"_s) ? component.filePath : relative};
}

bool DevProject::saveAs(const QString &path, QString &errorText, const ReplaceQuestion &mayReplace)
{
    if (!isOpen()) {
        errorText = u"No project is open."_s;
        return false;
    }
    const QString fileName = QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(fileName).absolutePath();
    // Nothing is written where not everything can be.
    if (!QFileInfo(folder).isDir()) {
        errorText
            = u"The project could not be saved: the folder '%1' does not exist."_s.arg(folder);
        return false;
    }
    if (!QFileInfo(folder).isWritable()) {
        errorText = u"The project could not be saved: the folder '%1' cannot be written. Save it "
                    u"in a folder of your own."_s.arg(folder);
        return false;
    }
    const QString oldFolder = hasFile() ? QFileInfo(m_fileName).absolutePath() : QString();
    // A project never saved has no old folder, and one whose old folder can be written leaves its
    // components where they are.
    const bool moveInside
        = !oldFolder.isEmpty() && oldFolder != folder && !QFileInfo(oldFolder).isWritable();
    // The new paths are worked out on a copy, so that a refusal below has nothing to undo.
    QList<DevComponent> components = m_components;
    QStringList replaced;
    for (DevComponent &component : components) {
        QString target;
        if (component.filePath.isEmpty()) {
            target = folder + u'/' + component.name + suffixOfKind(component.kind);
        } else if (moveInside) {
            // With the old folder /opt/app and the new one /home/u, /opt/app/src/a.bas goes to
            // /home/u/src/a.bas. A path that leads out of the old folder, or stays absolute as on
            // another drive, gives no target, and that component keeps its file.
            const QString relative = QDir(oldFolder).relativeFilePath(component.filePath);
            if (!relative.startsWith(u"../"_s) && QDir::isRelativePath(relative))
                target = QDir::cleanPath(folder + u'/' + relative);
        }
        if (target.isEmpty())
            continue;
        // Only component files are gathered for the question, not the project file.
        if (QFileInfo::exists(target))
            replaced.append(target);
        component.filePath = target;
        // Without this mark saveFiles would skip a component that was moved but not edited, and
        // the new place would lack its file.
        component.unsaved = true;
    }
    // One written over another would lose it.
    QHash<QString, QString> keptIn{{fileKey(fileName), u"the project file"_s}};
    // Every component is checked, also those that keep their files. The map gives each file's
    // holder as the message words it.
    for (const DevComponent &component : std::as_const(components)) {
        const QString key = fileKey(component.filePath);
        const QString owner = keptIn.value(key);
        if (!owner.isEmpty()) {
            errorText = u"The project could not be saved: %1 and '%2' would both be kept in the "
                        u"file '%3'."_s.arg(owner, component.name, component.filePath);
            return false;
        }
        keptIn.insert(key, u"'%1'"_s.arg(component.name));
    }
    if (!replaced.isEmpty()) {
        if (!mayReplace) {
            errorText = u"The project could not be saved: the file '%1' is there already."_s.arg(
                replaced.first());
            return false;
        }
        if (!mayReplace(replaced)) {
            errorText.clear();
            return false;
        }
    }
    // saveFiles works on the members, so they take the new state before anything is written and
    // these copies bring the old one back on failure. m_file needs no copy, as saveFiles replaces
    // it only after its last write has succeeded.
    const QString previousName = m_fileName;
    const QList<DevComponent> previous = m_components;
    const QList<ProjectFileEntry> previousEntries = m_entries;
    m_fileName = fileName;
    m_components = components;
    for (qsizetype i = 0; i < m_components.size(); ++i)
        m_entries[i] = entryFor(m_components.at(i));
    QStringList written;
    if (!saveFiles(errorText, written)) {
        if (!written.isEmpty())
            errorText += u" The project was not saved; these of its files were written already: "
                         u"%1."_s.arg(quotedList(written));
        // The project stays where it was, with all it holds.
        m_fileName = previousName;
        m_components = previous;
        m_entries = previousEntries;
        return false;
    }
    // Tells of the new file name. The components keep their order, so carets and selection still
    // fit.
    Q_EMIT opened();
    return true;
}

bool DevProject::save(QString &errorText)
{
    QStringList written;
    return saveFiles(errorText, written);
}

bool DevProject::saveFiles(QString &errorText, QStringList &written)
{
    if (!isOpen()) {
        errorText = u"No project is open."_s;
        return false;
    }
    if (!hasFile()) {
        errorText = u"The project has no file yet: save it under a name first."_s;
        return false;
    }
    QString reason;
    // Files the user did not change are left as they are.
    for (DevComponent &component : m_components) {
        if (!component.unsaved)
            continue;
        if (!QDir().mkpath(QFileInfo(component.filePath).absolutePath())) {
            errorText = u"The folder of the file '%1' could not be made."_s.arg(component.filePath);
            return false;
        }
        // Moved but not edited: the bytes it had, whatever its line breaks.
        QByteArray bytes = component.fileBytes;
        // Edited code has no bytes left and is encoded here; where bytes are kept, the encoding is
        // skipped and they are written unchanged.
        if ((bytes.isEmpty() && !encodeSourceText(component.code, component.format, bytes, reason))
            || !replaceFileBytes(component.filePath, bytes, reason)) {
            errorText
                = u"The file '%1' could not be written: %2."_s.arg(component.filePath, reason);
            return false;
        }
        written.append(component.filePath);
        // Kept so that a later move copies the file as written. A component done here is no longer
        // unsaved, so after a failed save the next one writes only the rest.
        component.fileBytes = bytes;
        component.unsaved = false;
    }
    // Written last, when the files it names are in place. Reading the text back into m_file
    // afterwards gives added entries lines of their own, which the next save relies on.
    const QString text = projectFileText(m_file, m_entries);
    if (!writeSourceFile(m_fileName, text, m_fileFormat, reason)) {
        errorText = u"The project file '%1' could not be written: %2."_s.arg(m_fileName, reason);
        return false;
    }
    // What was added now stands in the file.
    parseProjectFile(text, m_file, reason);
    setChanged(false);
    return true;
}

void DevProject::select(int index)
{
    // An index of -1 is allowed and clears the selection.
    if (index < -1 || index >= m_components.size() || index == m_selected)
        return;
    m_selected = index;
    Q_EMIT selectionChanged(index);
}

QString DevProject::componentNameAt(int index) const
{
    return index >= 0 && index < m_components.size() ? m_components.at(index).name : QString();
}

qsizetype DevProject::caret() const
{
    return m_selected >= 0 ? m_carets.at(m_selected) : 0;
}

void DevProject::setCaret(qsizetype position)
{
    // Held within the code, as insertFile inserts at this position: in code of 10 characters, 25
    // becomes 10.
    if (m_selected >= 0)
        m_carets[m_selected]
            = qBound<qsizetype>(0, position, m_components.at(m_selected).code.size());
}

void DevProject::setCode(int index, const QString &code)
{
    // The same text again marks nothing as changed and emits nothing.
    if (index < 0 || index >= m_components.size() || m_components.at(index).code == code)
        return;
    m_components[index].code = code;
    // Left in place, the old bytes would be written by saveFiles instead of the edit.
    m_components[index].fileBytes.clear();
    m_components[index].unsaved = true;
    // Code cut from 40 characters to 25 pulls a caret at 40 back to 25.
    m_carets[index] = qMin(m_carets.at(index), code.size());
    setChanged(true);
    Q_EMIT codeChanged(index);
}

bool DevProject::insertFile(int index, const QString &path, QString &errorText)
{
    if (index < 0 || index >= m_components.size()) {
        errorText = u"No component is selected."_s;
        return false;
    }
    QString text;
    QString reason;
    // The inserted file's format is dropped: the text is saved in the format of the component it
    // joins.
    SourceTextFormat unused;
    if (!readOutsideFile(path, text, unused, reason)) {
        errorText = u"The file '%1' could not be read: %2."_s.arg(path, reason);
        return false;
    }
    DevComponent &component = m_components[index];
    // With the caret at 10, a text of 5 characters leaves it at 15.
    const qsizetype at = index == m_selected ? m_carets.at(index) : component.code.size();
    component.code.insert(at, text);
    component.fileBytes.clear();
    component.unsaved = true;
    m_carets[index] = at + text.size();
    setChanged(true);
    Q_EMIT codeChanged(index);
    return true;
}

bool DevProject::addFile(const QString &path, QString &errorText)
{
    if (!isOpen()) {
        errorText = u"No project is open."_s;
        return false;
    }
    if (QDir::isRelativePath(path)) {
        errorText = u"The file '%1' could not be added: Not a full path."_s.arg(path);
        return false;
    }
    // Cleaned before the comparison, so that /p/./a.bas is found to be /p/a.bas.
    const QString filePath = QDir::cleanPath(path);
    for (const DevComponent &component : std::as_const(m_components)) {
        if (component.filePath == filePath) {
            errorText = u"The file '%1' is already part of the project."_s.arg(path);
            return false;
        }
    }
    // Not unsaved, since the file already holds this code; only the project file has to be
    // written.
    DevComponent component{componentKindOfFile(filePath),
                           QString(),
                           filePath,
                           QString(),
                           SourceTextFormat(),
                           false,
                           QByteArray()};
    QString reason;
    if (!readSourceFile(filePath, component.code, component.format, component.fileBytes, reason)) {
        errorText = u"The file '%1' could not be added: %2."_s.arg(path, reason);
        return false;
    }
    component.name = componentName(component.code, filePath);
    // Entry, component and caret are added together, which keeps the three lists in step.
    m_entries.append(entryFor(component));
    m_components.append(component);
    m_carets.append(0);
    setChanged(true);
    Q_EMIT componentsChanged();
    // In a project without components the new one has index 0; it is selected after
    // componentsChanged has announced it.
    if (m_selected < 0)
        select(0);
    return true;
}

void DevProject::setChanged(bool changed)
{
    if (m_changed == changed)
        return;
    m_changed = changed;
    Q_EMIT changedMarkChanged(changed);
}
