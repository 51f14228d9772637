// The registration steps of the setup program: which programs start in which order, where a
// failure stops, what the settings hold afterwards, and the catalog the settings point at.

#include "stubprograms.h"
#include "support/testcatalog.h"

#include "setup/catalogplace.h"
#include "setup/registration.h"
#include "setup/vbini.h"

#include "core/appinit.h"
#include "core/inifile.h"
#include "core/settings.h"

#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <unistd.h>

using namespace Qt::StringLiterals;

using Stubs = QHash<QString, StubProgramFolder::Stub>;
using Section = QList<QPair<QString, QString>>;
Q_DECLARE_METATYPE(RegistrationChoices)

namespace {

const QStringList SuiteServers = {u"kvrneng"_s, u"kvrnedt"_s, u"kvrnlib"_s};
const QStringList AllPrograms = SuiteServers + QStringList{u"kvrnadd"_s, u"kvrnad16"_s};

Stubs allPresent()
{
    Stubs stubs;
    for (const QString &program : AllPrograms)
        stubs.insert(program, {});
    return stubs;
}

Stubs without(Stubs stubs, const QString &program)
{
    stubs.remove(program);
    return stubs;
}

Stubs with(Stubs stubs, const QString &program, const StubProgramFolder::Stub &stub)
{
    stubs.insert(program, stub);
    return stubs;
}

QString missing(const QString &program)
{
    return u"File not found: %F/"_s + program + SuiteRegistration::folderHint();
}

// Every section that registering resets, and the favourites beside them, filled.
void fillSettings()
{
    for (const QString &section : {u"ExplodeAnode"_s, u"Directory"_s, u"Result"_s, u"Wizard"_s,
                                   u"ImportExport"_s, u"General"_s})
        QVERIFY(
            saveSettingSection(appKey(), section, {{u"Kept"_s, section}, {u"Other"_s, u"1"_s}}));
    QVERIFY(saveSettingSection(appKey(), u"AddIn32"_s,
                               {{u"Count"_s, u"1"_s},
                                {u"Folder1"_s, u" Catalog\\Forms"_s},
                                {u"Wizard1"_s, u"About Box"_s}}));
}

Section section(const QString &name)
{
    return IniFile::readSection(settingsFile(appKey()), name);
}

} // namespace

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
};

void tst_Registration::startsAndStops_data()
{
    QTest::addColumn<RegistrationChoices>("choices");
    QTest::addColumn<Stubs>("stubs");
    QTest::addColumn<bool>("skipMissingAddIns");
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("completed");

    const QString done = SuiteRegistration::completedMessage();
    const QString failed = SuiteRegistration::failedMessage();
    const QStringList suiteStarts
        = {u"kvrneng /REGSERVER"_s, u"kvrnedt /REGSERVER"_s, u"kvrnlib /REGSERVER"_s};
    const QStringList add32 = {u"kvrnadd /REGSERVER"_s, u"kvrnadd"_s};
    const QStringList add16 = {u"kvrnad16 /REGSERVER"_s, u"kvrnad16"_s};
    const StubProgramFolder::Stub failsRegistration{1, 0, true};
    const StubProgramFolder::Stub notExecutable{0, 0, false};
    const StubProgramFolder::Stub failsPlainStart{0, 1, true};
    const StubProgramFolder::Stub hangsInPlainStart{0, 0, true, true};

    QTest::newRow("all boxes cleared: only the completion message")
        << RegistrationChoices{false, false, false} << allPresent() << false << QStringList()
        << QStringList{done} << true;
    QTest::newRow("all boxes cleared and no program there")
        << RegistrationChoices{false, false, false} << Stubs() << false << QStringList()
        << QStringList{done} << true;
    QTest::newRow("the suite: engine, editor, library in turn")
        << RegistrationChoices{true, false, false} << allPresent() << false << suiteStarts
        << QStringList{done} << true;
    QTest::newRow("everything, in order")
        << RegistrationChoices{true, true, true} << allPresent() << false
        << suiteStarts + add32 + add16 << QStringList{done} << true;
    QTest::newRow("missing engine stops before the others")
        << RegistrationChoices{true, true, true} << without(allPresent(), u"kvrneng"_s) << false
        << QStringList() << QStringList{missing(u"kvrneng"_s)} << false;
    QTest::newRow("missing library stops after the editor")
        << RegistrationChoices{true, true, false} << without(allPresent(), u"kvrnlib"_s) << false
        << suiteStarts.mid(0, 2) << QStringList{missing(u"kvrnlib"_s)} << false;
    QTest::newRow("engine that cannot be run stops with its description")
        << RegistrationChoices{true, false, false}
        << with(allPresent(), u"kvrneng"_s, notExecutable) << false << QStringList()
        << QStringList{u"Permission denied: %F/kvrneng"_s + SuiteRegistration::folderHint()}
        << false;
    QTest::newRow("failed editor registration stops before the library")
        << RegistrationChoices{true, true, true}
        << with(allPresent(), u"kvrnedt"_s, failsRegistration) << false << suiteStarts.mid(0, 2)
        << QStringList{failed} << false;
    QTest::newRow("32-bit add-in: its registration, then its plain start")
        << RegistrationChoices{false, true, false} << allPresent() << false << add32
        << QStringList{done} << true;
    QTest::newRow("16-bit add-in alone") << RegistrationChoices{false, false, true} << allPresent()
                                         << false << add16 << QStringList{done} << true;
    QTest::newRow("an add-in's failed registration is not looked at")
        << RegistrationChoices{false, true, true}
        << with(allPresent(), u"kvrnadd"_s, failsRegistration) << false << add32 + add16
        << QStringList{done} << true;
    QTest::newRow("an add-in's failed plain start stops before the next add-in")
        << RegistrationChoices{false, true, true}
        << with(allPresent(), u"kvrnadd"_s, failsPlainStart) << false << add32
        << QStringList{failed} << false;
    QTest::newRow("an add-in's plain start that runs past its limit is ended and fails")
        << RegistrationChoices{false, true, true}
        << with(allPresent(), u"kvrnadd"_s, hangsInPlainStart) << false << add32
        << QStringList{failed} << false;
    QTest::newRow("missing 16-bit add-in stops after the 32-bit one")
        << RegistrationChoices{true, true, true} << without(allPresent(), u"kvrnad16"_s) << false
        << suiteStarts + add32 << QStringList{missing(u"kvrnad16"_s)} << false;
    QTest::newRow("missing add-ins passed over when asked")
        << RegistrationChoices{true, true, true}
        << without(without(allPresent(), u"kvrnadd"_s), u"kvrnad16"_s) << true << suiteStarts
        << QStringList{missing(u"kvrnadd"_s), missing(u"kvrnad16"_s), done} << true;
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

    PrivateConfigHome config;
    StubProgramFolder folder;
    for (auto it = stubs.cbegin(); it != stubs.cend(); ++it)
        QVERIFY(folder.add(it.key(), it.value()));
    SuiteRegistration registration(folder.path());
    registration.skipMissingAddIns = skipMissingAddIns;
    int pauses = 0;
    registration.pause = [&] {
        ++pauses;
    };

    const RegistrationResult result = registration.run(choices);
    QCOMPARE(folder.starts(), starts);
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
    QTest::newRow("suite ticked, registered twice") << true << 2;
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
    fillSettings();
    const Section favourites = section(u"AddIn32"_s);

    SuiteRegistration registration(folder.path());
    for (int i = 0; i < runs; ++i)
        QVERIFY(registration.run({suite, true, true}).completed);

    for (const QString &name :
         {u"ExplodeAnode"_s, u"Directory"_s, u"Result"_s, u"Wizard"_s, u"ImportExport"_s}) {
        const Section expected
            = suite ? Section() : Section{{u"Kept"_s, name}, {u"Other"_s, u"1"_s}};
        QCOMPARE(section(name), expected);
    }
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
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    fillSettings();

    SuiteRegistration registration(QStringLiteral(KVRN_PROGRAM_DIR));
    const RegistrationResult result = registration.run({true, false, false});
    qputenv("XDG_DATA_HOME", previousData);
    QCOMPARE(result.messages, QStringList{SuiteRegistration::completedMessage()});

    const QString folder = QFileInfo(QStringLiteral(KVRN_PROGRAM_DIR)).canonicalFilePath();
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
        QVERIFY2(text.contains(
                     u"Exec='%1/%2' -Embedding"_s.arg(folder, QLatin1StringView(server.program))),
                 qPrintable(text));
    }
    QCOMPARE(section(u"General"_s),
             (Section{{u"DatabaseName"_s, QStringLiteral(KVRN_PROGRAM_DIR "/KVRN97.MDB")}}));
}

namespace {

// Takes a variable out of the environment the programs started from here inherit, for the
// scope's life.
class UnsetVariable
{
public:
    explicit UnsetVariable(const char *name)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
        qunsetenv(name);
    }
    ~UnsetVariable()
    {
        if (m_had)
            qputenv(m_name, m_value);
    }
    UnsetVariable(const UnsetVariable &) = delete;
    UnsetVariable &operator=(const UnsetVariable &) = delete;

private:
    const char *m_name;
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
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    RegistrationResult result;
    {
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
    QCOMPARE(IniFile::readSection(vbIni, u"Add-Ins32"_s), addIns32);
    QCOMPARE(IniFile::readSection(vbIni, u"Add-Ins16"_s), addIns16);
}

namespace {

const QString CatalogPlaceChild = u"--catalog-place"_s;

// The catalog registering points at, for a program folder made as asked and a user's data
// folder of its own: "own", or "copy:" and the copy's content, then " | " and the notice when
// there is one (%F the program folder, %D the data folder); a failed step: "error: ...".
QString catalogPlaceIn(bool catalogThere, bool folderWritable, bool userCopyThere,
                       bool dataWritable)
{
    QTemporaryDir program;
    QTemporaryDir data;
    if (!program.isValid() || !data.isValid())
        return u"error: no temporary folder"_s;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QString own = program.filePath(u"KVRN97.MDB"_s);
    if (catalogThere) {
        QFile file(own);
        if (!file.open(QIODevice::WriteOnly) || file.write("starter") != 7)
            return u"error: no catalog"_s;
        file.close();
    }
    // An installed folder: the catalog and the folder belong to the system.
    if (!folderWritable) {
        QFile::setPermissions(own, QFile::ReadOwner);
        QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner);
    }
    if (userCopyThere) {
        QDir().mkpath(QFileInfo(userCatalogPath()).absolutePath());
        QFile file(userCatalogPath());
        if (!file.open(QIODevice::WriteOnly) || file.write("the user's wizards") < 0)
            return u"error: no user copy"_s;
    }

    if (!dataWritable)
        QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::ExeOwner);

    QString notice;
    const QString place = setupCatalogPath(program.path(), notice);
    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!notice.isEmpty())
        notice = u" | "_s
                 + QString(notice).replace(program.path(), u"%F"_s).replace(data.path(), u"%D"_s);
    if (place == own)
        return u"own"_s + notice;
    if (place != data.path() + u"/QuorvaneTesselo/KVRN97.MDB"_s)
        return u"error: elsewhere: "_s + place;
    QFile copy(place);
    // The user may write the copy.
    if (!copy.open(QIODevice::ReadWrite))
        return u"error: read-only copy"_s;
    return u"copy:"_s + QString::fromUtf8(copy.readAll()) + notice;
}

// The child process's part: the case's three flags on the command line.
int catalogPlaceChild(const QStringList &arguments)
{
    const auto flag = [&](int i) {
        return arguments.value(i) == u"1"_s;
    };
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
    QTest::newRow("no catalog in the folder: its name all the same")
        << false << false << false << true << u"own"_s;
    QTest::newRow("installed folder: a copy of its catalog for the user")
        << true << false << false << true << u"copy:starter"_s;
    QTest::newRow("installed folder: the user's copy kept")
        << true << false << true << true << u"copy:the user's wizards"_s;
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
    child.setChildProcessModifier([] {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
    });
    const auto flag = [](bool on) {
        return on ? u"1"_s : u"0"_s;
    };
    child.start(QCoreApplication::applicationFilePath(),
                {CatalogPlaceChild, flag(catalogThere), flag(folderWritable), flag(userCopyThere),
                 flag(dataWritable)});
    QVERIFY(child.waitForFinished(30000));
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
    QTest::newRow("longer than the buffer: cut") << QString(1500, u'x') << QString(1023, u'x');
}

void tst_Registration::developmentEnvironmentLocations()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    PrivateConfigHome config;
    const QString vbIni = iniFilePath(u"VB.INI"_s);
    QVERIFY(IniFile::writeValue(vbIni, u"Visual Basic"_s, u"other"_s, u"1"_s));
    if (stored != u"<none>"_s)
        QVERIFY(IniFile::writeValue(vbIni, u"Visual Basic"_s, u"vb32location"_s, stored));
    QCOMPARE(vbLocation(u"vb32location"_s), read);
}

int main(int argc, char **argv)
{
    return testMainWithChild<tst_Registration>(argc, argv, CatalogPlaceChild, catalogPlaceChild);
}
#include "tst_registration.moc"
