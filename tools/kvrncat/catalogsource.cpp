/*
 * Turns a folder of text files into a catalog in two separate steps. Reading parses and checks
 * each file into a CatalogSource and stops at the first fault, before any database is involved.
 * Writing creates the catalog file, makes it the library's current database for the time of the
 * build, and saves folders, wizards and code blocks through the library. Errors travel up through
 * errorText, with the file, folder or item put in front on the way.
 */
#include "catalogsource.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/catalognames.h"
#include "core/catalogschema.h"
#include "core/codeblock.h"
#include "core/crlf.h"
#include "core/textutil.h"
#include "core/wizardrecord.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct ParsedFile
{
    QHash<QString, QString> header; // keys in lower case
    QString notes;
    QString text;
};

// Takes off all line breaks at the end, not just one, so blank lines that close a text go too.
QString withoutFinalBreak(QString text)
{
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// Reads line by line in one of three states: header, notes or text. `keys` must be in lower case,
// since each key is lowered before it is looked up. On failure `parsed` may be partly filled.
bool parseFile(const QString &path, const QStringList &keys, ParsedFile &parsed, QString &errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = u"%1: %2"_s.arg(path, file.errorString());
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    enum { Header, Notes, Text } part = Header;
    QStringList notes, text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Once the text has begun, a line that starts with "== " is ordinary text, so a wizard may
        // contain such lines. Before that it must name a known section.
        if (part != Text && line.startsWith(u"== "_s)) {
            const QString section = line.mid(3).trimmed();
            if (section == u"Notes"_s) {
                part = Notes;
            } else if (section == u"Text"_s) {
                part = Text;
            } else {
                errorText = u"%1:%2: unknown section '%3'"_s.arg(path).arg(i + 1).arg(section);
                return false;
            }
            continue;
        }
        if (part == Notes) {
            notes.append(line);
        } else if (part == Text) {
            text.append(line);
        } else if (!line.trimmed().isEmpty()) {
            const qsizetype colon = line.indexOf(u':');
            const QString key = line.left(colon).trimmed().toLower();
            // indexOf gives -1 without a colon and 0 when the line starts with one; both are
            // refused. A key given twice is accepted, and the last value stays.
            if (colon <= 0 || !keys.contains(key)) {
                errorText = u"%1:%2: expected one of %3 followed by ':'"_s.arg(path).arg(i + 1).arg(
                    keys.join(u", "_s));
                return false;
            }
            parsed.header.insert(key, line.mid(colon + 1).trimmed());
        }
    }
    if (part != Text) {
        errorText = u"%1: no '== Text' section"_s.arg(path);
        return false;
    }
    // Notes lose their final line breaks here, while the text keeps them, because they are part of
    // what a wizard produces. readCodeBlock takes them off for code blocks.
    parsed.notes = toStoredText(withoutFinalBreak(notes.join(u'\n')));
    parsed.text = toStoredText(text.join(u'\n'));
    return true;
}

// The files below `folder` with the given suffix, in a stable order.
QStringList filesBelow(const QString &folder, const QString &suffix)
{
    QStringList files;
    QDirIterator it(folder, {u"*."_s + suffix}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // The iterator promises no order. Sorting makes the order of saving, and which fault is
    // reported first, the same on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

// A folder or wizard name as the library takes it, and as the file (or folder) at `path`
// spells it: the library drops blanks around a name, so such a name is not the file's.
bool checkName(CatalogName kind, const QString &name, const QString &path, QString &errorText)
{
    // errorText serves as both the source and the target: the library's reason is wrapped with the
    // path.
    if (!checkCatalogName(kind, name, errorText)) {
        errorText = u"%1: %2"_s.arg(path, errorText);
        return false;
    }
    if (name != trimBlanks(name)) {
        errorText = u"%1: a %2 name may not begin or end with a blank"_s.arg(
            path, kind == CatalogName::Wizard ? u"wizard"_s : u"folder"_s);
        return false;
    }
    return true;
}

bool readWizard(const QString &root, const QString &path, SourceWizard &wizard, QString &errorText)
{
    ParsedFile parsed;
    if (!parseFile(path, {u"description"_s, u"delimiters"_s, u"favourite"_s}, parsed, errorText))
        return false;
    const QString relative = QDir(root).relativeFilePath(path);
    // For "Tools/Dates/Now.wzd" the split gives three parts; takeLast removes the file name,
    // leaving the folders Tools and Dates and the wizard name "Now". A file directly in wizards/
    // leaves an empty path, which means the root.
    wizard.folderPath = relative.split(u'/');
    wizard.name = wizard.folderPath.takeLast().chopped(4); // ".wzd"
    QString folder = root;
    for (const QString &name : std::as_const(wizard.folderPath)) {
        // `folder` grows with each name, so an error shows the path down to the faulty folder.
        folder += u'/' + name;
        if (!checkName(CatalogName::NewFolder, name, folder, errorText))
            return false;
    }
    if (!checkName(CatalogName::Wizard, wizard.name, path, errorText))
        return false;
    wizard.description = parsed.header.value(u"description"_s);
    wizard.notes = parsed.notes;
    wizard.text = parsed.text;
    // The default applies only when the key is absent. A "Delimiters:" line without a value yields
    // no pair and is refused; "none" leaves both delimiters empty.
    const QString delimiters = parsed.header.value(u"delimiters"_s, u"< >"_s);
    if (delimiters != u"none"_s) {
        const QStringList pair = delimiters.split(u' ', Qt::SkipEmptyParts);
        if (pair.size() != 2 || pair[0].size() > 2 || pair[1].size() > 2) {
            errorText = u"%1: Delimiters takes two delimiters of one or two characters, or "
                        "'none'"_s.arg(path);
            return false;
        }
        wizard.leftDelimiter = pair[0];
        wizard.rightDelimiter = pair[1];
    }
    const QString favourite = parsed.header.value(u"favourite"_s);
    // Looks for the numbers anywhere in the value, so "32, 16" sets both and a missing key sets
    // neither.
    wizard.favourite16 = favourite.contains(u"16"_s);
    wizard.favourite32 = favourite.contains(u"32"_s);
    return true;
}

bool readCodeBlock(const QString &path, SourceCodeBlock &block, QString &errorText)
{
    ParsedFile parsed;
    if (!parseFile(path, {u"prompt"_s, u"override"_s}, parsed, errorText))
        return false;
    // Cuts only the last suffix: "a.b.blk" becomes "a.b".
    block.name = QFileInfo(path).completeBaseName();
    block.prompt = parsed.header.value(u"prompt"_s);
    const QString override = parsed.header.value(u"override"_s, u"no"_s).toLower();
    if (override != u"yes"_s && override != u"no"_s) {
        errorText = u"%1: Override takes 'yes' or 'no'"_s.arg(path);
        return false;
    }
    block.allowOverride = override == u"yes"_s;
    block.text = withoutFinalBreak(parsed.text);
    return true;
}

// The key of the folder at `path`, creating the folders that are not there yet.
bool folderFor(const QStringList &path, QHash<QString, qint32> &known, qint32 &folderId,
               QString &errorText)
{
    // An empty path skips the loop and yields the root.
    folderId = RootFolderID;
    QString key;
    for (const QString &name : path) {
        // The key is the whole path so far in lower case, such as "\tools\dates". Folders of the
        // same name under different parents stay apart, while "Tools" and "tools" become one
        // folder, spelled as it was first met.
        key += u'\\' + name.toLower();
        if (const auto it = known.constFind(key); it != known.constEnd()) {
            folderId = *it;
            continue;
        }
        TreeClass folder;
        folder.ParentID = folderId;
        folder.Name = name;
        if (!DBCreateFolder(errorText, folder)) {
            errorText = u"folder %1: %2"_s.arg(name, errorText);
            return false;
        }
        // The new folder's ID, known only after creation, becomes the parent of the next name in
        // the path.
        folderId = folder.ID;
        known.insert(key, folderId);
    }
    return true;
}

bool writeContent(const CatalogSource &source, QString &errorText)
{
    // Shared by all wizards of the build, so that a folder is created for its first wizard and
    // found again for the others.
    QHash<QString, qint32> folders;
    for (const SourceWizard &w : source.wizards) {
        WizardRecord record;
        // Folders come into being only through wizards, so a source folder with no wizard below it
        // does not reach the catalog.
        if (!folderFor(w.folderPath, folders, record.TreeID, errorText))
            return false;
        record.Name = w.name;
        record.Description = w.description;
        record.Help = w.notes;
        record.Text = w.text;
        record.LeftDelimiter = w.leftDelimiter;
        record.RightDelimiter = w.rightDelimiter;
        record.AddIn16 = w.favourite16 ? 1 : 0;
        record.AddIn32 = w.favourite32 ? 1 : 0;
        bool cancelled = false;
        if (!WizardSave(record, 0, cancelled, errorText)) {
            errorText = u"wizard %1: %2"_s.arg(w.name, errorText);
            return false;
        }
    }
    for (const SourceCodeBlock &b : source.codeBlocks) {
        if (!codeBlockAdd({b.name, b.prompt, b.text, b.allowOverride}, errorText)) {
            errorText = u"code block %1: %2"_s.arg(b.name, errorText);
            return false;
        }
    }
    return true;
}

} // namespace

bool readCatalogSource(const QString &sourceFolder, CatalogSource &source, QString &errorText)
{
    // Drops whatever the caller's object held. After a failure it holds the items read before the
    // fault, so it should be used only on success.
    source = CatalogSource();
    // Absolute, so that a wizard's folders are those below wizards/ whichever form the
    // caller's path has: QDir::relativeFilePath leaves a relative path as it is.
    const QString folder = QDir(sourceFolder).absolutePath();
    const QString wizards = folder + u"/wizards"_s;
    for (const QString &path : filesBelow(wizards, u"wzd"_s)) {
        SourceWizard w;
        if (!readWizard(wizards, path, w, errorText))
            return false;
        source.wizards.append(w);
    }
    for (const QString &path : filesBelow(folder + u"/codeblocks"_s, u"blk"_s)) {
        SourceCodeBlock b;
        if (!readCodeBlock(path, b, errorText))
            return false;
        source.codeBlocks.append(b);
    }
    // A missing wizards folder also ends here, since the search then finds nothing. A source
    // without code blocks is accepted.
    if (source.wizards.isEmpty()) {
        errorText = u"%1: no wizard files (*.wzd)"_s.arg(wizards);
        return false;
    }
    return true;
}

bool writeCatalog(const CatalogSource &source, const QString &path, QString &errorText)
{
    // When creation fails, the function returns before the clean-up below, so a file that was
    // already at `path` is not removed.
    if (!catalogCreate(path, errorText))
        return false;
    const QString previous = dbDatabaseName();
    // The database name is shared by the whole library, so it must be set before the login and put
    // back on success and failure alike.
    dbSetDatabaseName(path);
    bool ok;
    {
        // The inner block ends the login before the name changes back and before a failed catalog
        // is deleted.
        const DBLoginScope login; // one open file for the whole build
        ok = writeContent(source, errorText);
    }
    dbSetDatabaseName(previous);
    if (!ok)
        QFile::remove(path);
    return ok;
}
