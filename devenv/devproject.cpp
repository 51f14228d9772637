#include "devproject.h"

#include "core/crlf.h"
#include "core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

bool readText(const QString &path, QString &text, QString &errorText)
{
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        errorText = u"File not found"_s;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = file.errorString();
        return false;
    }
    // Code keeps CR LF line breaks, whatever the file had.
    text = toStoredText(toWidgetText(QString::fromUtf8(file.readAll())));
    return true;
}

} // namespace

DevProject::DevProject(QObject *parent)
    : QObject(parent)
{}

QString DevProject::componentName(const QString &code, const QString &path)
{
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
    if (!readText(fileName, text, reason)) {
        errorText = u"The project file '%1' could not be opened: %2."_s.arg(path, reason);
        return false;
    }
    ProjectFileContent content;
    if (!parseProjectFile(text, content, reason)) {
        errorText = u"The project file '%1' is not valid. %2"_s.arg(path, reason);
        return false;
    }
    const QString folder = QFileInfo(fileName).absolutePath();
    QList<DevComponent> components;
    for (const ProjectFileEntry &entry : std::as_const(content.entries)) {
        DevComponent component{entry.kind, entry.name, projectFilePath(folder, entry.fileName),
                               QString()};
        if (!readText(component.filePath, component.code, reason)) {
            errorText
                = u"The project file '%1' names the file '%2', which could not be read: %3."_s.arg(
                    path, entry.fileName, reason);
            return false;
        }
        if (component.name.isEmpty())
            component.name = componentName(component.code, component.filePath);
        components.append(component);
    }
    m_fileName = fileName;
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
    QString unused;
    parseProjectFile(u"Type=Exe\r\nName=\"Project1\"\r\n"_s, m_file, unused);
    m_components = {{u"Module"_s, u"Module1"_s, QString(),
                     u"Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n"_s}};
    m_entries = {{u"Module"_s, u"Module1"_s, QString()}};
    showOpened();
    setChanged(false);
}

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
    return {component.kind, component.kind == u"Form"_s ? QString() : component.name,
            relative.startsWith(u"../"_s) ? component.filePath : relative};
}

bool DevProject::saveAs(const QString &path, QString &errorText)
{
    if (!isOpen()) {
        errorText = u"No project is open."_s;
        return false;
    }
    const QString fileName = QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(fileName).absolutePath();
    const QString previousName = m_fileName;
    const QList<DevComponent> previous = m_components;
    const QList<ProjectFileEntry> previousEntries = m_entries;
    m_fileName = fileName;
    for (qsizetype i = 0; i < m_components.size(); ++i) {
        DevComponent &component = m_components[i];
        if (component.filePath.isEmpty())
            component.filePath = folder + u'/' + component.name
                                 + (component.kind == u"Form"_s    ? u".frm"_s
                                    : component.kind == u"Class"_s ? u".cls"_s
                                                                   : u".bas"_s);
        m_entries[i] = entryFor(component);
    }
    if (!save(errorText)) {
        // Nothing of the new place stays when it could not be written.
        m_fileName = previousName;
        m_components = previous;
        m_entries = previousEntries;
        return false;
    }
    Q_EMIT opened();
    return true;
}

bool DevProject::save(QString &errorText)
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
    for (const DevComponent &component : std::as_const(m_components)) {
        if (!writeTextFile(component.filePath, component.code, false, reason)) {
            errorText
                = u"The file '%1' could not be written: %2."_s.arg(component.filePath, reason);
            return false;
        }
    }
    const QString text = projectFileText(m_file, m_entries);
    if (!writeTextFile(m_fileName, text, false, reason)) {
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
    if (m_selected >= 0)
        m_carets[m_selected]
            = qBound<qsizetype>(0, position, m_components.at(m_selected).code.size());
}

void DevProject::setCode(int index, const QString &code)
{
    if (index < 0 || index >= m_components.size() || m_components.at(index).code == code)
        return;
    m_components[index].code = code;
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
    if (!readText(path, text, reason)) {
        errorText = u"The file '%1' could not be read: %2."_s.arg(path, reason);
        return false;
    }
    DevComponent &component = m_components[index];
    const qsizetype at = index == m_selected ? m_carets.at(index) : component.code.size();
    component.code.insert(at, text);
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
    const QString filePath = QFileInfo(path).absoluteFilePath();
    for (const DevComponent &component : std::as_const(m_components)) {
        if (component.filePath == filePath) {
            errorText = u"The file '%1' is already part of the project."_s.arg(path);
            return false;
        }
    }
    DevComponent component{componentKindOfFile(filePath), QString(), filePath, QString()};
    QString reason;
    if (!readText(filePath, component.code, reason)) {
        errorText = u"The file '%1' could not be added: %2."_s.arg(path, reason);
        return false;
    }
    component.name = componentName(component.code, filePath);
    m_entries.append(entryFor(component));
    m_components.append(component);
    m_carets.append(0);
    setChanged(true);
    Q_EMIT componentsChanged();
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
