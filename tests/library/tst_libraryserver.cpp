// The library program over a real session bus: LibraryClass served by this process with its
// window shown here while a client in another process drives it; the question about a second
// library; the hand-over of a wizard to a kvrneng started by activation; and the real kvrnlib
// program started by activation, which ends with its window and with its bus.

#include "support/busclients.h"
#include "support/busengine.h"
#include "support/dialoganswers.h"
#include "support/librarywindow.h"
#include "support/privatebus.h"
#include "support/standineditor.h"
#include "support/testcatalog.h"
#include "support/testenvironment.h"
#include "support/unwritablesettings.h"

#include "automation/automationclient.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "automation/devenvironmentproxy.h"
#include "automation/serverstart.h"
#include "automation/waitedcall.h"
#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/settings.h"
#include "core/wizardrecord.h"
#include "library/libraryprocess.h"
#include "library/myoutline.h"
#include "library/server/automationhandover.h"
#include "library/server/libraryclass.h"
#include "library/server/libraryclassautomation.h"
#include "library/server/libraryhost.h"
#include "library/server/libraryinstance.h"
#include "library/server/libraryprogram.h"
#include "library/ui/frmlibrary.h"
#include "library/ui/frmsearch.h"
#include "library/ui/librarycommands.h"
#include "support/dialoganswers.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTreeView>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// ---- The client in another process ----------------------------------------------------

// Drives the library as the add-in does: creates LibraryClass, sets VBInstance (an environment
// of its own when the job says so) and VBVersion, calls Execute and says so; then, for each
// line of its standard input, "shutdown" calls ShutDown; at the end of the input it releases the
// object.
int runClient(const QJsonObject &job)
{
    registerAutomationTypes();
    ClientEnvironment own;
    QString error;
    if (!own.start(job.value(u"environment"_s).toBool(), error))
        return std::fprintf(stderr, "client: %s\n", qPrintable(error)), 3;
    AutomationObject library;
    if (!AutomationObject::create(ClassName::Library, library, error))
        return std::fprintf(stderr, "client: %s\n", qPrintable(error)), 3;
    const ObjectRef environmentRef = own.ref();
    if (!library.set(u"VBInstance"_s, QVariant::fromValue(environmentRef), error)
        || !library.set(u"VBVersion"_s, QVariant::fromValue(qint16(32)), error)
        || !library.call(u"Execute"_s, {}, nullptr, error))
        return std::fprintf(stderr, "client: %s\n", qPrintable(error)), 3;
    std::printf("executed %s %s\n", qPrintable(environmentRef.service),
                qPrintable(environmentRef.path.path()));
    std::fflush(stdout);
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    for (QByteArray line = in.readLine(); !line.isEmpty(); line = in.readLine()) {
        if (line.trimmed() == "shutdown") {
            if (!library.call(u"ShutDown"_s, {}, nullptr, error))
                return std::fprintf(stderr, "client: %s\n", qPrintable(error)), 3;
            std::printf("shut down\n");
            std::fflush(stdout);
        }
    }
    library.release();
    return 0;
}

// A wizard with one question, stored in the catalog the layer works on; its key.
qint32 storeAskingWizard(const QString &name)
{
    return storeWizard(RootFolderID, name,
                       u"<PROMPT> FB,Caption,\"Caption?\",\"Hello\"\r\n<Caption>\r\n"_s);
}

QStringList outlineRows(frmLibrary *window)
{
    QStringList rows;
    for (int row = 0; row < window->outlineModel().outlineRowCount(); ++row)
        rows.append(window->outlineModel().rowText(row));
    return rows;
}

const QStringList StarterFolders = {u" Catalog"_s,        u"Documents"_s, u"Forms"_s,
                                    u"Getting Started"_s, u"Modules"_s,   u"Procedures"_s};

} // namespace

class tst_LibraryServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void clientShowsTheWindowAndShutsItDown_data();
    void clientShowsTheWindowAndShutsItDown();
    void memberOrderOnTheBus();
    void secondLibrary_data();
    void secondLibrary();
    void executeIsAnsweredBeforeTheDatabaseDialog_data();
    void executeIsAnsweredBeforeTheDatabaseDialog();
    void wizardRunsInTheEngine_data();
    void wizardRunsInTheEngine();
    void hitOfTheSearchRunsInTheEngine();
    void openReachesTheEditor_data();
    void openReachesTheEditor();
    void editorMissing();
    void editorRefusingTheEnvironment();
    void programByActivation_data();
    void programByActivation();

private:
    void serveInProcess();
    frmLibrary *shownWindow() const;
    // The engine program started by activation runs the wizard and waits at its question, with
    // the environment and bit size the library was given; the run is cancelled and the program
    // ends.
    void engineRunsAndIsCancelled(const QString &wizardName, qint16 version = 0,
                                  const TestEnvironment *environment = nullptr);

    std::unique_ptr<RegisteredEngine> m_engine;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<AutomationServer> m_server;
    QPointer<LibraryHost> m_host;
    QList<int> m_endings; // the statuses the program was told to end with
    QString m_catalog;    // the catalog of the engine's and the library's settings
    QString m_starter;    // a copy of the starter catalog
    QTemporaryDir m_scratch;
    QList<qint64> m_programPids;
};

void tst_LibraryServer::initTestCase()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    m_engine = std::make_unique<RegisteredEngine>();
    QVERIFY2(m_engine->isValid(), qPrintable(m_engine->errorText()));
    m_catalog = dbDatabaseName();
    m_starter = m_scratch.filePath(u"KVRN97.MDB"_s);
    QVERIFY(QFile::copy(QStringLiteral(KVRN_PROGRAM_DIR "/KVRN97.MDB"), m_starter));
    QFile::setPermissions(m_starter, QFile::ReadOwner | QFile::WriteOwner);
    m_messages = std::make_unique<ScriptedMessages>();
}

void tst_LibraryServer::cleanupTestCase()
{
    m_server.reset();
    m_engine.reset();
    // Every program started by activation has ended with the bus or before.
    for (qint64 pid : std::as_const(m_programPids))
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
}

void tst_LibraryServer::init()
{
    libraryProcess() = LibraryProcess();
    m_endings.clear();
    m_messages->asked.clear();
    m_messages->answers.clear();
    dbSetDatabaseName(m_catalog);
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, m_catalog);
    deleteSetting(appKey(), u"Directory"_s);
}

void tst_LibraryServer::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    endClients(this);
    if (m_server) {
        QTRY_COMPARE_WITH_TIMEOUT(m_server->createdObjectCount(), 0, 10000);
        m_server.reset();
    }
    QVERIFY(waitForNameGone(ClassName::Library));
}

void tst_LibraryServer::serveInProcess()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_server = std::make_unique<AutomationServer>(bus);
    m_host = new LibraryHost(
        bus, std::make_shared<AutomationHandOver>(bus),
        [this](int status) { m_endings.append(status); }, m_server.get());
    QString error;
    QVERIFY2(m_server->serveClass(
                 libraryClassAutomation(), [this] { return createServedLibrary(*m_host); }, error),
             qPrintable(error));
}

frmLibrary *tst_LibraryServer::shownWindow() const
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<frmLibrary *>(w); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// ---- In this process --------------------------------------------------------------------------

void tst_LibraryServer::clientShowsTheWindowAndShutsItDown_data()
{
    QTest::addColumn<bool>("environment");
    QTest::newRow("without an environment") << false;
    QTest::newRow("with the client's environment") << true;
}

void tst_LibraryServer::clientShowsTheWindowAndShutsItDown()
{
    QFETCH(bool, environment);
    dbSetDatabaseName(m_starter);
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, m_starter);
    serveInProcess();
    QProcess *client = startJsonClient(this, {{u"environment"_s, environment}});
    QTRY_VERIFY_WITH_TIMEOUT(client->canReadLine(), 30000);
    const QList<QByteArray> said = client->readLine().trimmed().split(' ');
    QCOMPARE(said.value(0), QByteArray("executed"));

    // The window comes up once Execute has been answered, with the starter catalog.
    QTRY_VERIFY(shownWindow());
    frmLibrary *window = shownWindow();
    QCOMPARE(window->windowTitle(), u"Quorvane Tesselo 97 Library"_s);
    QCOMPARE(window->findChild<QTreeView *>(u"MyOutline"_s), window->outline());
    QCOMPARE(outlineRows(window), StarterFolders);
    QCOMPARE(libraryProcess().VBVersion, qint16(32));
    const ObjectRef kept = DevEnvironmentProxy::refOf(libraryProcess().VBInstance);
    QCOMPARE(kept.isNothing(), !environment);
    if (environment)
        QCOMPARE(kept.service.toUtf8() + ' ' + kept.path.path().toUtf8(),
                 said.value(1) + ' ' + said.value(2));
    // Known on the bus as the library that shows its window.
    QCOMPARE(
        QDBusConnection::sessionBus().interface()->servicePid(LibraryInstance::busName()).value(),
        QCoreApplication::applicationPid());

    // ShutDown is the Exit command: the window saves its settings and goes.
    client->write("shutdown\n");
    QTRY_VERIFY_WITH_TIMEOUT(client->canReadLine(), 30000);
    QCOMPARE(client->readLine().trimmed(), QByteArray("shut down"));
    QTRY_VERIFY(!shownWindow());
    QVERIFY(!m_host->window());
    QCOMPARE(getSetting(appKey(), u"Directory"_s, u"SortMethod"_s, QString()), u"801"_s);
    QVERIFY(!libraryProcess().VBInstance);
    QVERIFY(!QDBusConnection::sessionBus()
                 .interface()
                 ->isServiceRegistered(LibraryInstance::busName())
                 .value());
    client->closeWriteChannel();
    QVERIFY(client->waitForFinished(30000));
    QCOMPARE(client->exitCode(), 0);
    QVERIFY(m_messages->asked.isEmpty());
    QVERIFY(m_endings.isEmpty());
}

void tst_LibraryServer::memberOrderOnTheBus()
{
    serveInProcess();
    // A second connection: a call of this process to its own objects goes over the bus.
    const QString name = u"memberReader"_s;
    const auto disconnect = qScopeGuard([&] { QDBusConnection::disconnectFromBus(name); });
    QDBusConnection other = QDBusConnection::connectToBus(m_engine->bus().address(), name);
    QVERIFY(other.isConnected());
    QDBusMessage create = QDBusMessage::createMethodCall(
        ClassName::Library, u"/"_s, u"QuorvaneTesselo.Automation"_s, u"CreateObject"_s);
    const QDBusMessage created = waitedCall(other, create);
    QCOMPARE(created.type(), QDBusMessage::ReplyMessage);
    const QString path = qdbus_cast<QDBusObjectPath>(created.arguments().value(0)).path();
    QDBusMessage question = QDBusMessage::createMethodCall(
        ClassName::Library, path, u"org.freedesktop.DBus.Introspectable"_s, u"Introspect"_s);
    const QString xml = waitedCall(other, question).arguments().value(0).toString();
    qsizetype at = 0;
    for (const QString &member :
         {u"VBInstance"_s, u"VBVersion"_s, u"Execute"_s, u"ShutDown"_s, u"Release"_s}) {
        const qsizetype found = xml.indexOf(u"name=\""_s + member + u'"', at);
        QVERIFY2(found > at, qPrintable(member));
        at = found;
    }
    QVERIFY(xml.contains(u"<property name=\"VBInstance\" type=\"(so)\" access=\"write\">"_s));
    QVERIFY(xml.contains(u"<property name=\"VBVersion\" type=\"n\" access=\"write\">"_s));
    QDBusMessage release = QDBusMessage::createMethodCall(
        ClassName::Library, path, u"QuorvaneTesselo.Automation"_s, u"Release"_s);
    waitedCall(other, release);
}

void tst_LibraryServer::secondLibrary_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("otherActivated");
    QTest::addColumn<bool>("ends");
    QTest::newRow("No: the other window comes up, this program ends")
        << MessageResponse::No << false << true << true;
    QTest::newRow("Yes: a second window") << MessageResponse::Yes << true << false << false;
    QTest::newRow("no answer: nothing") << 0 << false << false << false;
}

void tst_LibraryServer::secondLibrary()
{
    QFETCH(int, answer);
    QFETCH(bool, windowShown);
    QFETCH(bool, otherActivated);
    QFETCH(bool, ends);
    // Another library program on the bus, with its window up.
    const QString name = u"other library"_s;
    const auto disconnect = qScopeGuard([&] { QDBusConnection::disconnectFromBus(name); });
    QDBusConnection otherBus = QDBusConnection::connectToBus(m_engine->bus().address(), name);
    int activations = 0;
    {
        LibraryInstance other(otherBus);
        other.claim([&] { ++activations; });
        QTRY_VERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(
            LibraryInstance::busName()));
        LibraryHost host(QDBusConnection::sessionBus(), nullptr,
                         [this](int status) { m_endings.append(status); });
        LibraryClass library(host);
        library.setVBVersion(32);
        library.setVBInstance(DevEnvironmentProxy::fromRef(
            ObjectRef{otherBus.baseService(), QDBusObjectPath(u"/Environment"_s)}));
        m_messages->answers = {answer};
        library.Execute();
        // A window to show comes up after the call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCOMPARE(m_messages->asked.size(), 1);
        QCOMPARE(m_messages->asked.first().text,
                 u"There is already an instance of 'Quorvane Tesselo 97 Library' running. Do "
                 "you want to start another instance."_s);
        QCOMPARE(m_messages->asked.first().buttons, MessageButtons::YesNo);
        QCOMPARE(bool(shownWindow()), windowShown);
        QCOMPARE(activations > 0, otherActivated);
        QCOMPARE(!m_endings.isEmpty(), ends);
        // Both answers that go on drop the environment; no answer keeps it.
        QCOMPARE(!libraryProcess().VBInstance, answer != 0);
        // The program that shows its own window asks no more.
        if (windowShown) {
            library.Execute();
            QCOMPARE(m_messages->asked.size(), 1);
            shownWindow()->close();
        }
    }
}

void tst_LibraryServer::executeIsAnsweredBeforeTheDatabaseDialog_data()
{
    QTest::addColumn<bool>("choose"); // the starter catalog in the dialog; else Cancel
    QTest::newRow("another catalog chosen: the window shows it") << true;
    QTest::newRow("the dialog cancelled: the login's message, and the program ends") << false;
}

void tst_LibraryServer::executeIsAnsweredBeforeTheDatabaseDialog()
{
    QFETCH(bool, choose);
    // The settings name a catalog that cannot be opened: loading asks for another one.
    const QString missing = m_scratch.filePath(u"MISSING.MDB"_s);
    dbSetDatabaseName(missing);
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, missing);
    serveInProcess();
    QProcess *client = startJsonClient(this, {{u"environment"_s, false}});
    bool answeredMeanwhile = false;
    QString caption;
    DialogAnswers answers([&](QDialog &dialog) {
        caption = dialog.windowTitle();
        // The client's Execute has returned while the dialog waits for the user.
        QEventLoop wait;
        connect(client, &QProcess::readyReadStandardOutput, &wait, &QEventLoop::quit);
        QTimer::singleShot(30000, &wait, &QEventLoop::quit);
        if (!client->canReadLine())
            wait.exec();
        answeredMeanwhile = client->canReadLine();
        if (choose)
            chooseFile(dialog, m_starter);
    });
    QTRY_VERIFY_WITH_TIMEOUT(!answers.shown.isEmpty(), 30000);
    QCOMPARE(answers.shown, QStringList{u"QFileDialog"_s});
    QCOMPARE(caption, u"Current Database"_s);
    QVERIFY(answeredMeanwhile);
    QVERIFY(client->readLine().startsWith("executed"));
    if (choose) {
        QTRY_VERIFY(shownWindow());
        QCOMPARE(outlineRows(shownWindow()), StarterFolders);
        QCOMPARE(getSetting(appKey(), u"General"_s, u"DatabaseName"_s, QString()), m_starter);
        QVERIFY(m_messages->asked.isEmpty());
        QVERIFY(m_endings.isEmpty());
    } else {
        QTRY_COMPARE(m_endings, QList<int>{0});
        QCOMPARE(m_messages->asked.size(), 1);
        QVERIFY(m_messages->asked.first().text.startsWith(u"Error occurred in DBLogin: "_s));
        QVERIFY(!shownWindow());
    }
    client->closeWriteChannel();
    QVERIFY(client->waitForFinished(30000));
    QCOMPARE(client->exitCode(), 0);
}

void tst_LibraryServer::wizardRunsInTheEngine_data()
{
    QTest::addColumn<bool>("environment"); // an environment of this process given to the library
    QTest::addColumn<qint16>("version");
    QTest::newRow("started by itself: no environment, bit size 0") << false << qint16(0);
    QTest::newRow("from the 32-bit add-in") << true << qint16(32);
    QTest::newRow("from the 16-bit add-in") << true << qint16(16);
}

void tst_LibraryServer::wizardRunsInTheEngine()
{
    QFETCH(bool, environment);
    QFETCH(qint16, version);
    const QString wizardName = u"Asks a caption, "_s + QString::number(version);
    const qint32 id = storeAskingWizard(wizardName);
    QVERIFY(id > 0);
    serveInProcess();
    std::unique_ptr<TestEnvironment> own;
    if (environment)
        own = std::make_unique<TestEnvironment>(*m_server);
    // As a client sets them.
    {
        LibraryClass library(*m_host);
        library.setVBVersion(version);
        library.setVBInstance(own ? DevEnvironmentProxy::fromRef(own->ref()) : nullptr);
    }
    QVERIFY(m_host->showWindow());
    frmLibrary *window = m_host->window();
    QVERIFY(window);
    // The wizard in the list, made current by a click.
    window->ListBoxHasFocus();
    const int row = window->listModel().rowOfWizard(id);
    QVERIFY(row >= 0);
    clickListRow(*window, row);
    QCOMPARE(window->settings().WizardID, id);
    window->MenuClick(LibraryCommand::ExecuteWizard);
    QVERIFY2(m_messages->asked.isEmpty(), qPrintable(m_messages->asked.value(0).text));
    engineRunsAndIsCancelled(wizardName, version, own.get());
    window->close();
}

void tst_LibraryServer::engineRunsAndIsCancelled(const QString &wizardName, qint16 version,
                                                 const TestEnvironment *environment)
{
    // The engine started by activation runs the wizard: it waits at its question.
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QVERIFY(bus->isServiceRegistered(ClassName::Engine));
    const QString engineName = bus->serviceOwner(ClassName::Engine).value();
    const qint64 pid = bus->servicePid(ClassName::Engine).value();
    m_programPids.append(pid);
    const AutomationObject engine = AutomationObject::attach(
        {engineName, QDBusObjectPath(u"/WizardClass/1"_s)}, ClassName::Engine);
    QString error;
    bool processing = false;
    QVERIFY2(engine.get(u"Processing"_s, processing, error), qPrintable(error));
    QVERIFY(processing);
    QString name;
    QVERIFY2(engine.get(u"Name"_s, name, error), qPrintable(error));
    QCOMPARE(name, wizardName);
    // The environment and its bit size, handed on as the library got them.
    qint16 handedVersion = -1;
    QVERIFY2(engine.get(u"VBVersion"_s, handedVersion, error), qPrintable(error));
    QCOMPARE(handedVersion, version);
    ObjectRef handedEnvironment;
    QVERIFY2(engine.get(u"VBInstance"_s, handedEnvironment, error), qPrintable(error));
    QCOMPARE(handedEnvironment.isNothing(), !environment);
    if (environment) {
        QCOMPARE(handedEnvironment.service, QDBusConnection::sessionBus().baseService());
        QCOMPARE(handedEnvironment.path, environment->ref().path);
    }

    // The run cancelled, the engine program goes.
    QVERIFY2(BusEngineRun::act(engine, UserAction::Cancel, ScrollAction::Continue, error),
             qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 20000);
}

void tst_LibraryServer::hitOfTheSearchRunsInTheEngine()
{
    const qint32 id = storeAskingWizard(u"Found by its name"_s);
    QVERIFY(id > 0);
    serveInProcess();
    QVERIFY(m_host->showWindow());
    frmLibrary *window = m_host->window();
    QVERIFY(window);
    QStringList hits;
    DialogAnswers answers([&hits](QDialog &dialog) {
        auto *search = qobject_cast<frmSearch *>(&dialog);
        if (!search)
            return;
        search->findChild<QLineEdit *>(u"txtSearch"_s)->setText(u"BY ITS name"_s);
        search->findChild<QRadioButton *>(u"optScope(2)"_s)->setChecked(true);
        search->findChild<QRadioButton *>(u"optLookIn(2)"_s)->setChecked(true);
        search->press(frmSearch::Search);
        auto *list = search->findChild<QListWidget *>(u"lResults"_s);
        for (int i = 0; i < list->count(); ++i)
            hits.append(list->item(i)->text());
        list->setCurrentRow(0);
        search->press(frmSearch::Execute);
        search->press(frmSearch::Close);
    });
    window->MenuClick(LibraryCommand::FindWizard);
    QCOMPARE(answers.shown, QStringList{u"frmSearch"_s});
    QCOMPARE(hits, QStringList{u" Catalog\\Found by its name"_s});
    QVERIFY2(m_messages->asked.isEmpty(), qPrintable(m_messages->asked.value(0).text));
    engineRunsAndIsCancelled(u"Found by its name"_s);
    window->close();
}

void tst_LibraryServer::openReachesTheEditor_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("writable"); // the settings store can be written
    QTest::addColumn<bool>("opened");   // the wizard of the list is open in the editor
    QTest::addColumn<QString>("message");
    QTest::newRow("Open Wizard of the File menu")
        << int(LibraryCommand::OpenWizard) << true << true << QString();
    QTest::newRow("Open Wizard of the list's pop-up menu")
        << int(LibraryCommand::PopupOpenWizard) << true << true << QString();
    QTest::newRow("New Wizard: the editor learns the folder")
        << int(LibraryCommand::NewWizard) << true << false << QString();
    QTest::newRow("New Wizard with settings that cannot be written: said once")
        << int(LibraryCommand::NewWizard) << false << false
        << u"The editor is open, but the settings could not be written: the new wizard goes to "
           "the folder the editor chose before."_s;
}

void tst_LibraryServer::openReachesTheEditor()
{
    QFETCH(int, command);
    QFETCH(bool, writable);
    QFETCH(bool, opened);
    QFETCH(QString, message);
    deleteSetting(appKey(), u"Wizard"_s);
    const QString wizardName = u"Opened by "_s + QString::fromLatin1(QTest::currentDataTag());
    const qint32 id = storeAskingWizard(wizardName);
    QVERIFY(id > 0);
    // A bus of its own where the editor is registered (on the test's bus it is not).
    PrivateSessionBus other(false);
    QVERIFY(other.isValid());
    QString error;
    QVERIFY2(registerProgramOn(other, u"kvrnedt"_s, error), qPrintable(error));
    const QString busName = u"library with an editor"_s;
    const auto disconnect = qScopeGuard([&] { QDBusConnection::disconnectFromBus(busName); });
    QDBusConnection bus = QDBusConnection::connectToBus(other.address(), busName);
    QVERIFY(bus.isConnected());
    QPointer<frmLibrary> window = new frmLibrary(std::make_shared<AutomationHandOver>(bus));
    const auto closeWindow = qScopeGuard([&] { delete window.data(); });
    QVERIFY(window->load());
    window->show();
    window->ListBoxHasFocus();
    const int row = window->listModel().rowOfWizard(id);
    QVERIFY(row >= 0);
    clickListRow(*window, row);
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, 0);
    {
        UnwritableSettings unwritable;
        if (writable)
            unwritable.restore();
        else
            QVERIFY(unwritable.isValid());
        window->MenuClick(command);
    }
    QCOMPARE(m_messages->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A new wizard goes into the folder the list shows, when that could be recorded.
    if (command == LibraryCommand::NewWizard)
        QCOMPARE(getSetting(appKey(), u"Directory"_s, u"TreeID"_s, QString()).toInt(),
                 writable ? window->settings().TreeID : 0);

    // The editor program started by activation keeps its window up after the library let go.
    QVERIFY(bus.interface()->isServiceRegistered(ClassName::Editor));
    const qint64 pid = bus.interface()->servicePid(ClassName::Editor).value();
    m_programPids.append(pid);
    QVERIFY(processAlive(pid));
    // Its window has the wizard: Exit keeps it as the first recent entry as the window closes.
    AutomationObject editor;
    QVERIFY2(AutomationObject::create(ClassName::Editor, editor, error, bus), qPrintable(error));
    QCOMPARE(servingPid(editor.ref(), bus), pid);
    QVERIFY2(editor.call(u"ShutDown"_s, {}, nullptr, error), qPrintable(error));
    editor.release();
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 20000);
    QCOMPARE(getSetting(appKey(), u"Wizard"_s, u"LastFour1"_s, QString()),
             opened ? u"Catalog\\"_s + wizardName : QString());
}

void tst_LibraryServer::editorMissing()
{
    serveInProcess();
    QVERIFY(m_host->showWindow());
    frmLibrary *window = m_host->window();
    libraryProcess().VBInstance = DevEnvironmentProxy::fromRef(
        ObjectRef{QDBusConnection::sessionBus().baseService(), QDBusObjectPath(u"/Nowhere"_s)});
    window->MenuClick(LibraryCommand::NewWizard);
    // No editor is registered on this bus: the command says why, and the environment goes.
    QCOMPARE(m_messages->asked.size(), 1);
    QCOMPARE(m_messages->asked.first().text, u"The program is not installed for this session."_s);
    QVERIFY(!libraryProcess().VBInstance);
    window->close();
}

// ---- The kvrnlib program ----------------------------------------------------------------------

// An editor that does not take the environment opens the wizard without it, and the library
// lets go of its environment, as it does when the engine refuses it.
void tst_LibraryServer::editorRefusingTheEnvironment()
{
    const qint32 id = storeAskingWizard(u"Opened without the environment"_s);
    QVERIFY(id > 0);
    PrivateSessionBus other(false);
    QVERIFY(other.isValid());
    const QString editorConnection = u"stand-in editor"_s;
    const QString libraryConnection = u"library with a stand-in editor"_s;
    QDBusConnection editorBus = QDBusConnection::connectToBus(other.address(), editorConnection);
    QDBusConnection libraryBus = QDBusConnection::connectToBus(other.address(), libraryConnection);
    QVERIFY(editorBus.isConnected());
    QVERIFY(libraryBus.isConnected());
    EditorVisit visit;
    auto editorServer = std::make_unique<AutomationServer>(editorBus);
    const auto disconnect = qScopeGuard([&] {
        editorServer.reset();
        QDBusConnection::disconnectFromBus(editorConnection);
        QDBusConnection::disconnectFromBus(libraryConnection);
    });
    QString error;
    QVERIFY2(editorServer->serveClass(
                 standInEditorClass(), [&visit] { return new StandInEditor(visit); }, error),
             qPrintable(error));
    QPointer<frmLibrary> window = new frmLibrary(std::make_shared<AutomationHandOver>(libraryBus));
    const auto closeWindow = qScopeGuard([&] { delete window.data(); });
    QVERIFY(window->load());
    window->show();
    window->ListBoxHasFocus();
    const int row = window->listModel().rowOfWizard(id);
    QVERIFY(row >= 0);
    clickListRow(*window, row);
    libraryProcess().VBInstance = DevEnvironmentProxy::fromRef(
        ObjectRef{QDBusConnection::sessionBus().baseService(), QDBusObjectPath(u"/Nowhere"_s)});
    libraryProcess().VBVersion = 32;
    window->MenuClick(LibraryCommand::OpenWizard);
    QVERIFY2(m_messages->asked.isEmpty(), qPrintable(m_messages->asked.value(0).text));
    QCOMPARE(visit.id, id);
    QVERIFY(visit.executed);
    QVERIFY(!libraryProcess().VBInstance);
}

void tst_LibraryServer::programByActivation_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("ShutDown, then the release") << u"shutdown"_s;
    QTest::newRow("the bus goes away") << u"bus"_s;
}

void tst_LibraryServer::programByActivation()
{
    QFETCH(QString, end);
    // The program reads the settings of this process: the starter catalog.
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, m_starter);
    PrivateSessionBus other(false);
    QVERIFY(other.isValid());
    QString error;
    QVERIFY2(registerProgramOn(other, u"kvrnlib"_s, error), qPrintable(error));
    const QString name = u"kvrnlib client"_s;
    const auto disconnect = qScopeGuard([&] { QDBusConnection::disconnectFromBus(name); });
    QDBusConnection bus = QDBusConnection::connectToBus(other.address(), name);
    QVERIFY(bus.isConnected());
    AutomationObject library;
    QVERIFY2(AutomationObject::create(ClassName::Library, library, error, bus), qPrintable(error));
    const qint64 pid = servingPid(library.ref(), bus);
    m_programPids.append(pid);
    QVERIFY(processAlive(pid));
    QVERIFY2(library.set(u"VBVersion"_s, QVariant::fromValue(qint16(16)), error),
             qPrintable(error));
    QVERIFY2(library.call(u"Execute"_s, {}, nullptr, error), qPrintable(error));
    // Its window comes up: the program holds the name of the library that shows its window.
    QTRY_COMPARE(bus.interface()->servicePid(LibraryInstance::busName()).value(), pid);

    if (end == u"shutdown"_s) {
        QVERIFY2(library.call(u"ShutDown"_s, {}, nullptr, error), qPrintable(error));
        QTRY_VERIFY(!bus.interface()->isServiceRegistered(LibraryInstance::busName()).value());
        // The window saved its settings as it closed.
        QTRY_COMPARE(getSetting(appKey(), u"Directory"_s, u"SortMethod"_s, QString()), u"801"_s);
        // The client's hold keeps the program; the release ends it.
        QVERIFY(processAlive(pid));
        library.release();
    } else {
        library.release();
        // The window keeps the program while the bus is there.
        QVERIFY(processAlive(pid));
        QDBusConnection::disconnectFromBus(name);
        other.stop();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 20000);
}

int main(int argc, char **argv)
{
    if (argc > 2 && qstrcmp(argv[1], "--client") == 0) {
        QCoreApplication app(argc, argv);
        return runClient(QJsonDocument::fromJson(QByteArray(argv[2])).object());
    }
    QApplication app(argc, argv);
    tst_LibraryServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_libraryserver.moc"
