// The devenv program itself on a private session bus: started on a project, it serves the
// environment's object model, loads the add-ins "VB.INI" lists for its edition, and ends with
// its bus.

#include "devenvfixture.h"

#include "support/privatebus.h"
#include "support/testcatalog.h"

#include "automation/automationclient.h"
#include "automation/classnames.h"
#include "automation/devenvironmentproxy.h"
#include "core/inifile.h"
#include "core/settings.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString AddIn = u"KvrnTestAddIn.Menus"_s;
} // namespace

class tst_DevEnvProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void servesItsProjectAndLoadsItsAddIns_data();
    void servesItsProjectAndLoadsItsAddIns();
    void endingUnloadsItsAddIns();
    void endsOnRequestWithAMessageOpen();
    void unloadsItsAddInsAllAtOnce();
    void endWaitsForASlowAddIn();
    void secondOneTellsTheUser();
    void endsWithItsBus();

private:
    QProcess *start(const QStringList &arguments);
    ObjectRef environment() const;

    std::unique_ptr<PrivateConfigHome> m_config;
    std::unique_ptr<PrivateSessionBus> m_bus;
    QTemporaryDir m_dir;
};

void tst_DevEnvProgram::initTestCase()
{
    // The settings folder (with "VB.INI") first: the bus and what it starts inherit it.
    m_config = std::make_unique<PrivateConfigHome>();
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY(m_bus->isValid());
    registerAutomationTypes();
    QVERIFY(registerTestAddIn(*m_bus, AddIn, u"menus"_s, m_dir.filePath(u"addin.log"_s)));
}

void tst_DevEnvProgram::cleanup()
{
    for (QProcess *devenv : findChildren<QProcess *>()) {
        devenv->kill();
        devenv->waitForFinished(10000);
        delete devenv;
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        !QDBusConnection::sessionBus().interface()->isServiceRegistered(AddIn).value(), 10000);
    QFile::remove(m_dir.filePath(u"addin.log"_s));
    QFile::remove(m_dir.filePath(u"addin.log.ref"_s));
}

QProcess *tst_DevEnvProgram::start(const QStringList &arguments)
{
    auto *devenv = new QProcess(this);
    devenv->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    devenv->start(QStringLiteral(KVRN_PROGRAM_DIR "/devenv"), arguments);
    return devenv;
}

ObjectRef tst_DevEnvProgram::environment() const
{
    // As the add-in was handed it.
    QFile file(m_dir.filePath(u"addin.log.ref"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList parts = QString::fromUtf8(file.readAll()).split(u' ');
    return parts.size() == 2 ? ObjectRef{parts[0], QDBusObjectPath(parts[1])} : ObjectRef();
}

void tst_DevEnvProgram::servesItsProjectAndLoadsItsAddIns_data()
{
    QTest::addColumn<bool>("sixteenBit");
    QTest::addColumn<QString>("section");
    QTest::newRow("32-bit") << false << u"Add-Ins32"_s;
    QTest::newRow("16-bit, with --16") << true << u"Add-Ins16"_s;
}

void tst_DevEnvProgram::servesItsProjectAndLoadsItsAddIns()
{
    QFETCH(bool, sixteenBit);
    QFETCH(QString, section);
    // The add-in is listed for this edition only; the other lists one that does not exist.
    QVERIFY(QDir().mkpath(settingsFolder()));
    QFile ini(iniFilePath(u"VB.INI"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write((u"[%1]\r\n%2=1\r\n[%3]\r\nKvrnTestAddIn.Nowhere=1\r\n"_s.arg(
                   section, AddIn, sixteenBit ? u"Add-Ins32"_s : u"Add-Ins16"_s))
                  .toUtf8());
    ini.close();
    QTemporaryDir projectDir;
    const QString project = copySampleProject(projectDir.path());
    QStringList arguments{project};
    if (sixteenBit)
        arguments.prepend(u"--16"_s);
    QProcess *devenv = start(arguments);
    const QString log = m_dir.filePath(u"addin.log"_s);
    // The add-in, connected, read the project's file through the environment object.
    QTRY_COMPARE_WITH_TIMEOUT(logLines(log), QStringList{u"connected "_s + project}, 30000);
    QCOMPARE(devenv->state(), QProcess::Running);
    const qint64 pid = QDBusConnection::sessionBus().interface()->servicePid(AddIn).value();
    QVERIFY(pid > 0);
    // A client of the bus name reaches the same project.
    const qint64 devenvPid
        = QDBusConnection::sessionBus().interface()->servicePid(DevEnv::Application).value();
    QCOMPARE(devenvPid, devenv->processId());
    const ObjectRef ref = environment();
    QCOMPARE(QDBusConnection::sessionBus().interface()->servicePid(ref.service).value(), devenvPid);
    DevEnvironmentProxy proxy(ref);
    QString text;
    QString error;
    QVERIFY2(proxy.activeProjectFileName(text, error), qPrintable(error));
    QCOMPARE(text, project);
    QVERIFY2(proxy.insertFile(project, text, error), qPrintable(error));
    QCOMPARE(text, u"Form1"_s);
    // It is the environment whose add-ins the setup program registers.
    QCOMPARE(IniFile::readValue(iniFilePath(u"VB.INI"_s), u"Visual Basic"_s,
                                sixteenBit ? u"vb16location"_s : u"vb32location"_s, QString()),
             QFileInfo(QStringLiteral(KVRN_PROGRAM_DIR "/devenv")).canonicalFilePath());
    QCOMPARE(IniFile::readValue(iniFilePath(u"VB.INI"_s), u"Visual Basic"_s,
                                sixteenBit ? u"vb32location"_s : u"vb16location"_s, QString()),
             QString());
    QVERIFY(!proxy.addFile(projectDir.filePath(u"Module1.bas"_s), error));
    QCOMPARE(errorReason(error), u"The file '%1' is already part of the project."_s.arg(
                                     projectDir.filePath(u"Module1.bas"_s)));
    // Ended, it ends the add-in's program too (its object is no longer held).
    devenv->kill();
    QVERIFY(devenv->waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 20000);
}

void tst_DevEnvProgram::endingUnloadsItsAddIns()
{
    QVERIFY(QDir().mkpath(settingsFolder()));
    QFile ini(iniFilePath(u"VB.INI"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write((u"[Add-Ins32]\r\n%1=1\r\n"_s.arg(AddIn)).toUtf8());
    ini.close();
    QTemporaryDir projectDir;
    const QString project = copySampleProject(projectDir.path());
    QProcess *devenv = start({project});
    const QString log = m_dir.filePath(u"addin.log"_s);
    QTRY_COMPARE_WITH_TIMEOUT(logLines(log).size(), 1, 30000);
    // Asked to end, it closes its window as the user would: the add-in is told first.
    devenv->terminate();
    QVERIFY(devenv->waitForFinished(30000));
    QCOMPARE(devenv->exitStatus(), QProcess::NormalExit);
    QCOMPARE(devenv->exitCode(), 0);
    QCOMPARE(logLines(log), (QStringList{u"connected "_s + project, u"disconnected"_s}));
}

// A message shows (the project named cannot be opened) when the end is asked for: the message
// goes with the window, and the add-in is unloaded as at any end.
void tst_DevEnvProgram::endsOnRequestWithAMessageOpen()
{
    QVERIFY(QDir().mkpath(settingsFolder()));
    QVERIFY(IniFile::writeValue(iniFilePath(u"VB.INI"_s), u"Add-Ins32"_s, AddIn, u"1"_s));
    QProcess *devenv = start({m_dir.filePath(u"missing.vbp"_s)});
    const QString log = m_dir.filePath(u"addin.log"_s);
    QTRY_COMPARE_WITH_TIMEOUT(logLines(log).size(), 1, 30000);
    devenv->terminate();
    QVERIFY(devenv->waitForFinished(30000));
    QCOMPARE(devenv->exitStatus(), QProcess::NormalExit);
    QCOMPARE(devenv->exitCode(), 0);
    QCOMPARE(logLines(log), (QStringList{u"connected "_s, u"disconnected"_s}));
}

// Each add-in waits in DisconnectAddIn until the other has been asked too: both are asked
// before either is done, as they are told together.
void tst_DevEnvProgram::unloadsItsAddInsAllAtOnce()
{
    const QString log = m_dir.filePath(u"meet.log"_s);
    const QStringList classes{u"KvrnTestAddIn.MeetOne"_s, u"KvrnTestAddIn.MeetTwo"_s};
    QVERIFY(QDir().mkpath(settingsFolder()));
    for (const QString &cls : classes) {
        QVERIFY(registerTestAddIn(*m_bus, cls, u"meet-disconnect"_s, log));
        QVERIFY(IniFile::writeValue(iniFilePath(u"VB.INI"_s), u"Add-Ins32"_s, cls, u"1"_s));
    }
    QTemporaryDir projectDir;
    QProcess *devenv = start({copySampleProject(projectDir.path())});
    QTRY_COMPARE_WITH_TIMEOUT(logLines(log).size(), 2, 30000);
    devenv->terminate();
    QVERIFY(devenv->waitForFinished(60000));
    QCOMPARE(devenv->exitCode(), 0);
    const QStringList lines = logLines(log);
    QCOMPARE(lines.mid(2), (QStringList{u"disconnect asked"_s, u"disconnect asked"_s,
                                        u"disconnected"_s, u"disconnected"_s}));
    for (const QString &cls : classes)
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDBusConnection::sessionBus().interface()->isServiceRegistered(cls).value(), 20000);
    QFile::remove(log);
    QFile::remove(log + u".ref"_s);
}

// An add-in that takes its time to disconnect (ten seconds: the other add-in it waits for never
// comes), past the few seconds an ending program is given to leave its event loops: the
// environment has left them and waits for the add-in to the end, and is not ended from outside.
void tst_DevEnvProgram::endWaitsForASlowAddIn()
{
    const QString log = m_dir.filePath(u"slow.log"_s);
    const QString cls = u"KvrnTestAddIn.Slow"_s;
    QVERIFY(QDir().mkpath(settingsFolder()));
    QVERIFY(registerTestAddIn(*m_bus, cls, u"meet-disconnect"_s, log));
    QFile::remove(iniFilePath(u"VB.INI"_s));
    QVERIFY(IniFile::writeValue(iniFilePath(u"VB.INI"_s), u"Add-Ins32"_s, cls, u"1"_s));
    auto *devenv = new QProcess(this);
    devenv->start(QStringLiteral(KVRN_PROGRAM_DIR "/devenv"));
    QTRY_COMPARE_WITH_TIMEOUT(logLines(log).size(), 1, 30000);
    devenv->terminate();
    QVERIFY(devenv->waitForFinished(60000));
    QCOMPARE(devenv->exitStatus(), QProcess::NormalExit);
    QCOMPARE(devenv->exitCode(), 0);
    QCOMPARE(logLines(log).mid(1), (QStringList{u"disconnect asked"_s, u"disconnected"_s}));
    const QString errors = QString::fromLocal8Bit(devenv->readAllStandardError());
    QVERIFY2(!errors.contains(u"ended without leaving its event loops"_s), qPrintable(errors));
    QTRY_VERIFY_WITH_TIMEOUT(
        !QDBusConnection::sessionBus().interface()->isServiceRegistered(cls).value(), 20000);
    QFile::remove(log);
    QFile::remove(log + u".ref"_s);
}

// A second environment on the same bus cannot start: it says why on standard error and in a
// message box, which waits for the user (here: until it is asked to end).
void tst_DevEnvProgram::secondOneTellsTheUser()
{
    QVERIFY(QDir().mkpath(settingsFolder()));
    QFile::remove(iniFilePath(u"VB.INI"_s));
    QProcess *first = start({});
    QTRY_VERIFY_WITH_TIMEOUT(
        QDBusConnection::sessionBus().interface()->isServiceRegistered(DevEnv::Application).value(),
        30000);
    auto *second = new QProcess(this);
    second->start(QStringLiteral(KVRN_PROGRAM_DIR "/devenv"));
    QString said;
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += QString::fromLocal8Bit(second->readAllStandardError()))
            .contains(u"devenv: Another development environment is running already.\n"_s),
        30000);
    // The message box holds it.
    QCOMPARE(second->state(), QProcess::Running);
    second->terminate();
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 1);
    first->terminate();
    QVERIFY(first->waitForFinished(30000));
    QCOMPARE(first->exitCode(), 0);
}

void tst_DevEnvProgram::endsWithItsBus()
{
    PrivateSessionBus other(false);
    QVERIFY(other.isValid());
    auto *devenv = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, other.address());
    devenv->setProcessEnvironment(env);
    devenv->start(QStringLiteral(KVRN_PROGRAM_DIR "/devenv"));
    QVERIFY(devenv->waitForStarted(10000));
    const QDBusConnection bus = QDBusConnection::connectToBus(other.address(), u"other"_s);
    QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(DevEnv::Application).value(),
                             30000);
    QDBusConnection::disconnectFromBus(u"other"_s);
    other.stop();
    QVERIFY(devenv->waitForFinished(30000));
    QCOMPARE(devenv->exitStatus(), QProcess::NormalExit);
}

QTEST_GUILESS_MAIN(tst_DevEnvProgram)
#include "tst_devenvprogram.moc"
