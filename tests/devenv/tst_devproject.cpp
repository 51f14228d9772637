// The development environment's project without a window: opening project files, the
// selection and the caret, inserting and adding files, saving; the add-ins "VB.INI" lists; the
// Add-Ins menu's entries and their owners.

#include "support/testcatalog.h"

#include "core/inifile.h"
#include "core/settings.h"
#include "devenv/addinlist.h"
#include "devenv/addinmenu.h"
#include "devenv/devproject.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Makes the folders on the way to the file first, so a test can name "classes/Counter.cls" without
// creating "classes" itself. A file already there is overwritten. False means it could not be
// opened or not every byte was taken.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives the file's raw bytes, with no conversion of line breaks. A file that cannot be opened
// gives "(unreadable)" instead of nothing, so that a missing file never compares equal to an
// expected empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Runs `job` where a folder without write permission cannot be written: as the user nobody in
// a child process when the test runs as root, who may write everywhere. The job gives what it
// saw, a line each, or a line starting with "FAIL" for what went wrong.
QStringList runWithoutRoot(const std::function<QStringList()> &job)
{
    // An ordinary user is already stopped by the folder's permissions, so the job runs in this
    // process and its lines are returned directly.
    if (::geteuid() != 0)
        return job();
    // The child's results come back through a pipe, because whatever it changes in memory after
    // the fork is its own copy. For the same reason a job reports lines of text instead of using
    // QVERIFY: a check that failed in the child would not fail the test here.
    int channel[2];
    if (::pipe(channel) != 0)
        return {u"FAIL no pipe"_s};
    // A failed fork gives -1 and takes the parent's path below: closing the write end leaves the
    // pipe with no writer, the read loop ends at once, and the test on child reports the failure.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Stays the result unless both identity changes succeed, so the job never runs with root's
        // rights by accident and passes for the wrong reason.
        QStringList lines{u"FAIL could not become nobody"_s};
        // The group has to change before the user: once setuid() has given up root, setgid() to
        // another group would no longer be allowed.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0)
            lines = job();
        // One line per entry, so an entry must not hold a line feed itself, or it would arrive as
        // two. Empty entries survive: "a", "" and "b" travel as "a\n\nb" and are split into three
        // again.
        const QByteArray bytes = lines.join(u'\n').toUtf8();
        // A short write counts as a failure and becomes exit code 1, which the parent turns into a
        // FAIL line instead of comparing half a result.
        const bool written
            = ::write(channel[1], bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    // Reading goes on until the child has closed its end. The parent closed its own write end just
    // before; with that still open, read() would wait forever instead of giving 0.
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(channel[0]);
    // Waiting comes after the reading. The other way round, a child with more output than the pipe
    // holds would block in write() while the parent waited for it to end.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that crashed or was killed by a signal has no exit code, so WIFEXITED is asked
    // before WEXITSTATUS.
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {u"FAIL the child process did not end well"_s};
    // The split keeps empty parts, so the positions of the lines match those the job gave. A job
    // that saw nothing at all comes back as one empty line, not as an empty list.
    return QString::fromUtf8(bytes).split(u'\n');
}

// Replaces the whole set of permissions of a file or folder instead of adding to it. It works only
// for the owner or root, so tests call it outside runWithoutRoot().
bool setMode(const QString &path, QFile::Permissions permissions)
{
    return QFile::setPermissions(path, permissions);
}

// The execute bits matter for folders: without them the files inside could not be reached at all,
// and a test would see "cannot be read" where it means "cannot be written".
const QFile::Permissions ReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                    | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
// Needed for whatever the job must write or pass through when it runs as nobody, since the test's
// files and folders then belong to root.
const QFile::Permissions Everyone
    = ReadOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

// "name=bytes" pairs, files of a project folder.
using Files = QList<QPair<QString, QByteArray>>;

// The names in the attributes differ from the file names these texts are stored under (Main.frm,
// Tools.bas, modNew.bas), so a test can tell whether a component's name came from the attribute or
// from the file.
const QByteArray FormFile = "Attribute VB_Name = \"frmMain\"\r\nOption Explicit\r\n";
const QByteArray ModuleFile = "Attribute VB_Name = \"modTools\"\r\nPublic X As Long\r\n";

} // namespace

// Each test works on real files in a folder of its own and compares bytes on disk as well as the
// project's state. A function ending in "_data" supplies the rows for the test of the same name,
// and Qt Test runs that test once for each row.
class tst_DevProject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and again for each data row, so no row sees the files, the edits or
    // the changed mark of the one before.
    void init();
    void cleanup();

    void opensComponents_data();
    void opensComponents();
    void badProjectLeavesTheOpenOne_data();
    void badProjectLeavesTheOpenOne();
    void insertGoesToTheCaret_data();
    void insertGoesToTheCaret();
    void insertOfAMissingFileChangesNothing();
    void addFile_data();
    void addFile();
    void saveWritesEveryFile();
    void saveKeepsEachFilesForm_data();
    void saveKeepsEachFilesForm();
    void characterWithoutAByteIsRefused();
    void relativePathsAreRefused_data();
    void relativePathsAreRefused();
    void saveAsOverAnExistingFileAsks_data();
    void saveAsOverAnExistingFileAsks();
    void saveAsOfAnUnwritableProjectTakesItsFiles();
    void saveAsOntoAnotherComponentsFileIsRefused_data();
    void saveAsOntoAnotherComponentsFileIsRefused();
    void movedComponentKeepsItsForm_data();
    void movedComponentKeepsItsForm();
    void saveAsThatFailsSaysWhatItWrote();
    void newProjectSavedUnderAName_data();
    void newProjectSavedUnderAName();
    void saveAsElsewhereKeepsTheComponents();
    void environmentLocationRecorded_data();
    void environmentLocationRecorded();
    void addInsListed_data();
    void addInsListed();
    void menuEntriesGoWithTheirOwner();

private:
    QString makeProject(const QByteArray &projectText, const Files &files);

    // Declared before the project, so that even without cleanup() the project would be destroyed
    // first, while its folder still exists.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevProject> m_project;
};

void tst_DevProject::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_project = std::make_unique<DevProject>();
}

// The reverse of init(): the project goes while its files are still there, then the folder is
// deleted with everything in it.
void tst_DevProject::cleanup()
{
    m_project.reset();
    m_dir.reset();
}

// Writes the component files and then Project1.vbp into the test's folder, and gives the project's
// full path. Names may contain subfolders, which writeFile() creates. The list may also hold files
// the project does not mention, such as a text to insert later.
QString tst_DevProject::makeProject(const QByteArray &projectText, const Files &files)
{
    // A file that could not be written only gives a warning here: QVERIFY returns without a value,
    // so it cannot be used in a function that returns a path. The test itself then fails when it
    // opens the project.
    for (const auto &[name, bytes] : files) {
        if (!writeFile(m_dir->filePath(name), bytes))
            qWarning("could not write %s", qPrintable(name));
    }
    const QString path = m_dir->filePath(u"Project1.vbp"_s);
    writeFile(path, projectText);
    return path;
}

// The rows show where a component's name comes from, in order of precedence: the part before the
// semicolon on the project line, then the file's VB_Name attribute, then the file name without its
// extension.
void tst_DevProject::opensComponents_data()
{
    QTest::addColumn<QByteArray>("projectText");
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("components"); // kind:name

    QTest::newRow("names from the files' attributes")
        << QByteArray("Type=Exe\r\nForm=Main.frm\r\nModule=Tools.bas\r\n")
        << Files{{u"Main.frm"_s, FormFile}, {u"Tools.bas"_s, ModuleFile}}
        << QStringList{u"Form:frmMain"_s, u"Module:modTools"_s};
    // Tools.bas calls itself modTools, yet the component is named Helpers.
    QTest::newRow("name on the project line wins")
        << QByteArray("Module=Helpers; Tools.bas\r\n") << Files{{u"Tools.bas"_s, ModuleFile}}
        << QStringList{u"Module:Helpers"_s};
    // The backslash must be taken as a folder separator on this platform too, and the name is then
    // "Counter", without the folder. The project file of this row also ends its line with a line
    // feed alone.
    QTest::newRow("file name without an attribute, in a subfolder written with a backslash")
        << QByteArray("Class=classes\\Counter.cls\n")
        << Files{{u"classes/Counter.cls"_s, "Option Explicit\n"}}
        << QStringList{u"Class:Counter"_s};
    // A project with no components opens successfully. It is not an error, and nothing is selected
    // then.
    QTest::newRow("other lines are no components")
        << QByteArray("Type=Exe\r\nName=\"Project1\"\r\n\r\n") << Files{} << QStringList{};
}

void tst_DevProject::opensComponents()
{
    QFETCH(QByteArray, projectText);
    QFETCH(Files, files);
    QFETCH(QStringList, components);
    const QString path = makeProject(projectText, files);
    QString error;
    QVERIFY2(m_project->open(path, error), qPrintable(error));
    QStringList seen;
    for (const DevComponent &c : m_project->components()) {
        seen.append(c.kind + u':' + c.name);
        // Code is held with CR LF, whatever the file had.
        QVERIFY(!c.code.contains(QRegularExpression(u"[^\r]\n"_s)));
    }
    QCOMPARE(seen, components);
    QCOMPARE(m_project->fileName(), QFileInfo(path).absoluteFilePath());
    // Opening selects the first component, and -1 stands for no selection in a project without
    // any.
    QCOMPARE(m_project->selectedIndex(), components.isEmpty() ? -1 : 0);
    QVERIFY(!m_project->isChanged());
}

// The error column holds the end of the message; its beginning, with the path of the project file,
// is the same for each row and is checked in the test.
void tst_DevProject::badProjectLeavesTheOpenOne_data()
{
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QByteArray>("projectText");
    QTest::addColumn<QString>("error");

    // With an empty project text the test writes no file, so the path really leads nowhere.
    QTest::newRow("no such project file")
        << u"Missing.vbp"_s << QByteArray() << u"could not be opened: File not found."_s;
    QTest::newRow("a component file that is not there")
        << u"Bad.vbp"_s << QByteArray("Form=Main.frm\r\nModule=Gone.bas\r\n")
        << u"names the file 'Gone.bas', which could not be read: File not found."_s;
    QTest::newRow("a component line without a file")
        << u"Bad.vbp"_s << QByteArray("Type=Exe\r\nModule=Tools; \r\n")
        << u"is not valid. Line 2 of the project file names no file: Module=Tools; "_s;
    // The path exists but is a folder, and is reported in the same words as a missing file.
    QTest::newRow("a folder for a project file")
        << u"folder"_s << QByteArray() << u"could not be opened: File not found."_s;
}

void tst_DevProject::badProjectLeavesTheOpenOne()
{
    QFETCH(QString, projectName);
    QFETCH(QByteArray, projectText);
    QFETCH(QString, error);
    const QString good = makeProject("Form=Main.frm\r\n", {{u"Main.frm"_s, FormFile}});
    QString text;
    QVERIFY(m_project->open(good, text));
    // The edit is not saved before the bad project is tried. Its survival shows that the failed
    // open neither emptied the project nor read its files again.
    m_project->setCode(0, u"changed\r\n"_s);
    const QString bad = m_dir->filePath(projectName);
    // Missing.vbp and the folder have no text, so for these rows nothing is written here.
    if (!projectText.isEmpty())
        QVERIFY(writeFile(bad, projectText));
    if (projectName == u"folder"_s)
        QVERIFY(QDir().mkpath(bad));
    // A project that fails halfway counts too: in the row with Gone.bas the first component,
    // Main.frm, can be read, and still it must not take the place of the open project's
    // components.
    QVERIFY(!m_project->open(bad, text));
    QVERIFY2(text.startsWith(u"The project file '"_s + bad + u"' "_s), qPrintable(text));
    QVERIFY2(text.endsWith(error), qPrintable(text));
    // Nothing of the open project is lost.
    QCOMPARE(m_project->fileName(), QFileInfo(good).absoluteFilePath());
    QCOMPARE(m_project->components().value(0).code, u"changed\r\n"_s);
    QVERIFY(m_project->isChanged());
}

// The caret is an offset into the code as it is held, with CR LF counted as two characters.
// "Line1\r\n" is 7 long and the whole code 14, so 7 is the start of the second line and 14 the
// end.
void tst_DevProject::insertGoesToTheCaret_data()
{
    QTest::addColumn<int>("component");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("inserted");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("caretAfter");

    const QString code = u"Line1\r\nLine2\r\n"_s;
    QTest::newRow("at the start") << 0 << 0 << QByteArray("New\r\n") << u"New\r\n"_s + code << 5;
    // Five characters go in at offset 7, so the caret ends behind them at 12, ready for more text
    // to follow.
    QTest::newRow("after the first line break")
        << 0 << 7 << QByteArray("New\r\n") << u"Line1\r\nNew\r\nLine2\r\n"_s << 12;
    // The file has 4 bytes, but 6 characters are inserted once each line feed has become CR LF, so
    // the caret goes from 14 to 20 and not to 18.
    QTest::newRow("at the end, line feeds stored as CR LF")
        << 0 << 14 << QByteArray("A\nB\n") << code + u"A\r\nB\r\n"_s << 20;
    // The caret belongs to the selected component. For another one it has no meaning, so the text
    // is appended there and the caret of the selected component stays at 0.
    QTest::newRow("a component that is not selected: at its end")
        << 1 << 0 << QByteArray("New\r\n") << code + u"New\r\n"_s << 0;
}

void tst_DevProject::insertGoesToTheCaret()
{
    QFETCH(int, component);
    QFETCH(int, caret);
    QFETCH(QByteArray, inserted);
    QFETCH(QString, code);
    QFETCH(int, caretAfter);
    const QString path = makeProject("Module=One; One.bas\r\nModule=Two; Two.bas\r\n",
                                     {{u"One.bas"_s, "Line1\r\nLine2\r\n"},
                                      {u"Two.bas"_s, "Line1\r\nLine2\r\n"},
                                      {u"insert.txt"_s, inserted}});
    QString error;
    QVERIFY(m_project->open(path, error));
    // Set after opening, which selected component 0; the caret is therefore One's, whichever
    // component the row inserts into.
    m_project->setCaret(caret);
    // Watched only from here on, so the count below covers the insertion alone and not the
    // opening.
    QSignalSpy marked(m_project.get(), &DevProject::changedMarkChanged);
    QVERIFY2(m_project->insertFile(component, m_dir->filePath(u"insert.txt"_s), error),
             qPrintable(error));
    QCOMPARE(m_project->components().at(component).code, code);
    // Inserting into Two must leave One's caret exactly where it was set.
    QCOMPARE(m_project->caret(), qsizetype(component == 0 ? caretAfter : caret));
    // One insertion announces the change of the mark once, not once for each line or each step of
    // the edit.
    QCOMPARE(marked.size(), 1);
    QVERIFY(m_project->isChanged());
}

void tst_DevProject::insertOfAMissingFileChangesNothing()
{
    const QString path = makeProject("Module=One; One.bas\r\n", {{u"One.bas"_s, "Line1\r\n"}});
    QString error;
    QVERIFY(m_project->open(path, error));
    const QString missing = m_dir->filePath(u"none.txt"_s);
    QVERIFY(!m_project->insertFile(0, missing, error));
    QCOMPARE(error, u"The file '%1' could not be read: File not found."_s.arg(missing));
    // The project has one component, so 5 is out of range. The file is missing as well, and the
    // message shows that the component is checked before the file.
    QVERIFY(!m_project->insertFile(5, missing, error));
    QCOMPARE(error, u"No component is selected."_s);
    QCOMPARE(m_project->components().at(0).code, u"Line1\r\n"_s);
    QVERIFY(!m_project->isChanged());
}

// An empty project line marks a row that must fail. The component column then holds the message,
// with "%1" for the full path of the file.
void tst_DevProject::addFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("component"); // kind:name, or the error
    QTest::addColumn<QString>("projectLine");

    // The name comes from the VB_Name attribute, not from modNew, and is written on the project
    // line before the file.
    QTest::newRow("a module names itself")
        << u"modNew.bas"_s << u"Module:modTools"_s << u"Module=modTools; modNew.bas"_s;
    // A form's line carries the file alone, relative to the project's folder and with a forward
    // slash; its name is found in the file.
    QTest::newRow("a form by its extension")
        << u"sub/Other.frm"_s << u"Form:frmMain"_s << u"Form=sub/Other.frm"_s;
    // One.bas is listed on the project line by a relative name and added here by its full path;
    // the two must be recognised as the same file.
    QTest::newRow("a file already in the project")
        << u"One.bas"_s << u"The file '%1' is already part of the project."_s << QString();
    QTest::newRow("a file that is not there")
        << u"none.bas"_s << u"The file '%1' could not be added: File not found."_s << QString();
}

void tst_DevProject::addFile()
{
    QFETCH(QString, file);
    QFETCH(QString, component);
    QFETCH(QString, projectLine);
    // The Name line after the module matters: a new component must go between the two, not simply
    // at the end of the project file.
    const QString path = makeProject("Type=Exe\r\nModule=One; One.bas\r\nName=\"P\"\r\n",
                                     {{u"One.bas"_s, "Line1\r\n"},
                                      {u"modNew.bas"_s, ModuleFile},
                                      {u"sub/Other.frm"_s, FormFile}});
    QString error;
    QVERIFY(m_project->open(path, error));
    const QString filePath = m_dir->filePath(file);
    const bool added = m_project->addFile(filePath, error);
    QCOMPARE(added, !projectLine.isEmpty());
    if (!added) {
        QCOMPARE(error, component.arg(filePath));
        QCOMPARE(m_project->components().size(), 1);
        QVERIFY(!m_project->isChanged());
        return;
    }
    // Since value() gives a copy, and the reference keeps it alive, the component can still be
    // read whatever happens to the project's list. With no second component it would give an empty
    // one, and the comparison below would fail instead of crashing.
    const DevComponent &c = m_project->components().value(1);
    QCOMPARE(c.kind + u':' + c.name, component);
    QVERIFY(m_project->isChanged());
    // Adding a file does not move the selection to it.
    QCOMPARE(m_project->selectedIndex(), 0);
    // Saved, the project file lists it after the last component line.
    QVERIFY2(m_project->save(error), qPrintable(error));
    QCOMPARE(QString::fromUtf8(readFile(path)),
             u"Type=Exe\r\nModule=One; One.bas\r\n"_s + projectLine + u"\r\nName=\"P\"\r\n"_s);
}

void tst_DevProject::saveWritesEveryFile()
{
    const QByteArray projectText = "Type=Exe\r\nForm=Main.frm\r\nModule=Tools.bas\r\n"
                                   "Startup=\"frmMain\"\r\n";
    // Tools.bas has line feeds alone while the inserted text has CR LF, so saving has to convert
    // the new line as well.
    const QString path = makeProject(projectText, {{u"Main.frm"_s, FormFile},
                                                   {u"Tools.bas"_s, "Attribute VB_Name = "
                                                                    "\"modTools\"\nX\n"},
                                                   {u"text.txt"_s, "' inserted\r\n"}});
    QString error;
    QVERIFY(m_project->open(path, error));
    // The second component is selected first, because the insertion goes to the caret only in the
    // selected one.
    m_project->select(1);
    // The length is that of the held code, with CR LF, and so larger than the size of the file.
    m_project->setCaret(m_project->components().at(1).code.size());
    QVERIFY(m_project->insertFile(1, m_dir->filePath(u"text.txt"_s), error));
    QVERIFY2(m_project->save(error), qPrintable(error));
    QVERIFY(!m_project->isChanged());
    // The project file comes out byte for byte as it was: the Form and Module lines without a name
    // do not gain one, and the Startup line stays in its place.
    QCOMPARE(readFile(path), projectText);
    QCOMPARE(readFile(m_dir->filePath(u"Main.frm"_s)), FormFile);
    // Held with CR LF, written back with the file's own line feeds.
    QCOMPARE(readFile(m_dir->filePath(u"Tools.bas"_s)),
             QByteArray("Attribute VB_Name = \"modTools\"\nX\n' inserted\n"));
    // A project file that cannot be written keeps the changed mark.
    m_project->setCode(0, u"changed\r\n"_s);
    // A folder in the place of the project file makes the write fail for any user. Taking away
    // permissions would not do, since root may write all the same.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    const bool saved = m_project->save(error);
    QVERIFY(!saved);
    QVERIFY2(error.contains(u"could not be written"_s), qPrintable(error));
    QVERIFY(m_project->isChanged());
}

// Three things are kept for each file: its encoding, its line breaks and its byte order marks. The
// text to insert is UTF-8 in each row, so what is inserted has to be converted to the form of the
// file it goes into.
void tst_DevProject::saveKeepsEachFilesForm_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("inserted"); // at its end, UTF-8; empty: not edited
    QTest::addColumn<QByteArray>("after");

    // In UTF-8 the byte e9 would have to be followed by continuation bytes; here a space follows,
    // so the file is not valid UTF-8 and is read as Windows-1252.
    const QByteArray latin = "Attribute VB_Name = \"modLatin\"\r\n' Caf\xe9 \x80 5\r\n";
    const QByteArray feeds = "Attribute VB_Name = \"modFeeds\"\n' one\n' two\n";
    const QByteArray mixed = "' crlf\r\n' lf\n";
    QTest::newRow("Windows-1252 with an accented character, not edited")
        << latin << QByteArray() << latin;
    QTest::newRow("line feeds alone, not edited") << feeds << QByteArray() << feeds;
    // The held code has CR LF throughout and no longer shows which lines had a line feed alone. An
    // unedited file can therefore keep its mixture only if it is not written from that code.
    QTest::newRow("mixed line breaks, not edited") << mixed << QByteArray() << mixed;
    // The same characters in another encoding: the two bytes c3 af become the single byte ef, and
    // the curly quotes, three bytes each in UTF-8, become 93 and 94.
    QTest::newRow("Windows-1252, edited: written in Windows-1252")
        << latin << QByteArray("' na\xc3\xafve \xe2\x80\x9cquoted\xe2\x80\x9d\r\n")
        << latin + "' na\xefve \x93quoted\x94\r\n";
    QTest::newRow("line feeds alone, edited: still line feeds alone")
        << feeds << QByteArray("' three\r\n") << feeds + "' three\n";
    // The accented letters already in the file show that it is UTF-8. The euro sign is therefore
    // written as the three bytes e2 82 ac, not as the one byte 80 it has in Windows-1252.
    QTest::newRow("UTF-8, edited: still UTF-8")
        << QByteArray("' \xc3\xa9t\xc3\xa9\r\n") << QByteArray("' \xe2\x82\xac\r\n")
        << QByteArray("' \xc3\xa9t\xc3\xa9\r\n' \xe2\x82\xac\r\n");
    QTest::newRow("UTF-8 with a byte order mark, edited: one mark, at the start")
        << QByteArray("\xef\xbb\xbf' one\r\n") << QByteArray("' two\r\n")
        << QByteArray("\xef\xbb\xbf' one\r\n' two\r\n");
    // Only one mark can be taken as the sign of the encoding; the second belongs to the text and
    // must not be lost when the file is written.
    QTest::newRow("two byte order marks, edited: both stay")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbf' one\r\n") << QByteArray("' two\r\n")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbf' one\r\n' two\r\n");
}

// Open, an edit of another component, Save: each component file the user did not edit keeps
// every byte, an edited one keeps its encoding and line breaks.
void tst_DevProject::saveKeepsEachFilesForm()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, inserted);
    QFETCH(QByteArray, after);
    const QString path = makeProject(
        "Module=Other.bas\r\nModule=Kept.bas\r\n",
        {{u"Other.bas"_s, "' other\r\n"}, {u"Kept.bas"_s, before}, {u"insert.txt"_s, inserted}});
    QString error;
    QVERIFY2(m_project->open(path, error), qPrintable(error));
    // Marks the project as changed in each row, so that Save has work to do even where Kept.bas is
    // not edited.
    m_project->setCode(0, u"' other, edited\r\n"_s);
    // Component 0 is selected, so the text goes to the end of component 1, as the rows expect.
    if (!inserted.isEmpty())
        QVERIFY2(m_project->insertFile(1, m_dir->filePath(u"insert.txt"_s), error),
                 qPrintable(error));
    QVERIFY2(m_project->save(error), qPrintable(error));
    QCOMPARE(readFile(m_dir->filePath(u"Kept.bas"_s)), after);
    QCOMPARE(readFile(m_dir->filePath(u"Other.bas"_s)), QByteArray("' other, edited\r\n"));
    // It reads back as it was held.
    DevProject again;
    QVERIFY2(again.open(path, error), qPrintable(error));
    // A fresh project that reads the saved files must hold the same code. This would catch a file
    // written in one encoding and recognised as another on the next open.
    QCOMPARE(again.components().at(1).code, m_project->components().at(1).code);
}

// An edit that Windows-1252 cannot hold is not written in another encoding behind the user's
// back: Save says which character, and the file and the edit stay.
void tst_DevProject::characterWithoutAByteIsRefused()
{
    const QByteArray latin = "' Caf\xe9\r\n";
    const QString path = makeProject("Module=Latin.bas\r\n", {{u"Latin.bas"_s, latin}});
    QString error;
    QVERIFY(m_project->open(path, error));
    m_project->setCode(0, m_project->components().at(0).code + u"' \u03a9\r\n"_s);
    QVERIFY(!m_project->save(error));
    QCOMPARE(error, u"The file '%1' could not be written: the file is kept in Windows-1252, which "
                    u"has no character '\u03a9' (line 2)."_s.arg(m_dir->filePath(u"Latin.bas"_s)));
    // The file is untouched, not cut short: the character has to be found before anything is
    // written over the old content.
    QCOMPARE(readFile(m_dir->filePath(u"Latin.bas"_s)), latin);
    QVERIFY(m_project->isChanged());
    QCOMPARE(m_project->components().at(0).code, u"' Caf\u00e9\r\n' \u03a9\r\n"_s);
}

// Both ways to hand over a file are covered, each with its own wording of the refusal. The message
// repeats the path as it was given, not made absolute.
void tst_DevProject::relativePathsAreRefused_data()
{
    QTest::addColumn<bool>("add"); // AddFile, else InsertFile
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");

    QTest::newRow("InsertFile, a bare name")
        << false << u"modNew.bas"_s
        << u"The file 'modNew.bas' could not be read: Not a full path."_s;
    QTest::newRow("InsertFile, from the working folder")
        << false << u"./modNew.bas"_s
        << u"The file './modNew.bas' could not be read: Not a full path."_s;
    QTest::newRow("AddFile, a bare name")
        << true << u"modNew.bas"_s
        << u"The file 'modNew.bas' could not be added: Not a full path."_s;
    QTest::newRow("AddFile, up from the working folder")
        << true << u"../here/modNew.bas"_s
        << u"The file '../here/modNew.bas' could not be added: Not a full path."_s;
}

// A path handed over the bus names a file of the caller's choosing, not one of whatever folder
// the environment happens to work in: a relative one is refused even where it would resolve.
void tst_DevProject::relativePathsAreRefused()
{
    QFETCH(bool, add);
    QFETCH(QString, path);
    QFETCH(QString, error);
    // The file lies in "here", which becomes the working folder below. Both "modNew.bas" and
    // "../here/modNew.bas" would be found from there, so the refusal cannot come from a missing
    // file.
    const QString project
        = makeProject("Module=One; One.bas\r\n",
                      {{u"One.bas"_s, "Line1\r\n"}, {u"here/modNew.bas"_s, ModuleFile}});
    QString text;
    QVERIFY(m_project->open(project, text));
    // The working folder belongs to the whole process. It is put back before the first check on
    // the result, because a failing check leaves the function at once and later tests would run in
    // a folder that has been deleted.
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->filePath(u"here"_s)));
    const bool done = add ? m_project->addFile(path, text) : m_project->insertFile(0, path, text);
    QDir::setCurrent(working);
    QVERIFY(!done);
    QCOMPARE(text, error);
    QCOMPARE(m_project->components().size(), 1);
    QCOMPARE(m_project->components().at(0).code, u"Line1\r\n"_s);
    QVERIFY(!m_project->isChanged());
}

void tst_DevProject::saveAsOverAnExistingFileAsks_data()
{
    QTest::addColumn<int>("answer"); // 1 yes, 0 no, -1 no question to ask
    QTest::newRow("replace it: the new module is written") << 1;
    QTest::newRow("do not replace it: nothing is written") << 0;
    QTest::newRow("no one to ask: nothing is written") << -1;
}

// A new project's module would be kept beside the project file, where a file of that name is
// already: it is replaced only when the user says so.
void tst_DevProject::saveAsOverAnExistingFileAsks()
{
    QFETCH(int, answer);
    const QByteArray old = "' someone else's module\r\n";
    const QString module = m_dir->filePath(u"Module1.bas"_s);
    QVERIFY(writeFile(module, old));
    m_project->newProject();
    m_project->setCode(0, m_project->components().at(0).code + u"Public Y As Long\r\n"_s);
    const QString path = m_dir->filePath(u"Project1.vbp"_s);
    QStringList asked;
    DevProject::ReplaceQuestion question;
    // For -1 the question stays empty, which tells saveAs() that there is no one to ask. It must
    // then refuse, not take silence for a yes.
    if (answer >= 0)
        question = [&](const QStringList &files) {
            asked += files;
            return answer == 1;
        };
    QString error;
    const bool saved = m_project->saveAs(path, error, question);
    QCOMPARE(saved, answer == 1);
    // The user is asked once, and the list names the module's file by its full path. The project
    // file is not in it, since none is there to be replaced.
    QCOMPARE(asked, answer >= 0 ? QStringList{module} : QStringList{});
    if (saved) {
        QCOMPARE(readFile(module), QByteArray("Attribute VB_Name = \"Module1\"\r\nOption "
                                              "Explicit\r\nPublic Y As Long\r\n"));
        QVERIFY(!m_project->isChanged());
        return;
    }
    // After a "no" the message is empty: the user made the choice and needs no explanation.
    // Without a question to ask, the message has to name the file that was in the way.
    QCOMPARE(error, answer == 0 ? QString()
                                : u"The project could not be saved: the file '%1' is there "
                                  u"already."_s.arg(module));
    QCOMPARE(readFile(module), old);
    // The question comes before the first write, so a refusal leaves neither a project file nor a
    // component tied to a file, and Save As can be tried again.
    QVERIFY(!QFile::exists(path));
    QVERIFY(!m_project->hasFile());
    QVERIFY(m_project->isChanged());
    QVERIFY(m_project->components().at(0).filePath.isEmpty());
}

// A project opened from a folder the user cannot write (one installed for everyone): a place
// that cannot be written is refused with a message and changes nothing; Save As elsewhere takes
// the components inside its folder along, to the same places under the new folder (asking
// before one replaces a file), and leaves the ones outside it where they are, so that the copy
// is whole and saves again.
void tst_DevProject::saveAsOfAnUnwritableProjectTakesItsFiles()
{
    const QString installed = m_dir->filePath(u"installed"_s);
    const QString copy = m_dir->filePath(u"copy"_s);
    const QString locked = m_dir->filePath(u"locked"_s);
    const QString shared = m_dir->filePath(u"shared/Util.bas"_s);
    const QByteArray utilFile = "Attribute VB_Name = \"modUtil\"\r\n";
    const QByteArray toolsFile = "Attribute VB_Name = \"modTools\"\n' caf\xe9\n";
    // The three components cover the cases: a form in a subfolder, written with a backslash; a
    // module beside the project file; and one outside the project's folder, named by its full
    // path.
    QVERIFY(writeFile(installed + u"/Project1.vbp"_s,
                      "Type=Exe\r\nForm=forms\\Main.frm\r\nModule=Tools.bas\r\nModule="
                          + shared.toUtf8() + "\r\n"));
    QVERIFY(writeFile(installed + u"/forms/Main.frm"_s, FormFile));
    QVERIFY(writeFile(installed + u"/Tools.bas"_s, toolsFile));
    QVERIFY(writeFile(shared, utilFile));
    // Lies where Tools.bas will be copied, so this one file has to be asked about.
    QVERIFY(writeFile(copy + u"/Tools.bas"_s, "' to be replaced\r\n"));
    QVERIFY(QDir().mkpath(locked));
    // The top folder is in the list because QTemporaryDir makes it for its owner alone; nobody
    // could not even pass through it. The file Tools.bas is there because nobody has to overwrite
    // it.
    for (const QString &place :
         {m_dir->path(), copy, copy + u"/Tools.bas"_s, m_dir->filePath(u"shared"_s)})
        QVERIFY(setMode(place, Everyone));
    // Locked only after the files have been written into them.
    for (const QString &folder : {installed + u"/forms"_s, installed, locked})
        QVERIFY(setMode(folder, ReadOnly));

    const QStringList seen = runWithoutRoot([&] {
        QStringList lines;
        DevProject project;
        QString error;
        if (!project.open(installed + u"/Project1.vbp"_s, error))
            return QStringList{u"FAIL open: "_s + error};
        // An unsaved edit goes along: it must appear in the copy, while the installed form stays
        // as it was.
        project.setCode(0, project.components().at(0).code + u"' edited\r\n"_s);
        // The refused place is tried first with the same project object, so the successful Save As
        // afterwards also shows that the refusal left it usable.
        lines.append(project.saveAs(locked + u"/Project1.vbp"_s, error) ? u"saved"_s : error);
        lines.append(project.fileName());
        lines.append(project.isChanged() ? u"changed"_s : u"unchanged"_s);
        QStringList asked;
        if (!project.saveAs(copy + u"/Project1.vbp"_s, error, [&](const QStringList &files) {
                asked = files;
                return true;
            }))
            return QStringList{u"FAIL save as: "_s + error};
        lines.append(asked.join(u';'));
        for (const DevComponent &c : project.components())
            lines.append(c.filePath);
        // Saving once more shows that the module now belongs to its copy. If it still pointed into
        // the installed folder, this write would fail.
        project.setCode(1, project.components().at(1).code + u"' mine\r\n"_s);
        lines.append(project.save(error) ? u"saved again"_s : error);
        return lines;
    });
    QVERIFY2(seen.filter(u"FAIL"_s).isEmpty(), qPrintable(seen.join(u'\n')));
    // In order: the refusal, the file name and changed mark after it, the one file asked about,
    // the three component files after the move, and the last save. Only the two components from
    // inside the installed folder have new paths.
    QCOMPARE(seen, (QStringList{
                       u"The project could not be saved: the folder '%1' cannot be written. Save "
                       u"it in a folder of your own."_s.arg(locked),
                       installed + u"/Project1.vbp"_s,
                       u"changed"_s,
                       copy + u"/Tools.bas"_s,
                       copy + u"/forms/Main.frm"_s,
                       copy + u"/Tools.bas"_s,
                       shared,
                       u"saved again"_s,
                   }));
    // Writable again, since an ordinary user could otherwise not delete the files inside and the
    // temporary folder would remain.
    for (const QString &folder : {installed + u"/forms"_s, installed, locked})
        QVERIFY(setMode(folder, Everyone));
    // The refused attempt left nothing behind, not even an empty project file.
    QVERIFY(QDir(locked).isEmpty());
    QCOMPARE(readFile(installed + u"/forms/Main.frm"_s), FormFile);
    QCOMPARE(readFile(installed + u"/Tools.bas"_s), toolsFile);
    // Files under the new folder are named relative to it and with forward slashes, so the copy
    // can be moved as a whole; the shared one keeps its full path. The module lines now carry the
    // component's name, which the original lines did not.
    QCOMPARE(readFile(copy + u"/Project1.vbp"_s),
             "Type=Exe\r\nForm=forms/Main.frm\r\nModule=modTools; Tools.bas\r\nModule=modUtil; "
                 + shared.toUtf8() + "\r\n");
    QCOMPARE(readFile(copy + u"/forms/Main.frm"_s), FormFile + "' edited\r\n");
    // The copy is still Windows-1252 with line feeds alone, although it was written a second time
    // with an edit that had CR LF.
    QCOMPARE(readFile(copy + u"/Tools.bas"_s), toolsFile + "' mine\n");
    QCOMPARE(readFile(shared), utilFile);
}

// Each row makes two things land in one file: the new module on an added one, a module taken along
// on one already used at the target, and the project file on a component.
void tst_DevProject::saveAsOntoAnotherComponentsFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("projectText"); // of locked/Project1.vbp; empty: a new project
    QTest::addColumn<Files>("files");            // "%1" in names and bytes: the test's folder
    QTest::addColumn<bool>("locked");            // the folder "locked" cannot be written
    QTest::addColumn<QString>("added");          // added before Save As; empty: none
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<QString>("error");

    const QByteArray inside = "Attribute VB_Name = \"modInside\"\r\n";
    const QByteArray outside = "Attribute VB_Name = \"modOutside\"\r\n";
    QTest::newRow("the new module onto a file added from the new folder")
        << QByteArray() << Files{{u"x/Module1.bas"_s, "Attribute VB_Name = \"modAdded\"\r\n"}}
        << false << u"x/Module1.bas"_s << u"x/P.vbp"_s
        << u"The project could not be saved: 'Module1' and 'modAdded' would both be kept in the "
           u"file '%1/x/Module1.bas'."_s;
    // Because "locked" cannot be written, A.bas would be taken along to p/A.bas, and that is the
    // file of the second module.
    QTest::newRow("a module moved out of a locked folder onto one the project uses there")
        << QByteArray("Module=A.bas\r\nModule=%1/p/A.bas\r\n")
        << Files{{u"locked/A.bas"_s, inside}, {u"p/A.bas"_s, outside}} << true << QString()
        << u"p/P.vbp"_s
        << u"The project could not be saved: 'modInside' and 'modOutside' would both be kept in "
           u"the file '%1/p/A.bas'."_s;
    // Here nothing is locked, so the components would stay where they are; the clash comes from
    // the chosen name alone.
    QTest::newRow("the project file onto a component's file")
        << QByteArray("Module=A.bas\r\n") << Files{{u"locked/A.bas"_s, inside}} << false
        << QString() << u"locked/A.bas"_s
        << u"The project could not be saved: the project file and 'modInside' would both be "
           u"kept in the file '%1/locked/A.bas'."_s;
}

// Save As never writes one component's file over another's, nor the project file over a
// component: two that would share a file are refused before anything is written, even where
// the user would let files there be replaced.
void tst_DevProject::saveAsOntoAnotherComponentsFileIsRefused()
{
    QFETCH(QByteArray, projectText);
    QFETCH(Files, files);
    QFETCH(bool, locked);
    QFETCH(QString, added);
    QFETCH(QString, saveAs);
    QFETCH(QString, error);
    const QString root = m_dir->path();
    const QString projectPath = m_dir->filePath(u"locked/Project1.vbp"_s);
    // Added to the list, so the project file too gets its "%1" replaced and its permissions set
    // below, and is compared at the end with the other files.
    if (!projectText.isEmpty())
        files.append({u"locked/Project1.vbp"_s, projectText});
    QVERIFY(setMode(root, Everyone));
    // The loop changes the test's own copy of the row. The bytes with the real folder in them stay
    // in the list and serve as the expected content afterwards.
    for (auto &[name, bytes] : files) {
        bytes.replace("%1", root.toUtf8());
        QVERIFY(writeFile(m_dir->filePath(name), bytes));
        // The files themselves may be written by anyone, so a refusal can only come from the clash
        // and not from their permissions.
        QVERIFY(setMode(m_dir->filePath(name), Everyone));
        QVERIFY(setMode(QFileInfo(m_dir->filePath(name)).absolutePath(), Everyone));
    }
    QVERIFY(QDir().mkpath(QFileInfo(m_dir->filePath(saveAs)).absolutePath()));
    // Comes last, when each file is in place. Only now does Save As have a reason to take the
    // components along.
    if (locked)
        QVERIFY(setMode(m_dir->filePath(u"locked"_s), ReadOnly));

    const QStringList seen = runWithoutRoot([&] {
        DevProject project;
        QString text;
        if (projectText.isEmpty())
            project.newProject();
        else if (!project.open(projectPath, text))
            return QStringList{u"FAIL open: "_s + text};
        if (!added.isEmpty() && !project.addFile(m_dir->filePath(added), text))
            return QStringList{u"FAIL add: "_s + text};
        // Answering yes to everything would let a replacement through. The list has to stay empty,
        // which shows that the clash is found before the user is asked.
        QStringList asked;
        const bool saved
            = project.saveAs(m_dir->filePath(saveAs), text, [&](const QStringList &replaced) {
                  asked += replaced;
                  return true;
              });
        return QStringList{saved ? u"saved"_s : text, asked.join(u';'), project.fileName()};
    });
    // Undone before the first comparison, so that a failing one does not leave a folder that
    // cleanup cannot empty.
    if (locked)
        QVERIFY(setMode(m_dir->filePath(u"locked"_s), Everyone));
    QCOMPARE(seen, (QStringList{error.arg(root), QString(),
                                projectText.isEmpty() ? QString() : projectPath}));
    // Every file is as it was, and no project file was written.
    for (const auto &[name, bytes] : std::as_const(files))
        QCOMPARE(readFile(m_dir->filePath(name)), bytes);
    // Left out for the row that saves onto A.bas: that file exists from the start, and its content
    // was compared just above.
    if (saveAs.endsWith(u".vbp"_s))
        QVERIFY(!QFile::exists(m_dir->filePath(saveAs)));
}

// One edit is enough to have the whole file written anew, with a single kind of line break;
// without an edit the bytes are carried over as they are.
void tst_DevProject::movedComponentKeepsItsForm_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("edit"); // added at its end; empty: not edited
    QTest::addColumn<QByteArray>("after");

    // One CR LF against two line feeds, so line feeds win; the next text has two CR LF against one
    // line feed, so CR LF wins. In the edited rows the odd line and the added one follow the
    // majority.
    const QByteArray mostlyFeeds = "' crlf\r\n' lf\n' lf\n";
    const QByteArray mostlyCrLf = "' crlf\r\n' lf\n' crlf\r\n";
    const QByteArray twoMarks = "\xef\xbb\xbf\xef\xbb\xbf' one\r\n";
    QTest::newRow("mixed line breaks, not edited: every byte")
        << mostlyFeeds << QString() << mostlyFeeds;
    QTest::newRow("two byte order marks, not edited: every byte")
        << twoMarks << QString() << twoMarks;
    QTest::newRow("mostly line feeds, edited: line feeds")
        << mostlyFeeds << u"' new\r\n"_s << QByteArray("' crlf\n' lf\n' lf\n' new\n");
    QTest::newRow("mostly CR LF, edited: CR LF")
        << mostlyCrLf << u"' new\r\n"_s << QByteArray("' crlf\r\n' lf\r\n' crlf\r\n' new\r\n");
    QTest::newRow("two byte order marks, edited: both stay")
        << twoMarks << u"' new\r\n"_s << twoMarks + "' new\r\n";
}

// Save As out of a folder the user cannot write takes the components along: one the user did
// not edit is copied byte for byte, whatever its line breaks; an edited one is written in its
// file's encoding, with the line breaks most of its lines had.
void tst_DevProject::movedComponentKeepsItsForm()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, edit);
    QFETCH(QByteArray, after);
    const QString installed = m_dir->filePath(u"installed"_s);
    const QString copy = m_dir->filePath(u"copy"_s);
    QVERIFY(writeFile(installed + u"/Project1.vbp"_s, "Module=Kept.bas\r\n"));
    QVERIFY(writeFile(installed + u"/Kept.bas"_s, before));
    QVERIFY(QDir().mkpath(copy));
    // The job may run as nobody, who has to pass through the test's folder and write into the
    // copy. The installed folder gets its own permissions below.
    for (const QString &place : {m_dir->path(), copy})
        QVERIFY(setMode(place, Everyone));
    QVERIFY(setMode(installed, ReadOnly));
    const QStringList seen = runWithoutRoot([&] {
        DevProject project;
        QString error;
        if (!project.open(installed + u"/Project1.vbp"_s, error))
            return QStringList{u"FAIL open: "_s + error};
        if (!edit.isEmpty())
            project.setCode(0, project.components().at(0).code + edit);
        // No question is given, and none is needed: the folder for the copy is empty, so nothing
        // would be replaced.
        return QStringList{project.saveAs(copy + u"/Project1.vbp"_s, error) ? u"saved"_s : error};
    });
    QVERIFY(setMode(installed, Everyone));
    QCOMPARE(seen, QStringList{u"saved"_s});
    QCOMPARE(readFile(copy + u"/Kept.bas"_s), after);
    // The original is left alone in each row, edited or not.
    QCOMPARE(readFile(installed + u"/Kept.bas"_s), before);
}

// A write of Save As that fails after component files were written in the new place says which
// they are; the project stays where it was, changed.
void tst_DevProject::saveAsThatFailsSaysWhatItWrote()
{
    m_project->newProject();
    m_project->setCode(0, m_project->components().at(0).code + u"Public Y As Long\r\n"_s);
    const QString path = m_dir->filePath(u"Project1.vbp"_s);
    QVERIFY(QDir().mkpath(path)); // a folder where the project file would go
    QString error;
    QVERIFY(!m_project->saveAs(path, error));
    // Only the beginning and the end of the message are compared. The reason between them comes
    // from the failed write and is not fixed here.
    QVERIFY2(error.startsWith(u"The project file '%1' could not be written: "_s.arg(path)),
             qPrintable(error));
    // The module's file is named because component files are written before the project file, so
    // Module1.bas is on disk by the time the project file fails.
    QVERIFY2(error.endsWith(u" The project was not saved; these of its files were written "
                            u"already: '%1'."_s.arg(m_dir->filePath(u"Module1.bas"_s))),
             qPrintable(error));
    // Although Module1.bas now exists, the project does not count it as the module's file. It
    // takes on new paths only once everything has been written.
    QVERIFY(!m_project->hasFile());
    QVERIFY(m_project->isChanged());
    QVERIFY(m_project->components().at(0).filePath.isEmpty());
}

void tst_DevProject::newProjectSavedUnderAName_data()
{
    QTest::addColumn<QString>("added"); // a file added before the first save; empty: none
    QTest::addColumn<QByteArray>("projectText");

    QTest::newRow("its one module beside the project file")
        << QString()
        << QByteArray("Type=Exe\r\nName=\"Project1\"\r\nModule=Module1; Module1.bas\r\n");
    // The form is added while the project has no folder yet, so its relative name can only be
    // worked out at the first Save As. It comes after the module, in the order in which the
    // components were added.
    QTest::newRow("a file added from a sub-folder: named relative to the project")
        << u"forms/Main.frm"_s
        << QByteArray("Type=Exe\r\nName=\"Project1\"\r\nModule=Module1; Module1.bas\r\n"
                      "Form=forms/Main.frm\r\n");
}

// A new project: open with no file, one module, not changed; Save needs a name, Save As writes
// the project file and the module beside it.
void tst_DevProject::newProjectSavedUnderAName()
{
    QFETCH(QString, added);
    QFETCH(QByteArray, projectText);
    m_project->newProject();
    QVERIFY(m_project->isOpen());
    QVERIFY(!m_project->hasFile());
    QCOMPARE(m_project->fileName(), QString());
    QVERIFY(!m_project->isChanged());
    QCOMPARE(m_project->components().size(), 1);
    // The new module already has its name, and that name later gives the file: Module1 becomes
    // Module1.bas.
    QCOMPARE(m_project->componentNameAt(0), u"Module1"_s);
    QCOMPARE(m_project->selectedIndex(), 0);
    QString error;
    if (!added.isEmpty()) {
        QVERIFY(writeFile(m_dir->filePath(added), FormFile));
        QVERIFY2(m_project->addFile(m_dir->filePath(added), error), qPrintable(error));
    }
    m_project->setCode(0, m_project->components().at(0).code + u"Public Y As Long\r\n"_s);
    // Without a file Save does not choose a place by itself. It refuses and keeps the edit and the
    // changed mark, and the Save As below then writes that same edit.
    QVERIFY(!m_project->save(error));
    QCOMPARE(error, u"The project has no file yet: save it under a name first."_s);
    QVERIFY(m_project->isChanged());

    const QString path = m_dir->filePath(u"Project1.vbp"_s);
    QVERIFY2(m_project->saveAs(path, error), qPrintable(error));
    QVERIFY(!m_project->isChanged());
    QCOMPARE(m_project->fileName(), path);
    QCOMPARE(readFile(path), projectText);
    QCOMPARE(
        readFile(m_dir->filePath(u"Module1.bas"_s)),
        QByteArray("Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\nPublic Y As Long\r\n"));
    // It opens again as it was saved.
    DevProject again;
    QVERIFY2(again.open(path, error), qPrintable(error));
    QCOMPARE(again.components().size(), m_project->components().size());
}

// Here the project's own folder can be written, and then Save As leaves the components in place;
// they are taken along only out of a folder that cannot be.
void tst_DevProject::saveAsElsewhereKeepsTheComponents()
{
    const QString path = makeProject("Type=Exe\r\nForm=Main.frm\r\n", {{u"Main.frm"_s, FormFile}});
    QString error;
    QVERIFY(m_project->open(path, error));
    const QString other = m_dir->filePath(u"copy/Other.vbp"_s);
    QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
    QVERIFY2(m_project->saveAs(other, error), qPrintable(error));
    // The form stays where it is, named by its full path from the new folder's project file.
    QCOMPARE(readFile(other),
             (u"Type=Exe\r\nForm="_s + m_dir->filePath(u"Main.frm"_s) + u"\r\n"_s).toUtf8());
    // The old project file is not touched: Save As writes a second one beside it and does not move
    // it.
    QCOMPARE(readFile(path), QByteArray("Type=Exe\r\nForm=Main.frm\r\n"));
    // A place that cannot be written leaves the project where it was.
    QVERIFY(!m_project->saveAs(m_dir->filePath(u"none/there/P.vbp"_s), error));
    // The folder "none/there" does not exist and Save As does not create it. The project stays
    // with the last place that worked, not with the one it was first opened from.
    QCOMPARE(m_project->fileName(), other);
}

void tst_DevProject::environmentLocationRecorded_data()
{
    QTest::addColumn<bool>("sixteenBit");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("otherKey");
    QTest::newRow("32-bit") << false << u"vb32location"_s << u"vb16location"_s;
    QTest::newRow("16-bit") << true << u"vb16location"_s << u"vb32location"_s;
}

// The environment records where it is, for the setup program; other lines stay.
void tst_DevProject::environmentLocationRecorded()
{
    QFETCH(bool, sixteenBit);
    QFETCH(QString, key);
    QFETCH(QString, otherKey);
    PrivateConfigHome config;
    const QString vbIni = iniFilePath(u"VB.INI"_s);
    // The file starts with a 32-bit location only. The 32-bit row therefore replaces a value,
    // while the 16-bit row has to add a key to a section that is already there.
    QVERIFY(writeFile(vbIni, "[Add-Ins32]\r\nOne.Application=1\r\n[Visual Basic]\r\n"
                             "vb32location=/old/place\r\n"));
    QVERIFY(recordEnvironmentLocation(sixteenBit, u"/opt/kvrn/devenv"_s));
    QCOMPARE(IniFile::readValue(vbIni, u"Visual Basic"_s, key, QString()), u"/opt/kvrn/devenv"_s);
    // The two locations are independent. Recording the 16-bit one leaves /old/place for the 32-bit
    // one; recording the 32-bit one does not create the other, so reading that gives the empty
    // default.
    QCOMPARE(IniFile::readValue(vbIni, u"Visual Basic"_s, otherKey, QString()),
             sixteenBit ? u"/old/place"_s : QString());
    // The add-ins section before the changed one can still be read, so writing one key did not
    // cost the others.
    QCOMPARE(addInsToLoad(false), QStringList{u"One.Application"_s});
}

void tst_DevProject::addInsListed_data()
{
    QTest::addColumn<QByteArray>("vbIni");
    QTest::addColumn<bool>("sixteenBit");
    QTest::addColumn<QStringList>("classes");

    // Covers what must be left out: a value of 0, an empty value, the second spelling of
    // One.Application, which differs only in case, and the lines of other sections.
    const QByteArray ini = "[Options]\r\nFolder=/opt/tools\r\n"
                           "[Add-Ins32]\r\nOne.Application=1\r\nTwo.Application=0\r\n"
                           "Three.Application=1\r\none.application=1\r\n"
                           "[Add-Ins16]\r\nSixteen.Application=1\r\nOff.Application=\r\n";
    // One and Three remain, in the order of the file and with the spelling met first. Two is
    // switched off.
    QTest::newRow("32-bit: those set to 1, each once")
        << ini << false << QStringList{u"One.Application"_s, u"Three.Application"_s};
    QTest::newRow("16-bit section") << ini << true << QStringList{u"Sixteen.Application"_s};
    // An add-in list that was never written is no error; it only means that there is nothing to
    // load.
    QTest::newRow("no file") << QByteArray() << false << QStringList{};
}

void tst_DevProject::addInsListed()
{
    QFETCH(QByteArray, vbIni);
    QFETCH(bool, sixteenBit);
    QFETCH(QStringList, classes);
    PrivateConfigHome config;
    if (!vbIni.isEmpty())
        QVERIFY(writeFile(iniFilePath(u"VB.INI"_s), vbIni));
    QCOMPARE(addInsToLoad(sixteenBit), classes);
}

// The second argument is the owner of an entry, here two programs, ":1.5" and ":1.6". When an
// owner goes, its entries have to leave each level of the menu, including those inside a menu that
// belongs to someone else.
void tst_DevProject::menuEntriesGoWithTheirOwner()
{
    AddInMenu menu;
    // Only the top menu is watched, so what happens inside a submenu has to be reported there as
    // well.
    QSignalSpy changed(&menu, &AddInMenuItem::changed);
    AddInMenuItem *mine = menu.addMenu(u"&Mine"_s, u":1.5"_s);
    mine->add(u"&One"_s, u":1.5"_s);
    // Another program's entry inside it, and one at the top.
    AddInMenuItem *theirs = mine->add(u"&Theirs"_s, u":1.6"_s);
    menu.add(u"&Other"_s, u":1.6"_s);
    // One signal for each entry added: Mine, One and Theirs inside it, and Other.
    QCOMPARE(changed.size(), 4);
    QVERIFY(!menu.remove(theirs));            // not an entry of the top menu
    QVERIFY(!theirs->add(u"x"_s, u":1.6"_s)); // a command has no entries
    // Theirs inside Mine and Other at the top go in one call, and that call gives a single signal
    // for both.
    QCOMPARE(menu.removeOwnedBy(u":1.6"_s), 2);
    QCOMPARE(mine->entries().size(), 1);
    QCOMPARE(menu.entries().size(), 1);
    // Mine goes together with One inside it, but the result is 1: what disappears with its menu is
    // not counted separately.
    QCOMPARE(menu.removeOwnedBy(u":1.5"_s), 1);
    QVERIFY(menu.entries().isEmpty());
    // Four for the additions and one for each of the two removals. The refused remove() and add()
    // above gave none.
    QCOMPARE(changed.size(), 6);
    // An owner without entries gives 0 and no signal, so nothing has to be redrawn for a program
    // that never added any.
    QCOMPARE(menu.removeOwnedBy(u":1.5"_s), 0);
    QCOMPARE(changed.size(), 6);
}

// Runs the tests with an application object that needs no display.
QTEST_GUILESS_MAIN(tst_DevProject)
#include "tst_devproject.moc"
