// The end of a server program started by the user, over a bus of the test's own: the test
// starts itself as a small server program whose stand-alone start shows a window, reaches the
// bus as a program does when it calls another one, and waits for its window, as the engine's
// stand-alone start waits for its run. And its registration, with and without a bus: the
// activation file, the bus asked once to read its service folders again, the class started by
// activation.

#include "support/privatebus.h"

#include "automation/automationclass.h"
#include "automation/program/serverprogram.h"
#include "automation/programbus.h"
#include "automation/serverstart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QWidget>
#include <QtTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// ---- The program ------------------------------------------------------------------------

// Says on standard output that it was closed; one that refuses stays open.
class Window : public QWidget
{
public:
    explicit Window(bool refuses)
        : m_refuses(refuses)
    {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        std::printf(m_refuses ? "refused\n" : "closed\n");
        std::fflush(stdout);
        if (m_refuses)
            event->ignore();
    }

private:
    bool m_refuses;
};

// "refusing" as the argument gives a window that refuses to close.
int standAlone(const QStringList &arguments)
{
    Window window(arguments.value(0) == u"refusing"_s);
    window.show();
    const bool connected = programBus().isConnected();
    std::printf(connected ? "connected\n" : "no bus\n");
    std::fflush(stdout);
    while (window.isVisible())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

const QString ProgramClass = u"QuorvaneTesseloTest.ProgramClass"_s;

int runProgram(int argc, char **argv)
{
    static const AutomationClass cls(ProgramClass, u"A program"_s);
    return runServerProgram(argc, argv,
                            {cls, [](AutomationServer &) { return new QObject; }, standAlone});
}

} // namespace

// ---- The tests --------------------------------------------------------------------------

class tst_ServerProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standAloneEndsWithTheBusItReached_data();
    void standAloneEndsWithTheBusItReached();
    void registrationReloadsTheRunningBus_data();
    void registrationReloadsTheRunningBus();
};

void tst_ServerProgram::standAloneEndsWithTheBusItReached_data()
{
    QTest::addColumn<QString>("window");  // the program's arguments, blank-separated
    QTest::addColumn<QString>("closing"); // what the window said as the program closed it
    QTest::newRow("a window that closes") << u"closing"_s << u"closed"_s;
    QTest::newRow("a window that refuses to close") << u"refusing"_s << u"refused"_s;
    // Qt's own options are Qt's: the program's arguments are what they leave.
    QTest::newRow("Qt's options before the program's own")
        << u"-platform offscreen refusing"_s << u"refused"_s;
}

void tst_ServerProgram::standAloneEndsWithTheBusItReached()
{
    QFETCH(QString, window);
    PrivateSessionBus bus(false);
    QVERIFY(bus.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationFilePath(),
                  QStringList{u"--program"_s} + window.split(u' '));
    while (!program.canReadLine() && program.waitForReadyRead(30000)) {
    }
    QCOMPARE(program.readLine().trimmed(), QByteArray("connected"));
    bus.stop();
    // Its window cannot keep it; it leaves its loops by itself, without being ended from
    // outside.
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QTEST(QString::fromUtf8(program.readAllStandardOutput()).trimmed(), "closing");
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(!errors.contains(u"ended without leaving its event loops"_s), qPrintable(errors));
}

void tst_ServerProgram::registrationReloadsTheRunningBus_data()
{
    QTest::addColumn<QString>("reached"); // how the program finds the bus: "address",
                                          // "runtime folder" ($XDG_RUNTIME_DIR/bus),
                                          // "autolaunch" (an address that would start
                                          // one, then the bus's own) or "none"
    QTest::newRow("the bus of the session's address") << u"address"_s;
    QTest::newRow("the bus in the runtime folder") << u"runtime folder"_s;
    QTest::newRow("an address list that would also launch a bus") << u"autolaunch"_s;
    QTest::newRow("no bus: registered all the same") << u"none"_s;
}

void tst_ServerProgram::registrationReloadsTheRunningBus()
{
    QFETCH(QString, reached);
    PrivateSessionBus bus(false);
    QVERIFY(bus.isValid());
    // Whatever the bus does by itself when a service file comes, each reload it is asked for
    // shows on a monitor.
    QProcess monitor;
    monitor.start(u"dbus-monitor"_s,
                  {u"--address"_s, bus.address(), u"type='method_call',member='ReloadConfig'"_s});
    QByteArray seen;
    while (!seen.contains("member=NameLost") && monitor.waitForReadyRead(30000))
        seen += monitor.readAll();
    QVERIFY2(seen.contains("member=NameLost"), "the monitor did not start");

    QTemporaryDir emptyRuntime;
    const QString busFolder
        = QFileInfo(bus.address().mid(qsizetype(strlen("unix:path=")))).absolutePath();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, bus.dataHome());
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, emptyRuntime.path());
    env.remove(u"DISPLAY"_s);
    if (reached == u"address"_s)
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    else if (reached == u"runtime folder"_s)
        env.insert(u"XDG_RUNTIME_DIR"_s, busFolder);
    else if (reached == u"autolaunch"_s)
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"autolaunch:;"_s + bus.address());
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {u"--program"_s, Automation::RegisterArgument});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString serviceFile
        = bus.dataHome() + u"/dbus-1/services/"_s + ProgramClass + u".service"_s;
    QVERIFY2(QFileInfo::exists(serviceFile), qPrintable(serviceFile));

    // The bus passes messages to its monitor in the order it gets them: once a reload of the
    // test's own shows, every one the program asked for has shown before it.
    const QString clientName = u"reloadclient"_s;
    const auto leave
        = qScopeGuard([&clientName] { QDBusConnection::disconnectFromBus(clientName); });
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), clientName);
    QVERIFY(client.isConnected());
    const QDBusMessage marker = client.call(
        QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                       u"org.freedesktop.DBus"_s, u"ReloadConfig"_s));
    QCOMPARE(marker.type(), QDBusMessage::ReplyMessage);
    const QByteArray markerSender = "sender=" + client.baseService().toLatin1() + ' ';
    while (!seen.contains(markerSender) && monitor.waitForReadyRead(30000))
        seen += monitor.readAll();
    QVERIFY(seen.contains(markerSender));
    const QByteArray beforeMarker = seen.left(seen.indexOf(markerSender));
    QCOMPARE(beforeMarker.count("member=ReloadConfig"), reached == u"none"_s ? 0 : 1);

    // The class starts by activation from its file.
    const QDBusMessage created = client.call(QDBusMessage::createMethodCall(
        ProgramClass, u"/"_s, u"QuorvaneTesselo.Automation"_s, u"CreateObject"_s));
    QVERIFY2(created.type() == QDBusMessage::ReplyMessage, qPrintable(created.errorMessage()));
    QVERIFY(!created.arguments().value(0).value<QDBusObjectPath>().path().isEmpty());
    monitor.kill();
    monitor.waitForFinished();
}

int main(int argc, char **argv)
{
    // Started by activation from the file its registration wrote.
    if (argc > 1 && qstrcmp(argv[1], "-Embedding") == 0)
        return runProgram(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--program") == 0) {
        // The program's name first, then its own arguments.
        QList<char *> arguments{argv[0]};
        for (int i = 2; i < argc; ++i)
            arguments.append(argv[i]);
        arguments.append(nullptr);
        return runProgram(int(arguments.size()) - 1, arguments.data());
    }
    QCoreApplication app(argc, argv);
    tst_ServerProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_serverprogram.moc"
