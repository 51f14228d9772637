// The whole suite as a user meets it, with the real programs only: on an X display and a
// session bus of the test's own, with a private home, kvrnreg registers everything; devenv,
// started on a copy of the sample project, loads the add-in by activation; the test then
// works devenv's Add-Ins menu, the engine's prompt and results windows and devenv's File menu
// from outside with real key presses, and reads what landed in the project's saved files.
// The menus are read through devenv's object model on the bus.

#include "xinput.h"
#include "xvfbdisplay.h"

#include "../devenv/devenvfixture.h"
#include "support/busclients.h"
#include "support/favoritelists.h"
#include "support/privatebus.h"
#include "support/testcatalog.h"

#include "automation/automationclient.h"
#include "automation/classnames.h"
#include "automation/objectref.h"
#include "core/appinit.h"
#include "core/crlf.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "library/server/libraryinstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Timeout = 30000; // generous: the machine may be busy with other tests

const QString Submenu = u"&Quorvane Tesselo 97"_s;
const QString Favorites = Submenu + u"/&Favorites"_s;
// Window titles, as patterns: the library's, and the editor's on a new wizard.
const QString LibraryWindow = u"^Quorvane Tesselo 97 Library$"_s;
const QString NewWizardWindow
    = u"^'Wizard' - Quorvane Tesselo 97 Development Environment \\[edit\\]"_s;

QString program(const QString &name)
{
    return QStringLiteral(KVRN_PROGRAM_DIR "/") + name;
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// devenv's application object: the one object under /Application of its bus name.
ObjectRef environmentObject()
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(DevEnv::Application, u"/Application"_s,
                                         u"org.freedesktop.DBus.Introspectable"_s, u"Introspect"_s);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    const QString xml = reply.arguments().value(0).toString();
    const auto match = QRegularExpression(u"<node name=\"(\\d+)\""_s).match(xml);
    if (!match.hasMatch())
        return {};
    return {DevEnv::Application, QDBusObjectPath(u"/Application/"_s + match.captured(1))};
}

// Every entry of a menu's items, depth first, each as the captions from the top joined by "/".
void collectMenu(const ObjectRef &items, const QString &prefix, QStringList &tree)
{
    const AutomationObject menu = AutomationObject::attach(items, DevEnv::MenuItems);
    qint32 count = 0;
    QString error;
    // What cannot be read shows in the list, for the comparison's message.
    if (!menu.get(u"Count"_s, count, error))
        return tree.append(u"(no count: "_s + error + u')');
    for (qint32 i = 0; i < count; ++i) {
        QVariant entry;
        if (!menu.call(u"Item"_s, {i}, &entry, error))
            return tree.append(u"(no entry: "_s + error + u')');
        const ObjectRef ref = fromAutomationValue<ObjectRef>(entry);
        // A submenu, or else a command.
        QString caption;
        ObjectRef subItems;
        const bool isSubmenu
            = AutomationObject::attach(ref, DevEnv::SubMenu).get(u"MenuItems"_s, subItems, error);
        const AutomationObject entryObject
            = AutomationObject::attach(ref, isSubmenu ? DevEnv::SubMenu : DevEnv::MenuLine);
        if (!entryObject.get(u"Caption"_s, caption, error))
            return tree.append(u"(no caption: "_s + error + u')');
        const QString path = prefix.isEmpty() ? caption : prefix + u'/' + caption;
        tree.append(path);
        if (isSubmenu)
            collectMenu(subItems, path, tree);
    }
}

// The Add-Ins menu of the running devenv, as its object model gives it.
QStringList addInsMenu()
{
    const ObjectRef application = environmentObject();
    ObjectRef menu;
    ObjectRef items;
    QString error;
    if (application.isNothing()
        || !AutomationObject::attach(application, DevEnv::Application)
                .get(u"AddInMenu"_s, menu, error)
        || !AutomationObject::attach(menu, DevEnv::SubMenu).get(u"MenuItems"_s, items, error))
        return {u"(no menu: "_s + error + u')'};
    QStringList tree;
    collectMenu(items, QString(), tree);
    return tree;
}

QStringList expectedMenu(const QStringList &favoriteNames)
{
    QStringList tree{Submenu, Submenu + u"/&Library..."_s, Favorites};
    for (int i = 1; i <= favoriteNames.size(); ++i)
        tree.append(Favorites + u"/&"_s + QString::number(i) + u". "_s + favoriteNames.at(i - 1));
    tree << Submenu + u"/&Development Environment..."_s << Submenu + u"/&Refresh!"_s;
    return tree;
}

} // namespace

class tst_EndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void favoriteIsInsertedIntoTheProject_data();
    void favoriteIsInsertedIntoTheProject();
    void moduleLibraryEditorAndExit();

private:
    // Starts devenv on a fresh copy of the sample project and waits until the add-in of the
    // edition has filled its menu and devenv's window shows.
    void startEnvironment(int bits, const QStringList &favoriteNames);
    // Chooses an entry of the suite's submenu by its access keys, on devenv's window.
    void chooseFromSubmenu(const QStringList &keys);
    // The engine's run of a chosen favourite: waits for its program.
    void waitForEngine(qint64 &pid);
    // Inserts from the engine's results window and answers the message that follows; then
    // closes the window and waits for the engine to end.
    void insertAndClose(qint64 engine, const QString &wizard, bool askedForAFile);
    // Saves the project with devenv's File > Save.
    void saveProject();
    void remember(qint64 pid)
    {
        if (pid > 0 && !m_pids.contains(pid))
            m_pids.append(pid);
    }

    std::unique_ptr<XvfbDisplay> m_display;
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<TestCatalog> m_catalog;
    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<QTemporaryDir> m_projectDir;
    QProcess *m_devenv = nullptr;
    QString m_window; // devenv's
    QString m_project;
    QList<qint64> m_pids; // of every program of the suite the test met
};

void tst_EndToEnd::initTestCase()
{
    for (const char *tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(
                u"%1 is not installed: the suite is driven on an X display of the "
                u"test's own with real key presses (Debian packages xvfb, xdotool)"_s.arg(
                    QLatin1StringView(tool))));
    }
    m_display = std::make_unique<XvfbDisplay>();
    QVERIFY2(m_display->isValid(), qPrintable(m_display->errorText()));
    // Everything the bus starts inherits the display, the runtime folder and (through the
    // catalog's private settings folder) the configuration home.
    qputenv("DISPLAY", m_display->name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::setPermissions(m_runtime->path(), QFileDevice::ReadOwner
                                                         | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", m_runtime->path().toLocal8Bit());
    m_catalog = std::make_unique<TestCatalog>();
    QVERIFY(m_catalog->isValid());
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY(m_bus->isValid());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    registerAutomationTypes();

    QProcess reg;
    reg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reg.start(program(u"kvrnreg"_s), {u"--unattended"_s});
    QVERIFY(reg.waitForFinished(Timeout));
    QCOMPARE(reg.exitCode(), 0);
    for (const QString &cls : {ClassName::Engine, ClassName::Editor, ClassName::Library,
                               ClassName::AddIn, ClassName::AddIn16})
        QVERIFY2(QFile::exists(m_bus->dataHome() + u"/dbus-1/services/"_s + cls + u".service"_s),
                 qPrintable(cls));
    // The suite works on the test's catalog rather than the starter one it was pointed at.
    QVERIFY(saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, m_catalog->path()));
}

void tst_EndToEnd::cleanup()
{
    if (m_devenv) {
        m_devenv->terminate();
        if (!m_devenv->waitForFinished(30000)) {
            m_devenv->kill();
            m_devenv->waitForFinished(10000);
        }
        delete m_devenv;
        m_devenv = nullptr;
    }
    // Windows a failed case left open are closed as their users would.
    for (const QString &server : {ClassName::Library, ClassName::Editor}) {
        QString error;
        if (onTheBus(server))
            callNew(server, u"ShutDown"_s, error);
    }
    // Every program the case met has ended; one that has not is ended here, so that the next
    // case meets none of them, and then reported.
    QList<qint64> left;
    for (qint64 pid : std::as_const(m_pids)) {
        if (!QTest::qWaitFor([pid] { return !processAlive(pid); }, Timeout)) {
            ::kill(pid_t(pid), SIGKILL);
            left.append(pid);
        }
    }
    m_projectDir.reset();
    QVERIFY2(left.isEmpty(), "a program of the suite was still running after the case");
}

void tst_EndToEnd::cleanupTestCase()
{
    // Whatever a failure left behind goes with the bus and the display.
    m_bus.reset();
    for (qint64 pid : std::as_const(m_pids)) {
        if (processAlive(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
    m_display.reset();
}

void tst_EndToEnd::startEnvironment(int bits, const QStringList &favoriteNames)
{
    if (!m_projectDir)
        m_projectDir = std::make_unique<QTemporaryDir>();
    m_project = copySampleProject(m_projectDir->path());
    m_devenv = new QProcess(this);
    m_devenv->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{m_project};
    if (bits == 16)
        arguments.prepend(u"--16"_s);
    m_devenv->start(program(u"devenv"_s), arguments);
    QVERIFY(m_devenv->waitForStarted(Timeout));
    remember(m_devenv->processId());
    QTRY_COMPARE_WITH_TIMEOUT(addInsMenu(), expectedMenu(favoriteNames), Timeout);
    remember(servicePid(bits == 16 ? ClassName::AddIn16 : ClassName::AddIn));
    QTRY_VERIFY_WITH_TIMEOUT(
        !(m_window = XInput::windowOf(m_devenv->processId(), u"Development Environment"_s))
             .isEmpty(),
        Timeout);
}

void tst_EndToEnd::chooseFromSubmenu(const QStringList &keys)
{
    QVERIFY(XInput::keysOn(m_window, QStringList{u"alt+a"_s, u"q"_s} + keys));
}

void tst_EndToEnd::waitForEngine(qint64 &pid)
{
    QTRY_VERIFY_WITH_TIMEOUT((pid = servicePid(ClassName::Engine)) > 0, Timeout);
    remember(pid);
}

void tst_EndToEnd::insertAndClose(qint64 engine, const QString &wizard, bool askedForAFile)
{
    QString results;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(results = XInput::windowOf(engine, u"'"_s + wizard + u"' - Results"_s)).isEmpty(),
        Timeout);
    QVERIFY(XInput::keysOn(results, {u"alt+i"_s}));
    if (askedForAFile) {
        // The file dialog proposes the module's file: taken as it stands.
        QString dialog;
        QTRY_VERIFY_WITH_TIMEOUT(!(dialog = XInput::windowOf(engine, u"^File Name$"_s)).isEmpty(),
                                 Timeout);
        QVERIFY(XInput::keysOn(dialog, {u"Return"_s}));
    }
    // The engine says what it did, in its own message box.
    QString message;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(message = XInput::windowOf(engine, u"^Quorvane Tesselo 97$"_s)).isEmpty(), Timeout);
    QVERIFY(XInput::keysOn(message, {u"Return"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(XInput::windowOf(engine, u"^Quorvane Tesselo 97$"_s).isEmpty(),
                             Timeout);
    // Close, the last item of the menu bar but Help: the run ends, and the program with it.
    QVERIFY(XInput::keysOn(results, {u"F10"_s, u"Left"_s, u"Left"_s, u"Return"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(engine), Timeout);
}

void tst_EndToEnd::saveProject()
{
    // The caption's changed mark goes once the files are written.
    QTRY_VERIFY_WITH_TIMEOUT(XInput::windowTitle(m_window).contains(u'*'), Timeout);
    QVERIFY(XInput::keysOn(m_window, {u"ctrl+s"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(!XInput::windowTitle(m_window).contains(u'*'), Timeout);
}

void tst_EndToEnd::favoriteIsInsertedIntoTheProject_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("devenv with kvrnadd, favourites from the settings store") << 32;
    QTest::newRow("devenv --16 with kvrnad16, favourites from KVRN97.INI") << 16;
}

void tst_EndToEnd::favoriteIsInsertedIntoTheProject()
{
    QFETCH(int, bits);
    static const qint32 greeting = storeWizard(
        -1, u"Greeting"_s,
        toStoredText(u"<PROMPT> FB,Who,\"Whom to greet?\",\"World\"\n<PROCEDURE>\n"
                     u"Public Sub Greet()\n    MsgBox \"Hello, <Who>\"\nEnd Sub\n"_s));
    QVERIFY(greeting);
    // Each edition's add-in reads its own list only.
    QVERIFY(publishFavorites(bits, favoriteEntries({u"Greeting"_s})));
    QVERIFY(publishFavorites(bits == 16 ? 32 : 16,
                             favoriteEntries({u"Not This One"_s, u"Nor This"_s})));
    startEnvironment(bits, {u"Greeting"_s});
    if (QTest::currentTestFailed())
        return;
    const qint64 addIn = servicePid(bits == 16 ? ClassName::AddIn16 : ClassName::AddIn);
    QVERIFY(addIn > 0);

    chooseFromSubmenu({u"f"_s, u"1"_s});
    qint64 engine = 0;
    waitForEngine(engine);
    if (QTest::currentTestFailed())
        return;
    QString prompt;
    QTRY_VERIFY_WITH_TIMEOUT(!(prompt = XInput::windowOf(engine)).isEmpty(), Timeout);
    QVERIFY(XInput::keysOn(prompt, {u"ctrl+a"_s}));
    QVERIFY(XInput::type(u"Reader"_s));
    QVERIFY(XInput::keys({u"alt+d"_s}));
    insertAndClose(engine, u"Greeting"_s, false);
    if (QTest::currentTestFailed())
        return;

    saveProject();
    const QString form = fileText(m_projectDir->filePath(u"Form1.frm"_s));
    QVERIFY2(form.contains(u"Public Sub Greet()\r\n    MsgBox \"Hello, Reader\"\r\nEnd Sub\r\n"_s),
             qPrintable(form));
    QVERIFY2(form.contains(u"Private Sub Form_Load()"_s), qPrintable(form));

    // Asked to end, devenv unloads the add-in, which ends.
    m_devenv->terminate();
    QVERIFY(m_devenv->waitForFinished(Timeout));
    QCOMPARE(m_devenv->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(addIn), Timeout);
}

void tst_EndToEnd::moduleLibraryEditorAndExit()
{
    m_projectDir = std::make_unique<QTemporaryDir>();
    const QString module = m_projectDir->filePath(u"modGreet.bas"_s);
    QVERIFY(storeWizard(-1, u"New Module"_s,
                        toStoredText(u"<MODULE> %1\nAttribute VB_Name = \"modGreet\"\n"
                                     u"Public Const Greeting = \"Hello\"\n"_s.arg(module))));
    QVERIFY(publishFavorites(32, favoriteEntries({u"Greeting"_s, u"New Module"_s})));
    startEnvironment(32, {u"Greeting"_s, u"New Module"_s});
    if (QTest::currentTestFailed())
        return;
    const qint64 addIn = servicePid(ClassName::AddIn);

    // A module joins the project.
    chooseFromSubmenu({u"f"_s, u"2"_s});
    qint64 engine = 0;
    waitForEngine(engine);
    if (QTest::currentTestFailed())
        return;
    insertAndClose(engine, u"New Module"_s, true);
    if (QTest::currentTestFailed())
        return;
    const QString moduleText = fileText(module);
    QVERIFY2(moduleText.startsWith(
                 u"Attribute VB_Name = \"modGreet\"\r\nPublic Const Greeting = \"Hello\"\r\n"_s),
             qPrintable(moduleText));
    saveProject();
    const QString project = fileText(m_project);
    QVERIFY2(project.contains(u"Module=modGreet; modGreet.bas"_s), qPrintable(project));
    QVERIFY2(project.contains(u"Module=Module1; Module1.bas"_s), qPrintable(project));

    // The library, then the editor with a new wizard, each in a window of its own program.
    chooseFromSubmenu({u"l"_s});
    qint64 library = 0;
    QTRY_VERIFY_WITH_TIMEOUT((library = servicePid(LibraryInstance::busName())) > 0, Timeout);
    remember(library);
    QTRY_VERIFY_WITH_TIMEOUT(!XInput::windowOf(library, LibraryWindow).isEmpty(), Timeout);
    chooseFromSubmenu({u"d"_s});
    qint64 editor = 0;
    QTRY_VERIFY_WITH_TIMEOUT((editor = servicePid(ClassName::Editor)) > 0, Timeout);
    remember(editor);
    QTRY_VERIFY_WITH_TIMEOUT(!XInput::windowOf(editor, NewWizardWindow).isEmpty(), Timeout);

    // File > Exit: devenv unloads the add-in and ends; the library and the editor stay.
    QVERIFY(XInput::keysOn(m_window, {u"alt+f"_s, u"x"_s}));
    QVERIFY(m_devenv->waitForFinished(Timeout));
    QCOMPARE(m_devenv->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_devenv->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(addIn), Timeout);
    QVERIFY(!onTheBus(ClassName::AddIn));
    QVERIFY(processAlive(library));
    QVERIFY(processAlive(editor));
    QString error;
    QVERIFY2(callNew(ClassName::Library, u"Execute"_s, error), qPrintable(error));
    QCOMPARE(servicePid(LibraryInstance::busName()), library);
    QVERIFY(!XInput::windowOf(library, LibraryWindow).isEmpty());
    QVERIFY(!XInput::windowOf(editor, NewWizardWindow).isEmpty());

    // Closed, they end.
    QVERIFY2(callNew(ClassName::Library, u"ShutDown"_s, error), qPrintable(error));
    QVERIFY2(callNew(ClassName::Editor, u"ShutDown"_s, error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(library) && !processAlive(editor), Timeout);
}

QTEST_GUILESS_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
