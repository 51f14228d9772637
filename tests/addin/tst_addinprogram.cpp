// The add-in programs kvrnadd and kvrnad16 loaded by the development environment over a private
// session bus: the environment served by this process with its window on the offscreen
// platform, the add-in started by activation after its start on its own listed it in
// "VB.INI", and what its commands start: the library and editor programs by activation, and
// the favourites' wizards in an engine served here (its windows driven here) or in kvrneng.

#include "support/busclients.h"
#include "support/dialoganswers.h"
#include "support/favoritelists.h"
#include "support/menucaptions.h"
#include "support/privatebus.h"
#include "support/registeredprograms.h"
#include "support/testcatalog.h"

#include "../devenv/devenvfixture.h"
#include "standinserver.h"

#include "automation/automationclient.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "core/appinit.h"
#include "core/catalogfolders.h"
#include "core/crlf.h"
#include "core/favorites.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "devenv/addinlist.h"
#include "devenv/addinmenu.h"
#include "devenv/devproject.h"
#include "devenv/server/addinhost.h"
#include "devenv/server/devenvobjects.h"
#include "devenv/ui/frmdevenv.h"
#include "engine/actioncodes.h"
#include "engine/server/engineprogram.h"
#include "engine/server/wizardclassautomation.h"
#include "engine/ui/frmresults.h"
#include "library/server/libraryinstance.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnectionInterface>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Entries = QList<QPair<QString, QString>>;

// The ampersands belong to the captions: entries are looked up by their exact text, both in the
// menu model and in the window's menu.
const QString Submenu = u"&Quorvane Tesselo 97"_s;
const QString Library = u"&Library..."_s;
const QString Favorites = u"&Favorites"_s;
const QString Editor = u"&Development Environment..."_s;
const QString Refresh = u"&Refresh!"_s;

QString addInClass(int bits)
{
    return bits == 16 ? ClassName::AddIn16 : ClassName::AddIn;
}

QString addInProgram(int bits)
{
    return bits == 16 ? u"kvrnad16"_s : u"kvrnadd"_s;
}

// The entry of a menu model reached by captions.
AddInMenuItem *modelEntry(AddInMenuItem *menu, const QStringList &path)
{
    // Goes one level down for each caption, so {Submenu, Library} ends at the library command. A
    // caption that is not found gives null, and the steps after it stay null through the empty
    // list. Of two entries with the same caption the last one counts.
    for (const QString &caption : path) {
        AddInMenuItem *found = nullptr;
        for (AddInMenuItem *entry : menu ? menu->entries() : QList<AddInMenuItem *>()) {
            if (entry->caption() == caption)
                found = entry;
        }
        menu = found;
    }
    return menu;
}

// The handlers of the favourites' commands, in the order they were connected: the objects of
// class MenuEvent the add-in's program serves, with ClassType 4.
std::vector<AutomationObject> favoriteHandlers(const DevEnvObjects &objects, int bits)
{
    // The two classes differ only in the last part of the name, so the handler class follows the
    // edition of the add-in.
    QString menuEvent = addInClass(bits);
    menuEvent.replace(u".Application"_s, u".MenuEvent"_s);
    std::vector<AutomationObject> handlers;
    // The connection numbers are tried one after another and gaps are skipped, which gives the
    // handlers in the order of their numbers. The longest list here shows 64 favourites, so 200
    // leaves room for the other commands.
    for (int connection = 1; connection <= 200; ++connection) {
        const ObjectRef ref = objects.handlerOf(connection);
        if (ref.isNothing())
            continue;
        AutomationObject handler = AutomationObject::attach(ref, menuEvent);
        qint16 type = 0;
        QString error;
        // A handler whose ClassType cannot be read is passed over like one of another type, so a
        // failed call shows up later as a missing handler.
        if (handler.get(u"ClassType"_s, type, error) && type == 4)
            handlers.push_back(std::move(handler));
    }
    return handlers;
}

frmResults *shownResults()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // topLevelWidgets() lists hidden windows too, so a results window that was closed but not
        // yet deleted must not count. Only windows of this process are found, which is enough when
        // the engine is served here.
        if (auto *results = qobject_cast<frmResults *>(w); results && results->isVisible())
            return results;
    }
    return nullptr;
}

// The child process: a development environment without a window that loads the add-in of the
// edition given, chooses "&Library..." and "&Development Environment...", says "clicked" and
// goes on until it is killed.
int environmentChild(const QStringList &arguments)
{
    const bool sixteenBit = arguments.value(0) == u"16"_s;
    // The child does not run initTestCase(), so it has to register the types itself.
    registerAutomationTypes();
    ScriptedMessages messages;
    AutomationServer server(QDBusConnection::sessionBus());
    QString error;
    if (!server.start(error) || !DevEnvObjects::claimBusName(server.connection(), error)) {
        // The parent test forwards this channel, so the reason of a failed start appears in the
        // test's own output.
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    DevProject project;
    AddInMenu menu;
    // Built on the server, the project and the menu declared above, and so destroyed before them;
    // `host` in turn goes before `objects`.
    DevEnvObjects objects(server, project, menu);
    AddInHost host(objects);
    host.connectAll(addInsToLoad(sixteenBit));
    for (const QString &command : {Library, Editor}) {
        AddInMenuItem *entry = modelEntry(&menu, {Submenu, command});
        if (!entry)
            return 1;
        entry->trigger();
    }
    std::printf("clicked\n");
    // The parent waits for this line through a pipe, where the output is buffered; without the
    // flush it would stay in the buffer while exec() runs.
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace

class tst_AddInProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startOnItsOwnListsTheAddIn_data();
    void startOnItsOwnListsTheAddIn();
    void menusOfEachEdition_data();
    void menusOfEachEdition();
    void refreshShowsTheNewListOnly_data();
    void refreshShowsTheNewListOnly();
    void libraryAndEditorCommands_data();
    void libraryAndEditorCommands();
    void favoriteRunsItsWizard_data();
    void favoriteRunsItsWizard();
    void favoriteRunsInTheEngineProgram();
    void commandsHandOnTheEnvironment_data();
    void commandsHandOnTheEnvironment();
    void environmentGoneLeavesLibraryAndEditorWorking_data();
    void environmentGoneLeavesLibraryAndEditorWorking();
    void failedCommandIsPassedOver();

private:
    // Lists the edition's add-in in "VB.INI" by its program's start on its own, opens the
    // sample project in the environment's window and loads the add-ins listed.
    void startEnvironment(int bits);
    QStringList favoriteCaptions() const;
    void choose(const QStringList &path);
    void serveEngineHere();
    // Numbers that are not above 0 and numbers already kept are left out, so it can be given
    // whatever servicePid() returned.
    void remember(qint64 pid)
    {
        if (pid > 0 && !m_pids.contains(pid))
            m_pids.append(pid);
    }

    // Lives from initTestCase() to cleanupTestCase(), while the members below are built and
    // dropped around the single tests.
    std::unique_ptr<RegisteredPrograms> m_programs;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<AutomationServer> m_server;
    std::unique_ptr<DevProject> m_project;
    std::unique_ptr<AddInMenu> m_menu;
    std::unique_ptr<DevEnvObjects> m_objects;
    std::unique_ptr<AddInHost> m_host;
    std::unique_ptr<frmDevEnv> m_window;
    std::unique_ptr<AutomationServer> m_engine;
    // Stays filled after a test; the next row's emplace() replaces it, when cleanup() has already
    // dropped the server it was given to.
    std::optional<AutomationClass> m_standInClass;
    std::unique_ptr<AutomationServer> m_standIn;
    // Checked at the very end: not one of these processes may outlive the private bus.
    QList<qint64> m_pids; // of every program of the suite the tests met
};

void tst_AddInProgram::initTestCase()
{
    // Names the programs the tests let the bus start: both add-ins, the library, the editor and
    // the engine.
    m_programs = std::make_unique<RegisteredPrograms>(
        QStringList{u"kvrnadd"_s, u"kvrnad16"_s, u"kvrnlib"_s, u"kvrnedt"_s, u"kvrneng"_s});
    QVERIFY2(m_programs->isValid(), qPrintable(m_programs->errorText()));
    registerAutomationTypes();
}

void tst_AddInProgram::cleanupTestCase()
{
    m_programs.reset();
    // Every program of the suite has ended, with its bus or before.
    for (qint64 pid : std::as_const(m_pids))
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
}

void tst_AddInProgram::init()
{
    m_messages = std::make_unique<ScriptedMessages>();
    m_scratch = std::make_unique<QTemporaryDir>();
    // An old "VB.INI" would make the environment load add-ins a test does not expect. The two
    // empty lists below do the same for the favourites of both editions.
    QFile::remove(iniFilePath(u"VB.INI"_s));
    QVERIFY(publishFavorites(32, {}));
    QVERIFY(publishFavorites(16, {}));
}

void tst_AddInProgram::cleanup()
{
    // The add-ins are let go while the objects they were connected through still exist. What
    // follows is released in the reverse order of startEnvironment(), so nothing is dropped before
    // its user. The pointers are tested because not every test builds an environment, and a failed
    // check may have ended one early.
    if (m_host)
        m_host->disconnectAll();
    m_window.reset();
    m_host.reset();
    m_objects.reset();
    m_menu.reset();
    m_project.reset();
    if (m_server) {
        m_server.reset();
        // The session connection is shared and stays open between the tests, so the bus does not
        // take the name back by itself.
        QDBusConnection::sessionBus().unregisterService(DevEnv::Application);
    }
    if (m_standIn) {
        m_standIn.reset();
        // This connection was opened by name for one test and is closed once the server on it is
        // gone, so the next row can open it afresh.
        QDBusConnection::disconnectFromBus(u"standin"_s);
    }
    // What the commands opened is closed as a user would, and then goes.
    for (const QString &server : {ClassName::Library, ClassName::Editor}) {
        QString error;
        // Called only when the name is on the bus: creating an object of an absent server would
        // have the bus start its program just to close it.
        if (onTheBus(server))
            callNew(server, u"ShutDown"_s, error);
    }
    if (m_engine) {
        m_engine.reset();
        QDBusConnection::disconnectFromBus(u"engine"_s);
    }
    // The next test must not meet a program left from this one, so it waits until each of these
    // names is free, up to 20 seconds for each.
    for (const QString &name :
         {ClassName::AddIn, ClassName::AddIn16, ClassName::Library, ClassName::Editor})
        QTRY_VERIFY_WITH_TIMEOUT(!onTheBus(name), 20000);
    // Finds an environment process that is still running because a check failed before its test
    // could end it. Such processes are children of the test object for this purpose.
    for (QProcess *child : findChildren<QProcess *>()) {
        child->kill();
        child->waitForFinished(10000);
        delete child;
    }
    m_scratch.reset();
    m_messages.reset();
}

void tst_AddInProgram::startEnvironment(int bits)
{
    // A plain start has to write the add-in into "VB.INI" and end with status 0; the list read in
    // the next line depends on it.
    QCOMPARE(QProcess::execute(QStringLiteral(KVRN_PROGRAM_DIR "/") + addInProgram(bits), {}), 0);
    QVERIFY(addInsToLoad(bits == 16).contains(addInClass(bits)));
    // Built in the order of need: the objects take the server, the project and the menu, the host
    // takes the objects, and the window shows the project and the menu. cleanup() relies on this
    // order when it goes backwards.
    m_server = std::make_unique<AutomationServer>(QDBusConnection::sessionBus());
    QString error;
    QVERIFY2(m_server->start(error), qPrintable(error));
    QVERIFY2(DevEnvObjects::claimBusName(QDBusConnection::sessionBus(), error), qPrintable(error));
    m_project = std::make_unique<DevProject>();
    m_menu = std::make_unique<AddInMenu>();
    m_objects = std::make_unique<DevEnvObjects>(*m_server, *m_project, *m_menu);
    m_host = std::make_unique<AddInHost>(*m_objects);
    m_window = std::make_unique<frmDevEnv>(*m_project, *m_menu, bits == 16);
    m_window->show();
    // Opens the project in the test's scratch folder, which init() makes anew, so a module or
    // procedure inserted by one row is not there for the next.
    QVERIFY(m_window->openProject(copySampleProject(m_scratch->path())));
    m_host->connectAll(addInsToLoad(bits == 16));
    // Compares the whole list, not just one entry: with "VB.INI" removed in init(), the edition
    // under test must be the only add-in loaded.
    QCOMPARE(m_host->connectedAddIns(), QStringList{addInClass(bits)});
    QCOMPARE(m_messages->asked.size(), 0);
    remember(servicePid(addInClass(bits)));
}

QStringList tst_AddInProgram::favoriteCaptions() const
{
    AddInMenuItem *favorites = modelEntry(m_menu.get(), {Submenu, Favorites});
    // A missing submenu gives an empty list, just as an empty submenu does; a test that must tell
    // them apart compares the whole menu text.
    QStringList list;
    for (const AddInMenuItem *entry : favorites ? favorites->entries() : QList<AddInMenuItem *>())
        list.append(entry->caption());
    return list;
}

void tst_AddInProgram::choose(const QStringList &path)
{
    // Through the window's own menu, as the user chooses.
    const QMenu *menu = m_window->addInsMenu();
    QAction *chosen = nullptr;
    for (const QString &caption : path) {
        // Cleared on each level, so a caption that is not found fails the check below instead of
        // leaving the action of the level above chosen.
        chosen = nullptr;
        for (QAction *action : menu ? menu->actions() : QList<QAction *>()) {
            if (action->text() == caption)
                chosen = action;
        }
        QVERIFY2(chosen, qPrintable(caption));
        menu = chosen->menu();
    }
    // The command is carried out by the add-in's program, and what it starts comes up later, so
    // the tests wait for the effect rather than look for it at once.
    chosen->trigger();
}

void tst_AddInProgram::serveEngineHere()
{
    // On a connection of its own, so that its calls into the environment pass the bus.
    const QDBusConnection bus
        = QDBusConnection::connectToBus(m_programs->bus().address(), u"engine"_s);
    QVERIFY(bus.isConnected());
    // The wizards are created for this very server, so it has to exist for as long as a client may
    // ask for one.
    m_engine = std::make_unique<AutomationServer>(bus);
    QString error;
    QVERIFY2(m_engine->serveClass(
                 wizardClassAutomation(), [this] { return createServedWizard(*m_engine); }, error),
             qPrintable(error));
}

void tst_AddInProgram::startOnItsOwnListsTheAddIn_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("byActivation"); // started by the bus for a client, not alone
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Both ways of starting must lead to the same file: in the first case a line is added after
    // the other add-in's, in the second the existing 0 becomes 1 and no second line appears.
    for (const bool byActivation : {false, true}) {
        const QByteArray how = byActivation ? ", started for a client" : ", started alone";
        QTest::newRow(("kvrnadd: section Add-Ins32, another add-in kept" + how).constData())
            << 32 << byActivation << QByteArray("[Add-Ins32]\r\nOther.Connect=1\r\n")
            << QByteArray(
                   "[Add-Ins32]\r\nOther.Connect=1\r\nQuorvaneTesseloAddIn.Application=1\r\n");
        QTest::newRow(("kvrnad16: section Add-Ins16, switched on again" + how).constData())
            << 16 << byActivation
            << QByteArray("[Add-Ins16]\r\nQuorvaneTesseloAddIn16.Application=0\r\n")
            << QByteArray("[Add-Ins16]\r\nQuorvaneTesseloAddIn16.Application=1\r\n");
    }
}

void tst_AddInProgram::startOnItsOwnListsTheAddIn()
{
    QFETCH(int, bits);
    QFETCH(bool, byActivation);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // The settings folder may not exist yet, and opening the file for writing would not create it.
    QVERIFY(QDir().mkpath(settingsFolder()));
    QFile ini(iniFilePath(u"VB.INI"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(before);
    ini.close();
    // Registration writes the activation file only.
    QString error;
    QVERIFY2(registerProgramOn(m_programs->bus(), addInProgram(bits), error), qPrintable(error));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The text must be untouched at this point, so the change seen at the end can only come from
    // the start that follows.
    QCOMPARE(ini.readAll(), before);
    ini.close();
    if (byActivation) {
        AutomationObject addIn;
        QVERIFY2(AutomationObject::create(addInClass(bits), addIn, error), qPrintable(error));
        // Read while the reference is held, because after the release the program ends and its
        // name no longer leads to a process.
        const qint64 pid = servicePid(addInClass(bits));
        remember(pid);
        addIn.release();
        // The file is read only after the program has ended, so nothing can still be written to
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 20000);
    } else {
        QCOMPARE(QProcess::execute(QStringLiteral(KVRN_PROGRAM_DIR "/") + addInProgram(bits), {}),
                 0);
    }
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), after);
}

void tst_AddInProgram::menusOfEachEdition_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<Entries>("own");   // the edition's favourites
    QTest::addColumn<Entries>("other"); // the other edition's
    QTest::addColumn<QStringList>("favorites");
    QTest::addColumn<int>("count");

    QStringList seventy;
    // Makes "Wizard 1" to "Wizard 70", more than the submenu shows. That row does not spell out
    // its 64 captions: its two strings are the ones expected at place 12 and at the end.
    for (int i = 1; i <= 70; ++i)
        seventy.append(u"Wizard "_s + QString::number(i));
    for (const int bits : {32, 16}) {
        const QByteArray b = QByteArray::number(bits) + "-bit: ";
        QTest::newRow((b + "its favourites, in order").constData())
            << bits << favoriteEntries({u"About Box"_s, u"Login"_s})
            << favoriteEntries({u"Elsewhere"_s}) << QStringList{u"&1. About Box"_s, u"&2. Login"_s}
            << 2;
        // mid(1) drops the first entry, the count, and keeps the favourite itself, so the list is
        // there but says nothing about its length.
        QTest::newRow((b + "Count missing: an empty submenu").constData())
            << bits << Entries{favoriteEntries({u"About Box"_s}).mid(1)}
            << favoriteEntries({u"Elsewhere"_s}) << QStringList{} << 0;
        QTest::newRow((b + "Count 70 shows 64").constData())
            << bits << favoriteEntries(seventy) << Entries{}
            << QStringList{u"&12. Wizard 12"_s, u"&64. Wizard 64"_s} << 64;
    }
}

void tst_AddInProgram::menusOfEachEdition()
{
    QFETCH(int, bits);
    QFETCH(Entries, own);
    QFETCH(Entries, other);
    QFETCH(QStringList, favorites);
    QFETCH(int, count);
    QVERIFY(publishFavorites(bits, own));
    // The other edition's list is published as well, so an add-in that reads the wrong one would
    // show "Elsewhere" and fail.
    QVERIFY(publishFavorites(bits == 16 ? 32 : 16, other));
    startEnvironment(bits);
    const QStringList shown = favoriteCaptions();
    QCOMPARE(shown.size(), count);
    // Short lists are compared as one text of the whole menu. For "About Box" and "Login" the
    // third part reads "&Favorites [&1. About Box, &2. Login]", between the library and the editor
    // command.
    if (count <= 2) {
        QCOMPARE(menuCaptions(m_window->addInsMenu()),
                 QStringList{u"%1 [%2, %3 [%4], %5, %6]"_s.arg(
                     Submenu, Library, Favorites, favorites.join(u", "_s), Editor, Refresh)});
    } else {
        QCOMPARE(shown.at(11), favorites.at(0));
        QCOMPARE(shown.last(), favorites.at(1));
        // Favourite 12's handler, as the add-in serves it, runs the stored folder text, "\"
        // and the name.
        const std::vector<AutomationObject> handlers = favoriteHandlers(*m_objects, bits);
        // One handler for each entry shown, so index 11 belongs to "&12. Wizard 12" and the
        // entries beyond 64 have none.
        QCOMPARE(handlers.size(), size_t(count));
        QString fileName;
        QString error;
        QVERIFY2(handlers.at(11).get(u"FileName"_s, fileName, error), qPrintable(error));
        QCOMPARE(fileName, u" Catalog\\Wizard 12"_s);
    }
    // Unloaded, the add-in takes all its entries away, and its program ends.
    const qint64 pid = servicePid(addInClass(bits));
    // The process number was taken just before this, while the add-in still held its bus name;
    // afterwards there may be nobody left to ask for it.
    m_host->disconnectAll();
    QVERIFY(m_window->addInsMenu()->actions().isEmpty());
    QVERIFY(m_menu->entries().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 20000);
}

void tst_AddInProgram::refreshShowsTheNewListOnly_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("byLibrary"); // the new list published from the catalog
    QTest::newRow("32-bit") << 32 << false;
    QTest::newRow("32-bit, published from the catalog") << 32 << true;
    QTest::newRow("16-bit") << 16 << false;
}

void tst_AddInProgram::refreshShowsTheNewListOnly()
{
    QFETCH(int, bits);
    QFETCH(bool, byLibrary);
    QVERIFY(publishFavorites(bits, favoriteEntries({u"First"_s, u"Second"_s, u"Third"_s})));
    startEnvironment(bits);
    QCOMPARE(favoriteCaptions(), (QStringList{u"&1. First"_s, u"&2. Second"_s, u"&3. Third"_s}));
    if (byLibrary) {
        // The two wizards differ in the last argument, and only the one stored with 1 may appear
        // in the published list. With "Plain" in it the submenu would have two entries.
        QVERIFY(storeWizard(-1, u"Newer"_s, u"Text\r\n"_s, 1));
        QVERIFY(storeWizard(-1, u"Plain"_s, u"Text\r\n"_s, 0));
        PublishFavorites();
        QVERIFY(m_messages->asked.isEmpty());
    } else {
        QVERIFY(publishFavorites(bits, favoriteEntries({u"Newer"_s})));
    }
    // Nothing shows before the refresh.
    QCOMPARE(favoriteCaptions().size(), 3);
    choose({Submenu, Refresh});
    // The numbering starts again at 1 and none of the three old entries stays behind, so the
    // submenu is replaced, not added to.
    QTRY_COMPARE_WITH_TIMEOUT(favoriteCaptions(), QStringList{u"&1. Newer"_s}, 20000);
    QCOMPARE(menuCaptions(m_window->addInsMenu()),
             QStringList{u"%1 [%2, %3 [&1. Newer], %4, %5]"_s.arg(Submenu, Library, Favorites,
                                                                  Editor, Refresh)});
}

void tst_AddInProgram::libraryAndEditorCommands_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("command");
    for (const int bits : {32, 16}) {
        const QByteArray b = QByteArray::number(bits) + "-bit: ";
        QTest::newRow((b + "the library window").constData()) << bits << Library;
        QTest::newRow((b + "the editor with a new wizard").constData()) << bits << Editor;
    }
}

void tst_AddInProgram::libraryAndEditorCommands()
{
    QFETCH(int, bits);
    QFETCH(QString, command);
    // Cleared so that the checks for SortMethod and ShowToolBar below prove that the window of
    // this run wrote them, not an earlier one.
    QVERIFY(deleteSetting(appKey(), u"Directory"_s));
    QVERIFY(deleteSetting(appKey(), u"Wizard"_s));
    startEnvironment(bits);
    choose({Submenu, command});
    QString error;
    if (command == Library) {
        // The library program shows its window: it is known by the window's bus name.
        QTRY_VERIFY_WITH_TIMEOUT(onTheBus(LibraryInstance::busName()), 30000);
        const qint64 pid = servicePid(LibraryInstance::busName());
        // The window's own name and the class name must lead to the same process; otherwise a
        // second library program would have been started.
        QCOMPARE(servicePid(ClassName::Library), pid);
        remember(pid);
        // Its Exit command closes the window and ends the program.
        QVERIFY2(callNew(ClassName::Library, u"ShutDown"_s, error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 20000);
        QCOMPARE(getSetting(appKey(), u"Directory"_s, u"SortMethod"_s, QString()).isEmpty(), false);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(onTheBus(ClassName::Editor), 30000);
        const qint64 pid = servicePid(ClassName::Editor);
        remember(pid);
        // The add-in let go of it at once; its window keeps it past a check of its lifetime
        // (one a second).
        QTest::qWait(1500);
        // Proves that the open window alone keeps the editor's program running, with no client
        // holding an object of it.
        QVERIFY(processAlive(pid));
        QVERIFY2(callNew(ClassName::Editor, u"ShutDown"_s, error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 20000);
        // The window that closed was shown: it kept its settings. It held a new wizard, so
        // no recent entry names one.
        QCOMPARE(getSetting(appKey(), u"Wizard"_s, u"ShowToolBar"_s, QString()).isEmpty(), false);
        QCOMPARE(getSetting(appKey(), u"Wizard"_s, u"LastFour1"_s, QString()), QString());
    }
    QVERIFY(m_messages->asked.isEmpty());
}

void tst_AddInProgram::favoriteRunsItsWizard_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text"); // empty: the favourite names no wizard
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("components");

    const QStringList sample{u"Form1 (Form)"_s, u"Module1 (Module)"_s};
    for (const int bits : {32, 16}) {
        const QByteArray b = QByteArray::number(bits) + "-bit: ";
        QTest::newRow((b + "a procedure goes into the selected component").constData())
            << bits << u"<PROCEDURE>\nPublic Sub Greet()\nEnd Sub\n"_s
            << u"Code block has been inserted into 'Form1'"_s << sample;
        QTest::newRow((b + "a path that no longer resolves: the engine says so").constData())
            << bits << QString() << QString() << sample;
        // The %1 is replaced in the test by the path of a file in the scratch folder, because that
        // folder is not known when the rows are made.
        QTest::newRow((b + "a module joins the project").constData())
            << bits << u"<MODULE> %1\nAttribute VB_Name = \"modGreet\"\n"_s
            << u"Insertion complete."_s << (sample + QStringList{u"modGreet (Module)"_s});
    }
}

void tst_AddInProgram::favoriteRunsItsWizard()
{
    QFETCH(int, bits);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QStringList, components);
    // Served before the command is chosen, so the favourite's engine object is made in this
    // process. Its results window can then be found and driven directly; otherwise the bus would
    // start kvrneng.
    serveEngineHere();
    const QString module = m_scratch->filePath(u"modGreet.bas"_s);
    const QString folder = u" Catalog\\Forms"_s;
    // Static because the catalog outlives a single row: the folder is stored once, and the counter
    // below gives each row a wizard name of its own, "Greet 1", "Greet 2" and so on. A folder
    // number of 0 means that storing failed.
    static const qint32 forms = storeFolder(-1, u"Forms"_s);
    QVERIFY(forms);
    static int wizards = 0;
    const QString name = u"Greet "_s + QString::number(++wizards);
    // With an empty text nothing is stored, yet the favourite is still published below, so its
    // path names a wizard that does not exist.
    if (!text.isEmpty())
        QVERIFY(storeWizard(forms, name,
                            toStoredText(text.contains(u"%1"_s) ? text.arg(module) : text)));
    // The wizard is the second entry, behind "Other", so a command that ran the first favourite
    // regardless would be noticed.
    QVERIFY(publishFavorites(bits, favoriteEntries({u"Other"_s, name}, folder)));
    startEnvironment(bits);
    const QString path = folder + u'\\' + name;
    choose({Submenu, Favorites, u"&2. "_s + name});
    if (text.isEmpty()) {
        // The engine's own message about the path, and no run.
        qint32 id = 0;
        QString expected;
        // Resolves the same path here to get the expected text, so the test follows the engine's
        // wording instead of repeating it.
        QVERIFY(!WizardResolve(path, id, expected));
        QTRY_COMPARE_WITH_TIMEOUT(m_messages->asked.size(), 1, 30000);
        QCOMPARE(m_messages->asked.at(0).text, expected);
        QVERIFY(!shownResults());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(shownResults(), 30000);
        // The engine object was handed the path (it holds the wizard the path named now), the
        // bit size and the environment.
        const AutomationObject engine = AutomationObject::attach(
            {m_engine->connection().baseService(), QDBusObjectPath(u"/WizardClass/1"_s)},
            ClassName::Engine);
        QString value;
        qint16 version = 0;
        ObjectRef environment;
        QString error;
        QVERIFY2(engine.get(u"Name"_s, value, error), qPrintable(error));
        QCOMPARE(value, name);
        QVERIFY(engine.get(u"VBVersion"_s, version, error));
        QCOMPARE(version, qint16(bits));
        QVERIFY(engine.get(u"VBInstance"_s, environment, error));
        QCOMPARE(environment, m_objects->applicationRef());
        // Has to be in place before Insert is triggered: the trigger returns only after the
        // insertion, so a file dialog opened on the way must be answered from within it.
        DialogAnswers answers([&](QDialog &dialog) { chooseFile(dialog, module); });
        shownResults()->menuItem(frmResults::Insert)->trigger();
        // value(0) gives an empty element when no message came, so the comparison fails instead of
        // reading past the end of the list.
        QCOMPARE(m_messages->asked.value(0).text, message);
        shownResults()->menuItem(frmResults::Close)->trigger();
    }
    QStringList shown;
    for (int i = 0; i < m_window->lstComponents()->count(); ++i)
        shown.append(m_window->lstComponents()->item(i)->text());
    // A procedure changes the code of a component but not this list; a module adds "modGreet
    // (Module)" at its end; a path that did not resolve leaves the list as it was.
    QCOMPARE(shown, components);
    if (message.startsWith(u"Code block"_s)) {
        QVERIFY2(m_window->txtCode()->toPlainText().contains(u"Public Sub Greet()\nEnd Sub\n"_s),
                 qPrintable(m_window->txtCode()->toPlainText()));
        QVERIFY(m_window->isWindowModified());
    }
    // Whether the wizard ran or not, the add-in must have let go of the engine object, and the
    // server must have none left.
    QTRY_COMPARE(m_engine->createdObjectCount(), 0);
}

void tst_AddInProgram::favoriteRunsInTheEngineProgram()
{
    QVERIFY(storeWizard(-1, u"Plain Text"_s, u"Some text\r\n"_s));
    QVERIFY(publishFavorites(32, favoriteEntries({u"Plain Text"_s})));
    startEnvironment(32);
    choose({Submenu, Favorites, u"&1. Plain Text"_s});
    // The run waits in kvrneng's results window: its object tells what it was handed and
    // which wizard its path named.
    QTRY_VERIFY_WITH_TIMEOUT(onTheBus(ClassName::Engine), 30000);
    const qint64 pid = servicePid(ClassName::Engine);
    remember(pid);
    // Here the class name itself serves as the bus address, since the engine runs in another
    // process; the test with the engine served here uses the address of its own connection
    // instead.
    const AutomationObject engine = AutomationObject::attach(
        {ClassName::Engine, QDBusObjectPath(u"/WizardClass/1"_s)}, ClassName::Engine);
    bool processing = false;
    QString error;
    // Both the call and its answer are tried again: the object may not be there yet when the name
    // appears, and the run may not have reached its waiting point.
    QTRY_VERIFY_WITH_TIMEOUT(engine.get(u"Processing"_s, processing, error) && processing, 30000);
    QString name;
    QVERIFY(engine.get(u"Name"_s, name, error));
    QCOMPARE(name, u"Plain Text"_s);
    qint16 version = 0;
    QVERIFY(engine.get(u"VBVersion"_s, version, error));
    QCOMPARE(version, qint16(32));
    ObjectRef environment;
    QVERIFY(engine.get(u"VBInstance"_s, environment, error));
    // The reference that went through the add-in and the engine program must still be this
    // environment's application object.
    QCOMPARE(environment, m_objects->applicationRef());
    // Closing the results window ends the run, and the program with it.
    QVERIFY2(engine.set(u"UserAction"_s, qint32(UserAction::Cancel), error)
                 && engine.call(u"WizardParse"_s,
                                {QVariant::fromValue(qint16(ScrollAction::ActOnUserAction))},
                                nullptr, error),
             qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 20000);
}

void tst_AddInProgram::commandsHandOnTheEnvironment_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("command"); // Library, Editor, or empty for a favourite
    QTest::addColumn<QStringList>("refuse");
    QTest::addColumn<QStringList>("taken"); // the writes the server took, in order

    const QString vbInstance = u"VBInstance"_s;
    const QString vbVersion = u"VBVersion"_s;
    for (const int bits : {32, 16}) {
        const QByteArray b = QByteArray::number(bits) + "-bit: ";
        // The order of the writes is part of what is checked: the library and the editor get the
        // environment before the version, while a favourite's engine gets its version before the
        // environment.
        QTest::newRow((b + "the library").constData())
            << bits << Library << QStringList{} << QStringList{vbInstance, vbVersion};
        QTest::newRow((b + "the editor, a new wizard").constData())
            << bits << Editor << QStringList{} << QStringList{u"ID"_s, vbInstance, vbVersion};
        QTest::newRow((b + "a favourite").constData())
            << bits << QString() << QStringList{} << QStringList{u"Name"_s, vbVersion, vbInstance};
    }
    // Every failure is passed over: the writes after a refused one, and Execute, still come.
    QTest::newRow("a library that refuses the environment")
        << 32 << Library << QStringList{vbInstance} << QStringList{vbVersion};
    QTest::newRow("an editor that refuses the ID")
        << 32 << Editor << QStringList{u"ID"_s} << QStringList{vbInstance, vbVersion};
    QTest::newRow("an engine that refuses the name")
        << 32 << QString() << QStringList{u"Name"_s} << QStringList{vbVersion, vbInstance};
}

// What each command hands the server it creates, seen by a stand-in served here under the
// server's class name: the environment object and the edition's bit size, the new wizard's ID
// 0 or the favourite's path, then Execute; the object is released at once.
void tst_AddInProgram::commandsHandOnTheEnvironment()
{
    QFETCH(int, bits);
    QFETCH(QString, command);
    QFETCH(QStringList, refuse);
    QFETCH(QStringList, taken);
    const bool favorite = command.isEmpty();
    const QString className = favorite             ? ClassName::Engine
                              : command == Library ? ClassName::Library
                                                   : ClassName::Editor;
    QStringList properties = favorite            ? QStringList{u"Name"_s}
                             : command == Editor ? QStringList{u"ID"_s}
                                                 : QStringList{};
    properties += {u"VBInstance"_s, u"VBVersion"_s};
    m_standInClass.emplace(standInClass(className, properties, favorite));
    const QDBusConnection bus
        = QDBusConnection::connectToBus(m_programs->bus().address(), u"standin"_s);
    QVERIFY(bus.isConnected());
    m_standIn = std::make_unique<AutomationServer>(bus);
    StandInVisit visit;
    visit.refuse = refuse;
    QString error;
    QVERIFY2(m_standIn->serveClass(
                 *m_standInClass, [&visit] { return new StandInObject(visit); }, error),
             qPrintable(error));
    const QString folder = u" Catalog\\Forms"_s;
    QVERIFY(publishFavorites(bits, favoriteEntries({u"Target"_s}, folder)));
    startEnvironment(bits);
    choose(favorite ? QStringList{Submenu, Favorites, u"&1. Target"_s}
                    : QStringList{Submenu, command});
    // Execute is the last thing the add-in calls, so once it is counted all the property writes
    // have been recorded and can be compared.
    QTRY_COMPARE_WITH_TIMEOUT(visit.executed, 1, 30000);
    // Each refused property was tried exactly once: a failed write is not repeated.
    QCOMPARE(visit.refused, refuse);
    QStringList names;
    for (const auto &[name, value] : std::as_const(visit.taken)) {
        names.append(name);
        if (name == u"VBInstance"_s)
            QCOMPARE(qdbus_cast<ObjectRef>(value), m_objects->applicationRef());
        else if (name == u"VBVersion"_s)
            QCOMPARE(value.value<qint16>(), qint16(bits));
        else if (name == u"ID"_s)
            QCOMPARE(value.value<qint32>(), 0);
        else if (name == u"Name"_s)
            QCOMPARE(value.toString(), folder + u"\\Target"_s);
    }
    // Compares names and order together, so a write that is missing, doubled or out of place fails
    // here even if its value was right.
    QCOMPARE(names, taken);
    QTRY_COMPARE(m_standIn->createdObjectCount(), 0);
    QVERIFY(m_messages->asked.isEmpty());
}

void tst_AddInProgram::environmentGoneLeavesLibraryAndEditorWorking_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("kvrnadd") << 32;
    QTest::newRow("kvrnad16") << 16;
}

void tst_AddInProgram::environmentGoneLeavesLibraryAndEditorWorking()
{
    QFETCH(int, bits);
    // Lists the add-in in "VB.INI" beforehand, because the child process only loads what is listed
    // there.
    QCOMPARE(QProcess::execute(QStringLiteral(KVRN_PROGRAM_DIR "/") + addInProgram(bits), {}), 0);
    // Given the test as its parent so that cleanup() finds and ends it when a check below returns
    // early.
    auto *environment = new QProcess(this);
    environment->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same test program again; main() sees "--environment" and turns it into the
    // windowless environment instead of running the tests.
    environment->start(QCoreApplication::applicationFilePath(),
                       {u"--environment"_s, QString::number(bits)});
    QVERIFY(environment->waitForReadyRead(30000));
    QCOMPARE(environment->readLine().trimmed(), QByteArray("clicked"));
    QTRY_VERIFY_WITH_TIMEOUT(onTheBus(LibraryInstance::busName()) && onTheBus(ClassName::Editor),
                             30000);
    // The process numbers are taken while all of them still hold their names, since the add-in is
    // expected to be gone shortly.
    const qint64 addIn = servicePid(addInClass(bits));
    const qint64 library = servicePid(ClassName::Library);
    const qint64 editor = servicePid(ClassName::Editor);
    remember(addIn);
    remember(library);
    remember(editor);
    ::kill(pid_t(environment->processId()), SIGKILL);
    // SIGKILL leaves the environment no chance to unload the add-in, so the add-in's program has
    // to notice the loss by itself.
    QVERIFY(environment->waitForFinished(10000));
    // The add-in goes with the environment that held it; the windows stay and work.
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(addIn), 20000);
    QVERIFY(processAlive(library));
    QVERIFY(processAlive(editor));
    QString error;
    QVERIFY2(callNew(ClassName::Library, u"Execute"_s, error), qPrintable(error));
    // The same process still owns the window, so the call was answered by the running library and
    // did not bring up a second one.
    QCOMPARE(servicePid(LibraryInstance::busName()), library);
    // Closed, they end.
    QVERIFY2(callNew(ClassName::Library, u"ShutDown"_s, error), qPrintable(error));
    QVERIFY2(callNew(ClassName::Editor, u"ShutDown"_s, error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(library) && !processAlive(editor), 20000);
}

void tst_AddInProgram::failedCommandIsPassedOver()
{
    // The library program cannot be started: its activation file is away.
    const QString file = m_programs->bus().dataHome() + u"/dbus-1/services/"_s + ClassName::Library
                         + u".service"_s;
    QVERIFY(QFile::rename(file, file + u".away"_s));
    // Puts the file back even when a check ends the test early; the library could not be started
    // for any later test otherwise.
    const auto restore = qScopeGuard([&] { QFile::rename(file + u".away"_s, file); });
    QVERIFY(publishFavorites(32, favoriteEntries({u"Before"_s})));
    startEnvironment(32);
    choose({Submenu, Library});
    // The add-in says nothing and goes on: its next command is carried out.
    QVERIFY(publishFavorites(32, favoriteEntries({u"After"_s})));
    // Serves as proof that the add-in survived: the list changes to "After" only if its program
    // still carries out commands.
    choose({Submenu, Refresh});
    QTRY_COMPARE_WITH_TIMEOUT(favoriteCaptions(), QStringList{u"&1. After"_s}, 30000);
    QVERIFY(!onTheBus(ClassName::Library));
    AutomationObject library;
    QString error;
    // Confirms that the library really cannot be started at this moment, so its absence from the
    // bus above is not just a slow start.
    QVERIFY(!AutomationObject::create(ClassName::Library, library, error));
    QVERIFY(m_messages->asked.isEmpty());
    QCOMPARE(m_host->connectedAddIns(), QStringList{ClassName::AddIn});
}

int main(int argc, char **argv)
{
    // Makes file dialogs Qt's own widgets, which the tests can find and answer; a dialog of the
    // platform would be out of their reach.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Decided before the test object is made, so the child runs no test and sets up no bus of its
    // own. mid(2) drops the program name and the switch, which leaves "32" or "16".
    if (arguments.value(1) == u"--environment"_s)
        return environmentChild(arguments.mid(2));
    tst_AddInProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_addinprogram.moc"
