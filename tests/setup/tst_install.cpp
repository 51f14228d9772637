// The installed suite: cmake --install into a prefix of the test's own (with a blank in its
// name) puts the programs, their data, the links, the desktop entries and the icon in place;
// the installed kvrnreg registers the suite in a private home, and the bus then starts the
// installed engine by activation; the installed development environment serves the installed
// sample project to its add-in.

#include "devenvfixture.h"
#include "support/busengine.h"
#include "support/privatebus.h"
#include "support/testcatalog.h"

#include "automation/automationclient.h"
#include "automation/classnames.h"
#include "automation/objectref.h"
#include "core/appinit.h"
#include "core/inifile.h"
#include "core/settings.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace {

// The three folders are relative to the prefix, and installed() puts the prefix in front. The
// program folder holds the real programs and links to the data; the data folder holds the data
// itself.
const QString ProgramFolder = u"lib/quorvane-tesselo-97"_s;
const QString DataFolder = u"share/quorvane-tesselo-97"_s;
const QString DocFolder = u"share/doc/quorvane-tesselo-97"_s;

// A status of -1 means that the program did not start, did not end in time or did not end
// normally. In that case out is empty and err holds QProcess's own message, so a caller that
// compares the status covers these cases too.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// Starts the program directly, without a shell: the arguments go over as a list, and a prefix with
// a blank in it needs no quotes. The call blocks until the program ends or the time is up.
Run run(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    // waitForFinished() is false both for a program that could not be started and for one that
    // takes too long. An exit by a signal is sorted out by the exit status, as exitCode() means
    // something only after a normal end.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        // Waits for the killed program to be gone, since a QProcess should not be destroyed while
        // its program still runs.
        process.waitForFinished();
        result.err = process.errorString();
        return result;
    }
    result.status = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// The keys of a desktop entry's [Desktop Entry] group.
QHash<QString, QString> desktopEntry(const QString &path)
{
    QFile file(path);
    QHash<QString, QString> keys;
    // A file that cannot be read gives an empty hash, the same as one that does not begin with the
    // group's header. The caller then fails at its first comparison of a key.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (lines.value(0) != u"[Desktop Entry]"_s)
        return keys;
    for (const QString &line : lines.mid(1)) {
        // Splits at the first equals sign only, so a value may contain more of them: "Exec=a=b"
        // gives the key Exec with the value "a=b". Lines without the sign, or with nothing before
        // it, are passed over.
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// The first argument of a desktop entry's Exec value: the string value's escapes undone, then
// the argument's quotes and the escapes inside them.
QString execProgram(const QString &value)
{
    QString text;
    // First pass, over the whole value. A backslash and the character after it become one
    // character; a backslash at the very end has nothing after it and stays as it is. This must
    // come before the quotes are looked at, since an escape inside quotes is itself written with
    // an escaped backslash.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            text += next == u's' ? u' ' : next == u'n' ? u'\n' : next == u't' ? u'\t' : next;
        } else {
            text += value.at(i);
        }
    }
    // Without a quote at the front the argument ends at the first blank, or is the whole text if
    // there is none.
    if (!text.startsWith(u'"'))
        return text.section(u' ', 0, 0);
    QString program;
    // Second pass, inside the quotes. The value "a\\"b" in the file has become "a\"b" after the
    // first pass; here the backslash is dropped, the quote after it is taken as a character, and
    // the result is a"b. The first quote without a backslash ends the argument, and what follows
    // it is ignored.
    for (qsizetype i = 1; i < text.size() && text.at(i) != u'"'; ++i) {
        if (text.at(i) == u'\\' && i + 1 < text.size())
            ++i;
        program += text.at(i);
    }
    return program;
}

} // namespace

// The suite is installed once, in initTestCase(), and the tests share that tree and its manifest.
// Qt Test runs the slots in the order they are declared and runs none of the tests if
// initTestCase() fails, so they may take a finished installation for granted. The tests look at
// the tree and start programs from it; settings go to a private home made by the test concerned.
class tst_Install : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void programLinks_data();
    void programLinks();
    void notLinked_data();
    void notLinked();
    void dataBesideThePrograms_data();
    void dataBesideThePrograms();
    void desktopEntries_data();
    void desktopEntries();
    void manifestListsWhatTheInstallMade_data();
    void manifestListsWhatTheInstallMade();
    void commandLine_data();
    void commandLine();
    void registersAndStartsByActivation();
    void developmentEnvironmentServesTheSampleProject();
    void debianPackage();

private:
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }
    // The path with all links resolved, so that it can be compared with other resolved paths even
    // if the temporary folder is itself reached through a link. It is empty for a program that
    // does not exist. An empty name gives the program folder itself, which is used for the
    // expected DatabaseName.
    QString program(const QString &name) const
    {
        return QFileInfo(installed(ProgramFolder + u'/' + name)).canonicalFilePath();
    }

    // The blank makes each place that writes the prefix into a command line quote it: the Exec
    // values of the desktop entries and of the bus's service files. The tree is removed with this
    // object.
    QTemporaryDir m_prefix{QDir::tempPath() + u"/kvrn install-XXXXXX"_s};
    QStringList m_manifest;
};

void tst_Install::initTestCase()
{
    // Without a valid folder the path would be empty, and the install below must not run with an
    // empty prefix.
    QVERIFY(m_prefix.isValid());
    const Run install
        = run(QStringLiteral(KVRN_CMAKE_COMMAND),
              {u"--install"_s, QStringLiteral(KVRN_BUILD_DIR), u"--prefix"_s, m_prefix.path()});
    QVERIFY2(install.status == 0, qPrintable(install.err));
    // CMake writes the manifest into the build folder, not the prefix, and a later install from
    // that build folder replaces it. It is therefore read right after this install and kept in
    // memory.
    QFile manifest(QStringLiteral(KVRN_BUILD_DIR "/install_manifest.txt"));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    m_manifest = QString::fromUtf8(manifest.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void tst_Install::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");

    // A loop with the row name built by addRow(), as these rows differ in nothing but the
    // program's name.
    for (const char *name :
         {"kvrneng", "kvrnedt", "kvrnlib", "kvrnabt", "kvrnreg", "kvrnrun", "kvrncat", "devenv"})
        QTest::addRow("program %s", name) << ProgramFolder + u'/' + QLatin1StringView(name) << true;
    QTest::newRow("starter catalog among the data") << DataFolder + u"/KVRN97.MDB"_s << false;
    QTest::newRow("read-me among the data") << DataFolder + u"/readme.txt"_s << false;
    QTest::newRow("help among the data") << DataFolder + u"/help/index.html"_s << false;
    QTest::newRow("sample project among the data")
        << DataFolder + u"/sample/Project1.vbp"_s << false;
    QTest::newRow("a component of the sample project")
        << DataFolder + u"/sample/Module1.bas"_s << false;
    QTest::newRow("icon in the theme")
        << u"share/icons/hicolor/scalable/apps/quorvane-tesselo-97.svg"_s << false;
    QTest::newRow("read-me among the documents") << DocFolder + u"/readme.txt"_s << false;
    QTest::newRow("copyright among the documents") << DocFolder + u"/copyright"_s << false;
    QTest::newRow("changelog among the documents")
        << DocFolder + u"/changelog.Debian.gz"_s << false;
}

void tst_Install::installedFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(installed(path));
    // isFile() follows links, so this alone does not tell a file from a link to one;
    // dataBesideThePrograms() looks at that for the data.
    QVERIFY2(file.isFile(), qPrintable(path));
    // Compared both ways: the programs must be executable, and the data and documents must not be.
    QCOMPARE(file.isExecutable(), executable);
    QVERIFY(file.size() > 0);
    if (path.endsWith(u"/copyright"_s)) {
        QFile text(file.filePath());
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QByteArray content = text.readAll();
        QVERIFY(content.startsWith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
        QVERIFY(content.contains("\nFiles: *\n"));
        QVERIFY(content.contains("\nLicense: "));
    }
    if (path.endsWith(u".gz"_s)) {
        QFile gz(file.filePath());
        QVERIFY(gz.open(QIODevice::ReadOnly));
        // A gzip file begins with these two bytes, so an uncompressed text that merely has the
        // ending .gz fails here.
        QCOMPARE(gz.read(2), QByteArray("\x1f\x8b"));
    }
}

void tst_Install::programLinks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("program");
    for (const char *name : {"kvrnrun", "kvrncat", "kvrnreg", "kvrnlib", "kvrnedt", "kvrnabt"})
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(name);
    // The one row in which the link and the program have different names. notLinked() has the
    // counterpart: there must be no plain devenv among the commands.
    QTest::newRow("the development environment under a name of the suite's own")
        << u"kvrn-devenv"_s << u"devenv"_s;
}

void tst_Install::programLinks()
{
    QFETCH(QString, name);
    QFETCH(QString, program);
    const QFileInfo link(installed(u"bin/"_s + name));
    // Has to come before read_symlink(), which in this form throws an exception when the path is
    // not a link.
    QVERIFY2(link.isSymLink(), qPrintable(link.filePath()));
    // Relative, so that the installed tree may move (a package's staging folder, say).
    QVERIFY(std::filesystem::read_symlink(link.filePath().toStdString()).is_relative());
    // The fetched variable hides the member function of the same name, hence this->. The
    // comparison also fails for a link that leads nowhere, since its resolved path is empty.
    QCOMPARE(link.canonicalFilePath(), this->program(program));
}

void tst_Install::notLinked_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the engine, which its clients start") << u"kvrneng"_s;
    QTest::newRow("the 32-bit add-in, which its environment starts") << u"kvrnadd"_s;
    QTest::newRow("the 16-bit add-in") << u"kvrnad16"_s;
    QTest::newRow("no generic name") << u"devenv"_s;
}

void tst_Install::notLinked()
{
    QFETCH(QString, name);
    QVERIFY(!QFileInfo(installed(u"bin/"_s + name)).exists());
    // A check of its own, because exists() follows the link: one whose target is missing counts as
    // not existing, and only isSymLink() would notice it.
    QVERIFY(!QFileInfo(installed(u"bin/"_s + name)).isSymLink());
}

void tst_Install::dataBesideThePrograms_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("starter catalog") << u"KVRN97.MDB"_s;
    QTest::newRow("read-me") << u"readme.txt"_s;
    QTest::newRow("help") << u"help"_s;
    QTest::newRow("sample project") << u"sample"_s;
}

// The programs look for their data in their own folder: links there lead to the data folder.
void tst_Install::dataBesideThePrograms()
{
    QFETCH(QString, name);
    const QString path = installed(ProgramFolder + u'/' + name);
    QVERIFY2(QFileInfo(path).isSymLink(), qPrintable(path));
    QVERIFY(std::filesystem::read_symlink(path.toStdString()).is_relative());
    // Works for the folders help and sample as well as for single files. That the targets exist is
    // tested in installedFiles(), so two empty paths cannot pass for a match unnoticed.
    QCOMPARE(QFileInfo(path).canonicalFilePath(),
             QFileInfo(installed(DataFolder + u'/' + name)).canonicalFilePath());
    // The data folder must hold the real thing. If it held a link in its turn, both paths above
    // could still resolve to the same place somewhere else.
    QVERIFY(!QFileInfo(installed(DataFolder + u'/' + name)).isSymLink());
}

void tst_Install::desktopEntries_data()
{
    // The entry is the last part of the desktop file's name, the command is the link the entry
    // starts, and the program is the file the link leads to. Command and program differ only for
    // the development environment.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program");
    QTest::newRow("library") << u"library"_s << u"kvrnlib"_s << u"kvrnlib"_s;
    QTest::newRow("editor") << u"editor"_s << u"kvrnedt"_s << u"kvrnedt"_s;
    QTest::newRow("About window") << u"about"_s << u"kvrnabt"_s << u"kvrnabt"_s;
    QTest::newRow("registration") << u"setup"_s << u"kvrnreg"_s << u"kvrnreg"_s;
    QTest::newRow("development environment") << u"devenv"_s << u"kvrn-devenv"_s << u"devenv"_s;
}

void tst_Install::desktopEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, command);
    QFETCH(QString, program);
    const QString name = u"quorvane-tesselo-97-"_s + entry;
    const QHash<QString, QString> keys
        = desktopEntry(installed(u"share/applications/"_s + name + u".desktop"_s));
    // Also the place where a missing or unreadable desktop file shows, as desktopEntry() then
    // returns no keys.
    QCOMPARE(keys.value(u"Type"_s), u"Application"_s);
    QVERIFY(keys.value(u"Name"_s).contains(u"Quorvane Tesselo 97"_s));
    // The prefix has a blank: the path stands in quotes, and nothing follows it (no field
    // code without a MimeType).
    const QString value = keys.value(u"Exec"_s);
    QVERIFY2(value.startsWith(u'"') && value.endsWith(u'"'), qPrintable(value));
    const QString exec = execProgram(value);
    // The entry has to name the link among the commands and not the program behind it; the next
    // check follows that link to the program.
    QCOMPARE(exec, m_prefix.path() + u"/bin/"_s + command);
    QCOMPARE(QFileInfo(exec).canonicalFilePath(), this->program(program));
    // The program's windows say they belong to this entry.
    QCOMPARE(keys.value(u"StartupWMClass"_s), program);
    // Ties the name that core/appinit.h gives for a program to the name of the file that was
    // installed. If one of them is changed alone, this fails.
    QCOMPARE(desktopEntryName(program), name);
    // One main category.
    const QStringList main{u"AudioVideo"_s, u"Audio"_s,   u"Video"_s,    u"Development"_s,
                           u"Education"_s,  u"Game"_s,    u"Graphics"_s, u"Network"_s,
                           u"Office"_s,     u"Science"_s, u"Settings"_s, u"System"_s,
                           u"Utility"_s};
    // The value is a list in which a semicolon may follow the last item too, so empty parts are
    // dropped.
    const QStringList categories = keys.value(u"Categories"_s).split(u';', Qt::SkipEmptyParts);
    // Counts just the main categories, and further ones are allowed: "Development;IDE;" splits
    // into two items, of which one is in the list, so the count is 1.
    QCOMPARE(std::count_if(categories.cbegin(), categories.cend(),
                           [&](const QString &c) { return main.contains(c); }),
             1);
    const QString icon = keys.value(u"Icon"_s);
    // The Icon value is a name without folder or ending, so the path of the installed picture is
    // put together around it.
    QVERIFY(
        QFileInfo::exists(installed(u"share/icons/hicolor/scalable/apps/"_s + icon + u".svg"_s)));
}

void tst_Install::manifestListsWhatTheInstallMade_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("a command's link") << u"bin/kvrnlib"_s;
    QTest::newRow("the development environment's link") << u"bin/kvrn-devenv"_s;
    QTest::newRow("the catalog's link in the program folder") << ProgramFolder + u"/KVRN97.MDB"_s;
    QTest::newRow("the help's link in the program folder") << ProgramFolder + u"/help"_s;
    QTest::newRow("a desktop entry") << u"share/applications/quorvane-tesselo-97-library.desktop"_s;
    QTest::newRow("the development environment's desktop entry")
        << u"share/applications/quorvane-tesselo-97-devenv.desktop"_s;
    QTest::newRow("a program") << ProgramFolder + u"/kvrneng"_s;
}

// What removes an installation by its manifest removes the links and the entries too.
void tst_Install::manifestListsWhatTheInstallMade()
{
    QFETCH(QString, path);
    // The manifest has absolute paths with the prefix as it was given to the install. installed()
    // builds the same spelling from m_prefix, so a whole line is matched and no link is resolved.
    // On failure the full manifest is shown.
    QVERIFY2(m_manifest.contains(installed(path)), qPrintable(m_manifest.join(u'\n')));
}

void tst_Install::commandLine_data()
{
    // Status 0 goes with the help, status 2 with arguments that are refused. The text in "said"
    // may come on either output.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");

    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"Usage: kvrnreg"_s;
    // The valid --unattended stands first on purpose for the check at the end: the arguments have
    // to be refused as a whole before any registration begins.
    QTest::newRow("unknown argument")
        << QStringList{u"--unattended"_s, u"--fast"_s} << 2 << u"unknown argument: --fast"_s;
    QTest::newRow("--no-addins without --unattended")
        << QStringList{u"--no-addins"_s} << 2 << u"--no-addins goes with --unattended"_s;
}

void tst_Install::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    PrivateConfigHome config;
    // A marker for the check at the end: a registration would have emptied the Wizard section, as
    // registersAndStartsByActivation() shows.
    QVERIFY(saveSetting(appKey(), u"Wizard"_s, u"FontName"_s, u"Courier"_s));
    const Run reg = run(installed(u"bin/kvrnreg"_s), arguments);
    QCOMPARE(reg.status, status);
    // The two outputs are joined, so the test does not care which of them carries the text.
    QVERIFY2((reg.out + reg.err).contains(said), qPrintable(reg.out + reg.err));
    // Nothing registered, nothing reset.
    QCOMPARE(getSetting(appKey(), u"Wizard"_s, u"FontName"_s, QString()), u"Courier"_s);
}

void tst_Install::registersAndStartsByActivation()
{
    PrivateConfigHome config; // before the bus, whose programs inherit it
    QVERIFY(saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, u"/elsewhere/KVRN97.MDB"_s));
    QVERIFY(saveSetting(appKey(), u"Wizard"_s, u"FontName"_s, u"Courier"_s));
    QVERIFY(saveSetting(appKey(), u"AddIn32"_s, u"Count"_s, u"2"_s));
    // Taken before the registration, so that the whole section can be compared afterwards,
    // whatever else it may hold.
    const auto favourites = IniFile::readSection(settingsFile(appKey()), u"AddIn32"_s);
    PrivateSessionBus bus;
    QVERIFY(bus.isValid());
    // The shared session connection is made at its first use and then kept, so it must not be
    // asked for before the private bus is running.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    registerAutomationTypes();

    const Run reg = run(installed(u"bin/kvrnreg"_s), {u"--unattended"_s});
    QVERIFY2(reg.status == 0, qPrintable(reg.err));
    // The whole output is compared: an unattended run prints this one line and nothing more on its
    // standard output.
    QCOMPARE(reg.out, u"Registration has completed succesfully.\n"_s);

    // The activation files start the installed programs.
    const struct
    {
        const char *className;
        const char *program;
    } servers[] = {{"QuorvaneTesseloEngine.WizardClass", "kvrneng"},
                   {"QuorvaneTesseloEditor.EditorClass", "kvrnedt"},
                   {"QuorvaneTesseloLibrary.LibraryClass", "kvrnlib"}};
    for (const auto &server : servers) {
        // The bus finds a service by a file named after it in this folder. A class name is also
        // the service name, so the engine's file is QuorvaneTesseloEngine.WizardClass.service.
        QFile file(bus.dataHome() + u"/dbus-1/services/"_s + QLatin1StringView(server.className)
                   + u".service"_s);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QString text = QString::fromUtf8(file.readAll());
        // The path stands in single quotes because the prefix has a blank; without them the bus
        // would take the part before the blank for the program. program() gives the resolved path,
        // so the file must name the program itself and not the link among the commands.
        QVERIFY2(text.contains(u"Exec='"_s + program(QLatin1StringView(server.program).toString())
                               + u"' -Embedding"_s),
                 qPrintable(text));
    }

    // The settings: reset, pointing at the installed catalog; the favourites untouched.
    QCOMPARE(IniFile::readSection(settingsFile(appKey()), u"General"_s),
             (QList<QPair<QString, QString>>{
                 {u"DatabaseName"_s, program(QString()) + u"/KVRN97.MDB"_s}}));
    // Seeded with Courier above, so an empty section shows that it was reset and not just left
    // unwritten.
    QVERIFY(IniFile::readSection(settingsFile(appKey()), u"Wizard"_s).isEmpty());
    QCOMPARE(IniFile::readSection(settingsFile(appKey()), u"AddIn32"_s), favourites);
    // Each add-in, started on its own, listed itself where its environment looks for it.
    QCOMPARE(IniFile::readValue(iniFilePath(u"VB.INI"_s), u"Add-Ins32"_s,
                                u"QuorvaneTesseloAddIn.Application"_s, QString()),
             u"1"_s);
    QCOMPARE(IniFile::readValue(iniFilePath(u"VB.INI"_s), u"Add-Ins16"_s,
                                u"QuorvaneTesseloAddIn16.Application"_s, QString()),
             u"1"_s);

    // A client's object: the bus starts the installed engine, which answers.
    BusEngineRun engine;
    QString error;
    QVERIFY2(engine.create(error), qPrintable(error));
    // Starts as true, so that a call which reported success without filling in the value would
    // fail the check after it.
    bool processing = true;
    QVERIFY2(engine.object().get(u"Processing"_s, processing, error), qPrintable(error));
    QVERIFY(!processing);
    // The name's owner on the bus gives the process, and /proc/<pid>/exe is a link to the file it
    // runs. This proves that the engine came from the prefix and not from the build folder.
    const uint pid = QDBusConnection::sessionBus()
                         .interface()
                         ->servicePid(u"QuorvaneTesseloEngine.WizardClass"_s)
                         .value();
    QCOMPARE(QFileInfo(u"/proc/%1/exe"_s.arg(pid)).canonicalFilePath(), program(u"kvrneng"_s));
    BusEngineRun::Outcome outcome;
    // A second object, used while the first is still held, so the compile does not depend on the
    // one created above.
    BusEngineRun compile;
    QVERIFY2(compile.run({u"Hello from the installed engine"_s, u"Test"_s, QString(), true},
                         outcome, error),
             qPrintable(error));
    QVERIFY2(outcome.returnCode, qPrintable(outcome.msg));
    // Both are let go while the private bus still runs; it ends with this function.
    engine.release();
    compile.release();
}

// The installed development environment, started by the name it is linked under on the
// installed sample project, serves the project to the add-in VB.INI lists, and records itself
// in VB.INI as the environment whose add-ins the setup program registers.
void tst_Install::developmentEnvironmentServesTheSampleProject()
{
    PrivateConfigHome config;
    PrivateSessionBus bus;
    QVERIFY(bus.isValid());
    registerAutomationTypes();
    const QString addIn = u"KvrnTestAddIn.Installed"_s;
    const QTemporaryDir logs;
    const QString log = logs.filePath(u"addin.log"_s);
    // The add-in is registered with the bus before VB.INI lists it and before devenv starts, since
    // devenv reads that list and connects to what it finds there.
    QVERIFY(registerTestAddIn(bus, addIn, u"menus"_s, log));
    QVERIFY(IniFile::writeValue(iniFilePath(u"VB.INI"_s), u"Add-Ins32"_s, addIn, u"1"_s));

    // Goes through the sample link in the program folder. The add-in's log is expected to show the
    // path just as it is given here, not the resolved one in the data folder.
    const QString project = installed(ProgramFolder + u"/sample/Project1.vbp"_s);
    QProcess devenv;
    // Passes the program's error output on to the test's own, so that its messages can be seen
    // when one of the waits below fails.
    devenv.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    devenv.start(installed(u"bin/kvrn-devenv"_s), {project});
    // Polls, because devenv and the add-in are processes of their own and the line appears at some
    // moment after the start.
    QTRY_COMPARE_WITH_TIMEOUT(logLines(log), QStringList{u"connected "_s + project}, 30000);
    // The test's own session bus connection is to the bus of the first case that made one.
    const QDBusConnection client
        = QDBusConnection::connectToBus(bus.address(), u"installed-devenv"_s);
    const uint pid = client.interface()->servicePid(DevEnv::Application).value();
    QCOMPARE(QFileInfo(u"/proc/%1/exe"_s.arg(pid)).canonicalFilePath(), program(u"devenv"_s));
    // devenv was started through the link kvrn-devenv, yet it must record the resolved path of the
    // program.
    QCOMPARE(IniFile::readValue(iniFilePath(u"VB.INI"_s), u"Visual Basic"_s, u"vb32location"_s,
                                QString()),
             program(u"devenv"_s));

    // On Unix this sends SIGTERM, which by default ends a process as if it had crashed. The normal
    // exit with code 0 below therefore shows that devenv handles the signal and closes in order;
    // the "disconnected" line is further proof.
    devenv.terminate();
    QVERIFY(devenv.waitForFinished(30000));
    QCOMPARE(devenv.exitStatus(), QProcess::NormalExit);
    QCOMPARE(devenv.exitCode(), 0);
    // The add-in writes its line as it handles the call; its file may be written a moment after
    // devenv has had the answer.
    QTRY_COMPARE_WITH_TIMEOUT(logLines(log),
                              (QStringList{u"connected "_s + project, u"disconnected"_s}), 10000);
    // The add-in has to leave the bus by itself after it was disconnected, and this happens in its
    // own time.
    QTRY_VERIFY_WITH_TIMEOUT(!client.interface()->isServiceRegistered(addIn).value(), 20000);
    // Qt keeps a named connection in a list of its own until it is dropped by name; the end of the
    // variable does not close it.
    QDBusConnection::disconnectFromBus(u"installed-devenv"_s);
}

// The Debian package holds the same tree under /usr and runs nothing when it is installed.
void tst_Install::debianPackage()
{
    // The package is written here and not into the build folder, so one left from an earlier run
    // cannot be mistaken for it.
    QTemporaryDir packages;
    const Run pack
        = run(QStringLiteral(KVRN_CPACK_COMMAND),
              {u"-G"_s, u"DEB"_s, u"--config"_s,
               QStringLiteral(KVRN_BUILD_DIR "/CPackConfig.cmake"), u"-B"_s, packages.path()});
    QVERIFY2(pack.status == 0, qPrintable(pack.out + pack.err));
    const QStringList debs = QDir(packages.path()).entryList({u"*.deb"_s});
    // Exactly one package, which also makes first() below valid.
    QCOMPARE(debs.size(), 1);
    const QString deb = packages.filePath(debs.first());

    const Run contents = run(u"dpkg-deb"_s, {u"--contents"_s, deb});
    QCOMPARE(contents.status, 0);
    // The listing shows a link as "path -> target". The entries with an arrow thus check the
    // relative target as well as the link, and the others only that the path occurs somewhere in
    // the listing.
    for (
        const QString &path :
        {u"./usr/lib/quorvane-tesselo-97/kvrnreg"_s, u"./usr/lib/quorvane-tesselo-97/kvrneng"_s,
         u"./usr/lib/quorvane-tesselo-97/devenv"_s, u"./usr/share/quorvane-tesselo-97/KVRN97.MDB"_s,
         u"./usr/share/quorvane-tesselo-97/help/index.html"_s,
         u"./usr/lib/quorvane-tesselo-97/KVRN97.MDB -> ../../share/quorvane-tesselo-97/KVRN97.MDB"_s,
         u"./usr/bin/kvrnlib -> ../lib/quorvane-tesselo-97/kvrnlib"_s,
         u"./usr/bin/kvrn-devenv -> ../lib/quorvane-tesselo-97/devenv"_s,
         u"./usr/share/applications/quorvane-tesselo-97-library.desktop"_s,
         u"./usr/share/doc/quorvane-tesselo-97/copyright"_s,
         u"./usr/share/doc/quorvane-tesselo-97/changelog.Debian.gz"_s,
         u"./usr/share/icons/hicolor/scalable/apps/quorvane-tesselo-97.svg"_s})
        QVERIFY2(contents.out.contains(path), qPrintable(path));
    // The engine is in the program folder but must not be among the commands, as notLinked()
    // checks for the plain install.
    QVERIFY(!contents.out.contains(u"./usr/bin/kvrneng"_s));

    const QTemporaryDir control;
    const Run unpack = run(u"dpkg-deb"_s, {u"--control"_s, deb, control.path()});
    QCOMPARE(unpack.status, 0);
    // entryList() sorts by name, so the order is fixed. Since the lists must be equal, a
    // maintainer script such as postinst or prerm would fail the test.
    QCOMPARE(QDir(control.path()).entryList(QDir::Files),
             (QStringList{u"control"_s, u"md5sums"_s}));
}

// A QCoreApplication is enough, as the test shows no window of its own, and so it needs no
// display. It still provides what the bus connections and the polling waits need.
QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"
