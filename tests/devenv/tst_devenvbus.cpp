// The development environment served by this process on a private session bus, its window on
// the offscreen platform: clients reading and changing the project through its object model
// (the engine's own environment proxy among them), a wizard run whose result goes into the
// project, and add-ins loaded by activation from "VB.INI" that fill the Add-Ins menu, receive
// their clicks, crash or hang.

#include "devenvfixture.h"

#include "support/dialoganswers.h"
#include "support/enginerun.h"
#include "support/menucaptions.h"
#include "support/privatebus.h"
#include "support/testcatalog.h"

#include "automation/automationclient.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "automation/devenvironmentproxy.h"
#include "core/crlf.h"
#include "core/settings.h"
#include "devenv/addinlist.h"
#include "devenv/addinmenu.h"
#include "devenv/devproject.h"
#include "devenv/server/addinhost.h"
#include "devenv/server/devenvobjects.h"
#include "devenv/ui/frmdevenv.h"
#include "engine/ui/enginewindows.h"
#include "engine/ui/frmexecute.h"
#include "engine/ui/frmresults.h"
#include "engine/wizardclass.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The same string serves twice: as the key written under an add-in section of "VB.INI" and as the
// bus name by which the add-in's process is found. How each one behaves is settled by the mode it
// is registered with in initTestCase.
const QString MenusAddIn = u"KvrnTestAddIn.Menus"_s;
const QString HangClickAddIn = u"KvrnTestAddIn.HangClick"_s;
const QString HangConnectAddIn = u"KvrnTestAddIn.HangConnect"_s;
const QString StallConnectAddIn = u"KvrnTestAddIn.StallConnect"_s;
const QString StallFirstAddIn = u"KvrnTestAddIn.StallFirst"_s;
const QString HangCreateAddIn = u"KvrnTestAddIn.HangCreate"_s;
// Drives both the registration in initTestCase and the wait in cleanup. A class missing here would
// be neither startable by the bus nor waited for between cases.
const QStringList TestAddIns{MenusAddIn,        HangClickAddIn,  HangConnectAddIn,
                             StallConnectAddIn, StallFirstAddIn, HangCreateAddIn};

// Compares the whole text, the "&" of the shortcut included, and gives the first match or null.
// The test that uses it checks the menu's captions first, as it follows the result without a null
// check.
QAction *actionNamed(const QList<QAction *> &actions, const QString &caption)
{
    for (QAction *action : actions) {
        if (action->text() == caption)
            return action;
    }
    return nullptr;
}

} // namespace

// The catalog and the bus last for the whole run; the server, project, menu, objects, host and
// window are built anew by init and taken down by cleanup. Environment and clients live in this
// one process, so a call from outside is answered only while the event loop runs, which is why
// effects of an add-in's click are waited for with QTRY macros.
class tst_DevEnvBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the first two once for the run, and init and cleanup around each data row, so
    // that each row starts with an unchanged project and an empty Add-Ins menu.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void environmentProxyCalls_data();
    void environmentProxyCalls();
    void selectedComponentsByIndex();
    void wizardRunInsertsIntoTheProject();
    void wizardModuleJoinsTheProject();
    void addInFillsTheMenuAndHearsItsClick_data();
    void addInFillsTheMenuAndHearsItsClick();
    void killedAddInLosesItsEntries();
    void entryIsRemovedOnlyByItsMaker_data();
    void entryIsRemovedOnlyByItsMaker();
    void entriesAreReachedByIndex_data();
    void entriesAreReachedByIndex();
    void hungAddInLeavesTheEnvironmentWorking_data();
    void hungAddInLeavesTheEnvironmentWorking();
    void timedOutAddInEndsWhenItGoesOn_data();
    void timedOutAddInEndsWhenItGoesOn();

private:
    // Replaces the whole file, so sections from an earlier case do not linger. To be called before
    // connectAddIns.
    void writeVbIni(const QByteArray &text);
    void connectAddIns(bool sixteenBit = false);
    // Lies outside m_scratch because the add-ins get this path once, when they are registered,
    // while m_scratch changes with each case.
    QString logPath() const { return m_logDir.filePath(u"addin.log"_s); }
    QString scratchFile(const QString &name, const QByteArray &bytes);
    qint64 addInPid(const QString &className) const;
    // Made from the reference a client would be handed, so its calls go through the object model
    // and not straight to m_project. Needs m_objects, thus only valid between init and cleanup.
    DevEnvironmentProxy proxy() const { return DevEnvironmentProxy(m_objects->applicationRef()); }

    std::unique_ptr<TestCatalog> m_catalog;
    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<ScriptedMessages> m_messages;
    // From here to m_window the order matters: the objects are built on the server, project and
    // menu, the host on the objects, the window on the project and menu. Should cleanup not get to
    // its end, the members are still destroyed in reverse order, users before what they use.
    std::unique_ptr<AutomationServer> m_server;
    std::unique_ptr<DevProject> m_project;
    std::unique_ptr<AddInMenu> m_menu;
    std::unique_ptr<DevEnvObjects> m_objects;
    std::unique_ptr<AddInHost> m_host;
    std::unique_ptr<frmDevEnv> m_window;
    // Processes of the add-ins that connected, gathered over all cases; cleanupTestCase checks
    // that none of them outlives the bus.
    QList<qint64> m_addInPids;
    QTemporaryDir m_logDir;
};

void tst_DevEnvBus::initTestCase()
{
    // Qt's own file dialogs are widgets of this process, which the scripted answers can fill in; a
    // native one could not be reached that way.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Calls to an add-in that hangs give up after five seconds.
    qputenv("KVRN_CALL_TIMEOUT_MS", "5000");
    m_catalog = std::make_unique<TestCatalog>();
    QVERIFY(m_catalog->isValid());
    // Has to stand before the first QDBusConnection::sessionBus(): Qt connects at that first use
    // and keeps the connection for the rest of the process.
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY(m_bus->isValid());
    registerAutomationTypes();
    QVERIFY(m_logDir.isValid());
    for (const QString &cls : TestAddIns) {
        // The last branch is the fallback: a class added to TestAddIns without a branch of its own
        // is registered as "stall-connect".
        const QString mode = cls == MenusAddIn         ? u"menus"_s
                             : cls == HangClickAddIn   ? u"hang-click"_s
                             : cls == HangConnectAddIn ? u"hang-connect"_s
                             : cls == StallFirstAddIn  ? u"stall-first"_s
                             : cls == HangCreateAddIn  ? u"hang-create"_s
                                                       : u"stall-connect"_s;
        // All test add-ins write to the one log, so tests that load two of them look for a line
        // anywhere in it and not at a fixed place. A failure here keeps the cases from running at
        // all.
        QVERIFY(registerTestAddIn(*m_bus, cls, mode, logPath()));
    }
}

void tst_DevEnvBus::cleanupTestCase()
{
    // The bus goes first, since the check is that the add-ins' programs end along with it. Only
    // processes noted by connectAddIns are looked at, that is, those whose connection succeeded.
    m_bus.reset();
    for (qint64 pid : std::as_const(m_addInPids))
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
    m_catalog.reset();
}

void tst_DevEnvBus::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    m_messages = std::make_unique<ScriptedMessages>();
    m_server = std::make_unique<AutomationServer>(QDBusConnection::sessionBus());
    QString error;
    QVERIFY2(m_server->start(error), qPrintable(error));
    // Fails while the name is still held, so the cleanup of the case before must have given it
    // back.
    QVERIFY2(DevEnvObjects::claimBusName(QDBusConnection::sessionBus(), error), qPrintable(error));
    m_project = std::make_unique<DevProject>();
    m_menu = std::make_unique<AddInMenu>();
    m_objects = std::make_unique<DevEnvObjects>(*m_server, *m_project, *m_menu);
    m_host = std::make_unique<AddInHost>(*m_objects);
    m_window = std::make_unique<frmDevEnv>(*m_project, *m_menu, false);
    m_window->show();
    // Works on a copy in the scratch folder: cases insert, add and save without touching the
    // sample or each other.
    QVERIFY(m_window->openProject(copySampleProject(m_scratch->path())));
    // Removed here, after the last cleanup, because unloading there can still add a "disconnected"
    // line. Tests read lines by position, such as value(2), and need the log to start empty.
    QFile::remove(logPath());
}

void tst_DevEnvBus::cleanup()
{
    // An add-in that hangs answers nothing: it is ended here.
    for (const QString &cls :
         {HangClickAddIn, HangConnectAddIn, StallConnectAddIn, StallFirstAddIn, HangCreateAddIn}) {
        // The zero for "no such process" must not reach kill(): process id 0 means the caller's
        // whole process group, this test included. MenusAddIn is not in the list, as it answers
        // when it is unloaded.
        if (const qint64 pid = addInPid(cls))
            ::kill(pid_t(pid), SIGKILL);
    }
    // Comes after the kills, so that no hung add-in is asked and waited for, and before the
    // resets, since an add-in takes its entries away through the environment's objects while it
    // unloads.
    m_host->disconnectAll();
    // The reverse of the order in init: the window and the host let go of the project, menu and
    // objects before those are destroyed.
    m_window.reset();
    m_host.reset();
    m_objects.reset();
    m_menu.reset();
    m_project.reset();
    m_server.reset();
    // The session connection outlives the case and would keep the name, so it is given back by
    // hand for the next init to claim.
    QDBusConnection::sessionBus().unregisterService(DevEnv::Application);
    // Every add-in of the case has ended before the next starts its own.
    for (const QString &cls : TestAddIns) {
        // While an old process still owns the name, the bus passes calls to it instead of starting
        // a new one, and the next case would talk to an add-in of this one.
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDBusConnection::sessionBus().interface()->isServiceRegistered(cls).value(), 10000);
    }
    m_messages.reset();
    m_scratch.reset();
    // The file that lets a stalled add-in go on. Left behind, it would release the add-in of the
    // next row before its stall could be seen.
    QFile::remove(logPath() + u".go"_s);
}

void tst_DevEnvBus::writeVbIni(const QByteArray &text)
{
    QVERIFY(QDir().mkpath(settingsFolder()));
    // Opening for writing empties the file, and leaving the function closes it, so the text is on
    // disk when connectAddIns reads the list. A QVERIFY that fails here marks the test failed but
    // returns only from this helper.
    QFile file(iniFilePath(u"VB.INI"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void tst_DevEnvBus::connectAddIns(bool sixteenBit)
{
    // Returns once each add-in has connected or been given up; the tests compare the menu and the
    // list of connected ones right after it, without waiting.
    m_host->connectAll(addInsToLoad(sixteenBit));
    // The process ids are taken now, while the names are owned: once an add-in has gone, the bus
    // can no longer tell which process it was.
    for (const QString &cls : m_host->connectedAddIns()) {
        if (const qint64 pid = addInPid(cls))
            m_addInPids.append(pid);
    }
}

qint64 tst_DevEnvBus::addInPid(const QString &className) const
{
    // The bus itself answers this, so a hung add-in can be looked up as well, and asking does not
    // start one. A name without an owner gives an error reply, which becomes 0.
    const auto reply = QDBusConnection::sessionBus().interface()->servicePid(className);
    return reply.isValid() ? qint64(reply.value()) : 0;
}

QString tst_DevEnvBus::scratchFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_scratch->filePath(name);
    // Opened without text translation, so the bytes, "\r\n" included, land as given. A failed
    // write only warns and the path is returned all the same; the case then fails where it uses
    // the file.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("could not write %s", qPrintable(path));
    return path;
}

void tst_DevEnvBus::environmentProxyCalls_data()
{
    QTest::addColumn<QString>("call"); // FileName, InsertFile, AddFile
    QTest::addColumn<QString>("file"); // for InsertFile and AddFile
    QTest::addColumn<bool>("projectOpen");
    QTest::addColumn<QString>("result"); // what the call gives, or its error
    QTest::addColumn<QStringList>("components");
    QTest::addColumn<QString>("codeStart"); // of the selected component, in the window

    // What the list shows for the sample, in its order: row 0 is the form, selected once the
    // project is open, and row 1 the module.
    const QStringList sample{u"Form1 (Form)"_s, u"Module1 (Module)"_s};
    const QString formStart = u"Attribute VB_Name = \"Form1\"\n"_s;
    QTest::newRow("the project's file")
        << u"FileName"_s << QString() << true << u"Project1.vbp"_s << sample << formStart;
    QTest::newRow("no project open")
        << u"FileName"_s << QString() << false << u"error: No project is open."_s << QStringList{}
        << QString();
    // The call gives back the name of the component that received the text. The file ends its line
    // with "\r\n" while the editor's text has a plain "\n", and the caret of a newly opened
    // project stands at the start, so the line comes before the form's first.
    QTest::newRow("a file inserted at the caret")
        << u"InsertFile"_s << u"insert.txt"_s << true << u"Form1"_s << sample
        << u"' inserted\n"_s + formStart;
    // A refused call must leave the list and the code as they were, so the row expects the same
    // components and start of code as the plain read.
    QTest::newRow("a file that is not there")
        << u"InsertFile"_s << u"none.txt"_s << true
        << u"error: The file '%1' could not be read: File not found."_s << sample << formStart;
    // Adding gives no text back, hence the empty result, and does not move the selection: the code
    // shown is still the form's.
    QTest::newRow("a module added") << u"AddFile"_s << u"modExtra.bas"_s << true << QString()
                                    << (sample + QStringList{u"modExtra (Module)"_s}) << formStart;
    // Names the copy of the module that the sample project itself lists in the scratch folder, so
    // the path is one the project already has.
    QTest::newRow("a component already in the project")
        << u"AddFile"_s << u"Module1.bas"_s << true
        << u"error: The file '%1' is already part of the project."_s << sample << formStart;
}

void tst_DevEnvBus::environmentProxyCalls()
{
    QFETCH(QString, call);
    QFETCH(QString, file);
    QFETCH(bool, projectOpen);
    QFETCH(QString, result);
    QFETCH(QStringList, components);
    QFETCH(QString, codeStart);
    // Without a project: an environment of its own beside the one with the sample.
    DevProject empty;
    // Shares the server and the menu with the main environment but has its own project and
    // objects, so the reference from applicationRef() alone decides which of the two a client
    // reaches.
    DevEnvObjects emptyObjects(*m_server, empty, *m_menu);
    frmDevEnv emptyWindow(empty, *m_menu, false);
    frmDevEnv *window = projectOpen ? m_window.get() : &emptyWindow;
    scratchFile(u"insert.txt"_s, "' inserted\r\n");
    scratchFile(u"modExtra.bas"_s, "Attribute VB_Name = \"modExtra\"\r\n");
    // "none.txt" is not written above, which makes it the missing file. For FileName the name is
    // empty and the path goes unused.
    const QString path = m_scratch->filePath(file);
    DevEnvironmentProxy environment(projectOpen ? m_objects->applicationRef()
                                                : emptyObjects.applicationRef());
    QString value;
    QString error;
    bool ok = false;
    if (call == u"FileName"_s) {
        ok = environment.activeProjectFileName(value, error);
        // The folder differs from run to run, so only the last part is compared:
        // "/some/dir/Project1.vbp" becomes "Project1.vbp".
        value = QFileInfo(value).fileName();
    } else if (call == u"InsertFile"_s) {
        ok = environment.insertFile(path, value, error);
    } else {
        ok = environment.addFile(path, error);
    }
    // Success and failure are folded into one string: a call refused for want of a project gives
    // "error: No project is open.", a successful one just its value. The path is filled in only
    // where the row has a "%1", as arg() warns when there is no place for its argument.
    QCOMPARE(ok ? value : u"error: "_s + errorReason(error),
             result.contains(u"%1"_s) ? result.arg(path) : result);
    QStringList shown;
    for (int i = 0; i < window->lstComponents()->count(); ++i)
        shown.append(window->lstComponents()->item(i)->text());
    QCOMPARE(shown, components);
    QVERIFY(window->txtCode()->toPlainText().startsWith(codeStart));
    // What changed the project shows in the caption.
    const bool changed = ok && call != u"FileName"_s;
    QCOMPARE(window->isWindowModified(), changed);
    // windowTitle() gives the title with its "[*]" still in it; Qt swaps it for the modified mark
    // only when the title is displayed. Without a project the title has no such place.
    QCOMPARE(window->windowTitle().contains(u"[*]"_s), projectOpen);
}

void tst_DevEnvBus::selectedComponentsByIndex()
{
    // Item(0) follows the selection the window makes.
    m_window->lstComponents()->setCurrentRow(1);
    // Each step yields only a reference, which has to be attached with its class name before its
    // members can be asked for: application, project, selected components, component.
    const AutomationObject application
        = AutomationObject::attach(m_objects->applicationRef(), DevEnv::Application);
    ObjectRef project;
    ObjectRef selected;
    QString error;
    QVERIFY(application.get(u"ActiveProject"_s, project, error));
    QVERIFY(AutomationObject::attach(project, DevEnv::Project)
                .get(u"SelectedComponents"_s, selected, error));
    const AutomationObject components = AutomationObject::attach(selected, DevEnv::Components);
    QVariant item;
    // Counts from 0. With one row selected, 0 is the only index there is, so the call with 1
    // further down is already past the end.
    QVERIFY2(components.call(u"Item"_s, {qint32(0)}, &item, error), qPrintable(error));
    QString name;
    QVERIFY(AutomationObject::attach(fromAutomationValue<ObjectRef>(item), DevEnv::Component)
                .get(u"Name"_s, name, error));
    QCOMPARE(name, u"Module1"_s);
    QVERIFY(!components.call(u"Item"_s, {qint32(1)}, &item, error));
    QCOMPARE(errorReason(error), u"Subscript out of range"_s);
}

void tst_DevEnvBus::wizardRunInsertsIntoTheProject()
{
    // The caret stands at the start of the module's third line.
    m_window->lstComponents()->setCurrentRow(1);
    QTextCursor cursor = m_window->txtCode()->textCursor();
    // From position 0, two steps down lead to the start of the third line, which is where the
    // inserted text is looked for below.
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 2);
    m_window->txtCode()->setTextCursor(cursor);
    const QString before = m_window->txtCode()->toPlainText();
    WizardClass engine;
    auto *windows = EngineWindows::attach(engine);
    setTextWizard(engine, u"<PROCEDURE>\nPublic Sub Greet()\nEnd Sub\n"_s);
    engine.setName(u"Procedure"_s);
    engine.setVBVersion(32);
    // The engine gets the same kind of proxy a separate wizard program would use, so the insertion
    // takes the way through the object model although both ends are in this process.
    engine.setVBInstance(DevEnvironmentProxy::fromRef(m_objects->applicationRef()));
    engine.Execute(&engine);
    // Execute may stop at the prompt or go straight to the results; the prompt is answered only if
    // it is there.
    if (windows->prompt())
        windows->prompt()->click(frmExecute::Done);
    frmResults *results = windows->results();
    QVERIFY(results);
    results->menuItem(frmResults::Insert)->trigger();
    // value(0) gives an empty entry when no message was shown, so a missing message fails the
    // comparison instead of reading past the list.
    QCOMPARE(m_messages->asked.value(0).text, u"Code block has been inserted into 'Module1'"_s);
    const QString inserted = u"Public Sub Greet()\nEnd Sub\n"_s;
    QVERIFY2(m_window->txtCode()->toPlainText().contains(inserted),
             qPrintable(m_window->txtCode()->toPlainText()));
    // Finds the start of the third line in the text as it was: in "a\nb\nc" the first break is at
    // 1, the search from 2 finds the one at 3, and 3 + 1 = 4 is where "c" stands.
    const qsizetype at = before.indexOf(u'\n', before.indexOf(u'\n') + 1) + 1;
    QCOMPARE(m_window->txtCode()->toPlainText().mid(at, inserted.size()), inserted);
    QVERIFY(m_window->isWindowModified());
    results->menuItem(frmResults::Close)->trigger();
}

void tst_DevEnvBus::wizardModuleJoinsTheProject()
{
    const QString file = m_scratch->filePath(u"modGreet.bas"_s);
    WizardClass engine;
    auto *windows = EngineWindows::attach(engine);
    // The path stands on the tag's own line, and the text after it is the module. Its VB_Name is
    // the name the component is then listed under.
    setTextWizard(engine, u"<MODULE> %1\nAttribute VB_Name = \"modGreet\"\n"_s.arg(file));
    engine.setName(u"Module"_s);
    engine.setVBVersion(32);
    engine.setVBInstance(DevEnvironmentProxy::fromRef(m_objects->applicationRef()));
    engine.Execute(&engine);
    frmResults *results = windows->results();
    QVERIFY(results);
    // Has to exist before the trigger: the dialog is answered while trigger() is still running,
    // and the next line already reads the message that follows it.
    DialogAnswers answers([&](QDialog &dialog) { chooseFile(dialog, file); });
    results->menuItem(frmResults::Insert)->trigger();
    QCOMPARE(m_messages->asked.value(0).text, u"Insertion complete."_s);
    QCOMPARE(m_window->lstComponents()->count(), 3);
    QCOMPARE(m_window->lstComponents()->item(2)->text(), u"modGreet (Module)"_s);
    // Saved, the project lists it.
    QString error;
    m_window->commandAction(frmDevEnv::SaveProject)->trigger();
    QFile project(m_project->fileName());
    QVERIFY(project.open(QIODevice::ReadOnly));
    // The file was named by its full path, but as it lies in the project's folder the project
    // lists it by name alone.
    QVERIFY(project.readAll().contains("Module=modGreet; modGreet.bas\r\n"));
    QVERIFY(!m_window->isWindowModified());
    results->menuItem(frmResults::Close)->trigger();
}

void tst_DevEnvBus::addInFillsTheMenuAndHearsItsClick_data()
{
    QTest::addColumn<bool>("sixteenBit");
    QTest::newRow("32-bit: section Add-Ins32") << false;
    QTest::newRow("16-bit: section Add-Ins16") << true;
}

void tst_DevEnvBus::addInFillsTheMenuAndHearsItsClick()
{
    QFETCH(bool, sixteenBit);
    // The second entry is switched off with 0 and names a class that is not registered. Were it
    // loaded all the same, a message would appear, and the test expects none.
    const QByteArray line = MenusAddIn.toUtf8() + "=1\r\nKvrnTestAddIn.Absent=0\r\n";
    // Both sections are always written and only one is filled. For 32-bit that gives
    // "[Add-Ins32]", the two entries, then an empty "[Add-Ins16]"; reading the wrong section would
    // leave the menu empty.
    writeVbIni("[Add-Ins32]\r\n" + (sixteenBit ? QByteArray() : line) + "[Add-Ins16]\r\n"
               + (sixteenBit ? line : QByteArray()));
    connectAddIns(sixteenBit);
    QCOMPARE(m_host->connectedAddIns(), QStringList{MenusAddIn});
    QCOMPARE(m_messages->asked.size(), 0);
    QCOMPARE(menuCaptions(m_window->addInsMenu()),
             QStringList{u"&Test Add-In [&Insert Greeting]"_s});
    // While it connected, the add-in read the project through the environment object.
    QCOMPARE(logLines(logPath()), QStringList{u"connected "_s + m_project->fileName()});
    // Its click reaches the add-in, which inserts into the selected component at the caret.
    QMenu *submenu = actionNamed(m_window->addInsMenu()->actions(), u"&Test Add-In"_s)->menu();
    actionNamed(submenu->actions(), u"&Insert Greeting"_s)->trigger();
    // The insertion is the third line of the log, after the one from connecting and one more from
    // the click. The add-in calls back into this process to insert, so the wait also serves to run
    // the event loop that answers it.
    QTRY_COMPARE_WITH_TIMEOUT(logLines(logPath()).value(2), u"inserted into Form1"_s, 20000);
    QVERIFY(m_window->txtCode()->toPlainText().startsWith(u"' Greeting from the test add-in\n"_s));
    QVERIFY(m_window->isWindowModified());
    // Unloaded, it takes its entries away itself.
    m_host->disconnectAll();
    // Read without waiting: disconnectAll returns only after the add-in has been through its
    // disconnect.
    QCOMPARE(logLines(logPath()).value(3), u"disconnected"_s);
    QVERIFY(m_window->addInsMenu()->actions().isEmpty());
    QVERIFY(m_host->connectedAddIns().isEmpty());
}

void tst_DevEnvBus::killedAddInLosesItsEntries()
{
    writeVbIni("[Add-Ins32]\r\n" + MenusAddIn.toUtf8() + "=1\r\n");
    connectAddIns();
    QCOMPARE(menuCaptions(m_window->addInsMenu()).size(), 1);
    const qint64 pid = addInPid(MenusAddIn);
    QVERIFY(pid > 0);
    ::kill(pid_t(pid), SIGKILL);
    // The environment learns of the death through its event loop, which runs during this wait; the
    // message and the list of connected add-ins are looked at only afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->addInsMenu()->actions().isEmpty(), 20000);
    QCOMPARE(m_messages->asked.value(0).text,
             u"The add-in '%1' has ended unexpectedly; its commands were taken from the "
             u"Add-Ins menu."_s.arg(MenusAddIn));
    QVERIFY(m_host->connectedAddIns().isEmpty());
    // The environment goes on serving its clients and its user.
    QString name;
    QString error;
    QVERIFY2(proxy().insertFile(scratchFile(u"text.txt"_s, "' after\r\n"), name, error),
             qPrintable(error));
    QVERIFY(m_window->txtCode()->toPlainText().startsWith(u"' after\n"_s));
    m_window->commandAction(frmDevEnv::SaveProject)->trigger();
    QVERIFY(!m_window->isWindowModified());
    // Its unload later asks nothing of the add-in that is gone.
    m_host->disconnectAll();
    // Still the one line from connecting: no "disconnected" followed, neither at the kill nor at
    // the unload.
    QCOMPARE(logLines(logPath()), QStringList{u"connected "_s + m_project->fileName()});
}

namespace {

// A program of its own on the bus, reaching the environment's Add-Ins menu.
struct MenuClient
{
    // A connection with a name of its own gets its own address on the bus, so to the environment
    // each client is a different program, though all of them run in this process. Two clients with
    // the same name would share one connection.
    explicit MenuClient(const QString &name)
        : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name))
    {}
    // Qt keeps named connections in a list of its own, so dropping the member would not close it,
    // and the next row could not open a new one under that name.
    ~MenuClient() { QDBusConnection::disconnectFromBus(bus.name()); }

    // The entries of the Add-Ins menu, reached through the environment object.
    bool menuItems(const ObjectRef &application, ObjectRef &items, QString &error) const
    {
        ObjectRef menu;
        // The bus is handed on at each step, as the environment tells callers apart by connection.
        // If the first step fails the second is not tried, and `error` keeps the first reason.
        return AutomationObject::attach(application, DevEnv::Application, bus)
                   .get(u"AddInMenu"_s, menu, error)
               && AutomationObject::attach(menu, DevEnv::SubMenu, bus)
                      .get(u"MenuItems"_s, items, error);
    }
    // Adds a command ("Add") or a submenu ("AddMenu") to `items`.
    bool add(const ObjectRef &items, const QString &method, const QString &caption,
             ObjectRef &entry, QString &error) const
    {
        QVariant result;
        if (!AutomationObject::attach(items, DevEnv::MenuItems, bus)
                 .call(method, {caption}, &result, error))
            return false;
        // Converted only after the call succeeded; on failure `entry` stays as the caller passed
        // it.
        entry = fromAutomationValue<ObjectRef>(result);
        return true;
    }
    bool item(const ObjectRef &items, qint32 index, ObjectRef &entry, QString &error) const
    {
        QVariant result;
        if (!AutomationObject::attach(items, DevEnv::MenuItems, bus)
                 .call(u"Item"_s, {index}, &result, error))
            return false;
        entry = fromAutomationValue<ObjectRef>(result);
        return true;
    }
    bool remove(const ObjectRef &items, const ObjectRef &entry, QString &error) const
    {
        // The entry is named by its reference, not by its place in the menu, so entries added or
        // removed by others do not change which one is meant.
        return AutomationObject::attach(items, DevEnv::MenuItems, bus)
            .call(u"Remove"_s, {QVariant::fromValue(entry)}, nullptr, error);
    }

    QDBusConnection bus;
};

} // namespace

void tst_DevEnvBus::entryIsRemovedOnlyByItsMaker_data()
{
    QTest::addColumn<QString>("method"); // how the entry was made
    QTest::addColumn<bool>("byItsMaker");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("left");

    // Given only when the remover is not the maker. The two refused rows expect both entries to be
    // still there.
    const QString refused = u"The entry was made by another program."_s;
    QTest::newRow("a command by the program that made it")
        << u"Add"_s << true << QString() << QStringList{u"B's"_s};
    QTest::newRow("a submenu by the program that made it")
        << u"AddMenu"_s << true << QString() << QStringList{u"B's"_s};
    QTest::newRow("another program's command is refused")
        << u"Add"_s << false << refused << QStringList{u"A's"_s, u"B's"_s};
    // menuCaptions writes a submenu's entries in brackets after its caption, so an empty submenu
    // appears as "A's []".
    QTest::newRow("another program's submenu is refused")
        << u"AddMenu"_s << false << refused << QStringList{u"A's []"_s, u"B's"_s};
}

void tst_DevEnvBus::entryIsRemovedOnlyByItsMaker()
{
    QFETCH(QString, method);
    QFETCH(bool, byItsMaker);
    QFETCH(QString, error);
    QFETCH(QStringList, left);

    const MenuClient a(u"kvrn-test-client-a"_s);
    const MenuClient b(u"kvrn-test-client-b"_s);
    QVERIFY(a.bus.isConnected() && b.bus.isConnected());
    QString failure;
    ObjectRef itemsOfA;
    ObjectRef itemsOfB;
    ObjectRef entryOfA;
    ObjectRef entryOfB;
    QVERIFY2(a.menuItems(m_objects->applicationRef(), itemsOfA, failure), qPrintable(failure));
    QVERIFY2(b.menuItems(m_objects->applicationRef(), itemsOfB, failure), qPrintable(failure));
    // A's entry is made first and so stands first in the menu; the expected lists rely on that
    // order.
    QVERIFY2(a.add(itemsOfA, method, u"A's"_s, entryOfA, failure), qPrintable(failure));
    QVERIFY2(b.add(itemsOfB, u"Add"_s, u"B's"_s, entryOfB, failure), qPrintable(failure));

    const MenuClient &remover = byItsMaker ? a : b;
    failure.clear();
    // The target is A's entry in every row. What changes is the connection, and the remover also
    // goes through its own reference to the menu's entries.
    const bool removed = remover.remove(byItsMaker ? itemsOfA : itemsOfB, entryOfA, failure);
    QCOMPARE(removed ? QString() : errorReason(failure), error);
    QCOMPARE(menuCaptions(m_window->addInsMenu()), left);
    // The one that made it still may.
    if (!byItsMaker) {
        // The refusal must not have harmed the entry or its ownership: the maker can still remove
        // it, and B's stays.
        QVERIFY2(a.remove(itemsOfA, entryOfA, failure), qPrintable(failure));
        QCOMPARE(menuCaptions(m_window->addInsMenu()), QStringList{u"B's"_s});
    }
}

void tst_DevEnvBus::entriesAreReachedByIndex_data()
{
    QTest::addColumn<qint32>("index");
    QTest::addColumn<QString>("caption"); // empty: no such entry
    QTest::addColumn<bool>("submenu");
    QTest::newRow("the first, a command") << qint32(0) << u"First"_s << false;
    QTest::newRow("the last, a submenu") << qint32(1) << u"Second"_s << true;
    QTest::newRow("past the end") << qint32(2) << QString() << false;
    QTest::newRow("negative") << qint32(-1) << QString() << false;
}

void tst_DevEnvBus::entriesAreReachedByIndex()
{
    QFETCH(qint32, index);
    QFETCH(QString, caption);
    QFETCH(bool, submenu);

    const MenuClient client(u"kvrn-test-client-index"_s);
    QVERIFY(client.bus.isConnected());
    QString failure;
    ObjectRef items;
    ObjectRef made;
    QVERIFY2(client.menuItems(m_objects->applicationRef(), items, failure), qPrintable(failure));
    QVERIFY2(client.add(items, u"Add"_s, u"First"_s, made, failure), qPrintable(failure));
    // `made` is overwritten here and from now on holds the submenu, not the first command. That is
    // why the later comparison with it is made only in the submenu's row.
    QVERIFY2(client.add(items, u"AddMenu"_s, u"Second"_s, made, failure), qPrintable(failure));

    ObjectRef entry;
    const bool found = client.item(items, index, entry, failure);
    QCOMPARE(found, !caption.isEmpty());
    if (!found) {
        QCOMPARE(errorReason(failure), u"Subscript out of range"_s);
        return;
    }
    // The same object the maker was given, whose own members answer.
    QString shown;
    // A command and a submenu are different classes on the bus, so the entry has to be attached
    // under the one that fits, or its caption could not be asked for.
    QVERIFY2(
        AutomationObject::attach(entry, submenu ? DevEnv::SubMenu : DevEnv::MenuLine, client.bus)
            .get(u"Caption"_s, shown, failure),
        qPrintable(failure));
    QCOMPARE(shown, caption);
    if (submenu)
        QCOMPARE(entry, made);
    ObjectRef subItems;
    // Tells the two kinds apart by behaviour: only a submenu has entries of its own, so for a
    // command this call has to fail.
    QCOMPARE(AutomationObject::attach(entry, DevEnv::SubMenu, client.bus)
                 .get(u"MenuItems"_s, subItems, failure),
             submenu);
}

void tst_DevEnvBus::hungAddInLeavesTheEnvironmentWorking_data()
{
    QTest::addColumn<QString>("addIn");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("message");

    // Both add-ins make the same menu, so its caption appears twice. The hang comes only with the
    // click, thus both count as loaded and no message is expected.
    QTest::newRow("hangs in its click")
        << HangClickAddIn << QStringList{HangClickAddIn, MenusAddIn}
        << QStringList{u"&Test Add-In [&Insert Greeting]"_s, u"&Test Add-In [&Insert Greeting]"_s}
        << QString();
    // The text stops before the reason, as only the start of the message is compared; the next row
    // gives the reason as well.
    QTest::newRow("hangs while it connects: its entries go, the next one loads")
        << HangConnectAddIn << QStringList{MenusAddIn}
        << QStringList{u"&Test Add-In [&Insert Greeting]"_s}
        << u"The add-in '%1' could not be loaded: "_s.arg(HangConnectAddIn);
    QTest::newRow("never makes its object: the next one loads")
        << HangCreateAddIn << QStringList{MenusAddIn}
        << QStringList{u"&Test Add-In [&Insert Greeting]"_s}
        << u"The add-in '%1' could not be loaded: The program did not answer."_s.arg(
               HangCreateAddIn);
}

void tst_DevEnvBus::hungAddInLeavesTheEnvironmentWorking()
{
    QFETCH(QString, addIn);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, menu);
    QFETCH(QString, message);
    // The hanging add-in is listed first, so that the second one can load only if the environment
    // gives up on the first and goes on.
    writeVbIni("[Add-Ins32]\r\n" + addIn.toUtf8() + "=1\r\n" + MenusAddIn.toUtf8() + "=1\r\n");
    connectAddIns();
    QCOMPARE(m_host->connectedAddIns(), loaded);
    QCOMPARE(menuCaptions(m_window->addInsMenu()), menu);
    // Compares as many characters as the row gives; a row without a message compares nothing.
    QCOMPARE(m_messages->asked.value(0).text.left(message.size()), message);
    if (addIn == HangClickAddIn) {
        // The first add-in's command: its handler never returns.
        QMenu *first = m_window->addInsMenu()->actions().at(0)->menu();
        // Returns without waiting for the handler, which never ends. The log line waited for next
        // shows that the handler has been entered, so all that follows happens while it is stuck.
        first->actions().at(0)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains(u"AfterClick"_s), 20000);
    }
    // Clients are served, the user's typing lands, the other add-in hears its click.
    QString fileName;
    QString error;
    QVERIFY2(proxy().activeProjectFileName(fileName, error), qPrintable(error));
    QCOMPARE(fileName, m_project->fileName());
    QTest::keyClicks(m_window->txtCode(), u"' typed"_s);
    // Typing in the window reaches the project's own copy of the code at once, without a save;
    // component 0 is the form shown.
    QVERIFY(m_project->components().at(0).code.startsWith(u"' typed"_s));
    // The working add-in is loaded second, so its entry is the last one whether the first add-in's
    // entry is still there or not.
    QMenu *working = m_window->addInsMenu()->actions().last()->menu();
    working->actions().at(0)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains(u"inserted into Form1"_s), 20000);
}

void tst_DevEnvBus::timedOutAddInEndsWhenItGoesOn_data()
{
    QTest::addColumn<QString>("addIn");
    QTest::addColumn<QString>("wayOut"); // the start of what it logs as its ConnectAddIn ends

    // Only the start is fixed here, without the reason; the other row also demands the reason, as
    // there the late calls are refused outright.
    QTest::newRow("stuck after its submenu, which is gone when it goes on")
        << StallConnectAddIn << u"connect failed: "_s;
    QTest::newRow("stuck before its first call: the entries it makes late are refused")
        << StallFirstAddIn << u"connect failed: The add-in has been unloaded."_s;
}

// An add-in whose ConnectAddIn runs past the bound is let go of whole: its entries go, with a
// message, it may make no new ones, and the environment holds nothing of it, so that the
// add-in's program, which the bus started, ends by itself once it goes on (nothing but the bus
// ends it while it is stuck).
void tst_DevEnvBus::timedOutAddInEndsWhenItGoesOn()
{
    QFETCH(QString, addIn);
    QFETCH(QString, wayOut);
    writeVbIni("[Add-Ins32]\r\n" + addIn.toUtf8() + "=1\r\n" + MenusAddIn.toUtf8() + "=1\r\n");
    connectAddIns();
    QCOMPARE(m_host->connectedAddIns(), QStringList{MenusAddIn});
    QCOMPARE(menuCaptions(m_window->addInsMenu()),
             QStringList{u"&Test Add-In [&Insert Greeting]"_s});
    const QString message = u"The add-in '%1' could not be loaded: "_s.arg(addIn);
    QCOMPARE(m_messages->asked.value(0).text.left(message.size()), message);
    // Looked up directly, because connectAddIns notes only the add-ins that connected. The program
    // still owns its name even though the environment has let go of it.
    const qint64 pid = addInPid(addIn);
    QVERIFY(pid > 0);
    QVERIFY(processAlive(pid));

    // The file's existence is the signal and it stays empty: the temporary creates it and closes
    // it at once. Until then the add-in must be stuck, which is why its process is checked to be
    // alive first.
    QVERIFY(QFile(logPath() + u".go"_s).open(QIODevice::WriteOnly));
    QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains(u"going on"_s), 20000);
    // Nothing in this test ends the process: if the environment still held a reference to the
    // add-in's object, the program would go on running and this wait would run out.
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 20000);
    // Takes the first line with "connect failed" and cuts it to the length the row gives, 16
    // characters for "connect failed: ".
    QCOMPARE(logLines(logPath()).filter(u"connect failed"_s).value(0).left(wayOut.size()), wayOut);
    // What it did on the way out left the menu as it was, and the other add-in still works.
    QCOMPARE(menuCaptions(m_window->addInsMenu()),
             QStringList{u"&Test Add-In [&Insert Greeting]"_s});
    // The one message is the failure to load. The program's end, coming later, must not be
    // reported as a second one.
    QCOMPARE(m_messages->asked.size(), 1);
    m_window->addInsMenu()->actions().last()->menu()->actions().at(0)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(logLines(logPath()).contains(u"inserted into Form1"_s), 20000);
}

// Creates a QApplication, which the windows and menus of these cases need.
QTEST_MAIN(tst_DevEnvBus)
#include "tst_devenvbus.moc"
