/*
 * Turns the text of a project file into lines and component entries, and back into text. A
 * component line holds only the index of its entry, while other lines keep their text, so what is
 * not understood survives a save. A caller may change entries or append to them, but must keep
 * their order, because the index is what ties an entry to its line.
 */
#include "projectfile.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

struct KindName
{
    QString kind;
    QString suffix;
};

const QList<KindName> &kinds()
{
    static const QList<KindName> list
        = {{u"Form"_s, u"frm"_s}, {u"Module"_s, u"bas"_s}, {u"Class"_s, u"cls"_s}};
    return list;
}

} // namespace

QString componentKindOfKey(const QString &key)
{
    // Gives the kind in the spelling of the list: "FORM" becomes "Form", which the exact
    // comparisons in DevProject need.
    for (const KindName &k : kinds()) {
        if (key.compare(k.kind, Qt::CaseInsensitive) == 0)
            return k.kind;
    }
    return {};
}

QString componentKindOfFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const KindName &k : kinds()) {
        if (suffix.compare(k.suffix, Qt::CaseInsensitive) == 0)
            return k.kind;
    }
    // A file of another kind joins the project as a module of plain code.
    return u"Module"_s;
}

bool parseProjectFile(const QString &text, ProjectFileContent &content, QString &errorText)
{
    content = {};
    QStringList lines = text.split(u'\n');
    // Text that ends in a line break splits into one empty piece too many; kept, it would add an
    // empty line at each save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf(u'=');
        const QString kind
            = equals > 0 ? componentKindOfKey(line.left(equals).trimmed()) : QString();
        if (kind.isEmpty()) {
            content.lines.append({-1, line});
            continue;
        }
        const QString value = line.mid(equals + 1).trimmed();
        ProjectFileEntry entry{kind, QString(), value};
        // "Module=Main; src\main.bas" gives the name "Main" and the file "src\main.bas"; without a
        // semicolon the whole value is the file.
        if (const qsizetype semicolon = value.indexOf(u';'); semicolon >= 0) {
            entry.name = value.left(semicolon).trimmed();
            entry.fileName = value.mid(semicolon + 1).trimmed();
        }
        // Reached by "Form=" and by "Module=Main;". `content` then holds the lines read so far, so
        // a caller must not use it after a failure.
        if (entry.fileName.isEmpty()) {
            errorText = u"Line %1 of the project file names no file: %2"_s.arg(i + 1).arg(line);
            return false;
        }
        // The size before the append is the index the entry is about to get, so the two appends
        // must stay in this order.
        content.lines.append({int(content.entries.size()), QString()});
        content.entries.append(entry);
    }
    return true;
}

QString projectFileText(const ProjectFileContent &content, const QList<ProjectFileEntry> &entries)
{
    auto entryLine = [](const ProjectFileEntry &e) {
        return e.kind + u'=' + (e.name.isEmpty() ? e.fileName : e.name + u"; "_s + e.fileName);
    };
    // Found beforehand, so that new entries can follow the last component line instead of the end
    // of the file.
    qsizetype lastComponentLine = -1;
    for (qsizetype i = 0; i < content.lines.size(); ++i) {
        if (content.lines.at(i).entry >= 0)
            lastComponentLine = i;
    }
    QStringList out;
    qsizetype written = 0;
    for (qsizetype i = 0; i < content.lines.size(); ++i) {
        const ProjectFileContent::Line &line = content.lines.at(i);
        if (line.entry < 0) {
            out.append(line.text);
        } else if (line.entry < entries.size()) {
            out.append(entryLine(entries.at(line.entry)));
            written = std::max<qsizetype>(written, line.entry + 1);
        }
        // With 2 entries in the file and 3 given, entry 2 is added here and `written` becomes 3,
        // which leaves the loop below nothing to add.
        if (i == lastComponentLine) {
            for (qsizetype e = content.entries.size(); e < entries.size(); ++e)
                out.append(entryLine(entries.at(e)));
            written = entries.size();
        }
    }
    // A file that listed no component: the new ones go at the end.
    for (qsizetype e = written; e < entries.size(); ++e)
        out.append(entryLine(entries.at(e)));
    return out.isEmpty() ? QString() : out.join(u"\r\n"_s) + u"\r\n"_s;
}

QString projectFilePath(const QString &folder, const QString &fileName)
{
    QString name = fileName;
    name.replace(u'\\', u'/');
    // A full path stays as it is. With the folder /p, "..\lib\a.bas" becomes /lib/a.bas.
    return QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}
