// The registration steps of the setup program: which programs start in which order, where a
// failure stops, what the settings hold afterwards, and the catalog the settings point at.

#include "stubprograms.h"
#include "support/favoritelists.h"
#include "support/testcatalog.h"

#include "setup/catalogplace.h"
#include "setup/registration.h"
#include "setup/startchoices.h"
#include "setup/vbini.h"

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/catalogschema.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "core/sqldatabase.h"

#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <unistd.h>

using namespace Qt::StringLiterals;

using Stubs = QHash<QString, StubProgramFolder::Stub>;
using Section = QList<QPair<QString, QString>>;
// Rows carry this struct through Qt's metatype system, because addColumn and QFETCH store and
// fetch it as a variant-like value.
Q_DECLARE_METATYPE(RegistrationChoices)

namespace {

// The order matters to a reader of the expectations: engine, editor, library is the order in which
// the suite is expected to start.
const QStringList SuiteServers = {u"kvrneng"_s, u"kvrnedt"_s, u"kvrnlib"_s};
// Built from SuiteServers, so it must stay below it: constants of one source file are initialised
// in the order of their definition.
const QStringList AllPrograms = SuiteServers + QStringList{u"kvrnadd"_s, u"kvrnad16"_s};

// A default Stub stands for a program that runs and succeeds, so a row starts from this full set
// and alters just the program it is about.
Stubs allPresent()
{
    Stubs stubs;
    for (const QString &program : AllPrograms)
        stubs.insert(program, {});
    return stubs;
}

// Takes the map by value and returns the changed copy, which lets calls nest:
// without(without(allPresent(), a), b) lacks both programs.
Stubs without(Stubs stubs, const QString &program)
{
    stubs.remove(program);
    return stubs;
}

// Inserting under a key that is already there replaces its value, so the program keeps a single
// entry, now with the given behaviour.
Stubs with(Stubs stubs, const QString &program, const StubProgramFolder::Stub &stub)
{
    stubs.insert(program, stub);
    return stubs;
}

// The rows are built before the temporary program folder exists. %F holds its place until
// startsAndStops puts the real path in.
QString missing(const QString &program)
{
    return u"File not found: %F/"_s + program + SuiteRegistration::folderHint();
}

// Every section that registering resets, and the favourites beside them, filled.
void fillSettings()
{
    // Each section stores its own name under Kept, so a value that lands in or is read from the
    // wrong section shows up in the comparison. A QVERIFY that fails in this helper returns from
    // the helper alone; the calling test is marked failed but runs on.
    for (const QString &section : {u"ExplodeAnode"_s, u"Directory"_s, u"Result"_s, u"Wizard"_s,
                                   u"ImportExport"_s, u"General"_s})
        QVERIFY(
            saveSettingSection(appKey(), section, {{u"Kept"_s, section}, {u"Other"_s, u"1"_s}}));
    // This list has its Count, which makes it a list the user already owns. Registering has to
    // leave it exactly as it is.
    QVERIFY(saveSettingSection(appKey(), u"AddIn32"_s,
                               {{u"Count"_s, u"1"_s},
                                {u"Folder1"_s, u" Catalog\\Forms"_s},
                                {u"Wizard1"_s, u"About Box"_s}}));
}

// Reads the file on disk, so the checks see what registering really wrote there.
Section section(const QString &name)
{
    return IniFile::readSection(settingsFile(appKey()), name);
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once per row.
// Settings files and environment variables are shared by the whole process, so tests that register
// work in a PrivateConfigHome and end their changes to the environment before checking results.
class tst_Registration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAndStops_data();
    void startsAndStops();
    void resetsTheSettings_data();
    void resetsTheSettings();
    void registersTheBuiltServers();
    void listsTheBuiltAddInsWithoutADisplay_data();
    void listsTheBuiltAddInsWithoutADisplay();
    void catalogPlace_data();
    void catalogPlace();
    void developmentEnvironmentLocations_data();
    void developmentEnvironmentLocations();
    void startingChoices_data();
    void startingChoices();
    void listsTheFavouritesOnlyWhereNoneAre_data();
    void listsTheFavouritesOnlyWhereNoneAre();
    void unattendedGivesANewUserTheStarterFavourites();
};

void tst_Registration::startsAndStops_data()
{
    QTest::addColumn<RegistrationChoices>("choices");
    QTest::addColumn<Stubs>("stubs");
    QTest::addColumn<bool>("skipMissingAddIns");
    // The starts expected, in order, as the program's name followed by its arguments.
    QTest::addColumn<QStringList>("starts");
    // The whole list of messages is compared, so a surplus message fails a row just as a missing
    // one does.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("completed");

    const QString done = SuiteRegistration::completedMessage();
    const QString failed = SuiteRegistration::failedMessage();
    const QStringList suiteStarts
        = {u"kvrneng /REGSERVER"_s, u"kvrnedt /REGSERVER"_s, u"kvrnlib /REGSERVER"_s};
    // An add-in is started twice, first to register and then plainly, where a suite server is
    // started once. The two starts are judged differently, as the failure rows below show.
    const QStringList add32 = {u"kvrnadd /REGSERVER"_s, u"kvrnadd"_s};
    const QStringList add16 = {u"kvrnad16 /REGSERVER"_s, u"kvrnad16"_s};
    // The values are, in order, the exit code of the registering start, the exit code of the plain
    // start, and whether the file may be executed. A fourth value, left at its default here, makes
    // the plain start hang.
    const StubProgramFolder::Stub failsRegistration{1, 0, true};
    const StubProgramFolder::Stub notExecutable{0, 0, false};
    const StubProgramFolder::Stub failsPlainStart{0, 1, true};
    const StubProgramFolder::Stub hangsInPlainStart{0, 0, true, true};

    QTest::newRow("all boxes cleared: only the completion message")
        << RegistrationChoices{false, false, false} << allPresent() << false << QStringList()
        << QStringList{done} << true;
    // With no box ticked the programs are not even looked for, so an empty folder is no error.
    QTest::newRow("all boxes cleared and no program there")
        << RegistrationChoices{false, false, false} << Stubs() << false << QStringList()
        << QStringList{done} << true;
    QTest::newRow("the suite: engine, editor, library in turn")
        << RegistrationChoices{true, false, false} << allPresent() << false << suiteStarts
        << QStringList{done} << true;
    // Seven starts in all: three servers, then two for each add-in, with the 32-bit one before the
    // 16-bit one.
    QTest::newRow("everything, in order")
        << RegistrationChoices{true, true, true} << allPresent() << false
        << suiteStarts + add32 + add16 << QStringList{done} << true;
    QTest::newRow("missing engine stops before the others")
        << RegistrationChoices{true, true, true} << without(allPresent(), u"kvrneng"_s) << false
        << QStringList() << QStringList{missing(u"kvrneng"_s)} << false;
    // Programs are not checked beforehand. The missing library is found when its turn comes, after
    // the engine and the editor have been started.
    QTest::newRow("missing library stops after the editor")
        << RegistrationChoices{true, true, false} << without(allPresent(), u"kvrnlib"_s) << false
        << suiteStarts.mid(0, 2) << QStringList{missing(u"kvrnlib"_s)} << false;
    // A file that is there but may not be executed gives the system's description instead of "File
    // not found", and does not count as a start.
    QTest::newRow("engine that cannot be run stops with its description")
        << RegistrationChoices{true, false, false}
        << with(allPresent(), u"kvrneng"_s, notExecutable) << false << QStringList()
        << QStringList{u"Permission denied: %F/kvrneng"_s + SuiteRegistration::folderHint()}
        << false;
    // The editor did start before it failed, so it is among the expected starts: mid(0, 2) keeps
    // the engine and the editor and drops the library.
    QTest::newRow("failed editor registration stops before the library")
        << RegistrationChoices{true, true, true}
        << with(allPresent(), u"kvrnedt"_s, failsRegistration) << false << suiteStarts.mid(0, 2)
        << QStringList{failed} << false;
    QTest::newRow("32-bit add-in: its registration, then its plain start")
        << RegistrationChoices{false, true, false} << allPresent() << false << add32
        << QStringList{done} << true;
    QTest::newRow("16-bit add-in alone") << RegistrationChoices{false, false, true} << allPresent()
                                         << false << add16 << QStringList{done} << true;
    // The exit code 1 of the registering start is passed over. The plain start still follows, then
    // the next add-in, and the run counts as completed.
    QTest::newRow("an add-in's failed registration is not looked at")
        << RegistrationChoices{false, true, true}
        << with(allPresent(), u"kvrnadd"_s, failsRegistration) << false << add32 + add16
        << QStringList{done} << true;
    // The plain start decides for an add-in: its exit code 1 ends the run before kvrnad16 is
    // reached.
    QTest::newRow("an add-in's failed plain start stops before the next add-in")
        << RegistrationChoices{false, true, true}
        << with(allPresent(), u"kvrnadd"_s, failsPlainStart) << false << add32
        << QStringList{failed} << false;
    // startsAndStops also probes the hanging process with signal 0, which delivers nothing and
    // fails once the process no longer exists. A killed process that nobody has waited for still
    // exists, so it must be both ended and reaped.
    QTest::newRow("an add-in's plain start that runs past its limit is ended and fails")
        << RegistrationChoices{false, true, true}
        << with(allPresent(), u"kvrnadd"_s, hangsInPlainStart) << false << add32
        << QStringList{failed} << false;
    QTest::newRow("missing 16-bit add-in stops after the 32-bit one")
        << RegistrationChoices{true, true, true} << without(allPresent(), u"kvrnad16"_s) << false
        << suiteStarts + add32 << QStringList{missing(u"kvrnad16"_s)} << false;
    // A missing add-in still gives its message, but the run goes on to the next one and ends with
    // the completion message, so three messages go with a completed run.
    QTest::newRow("missing add-ins passed over when asked")
        << RegistrationChoices{true, true, true}
        << without(without(allPresent(), u"kvrnadd"_s), u"kvrnad16"_s) << true << suiteStarts
        << QStringList{missing(u"kvrnadd"_s), missing(u"kvrnad16"_s), done} << true;
    // skipMissingAddIns covers the add-ins alone. A missing server stops the run as before.
    QTest::newRow("passing over add-ins leaves a missing engine an error")
        << RegistrationChoices{true, true, true} << without(allPresent(), u"kvrneng"_s) << true
        << QStringList() << QStringList{missing(u"kvrneng"_s)} << false;
}

void tst_Registration::startsAndStops()
{
    QFETCH(RegistrationChoices, choices);
    QFETCH(Stubs, stubs);
    QFETCH(bool, skipMissingAddIns);
    QFETCH(QStringList, starts);
    QFETCH(QStringList, messages);
    QFETCH(bool, completed);

    // Must come before the run: registering resets settings, and these have to be the test's own
    // and not those of the person running it.
    PrivateConfigHome config;
    StubProgramFolder folder;
    // Only the programs in the map get a file, so leaving one out of the map is what makes it
    // missing.
    for (auto it = stubs.cbegin(); it != stubs.cend(); ++it)
        QVERIFY(folder.add(it.key(), it.value()));
    SuiteRegistration registration(folder.path());
    registration.skipMissingAddIns = skipMissingAddIns;
    int pauses = 0;
    // Replaces the real pause with a counter, which saves the waiting and lets the test compare
    // pauses with starts. The row with everything expects 3 + 2 + 2 = 7, and a row that stops at a
    // missing engine expects none.
    registration.pause = [&] {
        ++pauses;
    };

    const RegistrationResult result = registration.run(choices);
    QCOMPARE(folder.starts(), starts);
    // QFETCH made a local copy of the row's list, so filling in the folder here leaves the table
    // as it was.
    messages.replaceInStrings(u"%F"_s, folder.path());
    QCOMPARE(result.messages, messages);
    QCOMPARE(result.completed, completed);
    // A pause after every start that happened.
    QCOMPARE(pauses, starts.size());
    // No start is left running.
    for (const qint64 pid : folder.hangingPids())
        QVERIFY2(::kill(pid_t(pid), 0) != 0, qPrintable(QString::number(pid)));
}

void tst_Registration::resetsTheSettings_data()
{
    QTest::addColumn<bool>("suite");
    QTest::addColumn<int>("runs");
    QTest::newRow("suite ticked") << true << 1;
    // The second run meets settings that the first has already reset and must end with the same
    // result.
    QTest::newRow("suite ticked, registered twice") << true << 2;
    // Both add-ins are still registered in this row, which shows that the reset belongs to the
    // suite box and not to registering as such.
    QTest::newRow("suite cleared: nothing reset") << false << 1;
}

void tst_Registration::resetsTheSettings()
{
    QFETCH(bool, suite);
    QFETCH(int, runs);

    PrivateConfigHome config;
    StubProgramFolder folder;
    for (const QString &program : AllPrograms)
        QVERIFY(folder.add(program));
    // Filled before the run, so that there is something to lose. An empty settings file would pass
    // the reset checks without a reset.
    fillSettings();
    // Taken before registering and compared at the end, since the favourites must survive whether
    // the suite is registered or not.
    const Section favourites = section(u"AddIn32"_s);

    SuiteRegistration registration(folder.path());
    for (int i = 0; i < runs; ++i)
        QVERIFY(registration.run({suite, true, true}).completed);

    // General is checked apart from these five, because it does not end up empty.
    for (const QString &name :
         {u"ExplodeAnode"_s, u"Directory"_s, u"Result"_s, u"Wizard"_s, u"ImportExport"_s}) {
        // With the suite cleared, each section must still hold what fillSettings wrote, its own
        // name under Kept included.
        const Section expected
            = suite ? Section() : Section{{u"Kept"_s, name}, {u"Other"_s, u"1"_s}};
        QCOMPARE(section(name), expected);
    }
    // Kept and Other are gone and DatabaseName is the one entry left, so General is emptied before
    // the path is written. The folder has no catalog file in this test; the path inside it is
    // stored all the same.
    const Section general = suite ? Section{{u"DatabaseName"_s, folder.path() + u"/KVRN97.MDB"_s}}
                                  : Section{{u"Kept"_s, u"General"_s}, {u"Other"_s, u"1"_s}};
    QCOMPARE(section(u"General"_s), general);
    QCOMPARE(section(u"AddIn32"_s), favourites);
}

// The real servers of the build register themselves: their activation files start them from
// the program folder.
void tst_Registration::registersTheBuiltServers()
{
    PrivateConfigHome config;
    QTemporaryDir data;
    const QByteArray previousData = qgetenv("XDG_DATA_HOME");
    // The servers inherit this environment, so their activation files go to the temporary folder
    // and the real user's stay untouched.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    fillSettings();

    SuiteRegistration registration(QStringLiteral(KVRN_PROGRAM_DIR));
    const RegistrationResult result = registration.run({true, false, false});
    // Ends the redirection before the first check: a failing QCOMPARE returns at once and would
    // leave later tests pointing at a deleted folder.
    qputenv("XDG_DATA_HOME", previousData);
    QCOMPARE(result.messages, QStringList{SuiteRegistration::completedMessage()});

    // The activation files are expected to name the folder with its symbolic links resolved, while
    // DatabaseName further down keeps the path as it was passed in. Where the build folder is
    // reached through a link, the two differ.
    const QString folder = QFileInfo(QStringLiteral(KVRN_PROGRAM_DIR)).canonicalFilePath();
    // The class name is also the name of the activation file, so each entry ties a service to the
    // program that must serve it.
    const struct
    {
        const char *className;
        const char *program;
    } servers[] = {{"QuorvaneTesseloEngine.WizardClass", "kvrneng"},
                   {"QuorvaneTesseloEditor.EditorClass", "kvrnedt"},
                   {"QuorvaneTesseloLibrary.LibraryClass", "kvrnlib"}};
    for (const auto &server : servers) {
        QFile file(data.filePath(
            u"dbus-1/services/%1.service"_s.arg(QLatin1StringView(server.className))));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QString text = QString::fromUtf8(file.readAll());
        // For a folder /b the engine's line is Exec='/b/kvrneng' -Embedding. Both values go into
        // one arg call, so a percent sign in the folder's path is not taken for a place to fill.
        QVERIFY2(text.contains(
                     u"Exec='%1/%2' -Embedding"_s.arg(folder, QLatin1StringView(server.program))),
                 qPrintable(text));
    }
    // The complete section is compared, so entries left over from fillSettings would fail here.
    QCOMPARE(section(u"General"_s),
             (Section{{u"DatabaseName"_s, QStringLiteral(KVRN_PROGRAM_DIR "/KVRN97.MDB")}}));
}

namespace {

// Takes a variable out of the environment the programs started from here inherit, for the
// scope's life.
class UnsetVariable
{
public:
    // The old state is read in the initialiser list, before the body removes the variable. Only
    // the pointer to the name is kept, so the name must outlive the object, as a string literal
    // does.
    explicit UnsetVariable(const char *name)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
        qunsetenv(name);
    }
    // A variable that was not set stays unset, instead of coming back with an empty value.
    ~UnsetVariable()
    {
        if (m_had)
            qputenv(m_name, m_value);
    }
    // A copy would put the variable back a second time, possibly after the outer scope had changed
    // it.
    UnsetVariable(const UnsetVariable &) = delete;
    UnsetVariable &operator=(const UnsetVariable &) = delete;

private:
    const char *m_name;
    // Needed beside the value, because qgetenv gives an empty array both for an unset variable and
    // for an empty one.
    bool m_had;
    QByteArray m_value;
};

} // namespace

void tst_Registration::listsTheBuiltAddInsWithoutADisplay_data()
{
    QTest::addColumn<RegistrationChoices>("choices");
    QTest::addColumn<Section>("addIns32");
    QTest::addColumn<Section>("addIns16");
    const Section none;
    // An add-in's entry has its class name as the key and 1 as the value.
    const Section of32{{u"QuorvaneTesseloAddIn.Application"_s, u"1"_s}};
    const Section of16{{u"QuorvaneTesseloAddIn16.Application"_s, u"1"_s}};
    QTest::newRow("the 32-bit add-in") << RegistrationChoices{false, true, false} << of32 << none;
    QTest::newRow("the 16-bit add-in") << RegistrationChoices{false, false, true} << none << of16;
    QTest::newRow("both") << RegistrationChoices{false, true, true} << of32 << of16;
}

// The real add-ins list themselves in VB.INI from a start that has no display to reach and no
// platform named.
void tst_Registration::listsTheBuiltAddInsWithoutADisplay()
{
    QFETCH(RegistrationChoices, choices);
    QFETCH(Section, addIns32);
    QFETCH(Section, addIns16);

    PrivateConfigHome config;
    QTemporaryDir data;
    const QByteArray previousData = qgetenv("XDG_DATA_HOME");
    // Keeps whatever the add-ins store in the user's data folder out of the real one. As in
    // registersTheBuiltServers, it is undone before the checks.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    // Declared outside the block so that the checks can run after the three variables are back in
    // place.
    RegistrationResult result;
    {
        // Without this, the platform chosen for the test program itself would pass on to the
        // add-ins and hide a start that depends on it.
        const UnsetVariable platform("QT_QPA_PLATFORM");
        const UnsetVariable display("DISPLAY");
        const UnsetVariable wayland("WAYLAND_DISPLAY");
        SuiteRegistration registration(QStringLiteral(KVRN_PROGRAM_DIR));
        result = registration.run(choices);
    }
    qputenv("XDG_DATA_HOME", previousData);
    QCOMPARE(result.messages, QStringList{SuiteRegistration::completedMessage()});
    QVERIFY(result.completed);
    const QString vbIni = iniFilePath(u"VB.INI"_s);
    // Both sections are read in each row, so an add-in that lists itself in the other's section is
    // caught as well.
    QCOMPARE(IniFile::readSection(vbIni, u"Add-Ins32"_s), addIns32);
    QCOMPARE(IniFile::readSection(vbIni, u"Add-Ins16"_s), addIns16);
}

namespace {

// The first argument that turns a start of this test program into the child of catalogPlace.
const QString CatalogPlaceChild = u"--catalog-place"_s;

// The catalog registering points at, for a program folder made as asked and a user's data
// folder of its own: "own", or "copy:" and the copy's content, then " | " and the notice when
// there is one (%F the program folder, %D the data folder); a failed step: "error: ...".
QString catalogPlaceIn(bool catalogThere, bool folderWritable, bool userCopyThere,
                       bool dataWritable)
{
    // Failures are returned as text and not checked here, because this may run in a child process
    // whose printed output is all the parent compares. With a catalog, a read-only folder, no user
    // copy and a writable data folder, the result is "copy:starter".
    QTemporaryDir program;
    QTemporaryDir data;
    if (!program.isValid() || !data.isValid())
        return u"error: no temporary folder"_s;
    // Set before the user's catalog path is asked for below, so that the path lies in the
    // temporary folder.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QString own = program.filePath(u"KVRN97.MDB"_s);
    if (catalogThere) {
        QFile file(own);
        if (!file.open(QIODevice::WriteOnly) || file.write("starter") != 7)
            return u"error: no catalog"_s;
        // Closing writes the buffered content out, so the file is complete before anything copies
        // it.
        file.close();
    }
    // An installed folder: the catalog and the folder belong to the system.
    if (!folderWritable) {
        // In the row without a catalog there is no file to change. The call then fails, which does
        // no harm, and its result is not looked at.
        QFile::setPermissions(own, QFile::ReadOwner);
        // Read and execute let the folder be listed and its files opened, but nothing can be
        // created in it.
        QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner);
    }
    if (userCopyThere) {
        // Has to happen before the data folder loses its write permission below, or neither the
        // folder nor the copy could be made.
        QDir().mkpath(QFileInfo(userCatalogPath()).absolutePath());
        QFile file(userCatalogPath());
        if (!file.open(QIODevice::WriteOnly) || file.write("the user's wizards") < 0)
            return u"error: no user copy"_s;
    }

    if (!dataWritable)
        QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::ExeOwner);

    QString notice;
    const QString place = setupCatalogPath(program.path(), notice);
    // Write permission comes back before any return, since the temporary folders could not be
    // emptied and removed without it.
    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The temporary paths differ from run to run. Putting %F and %D in their place makes the
    // notice comparable with the fixed text of the row.
    if (!notice.isEmpty())
        notice = u" | "_s
                 + QString(notice).replace(program.path(), u"%F"_s).replace(data.path(), u"%D"_s);
    // Compares the path alone, so a catalog that does not exist also gives "own" when its name is
    // what came back.
    if (place == own)
        return u"own"_s + notice;
    if (place != data.path() + u"/QuorvaneTesselo/KVRN97.MDB"_s)
        return u"error: elsewhere: "_s + place;
    // The starter catalog was made readable only. A copy that took over its permissions would fail
    // to open for writing, which is the case this step is for.
    QFile copy(place);
    // The user may write the copy.
    if (!copy.open(QIODevice::ReadWrite))
        return u"error: read-only copy"_s;
    return u"copy:"_s + QString::fromUtf8(copy.readAll()) + notice;
}

// The child process's part: the case's three flags on the command line.
int catalogPlaceChild(const QStringList &arguments)
{
    // The positions must match the order in which catalogPlace passes the flags: catalog there,
    // folder writable, user copy there, data writable. A flag that is not given reads as an empty
    // string and so as false.
    const auto flag = [&](int i) {
        return arguments.value(i) == u"1"_s;
    };
    // Prints the result without a line end or anything else, because the parent compares the whole
    // output.
    std::printf("%s", qPrintable(catalogPlaceIn(flag(0), flag(1), flag(2), flag(3))));
    return 0;
}

} // namespace

void tst_Registration::catalogPlace_data()
{
    QTest::addColumn<bool>("catalogThere");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("userCopyThere");
    QTest::addColumn<bool>("dataWritable");
    QTest::addColumn<QString>("expected");

    QTest::newRow("writable program folder: its own catalog")
        << true << true << false << true << u"own"_s;
    // The folder is read-only here, which would call for a user's copy, but there is nothing to
    // copy.
    QTest::newRow("no catalog in the folder: its name all the same")
        << false << false << false << true << u"own"_s;
    QTest::newRow("installed folder: a copy of its catalog for the user")
        << true << false << false << true << u"copy:starter"_s;
    // The differing contents tell the files apart: "copy:starter" here would mean that the user's
    // wizards had been overwritten.
    QTest::newRow("installed folder: the user's copy kept")
        << true << false << true << true << u"copy:the user's wizards"_s;
    // The data folder is read-only, so already the subfolder for the copy cannot be made. The
    // result is the catalog in the program folder together with the reason.
    QTest::newRow("no copy can be made: the read-only catalog, and why")
        << true << false << false << false
        << u"own | Your own copy of the catalog could not be made as "
           "'%D/QuorvaneTesselo/KVRN97.MDB': the folder '%D/QuorvaneTesselo' could not be made. "
           "The catalog '%F/KVRN97.MDB' is used instead; its wizards can be run but not "
           "changed."_s;
}

void tst_Registration::catalogPlace()
{
    QFETCH(bool, catalogThere);
    QFETCH(bool, folderWritable);
    QFETCH(bool, userCopyThere);
    QFETCH(bool, dataWritable);
    QFETCH(QString, expected);

    // For an ordinary user the permissions take effect, and the case can run in this process.
    if (geteuid() != 0) {
        const QByteArray previousData = qgetenv("XDG_DATA_HOME");
        const QString place
            = catalogPlaceIn(catalogThere, folderWritable, userCopyThere, dataWritable);
        qputenv("XDG_DATA_HOME", previousData);
        QCOMPARE(place, expected);
        return;
    }
    // Every file is writable for root: the case runs in a child process of a user who is not.
    QProcess child;
    // Runs in the child between fork and exec. The group is changed first, because after setuid
    // the process would no longer have the right to do it. _exit leaves without running the exit
    // handlers inherited from the parent, and its code 3 fails the exit code check below.
    child.setChildProcessModifier([] {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
    });
    const auto flag = [](bool on) {
        return on ? u"1"_s : u"0"_s;
    };
    // The child is this same executable. It sets XDG_DATA_HOME in its own environment, so nothing
    // has to be put back here.
    child.start(QCoreApplication::applicationFilePath(),
                {CatalogPlaceChild, flag(catalogThere), flag(folderWritable), flag(userCopyThere),
                 flag(dataWritable)});
    QVERIFY(child.waitForFinished(30000));
    // Checked before the output, so a child that could not change its user shows as such and not
    // as a puzzling difference in text.
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), expected);
}

void tst_Registration::developmentEnvironmentLocations_data()
{
    QTest::addColumn<QString>("stored"); // the value in VB.INI; "<none>": no key
    QTest::addColumn<QString>("read");

    QTest::newRow("no key") << u"<none>"_s << QString();
    QTest::newRow("a folder") << u"/opt/vb32"_s << u"/opt/vb32"_s;
    QTest::newRow("trailing blanks stripped") << u"/opt/vb32   "_s << u"/opt/vb32"_s;
    QTest::newRow("blanks alone: empty") << u"    "_s << QString();
    QTest::newRow("leading blanks kept") << u"  /opt/vb"_s << u"  /opt/vb"_s;
    // Of the 1500 characters the first 1023 come back and the other 477 are dropped, without an
    // error.
    QTest::newRow("longer than the buffer: cut") << QString(1500, u'x') << QString(1023, u'x');
}

void tst_Registration::developmentEnvironmentLocations()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    PrivateConfigHome config;
    const QString vbIni = iniFilePath(u"VB.INI"_s);
    // Gives the section another key, so that the row without a stored value tests a missing key
    // and not a missing file or section.
    QVERIFY(IniFile::writeValue(vbIni, u"Visual Basic"_s, u"other"_s, u"1"_s));
    if (stored != u"<none>"_s)
        QVERIFY(IniFile::writeValue(vbIni, u"Visual Basic"_s, u"vb32location"_s, stored));
    QCOMPARE(vbLocation(u"vb32location"_s), read);
}

void tst_Registration::startingChoices_data()
{
    QTest::addColumn<QString>("vb32location"); // empty: no key
    QTest::addColumn<QString>("vb16location");
    QTest::addColumn<QString>("devenv"); // in the program folder: "program", "not executable",
                                         // "folder" or "none"
    QTest::addColumn<bool>("addIn32");
    QTest::addColumn<bool>("addIn16");

    QTest::newRow("no development environment anywhere")
        << QString() << QString() << u"none"_s << false << false;
    // No location is stored in VB.INI in this row; the program beside the suite is enough for the
    // 32-bit choice.
    QTest::newRow("devenv beside the suite, never started: the 32-bit add-in")
        << QString() << QString() << u"program"_s << true << false;
    // devenv ticks the 32-bit add-in alone. The 16-bit one is ticked here because of its own
    // location.
    QTest::newRow("devenv beside the suite leaves the 16-bit choice to its key")
        << QString() << u"/opt/vb16"_s << u"program"_s << true << true;
    QTest::newRow("the 32-bit location alone")
        << u"/opt/vb32"_s << QString() << u"none"_s << true << false;
    QTest::newRow("the 16-bit location alone")
        << QString() << u"/opt/vb16"_s << u"none"_s << false << true;
    QTest::newRow("a devenv file that cannot run is no environment")
        << QString() << QString() << u"not executable"_s << false << false;
    // Folders usually carry the execute permission too, so looking at the permission alone would
    // take this one for a program.
    QTest::newRow("a folder named devenv is no environment")
        << QString() << QString() << u"folder"_s << false << false;
}

void tst_Registration::startingChoices()
{
    QFETCH(QString, vb32location);
    QFETCH(QString, vb16location);
    QFETCH(QString, devenv);
    QFETCH(bool, addIn32);
    QFETCH(bool, addIn16);
    PrivateConfigHome config;
    const QString vbIni = iniFilePath(u"VB.INI"_s);
    // An empty value means that no key is written at all, not a key with an empty value.
    if (!vb32location.isEmpty())
        QVERIFY(IniFile::writeValue(vbIni, u"Visual Basic"_s, u"vb32location"_s, vb32location));
    if (!vb16location.isEmpty())
        QVERIFY(IniFile::writeValue(vbIni, u"Visual Basic"_s, u"vb16location"_s, vb16location));
    StubProgramFolder folder;
    if (devenv == u"program"_s)
        QVERIFY(folder.add(u"devenv"_s));
    else if (devenv == u"not executable"_s)
        QVERIFY(folder.add(u"devenv"_s, {0, 0, false}));
    else if (devenv == u"folder"_s)
        QVERIFY(QDir(folder.path()).mkdir(u"devenv"_s));

    // The leading colons are needed: inside the class the plain name means the test slot, which
    // hides the function under test.
    const RegistrationChoices choices = ::startingChoices(folder.path());
    // The suite is ticked whatever the row sets up; the surroundings decide about the add-ins
    // only.
    QVERIFY(choices.suite);
    QCOMPARE(choices.addIn32, addIn32);
    QCOMPARE(choices.addIn16, addIn16);
}

namespace {

// The 16-bit list has an INI file of its own, while the 32-bit list is a section of the settings
// file.
QString addIn16Path()
{
    return iniFilePath(iniFileName());
}

// Writes a list as "key=value" lines into its section; no lines: no section.
bool writeList(const QString &path, const QString &name, const QStringList &lines)
{
    Section entries;
    // Splits at the first equals sign only, so the value keeps later ones and its leading blank:
    // "Folder1= Catalog" gives the key Folder1 and the value " Catalog".
    for (const QString &line : lines)
        entries.append({line.section(u'=', 0, 0), line.section(u'=', 1)});
    // With no lines the file is not touched and the result is true, so "no section" is a state a
    // row can ask for without a special case.
    return lines.isEmpty() || IniFile::replaceSection(path, name, entries);
}

// A catalog of the program folder with a favourite of each add-in and one of both.
bool makeCatalogWithFavourites(const QString &path)
{
    QString error;
    if (!catalogCreate(path, error)) {
        qWarning("catalogCreate: %s", qPrintable(error));
        return false;
    }
    // The storing calls below take no path; they work on the catalog this scope names, so it has
    // to live until they are done.
    const CatalogThreadScope scope(path);
    const qint32 forms = storeFolder(RootFolderID, u"Forms"_s);
    // Turns the stored record's number into success or failure, with 0 as failure, so the calls
    // can be chained and stop at the first that fails.
    const auto favourite = [](qint32 folder, const QString &name, bool fav16, bool fav32) {
        return storeWizardRecord(favoriteWizard(folder, name, fav16, fav32)) != 0;
    };
    // Hello is stored before Dialog although the lists expect Dialog first, which shows that they
    // are ordered by name and not by storing. Plain has neither flag and must appear in no list.
    const bool stored = forms && favourite(RootFolderID, u"Hello"_s, false, true)
                        && favourite(forms, u"Dialog"_s, true, true)
                        && favourite(forms, u"Old box"_s, true, false)
                        && favourite(forms, u"Plain"_s, false, false);
    // Reached after a failed store too, so the connection is closed before registering opens the
    // same file.
    dbCloseKeptConnection();
    return stored;
}

} // namespace

void tst_Registration::listsTheFavouritesOnlyWhereNoneAre_data()
{
    QTest::addColumn<QString>("catalog");      // "favourites", "none" (no file), "foreign"
    QTest::addColumn<QStringList>("before16"); // no lines: no section
    QTest::addColumn<QStringList>("before32");
    QTest::addColumn<QStringList>("expected16");
    QTest::addColumn<QStringList>("expected32");
    QTest::addColumn<QString>("problem"); // the start of a message before the completion

    // A favourite gives a Wizard line and a Folder line with the same number, and Count closes the
    // list. The folder's path starts with a blank and the root's name, so a wizard in Forms has "
    // Catalog\Forms" and one in the root just " Catalog".
    const QStringList catalog16
        = {u"Wizard1=Dialog"_s, u"Folder1= Catalog\\Forms"_s, u"Wizard2=Old box"_s,
           u"Folder2= Catalog\\Forms"_s, u"Count=2"_s};
    const QStringList catalog32 = {u"Wizard1=Dialog"_s, u"Folder1= Catalog\\Forms"_s,
                                   u"Wizard2=Hello"_s, u"Folder2= Catalog"_s, u"Count=2"_s};
    const QStringList user = {u"Wizard1=Mine"_s, u"Folder1= Catalog\\Mine"_s, u"Count=1"_s};
    // Count=0 is still a list. It records that the user removed the favourites, so they must not
    // come back.
    const QStringList emptied = {u"Count=0"_s};
    // Count decides whether there is a list. Without it these entries are leftovers and are
    // replaced as a whole.
    const QStringList countless = {u"Wizard1=Left"_s, u"Folder1= Catalog"_s};

    QTest::newRow("a new user: both lists from the catalog")
        << u"favourites"_s << QStringList() << QStringList() << catalog16 << catalog32 << QString();
    QTest::newRow("a user's lists stay as they are")
        << u"favourites"_s << user << user << user << user << QString();
    QTest::newRow("a list the user emptied stays empty")
        << u"favourites"_s << emptied << emptied << emptied << emptied << QString();
    QTest::newRow("the 32-bit list there: only the 16-bit list made")
        << u"favourites"_s << QStringList() << user << catalog16 << user << QString();
    QTest::newRow("the 16-bit list there: only the 32-bit list made")
        << u"favourites"_s << user << QStringList() << user << catalog32 << QString();
    QTest::newRow("a list left without its Count is made anew")
        << u"favourites"_s << countless << countless << catalog16 << catalog32 << QString();
    QTest::newRow("no catalog in the program folder: no lists, no message")
        << u"none"_s << QStringList() << QStringList() << QStringList() << QStringList()
        << QString();
    // The 16-bit leftovers would be replaced if the catalog could be read. Here they must stay, so
    // nothing is cleared before the reading has succeeded. The problem is compared by its start
    // only, since the rest is the database's own wording.
    QTest::newRow("a catalog that does not open: why, and the lists untouched")
        << u"foreign"_s << countless << QStringList() << countless << QStringList()
        << u"The favourites of the catalog '%F/KVRN97.MDB' could not be listed for the add-ins: "
           "Error occurred in DBLogin: "_s;
}

// Registering after the settings reset lists the program folder catalog's favourites for an
// add-in that has no list yet, and never replaces a list that is there.
void tst_Registration::listsTheFavouritesOnlyWhereNoneAre()
{
    QFETCH(QString, catalog);
    QFETCH(QStringList, before16);
    QFETCH(QStringList, before32);
    QFETCH(QStringList, expected16);
    QFETCH(QStringList, expected32);
    QFETCH(QString, problem);

    PrivateConfigHome config;
    StubProgramFolder folder;
    // The add-ins are neither present nor ticked: their lists are made as part of registering the
    // suite.
    for (const QString &program : SuiteServers)
        QVERIFY(folder.add(program));
    const QString catalogPath = folder.path() + u"/KVRN97.MDB"_s;
    // "none" matches neither branch, so the folder stays without a catalog. "foreign" writes an
    // INI text under the catalog's name, a file that is there but is no database.
    if (catalog == u"favourites"_s)
        QVERIFY(makeCatalogWithFavourites(catalogPath));
    else if (catalog == u"foreign"_s)
        QVERIFY(writeList(catalogPath, u"Figures"_s, {u"Quarter=1"_s}));
    // Both lists are in place before the run, since what they hold at that moment decides whether
    // they are made.
    QVERIFY(writeList(addIn16Path(), u"AddIn16"_s, before16));
    QVERIFY(writeList(settingsFile(appKey()), u"AddIn32"_s, before32));

    const RegistrationResult result = SuiteRegistration(folder.path()).run({true, false, false});
    QVERIFY(result.completed);
    // A problem with the favourites adds one message before the completion message, and the run
    // still counts as completed.
    QCOMPARE(result.messages.size(), problem.isEmpty() ? 1 : 2);
    if (!problem.isEmpty()) {
        problem.replace(u"%F"_s, folder.path());
        QVERIFY2(result.messages.first().startsWith(problem), qPrintable(result.messages.first()));
    }
    QCOMPARE(result.messages.last(), SuiteRegistration::completedMessage());
    // The servers have all been started even when the catalog could not be read.
    QCOMPARE(folder.starts().size(), SuiteServers.size());
    QCOMPARE(sectionLines(addIn16Path(), u"AddIn16"_s), expected16);
    QCOMPARE(sectionLines(settingsFile(appKey()), u"AddIn32"_s), expected32);
}

// The real kvrnreg --unattended in a new user's home, with no session bus to reach: the
// add-ins' lists are the starter catalog's favourites, and a second run keeps the list the
// user made meanwhile.
void tst_Registration::unattendedGivesANewUserTheStarterFavourites()
{
    PrivateConfigHome config;
    QTemporaryDir data;
    QTemporaryDir runtime;
    // Copied after PrivateConfigHome is set up, so that the started program uses the same settings
    // as the checks here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, data.path());
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    // Names a socket that does not exist in an empty folder, so a connection fails at once and the
    // session bus of the person running the test is not reached.
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + runtime.filePath(u"none"_s));
    const auto kvrnreg = [&env] {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(KVRN_PROGRAM_DIR "/kvrnreg"), {u"--unattended"_s});
        // waitForFinished is false both when the program could not start and when it takes longer
        // than two minutes. The exit code has a meaning only after a normal exit, so that is
        // checked first.
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit
               && p.exitCode() == 0;
    };
    QVERIFY(kvrnreg());

    // The favourites as the starter catalog flags them, by name with letter case ignored.
    const auto flagged = [](const char *column) {
        DbError error;
        const auto db = SqlDatabase::open(QStringLiteral(KVRN_PROGRAM_DIR "/KVRN97.MDB"), error);
        Recordset rows;
        QStringList names;
        if (db
            && db->openRecordset(
                u"Select wzd_name from Wizard where %1 = 1 order by wzd_name"_s.arg(
                    QLatin1StringView(column)),
                rows, error)) {
            for (; !rows.eof(); rows.moveNext())
                names.append(rows.field(0).toString());
        }
        if (db)
            db->close(error);
        return names;
    };
    // Brings a stored list into a comparable form: the Wizard values in file order, then the
    // Count. A list of Dialog and Hello gives Dialog, Hello, Count=2; without a Count the last
    // entry is "Count=" and matches nothing expected.
    const auto listed = [](const QString &path, const QString &name) {
        QStringList names;
        const Section list = IniFile::readSection(path, name);
        for (const auto &[key, value] : list) {
            if (key.startsWith(u"Wizard"_s))
                names.append(value);
        }
        names.append(u"Count=%1"_s.arg(IniFile::readValue(path, name, u"Count"_s, QString())));
        return names;
    };
    const QStringList starter32 = flagged("wzd_addin32");
    const QStringList starter16 = flagged("wzd_addin16");
    // Guards the comparison below: if the catalog could not be read, an empty list with Count=0
    // would otherwise pass as correct.
    QVERIFY(!starter32.isEmpty());
    QCOMPARE(listed(settingsFile(appKey()), u"AddIn32"_s),
             starter32 + QStringList{u"Count=%1"_s.arg(starter32.size())});
    QCOMPARE(listed(addIn16Path(), u"AddIn16"_s),
             starter16 + QStringList{u"Count=%1"_s.arg(starter16.size())});

    // Stands for a user who removed the favourites between the two runs. The second run resets
    // other settings but must not fill this list again.
    QVERIFY(saveSettingSection(appKey(), u"AddIn32"_s, {{u"Count"_s, u"0"_s}}));
    QVERIFY(kvrnreg());
    QCOMPARE(section(u"AddIn32"_s), (Section{{u"Count"_s, u"0"_s}}));
}

// The child that catalogPlace starts comes in through here as well: with CatalogPlaceChild as its
// argument it is meant for catalogPlaceChild and not for the tests.
int main(int argc, char **argv)
{
    return testMainWithChild<tst_Registration>(argc, argv, CatalogPlaceChild, catalogPlaceChild);
}
#include "tst_registration.moc"
