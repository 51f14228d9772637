// The end of a server program started by the user, over a bus of the test's own: the test
// starts itself as a small server program whose stand-alone start shows a window, reaches the
// bus as a program does when it calls another one, and waits for its window, as the engine's
// stand-alone start waits for its run.

#include "support/privatebus.h"

#include "automation/automationclass.h"
#include "automation/program/serverprogram.h"
#include "automation/programbus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProcess>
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

int runProgram(int argc, char **argv)
{
    static const AutomationClass cls(u"QuorvaneTesseloTest.ProgramClass"_s, u"A program"_s);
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

int main(int argc, char **argv)
{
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
