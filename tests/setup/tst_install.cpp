// The installed suite: cmake --install into a prefix of the test's own puts the programs, their
// data, the links, the desktop entries and the icon in place; the installed kvrnreg registers
// the suite in a private home, and the bus then starts the installed engine by activation.

#include "support/busengine.h"
#include "support/privatebus.h"
#include "support/testcatalog.h"

#include "automation/automationclient.h"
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

const QString ProgramFolder = u"lib/quorvane-tesselo-97"_s;

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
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
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (lines.value(0) != u"[Desktop Entry]"_s)
        return keys;
    for (const QString &line : lines.mid(1)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

} // namespace

class tst_Install : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void programLinks_data();
    void programLinks();
    void desktopEntries_data();
    void desktopEntries();
    void commandLine_data();
    void commandLine();
    void registersAndStartsByActivation();
    void debianPackage();

private:
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }
    QString program(const QString &name) const
    {
        return QFileInfo(installed(ProgramFolder + u'/' + name)).canonicalFilePath();
    }

    QTemporaryDir m_prefix;
};

void tst_Install::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const Run install
        = run(QStringLiteral(KVRN_CMAKE_COMMAND),
              {u"--install"_s, QStringLiteral(KVRN_BUILD_DIR), u"--prefix"_s, m_prefix.path()});
    QVERIFY2(install.status == 0, qPrintable(install.err));
}

void tst_Install::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");

    for (const char *name :
         {"kvrneng", "kvrnedt", "kvrnlib", "kvrnabt", "kvrnreg", "kvrnrun", "kvrncat"})
        QTest::addRow("program %s", name) << ProgramFolder + u'/' + QLatin1StringView(name) << true;
    QTest::newRow("starter catalog beside the programs")
        << ProgramFolder + u"/KVRN97.MDB"_s << false;
    QTest::newRow("read-me beside the programs") << ProgramFolder + u"/readme.txt"_s << false;
    QTest::newRow("help beside the programs") << ProgramFolder + u"/help/index.html"_s << false;
    QTest::newRow("icon in the theme")
        << u"share/icons/hicolor/scalable/apps/quorvane-tesselo-97.svg"_s << false;
    QTest::newRow("read-me among the documents")
        << u"share/doc/quorvane-tesselo-97/readme.txt"_s << false;
}

void tst_Install::installedFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile(), qPrintable(path));
    QCOMPARE(file.isExecutable(), executable);
    QVERIFY(file.size() > 0);
}

void tst_Install::programLinks_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name :
         {"kvrneng", "kvrnedt", "kvrnlib", "kvrnabt", "kvrnreg", "kvrnrun", "kvrncat"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_Install::programLinks()
{
    QFETCH(QString, name);
    const QFileInfo link(installed(u"bin/"_s + name));
    QVERIFY2(link.isSymLink(), qPrintable(link.filePath()));
    // Relative, so that the installed tree may move (a package's staging folder, say).
    QVERIFY(std::filesystem::read_symlink(link.filePath().toStdString()).is_relative());
    QCOMPARE(link.canonicalFilePath(), program(name));
}

void tst_Install::desktopEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("program");
    QTest::newRow("library") << u"library"_s << u"kvrnlib"_s;
    QTest::newRow("editor") << u"editor"_s << u"kvrnedt"_s;
    QTest::newRow("About window") << u"about"_s << u"kvrnabt"_s;
    QTest::newRow("registration") << u"setup"_s << u"kvrnreg"_s;
}

void tst_Install::desktopEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, program);
    const QHash<QString, QString> keys = desktopEntry(
        installed(u"share/applications/quorvane-tesselo-97-"_s + entry + u".desktop"_s));
    QCOMPARE(keys.value(u"Type"_s), u"Application"_s);
    QVERIFY(keys.value(u"Name"_s).contains(u"Quorvane Tesselo 97"_s));
    const QString exec = keys.value(u"Exec"_s).section(u' ', 0, 0);
    QCOMPARE(exec, m_prefix.path() + u"/bin/"_s + program);
    QCOMPARE(QFileInfo(exec).canonicalFilePath(), this->program(program));
    const QString icon = keys.value(u"Icon"_s);
    QVERIFY(
        QFileInfo::exists(installed(u"share/icons/hicolor/scalable/apps/"_s + icon + u".svg"_s)));
}

void tst_Install::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");

    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"Usage: kvrnreg"_s;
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
    QVERIFY(saveSetting(appKey(), u"Wizard"_s, u"FontName"_s, u"Courier"_s));
    const Run reg = run(installed(u"bin/kvrnreg"_s), arguments);
    QCOMPARE(reg.status, status);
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
    const auto favourites = IniFile::readSection(settingsFile(appKey()), u"AddIn32"_s);
    PrivateSessionBus bus;
    QVERIFY(bus.isValid());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    registerAutomationTypes();

    const Run reg = run(installed(u"bin/kvrnreg"_s), {u"--unattended"_s});
    QVERIFY2(reg.status == 0, qPrintable(reg.err));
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
        QFile file(bus.dataHome() + u"/dbus-1/services/"_s + QLatin1StringView(server.className)
                   + u".service"_s);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(u"Exec='"_s + program(QLatin1StringView(server.program).toString())
                               + u"' -Embedding"_s),
                 qPrintable(text));
    }

    // The settings: reset, pointing at the installed catalog; the favourites untouched.
    QCOMPARE(IniFile::readSection(settingsFile(appKey()), u"General"_s),
             (QList<QPair<QString, QString>>{
                 {u"DatabaseName"_s, program(QString()) + u"/KVRN97.MDB"_s}}));
    QVERIFY(IniFile::readSection(settingsFile(appKey()), u"Wizard"_s).isEmpty());
    QCOMPARE(IniFile::readSection(settingsFile(appKey()), u"AddIn32"_s), favourites);

    // A client's object: the bus starts the installed engine, which answers.
    BusEngineRun engine;
    QString error;
    QVERIFY2(engine.create(error), qPrintable(error));
    bool processing = true;
    QVERIFY2(engine.object().get(u"Processing"_s, processing, error), qPrintable(error));
    QVERIFY(!processing);
    const uint pid = QDBusConnection::sessionBus()
                         .interface()
                         ->servicePid(u"QuorvaneTesseloEngine.WizardClass"_s)
                         .value();
    QCOMPARE(QFileInfo(u"/proc/%1/exe"_s.arg(pid)).canonicalFilePath(), program(u"kvrneng"_s));
    BusEngineRun::Outcome outcome;
    BusEngineRun compile;
    QVERIFY2(compile.run({u"Hello from the installed engine"_s, u"Test"_s, QString(), true},
                         outcome, error),
             qPrintable(error));
    QVERIFY2(outcome.returnCode, qPrintable(outcome.msg));
    engine.release();
    compile.release();
}

// The Debian package holds the same tree under /usr and runs nothing when it is installed.
void tst_Install::debianPackage()
{
    QTemporaryDir packages;
    const Run pack
        = run(QStringLiteral(KVRN_CPACK_COMMAND),
              {u"-G"_s, u"DEB"_s, u"--config"_s,
               QStringLiteral(KVRN_BUILD_DIR "/CPackConfig.cmake"), u"-B"_s, packages.path()});
    QVERIFY2(pack.status == 0, qPrintable(pack.out + pack.err));
    const QStringList debs = QDir(packages.path()).entryList({u"*.deb"_s});
    QCOMPARE(debs.size(), 1);
    const QString deb = packages.filePath(debs.first());

    const Run contents = run(u"dpkg-deb"_s, {u"--contents"_s, deb});
    QCOMPARE(contents.status, 0);
    for (const QString &path :
         {u"./usr/lib/quorvane-tesselo-97/kvrnreg"_s, u"./usr/lib/quorvane-tesselo-97/kvrneng"_s,
          u"./usr/lib/quorvane-tesselo-97/KVRN97.MDB"_s,
          u"./usr/lib/quorvane-tesselo-97/help/index.html"_s,
          u"./usr/bin/kvrnlib -> ../lib/quorvane-tesselo-97/kvrnlib"_s,
          u"./usr/share/applications/quorvane-tesselo-97-library.desktop"_s,
          u"./usr/share/icons/hicolor/scalable/apps/quorvane-tesselo-97.svg"_s})
        QVERIFY2(contents.out.contains(path), qPrintable(path));

    const QTemporaryDir control;
    const Run unpack = run(u"dpkg-deb"_s, {u"--control"_s, deb, control.path()});
    QCOMPARE(unpack.status, 0);
    QCOMPARE(QDir(control.path()).entryList(QDir::Files),
             (QStringList{u"control"_s, u"md5sums"_s}));
}

QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"
