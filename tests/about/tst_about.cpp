/*
 * Tests the About program: its version line, window and socket place in this process, and its
 * one-window rule with real kvrnabt processes. The process tests set a private XDG_RUNTIME_DIR
 * first and only then ask aboutInstanceName() for the socket, because the started programs inherit
 * the variable and must arrive at the same name. answers() then tells whether anything listens
 * there.
 */
#include "about/frmabout.h"

#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Sets an environment variable for the length of a scope (unset when `value` is null).
class ScopedEnv
{
public:
    // The old state is taken in the initialisers, before the body changes the variable. m_had
    // keeps a variable that was set but empty apart from one that was not set. The name is kept as
    // a bare pointer, so it must outlive the object, as a string literal does.
    ScopedEnv(const char *name, const QString &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// A runtime folder of the test's own, for itself and the About programs it starts.
struct PrivateRuntime
{
    // Must stay before `env`: members are built in order, so the folder exists when its path goes
    // into the variable. On the way out the variable is restored before the folder is removed.
    QTemporaryDir dir;
    ScopedEnv env{"XDG_RUNTIME_DIR", dir.path()};
};

bool answers(const QString &socketName)
{
    // Waits at most 100 ms and drops the connection again without sending anything, so it can be
    // repeated while a program is still starting.
    QLocalSocket probe;
    probe.connectToServer(socketName);
    return probe.waitForConnected(100);
}

QString aboutProgram()
{
    return QStringLiteral(KVRN_PROGRAM_DIR) + u"/kvrnabt"_s;
}

} // namespace

class tst_About : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionLine_data();
    void versionLine();
    void window();
    void socketPlace_data();
    void socketPlace();
    void oneWindowAtATime();
    void staleSocketGivesWay();
    void servedSocketIsKept();
};

void tst_About::versionLine_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("line");

    QTest::newRow("the caller's version") << u"Version 2.1.7"_s << u"Version 2.1.7"_s;
    QTest::newRow("small letters, shown as received") << u"version 3.0.1"_s << u"version 3.0.1"_s;
    QTest::newRow("blanks around count for the test only") << u"  VERSION 1"_s << u"  VERSION 1"_s;
    // In this row and the next two the text is not taken as a version, and the line is made from
    // the 1.0.0 that versionLine() hands in.
    QTest::newRow("empty") << u""_s << u"Version 1.0.0"_s;
    QTest::newRow("too short") << u"Version"_s << u"Version 1.0.0"_s;
    QTest::newRow("unrelated") << u"--help"_s << u"Version 1.0.0"_s;
}

void tst_About::versionLine()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, line);
    QCOMPARE(aboutVersionLine(commandLine, u"1.0.0"_s), line);
}

void tst_About::window()
{
    frmAbout about(u"Version 4.5.6"_s);
    about.show();
    QCOMPARE(about.windowTitle(), u"About Quorvane Tesselo 97"_s);
    QCOMPARE(about.findChild<QLabel *>(u"Label1"_s)->text(), u"Quorvane Tesselo 97"_s);
    QCOMPARE(about.findChild<QLabel *>(u"lblVersion"_s)->text(), u"Version 4.5.6"_s);
    // The build's own pointer size, whatever the machine it runs on.
    const QString bits = sizeof(void *) == 8 ? u"64 bit build"_s : u"32 bit build"_s;
    QCOMPARE(about.findChild<QLabel *>(u"lBitSize"_s)->text(), bits);
    QVERIFY(!(about.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QTest::mouseClick(about.findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    // Tells a dialog that was accepted from one that was merely hidden.
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void tst_About::socketPlace_data()
{
    QTest::addColumn<QString>("runtime"); // XDG_RUNTIME_DIR: "set", "shared", "unset" or "missing"
    QTest::addColumn<bool>("openFolderBefore"); // the cache's folder exists open to all

    QTest::newRow("in the runtime folder") << u"set"_s << false;
    QTest::newRow("no runtime folder: the cache's private folder") << u"unset"_s << false;
    QTest::newRow("runtime folder gone: the cache's private folder") << u"missing"_s << false;
    QTest::newRow("runtime folder open to all: the cache's private folder") << u"shared"_s << false;
    QTest::newRow("the cache's folder made private again") << u"unset"_s << true;
}

void tst_About::socketPlace()
{
    QFETCH(QString, runtime);
    QFETCH(bool, openFolderBefore);
    QTemporaryDir runtimeDir;
    QTemporaryDir cacheDir;
    // Lies inside an existing folder but is not created, so the variable can point at a place that
    // is not there.
    const QString missing = runtimeDir.filePath(u"gone"_s);
    // Qt's permission bits are hexadecimal groups, not an octal mode: 0x7777 gives read, write and
    // execute to owner, user, group and others.
    if (runtime == u"shared"_s)
        QVERIFY(QFile::setPermissions(runtimeDir.path(), QFile::Permissions(0x7777)));
    const bool given = runtime == u"set"_s || runtime == u"shared"_s;
    // Three cases: an existing folder for "set" and "shared", a path that does not exist for
    // "missing", and a null string for "unset", which makes ScopedEnv remove the variable.
    const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", given                     ? runtimeDir.path()
                                                  : runtime == u"missing"_s ? missing
                                                                            : QString());
    const ScopedEnv cacheEnv("XDG_CACHE_HOME", cacheDir.path());
    const QString privateFolder = cacheDir.filePath(u"QuorvaneTesselo-runtime"_s);
    if (openFolderBefore) {
        QVERIFY(QDir().mkdir(privateFolder));
        QVERIFY(QFile::setPermissions(privateFolder, QFile::Permissions(0x7777)));
    }

    const QString name = aboutInstanceName();
    QVERIFY(QDir::isAbsolutePath(name));
    if (runtime == u"set"_s) {
        QCOMPARE(QFileInfo(name).absolutePath(), QFileInfo(runtimeDir.path()).absoluteFilePath());
        return;
    }
    QCOMPARE(QFileInfo(name).absolutePath(), privateFolder);
    // Asking for the name must not create the runtime folder that was missing.
    QVERIFY(!QFileInfo::exists(missing));
    // The mask leaves out Qt's separate "user" bits, which would otherwise be in the result beside
    // the owner's and spoil the comparison. What remains must be the owner's three rights alone.
    QCOMPARE(QFileInfo(privateFolder).permissions()
                 & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                    | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                    | QFile::ExeOther),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void tst_About::oneWindowAtATime()
{
    const PrivateRuntime runtime;
    const QString socketName = aboutInstanceName();
    QCOMPARE(QFileInfo(socketName).absolutePath(),
             QFileInfo(runtime.dir.path()).absoluteFilePath());
    QProcess first;
    first.start(aboutProgram(), {u"Version"_s, u"9.9.9"_s});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(answers(socketName), 10000); // until it listens
    QVERIFY(first.state() == QProcess::Running);
    QProcess second;
    second.start(aboutProgram());
    // The second program has to end by itself, with status 0, because the first already serves the
    // name.
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(first.state() == QProcess::Running); // the first window stays
    // The second program must not have taken the socket away on its way out.
    QVERIFY(answers(socketName));
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

void tst_About::staleSocketGivesWay()
{
    const PrivateRuntime runtime;
    const QString socketName = aboutInstanceName();
    QProcess ended;
    ended.start(aboutProgram());
    QTRY_VERIFY_WITH_TIMEOUT(answers(socketName), 10000);
    ended.kill(); // no chance to close its socket
    QVERIFY(ended.waitForFinished(10000));
    // This check and the next prove the state the test is about: the socket file is still there,
    // but nobody listens behind it.
    QVERIFY(QFileInfo::exists(socketName));
    QVERIFY(!answers(socketName));

    QProcess next;
    next.start(aboutProgram());
    QTRY_VERIFY_WITH_TIMEOUT(answers(socketName), 10000); // it serves the name now
    QVERIFY(next.state() == QProcess::Running);
    next.terminate();
    QVERIFY(next.waitForFinished(10000));
}

void tst_About::servedSocketIsKept()
{
    const PrivateRuntime runtime;
    QLocalServer first; // another program that waits at the name
    QVERIFY(first.listen(aboutInstanceName()));
    QProcess second;
    second.start(aboutProgram());
    // The second program can connect, write and end while this process only waits here: the system
    // queues the connection at the listening socket, and it is picked up below.
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(first.waitForNewConnection(10000));
    QLocalSocket *peer = first.nextPendingConnection();
    // waitForReadyRead() waits for new data only, so data that has already arrived must be looked
    // for first.
    QVERIFY(peer->bytesAvailable() > 0 || peer->waitForReadyRead(10000));
    QCOMPARE(peer->readAll(), QByteArray("activate\n"));
    QVERIFY(answers(aboutInstanceName())); // its socket is still there
}

QTEST_MAIN(tst_About)
#include "tst_about.moc"
