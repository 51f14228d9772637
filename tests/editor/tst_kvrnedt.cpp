// The editor program kvrnedt started by activation on a bus of the test's own: the clients'
// calls, its end, and the engine's results window opening a run's wizard in it.

#include "support/enginerun.h"
#include "support/privatebus.h"
#include "support/registeredprograms.h"
#include "support/testcatalog.h"
#include "support/testenvironment.h"

#include "automation/automationclient.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "automation/editorlauncher.h"
#include "core/appinit.h"
#include "core/settings.h"
#include "engine/ui/enginewindows.h"
#include "engine/ui/frmresults.h"
#include "engine/wizardclass.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnectionInterface>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString recentEntry(int number)
{
    return getSetting(appKey(), u"Wizard"_s, u"LastFour"_s + QString::number(number), QString());
}

bool editorOnTheBus(const QDBusConnection &bus = QDBusConnection::sessionBus())
{
    return bus.interface()->isServiceRegistered(ClassName::Editor).value();
}

} // namespace

class tst_Kvrnedt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void shutDownEndsTheProgram();
    void secondClientReachesTheOpenWindow();
    void programEndsWithItsBus_data();
    void programEndsWithItsBus();
    void resultsSourceOpensTheWizard_data();
    void resultsSourceOpensTheWizard();

private:
    // A new editor object on `bus`; the program's process id goes into `pid`.
    AutomationObject createEditor(qint64 &pid,
                                  const QDBusConnection &bus = QDBusConnection::sessionBus());
    // Exit in the running editor, through an object of its own, which is then released.
    void shutDownRunningEditor();

    std::unique_ptr<RegisteredPrograms> m_programs;
    std::unique_ptr<AutomationServer> m_server; // serves the environment
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<ScriptedMessages> m_messages;
    qint32 m_formsFolder = 0;
    QList<qint64> m_pids;
};

void tst_Kvrnedt::initTestCase()
{
    m_programs = std::make_unique<RegisteredPrograms>(QStringList{u"kvrnedt"_s});
    QVERIFY2(m_programs->isValid(), qPrintable(m_programs->errorText()));
    m_server = std::make_unique<AutomationServer>(QDBusConnection::sessionBus());
    QString error;
    QVERIFY2(m_server->start(error), qPrintable(error));
    m_environment = std::make_unique<TestEnvironment>(*m_server);
    m_formsFolder = storeFolder(-1, u"Forms"_s);
    QVERIFY(m_formsFolder != 0);
}

void tst_Kvrnedt::init()
{
    // The program shares this process's settings; each case reads what its editor wrote.
    deleteSetting(appKey(), u"Wizard"_s);
    m_messages = std::make_unique<ScriptedMessages>();
}

void tst_Kvrnedt::cleanup()
{
    m_messages.reset();
    for (qint64 pid : std::as_const(m_pids))
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
}

void tst_Kvrnedt::cleanupTestCase()
{
    m_environment.reset();
    m_server.reset();
    m_programs.reset();
    // No editor outlives the bus that started it.
    for (qint64 pid : std::as_const(m_pids))
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
}

AutomationObject tst_Kvrnedt::createEditor(qint64 &pid, const QDBusConnection &bus)
{
    AutomationObject editor;
    QString error;
    if (!AutomationObject::create(ClassName::Editor, editor, error, bus)) {
        qWarning("CreateObject: %s", qPrintable(error));
        return editor;
    }
    pid = bus.interface()->servicePid(editor.ref().service).value();
    m_pids.append(pid);
    return editor;
}

void tst_Kvrnedt::shutDownRunningEditor()
{
    qint64 pid = 0;
    AutomationObject editor = createEditor(pid);
    QVERIFY(!editor.isNothing());
    QString error;
    QVERIFY2(editor.call(u"ShutDown"_s, {}, nullptr, error), qPrintable(error));
    editor.release();
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
}

void tst_Kvrnedt::shutDownEndsTheProgram()
{
    const qint32 id = storeWizard(m_formsFolder, u"About Box"_s, u"Text of About Box\r\n"_s);
    qint64 pid = 0;
    AutomationObject editor = createEditor(pid);
    QVERIFY(pid > 0);
    QString error;
    QVERIFY2(editor.set(u"ID"_s, QVariant::fromValue(id), error), qPrintable(error));
    QVERIFY2(editor.set(u"VBInstance"_s, QVariant::fromValue(m_environment->ref()), error),
             qPrintable(error));
    QVERIFY2(editor.set(u"VBVersion"_s, QVariant::fromValue(qint16(32)), error), qPrintable(error));
    QVERIFY2(editor.call(u"Execute"_s, {}, nullptr, error), qPrintable(error));
    QVERIFY2(editor.call(u"ShutDown"_s, {}, nullptr, error), qPrintable(error));
    editor.release();
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
    // The window loaded the wizard and kept it as the first recent entry as it closed.
    QCOMPARE(recentEntry(1), u"Catalog\\Forms\\About Box"_s);
}

void tst_Kvrnedt::secondClientReachesTheOpenWindow()
{
    const qint32 first = storeWizard(m_formsFolder, u"First"_s, u"Text of First\r\n"_s);
    const qint32 second = storeWizard(m_formsFolder, u"Second"_s, u"Text of Second\r\n"_s);
    qint64 pid = 0;
    {
        // As the library does: ID, Execute, release at once.
        AutomationObject editor = createEditor(pid);
        QString error;
        QVERIFY2(editor.set(u"ID"_s, QVariant::fromValue(first), error)
                     && editor.call(u"Execute"_s, {}, nullptr, error),
                 qPrintable(error));
        editor.release();
    }
    // Its window keeps the program past a check of its lifetime (one a second).
    QTest::qWait(1500);
    QVERIFY(processAlive(pid));
    qint64 samePid = 0;
    AutomationObject other = createEditor(samePid);
    QCOMPARE(samePid, pid);
    QString error;
    QVERIFY2(other.set(u"ID"_s, QVariant::fromValue(second), error)
                 && other.call(u"Execute"_s, {}, nullptr, error)
                 && other.call(u"ShutDown"_s, {}, nullptr, error),
             qPrintable(error));
    other.release();
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
    // The open window did not load the second wizard.
    QCOMPARE(recentEntry(1), u"Catalog\\Forms\\First"_s);
    QCOMPARE(recentEntry(2), QString());
}

void tst_Kvrnedt::programEndsWithItsBus_data()
{
    QTest::addColumn<bool>("window"); // Execute was called
    QTest::addColumn<bool>("held");   // the client still holds its object
    QTest::newRow("an object held, no window") << false << true;
    QTest::newRow("the window open, the object held") << true << true;
    QTest::newRow("only the window open") << true << false;
}

void tst_Kvrnedt::programEndsWithItsBus()
{
    QFETCH(bool, window);
    QFETCH(bool, held);
    PrivateSessionBus other(false);
    QVERIFY(other.isValid());
    QString error;
    QVERIFY2(registerProgramOn(other, u"kvrnedt"_s, error), qPrintable(error));
    const QString name = u"other"_s;
    qint64 pid = 0;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(other.address(), name);
        QVERIFY(bus.isConnected());
        AutomationObject editor = createEditor(pid, bus);
        QVERIFY(pid > 0);
        if (window)
            QVERIFY2(editor.call(u"Execute"_s, {}, nullptr, error), qPrintable(error));
        if (!held)
            editor.release();
        QTest::qWait(1500);
        QVERIFY(processAlive(pid));
        other.stop();
    }
    QDBusConnection::disconnectFromBus(name);
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 4000);
    // A window open was closed, not only hidden: it saved its settings as it closed.
    QCOMPARE(!getSetting(appKey(), u"Wizard"_s, u"ShowToolBar"_s, QString()).isEmpty(), window);
}

void tst_Kvrnedt::resultsSourceOpensTheWizard_data()
{
    QTest::addColumn<bool>("catalog"); // a catalog run; else a text run, as the editor's
    QTest::newRow("a catalog run: its wizard opens in the editor") << true;
    QTest::newRow("a text run: the window only closes") << false;
}

void tst_Kvrnedt::resultsSourceOpensTheWizard()
{
    QFETCH(bool, catalog);
    const qint32 id
        = catalog ? storeWizard(m_formsFolder, u"Sourced"_s, u"Text of Sourced\r\n"_s) : 0;
    WizardClass engine;
    auto *windows = EngineWindows::attach(
        engine, std::make_shared<AutomationEditorLauncher>(QDBusConnection::sessionBus()));
    if (catalog) {
        engine.setID(id);
    } else {
        setTextWizard(engine, u"Text of Sourced\n"_s);
        engine.setName(u"Sourced"_s);
    }
    engine.Execute(&engine);
    QPointer<frmResults> results = windows->results();
    QVERIFY(results && results->isVisible());
    QCOMPARE(results->txtWizard()->toPlainText(), u"Text of Sourced\n"_s);
    results->menuItem(frmResults::Source)->trigger();
    QVERIFY(m_messages->asked.isEmpty());
    // Either way the run is over and its window gone.
    QVERIFY(!results || !results->isVisible());
    QVERIFY(!engine.Processing());
    QCOMPARE(editorOnTheBus(), catalog);
    if (!catalog)
        return;
    shutDownRunningEditor();
    QCOMPARE(recentEntry(1), u"Catalog\\Forms\\Sourced"_s);
}

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    tst_Kvrnedt test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kvrnedt.moc"
