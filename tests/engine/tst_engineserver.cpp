// The engine program over a real session bus: kvrneng started by activation, and the engine
// served by this process with its windows driven here while a client in another process
// drives the run.

#include "support/busclients.h"
#include "support/busengine.h"
#include "support/dialoganswers.h"
#include "support/privatebus.h"
#include "support/testcatalog.h"
#include "support/testenvironment.h"

#include "automation/automationclient.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "automation/propertywatch.h"
#include "automation/serverstart.h"
#include "core/appinit.h"
#include "core/crlf.h"
#include "core/settings.h"
#include "engine/server/engineprogram.h"
#include "engine/server/wizardclassautomation.h"
#include "engine/ui/frmexecute.h"
#include "engine/ui/frmresults.h"
#include "engine/wizardclass.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// ---- The client in another process ----------------------------------------------------

// Runs a wizard the way the editor does, as a JSON job says: sets the text-mode
// properties, an environment of its own when asked, executes, polls Processing and prints
// what it read as JSON. "sayExecuted" prints a line when every Execute has returned; "vanish"
// leaves the bus right after Execute, without a release.
int runClient(const QJsonObject &job)
{
    // Comes before the first use of the bus, because ObjectRef values travel in the calls below.
    registerAutomationTypes();
    ClientEnvironment own;
    QString error;
    // The comma expression prints the message and still returns 3. Failures of setup, of Execute
    // and of the wait for the end all leave with this code, while a finished run gives 0.
    if (!own.start(job.value(u"environment"_s).toBool(), error))
        return std::fprintf(stderr, "client: %s\n", qPrintable(error)), 3;
    // Tested for null before its uses below, since a job need not ask for an environment.
    TestEnvironment *environment = own.environment();
    BusEngineRun run;
    BusEngineRun::Wizard wizard;
    wizard.text = job.value(u"text"_s).toString();
    wizard.name = job.value(u"name"_s).toString();
    wizard.notes = job.value(u"notes"_s).toString();
    if (!run.create(error))
        return std::fprintf(stderr, "client: %s\n", qPrintable(error)), 3;
    AutomationObject &engine = run.object();
    // A job with a catalogPath sets Name alone. Its text, name and notes are then not sent, so the
    // run is a catalog run rather than a text-mode one.
    const bool configured
        = job.contains(u"catalogPath"_s)
              ? engine.set(u"Name"_s, job.value(u"catalogPath"_s).toString(), error)
              : run.setWizard(wizard, error);
    if (!configured)
        return std::fprintf(stderr, "client: %s\n", qPrintable(error)), 3;
    if (environment) {
        // The value must be a 16-bit integer: the engine answers a 32-bit one with InvalidArgs, as
        // wrongCallsGetErrors checks.
        engine.set(u"VBVersion"_s, QVariant::fromValue(qint16(32)), error);
        engine.set(u"VBInstance"_s, QVariant::fromValue(environment->ref()), error);
    }
    // Printed before Execute, because Execute does not return while it shows a message box, and
    // objectInsideAMessageBoxIsNotCollected needs the reference during that time.
    if (job.value(u"printRef"_s).toBool()) {
        std::printf("%s %s\n", qPrintable(engine.ref().service),
                    qPrintable(engine.ref().path.path()));
        // Standard output is a pipe here and so is buffered in blocks. Without the flush the test
        // would wait for a line that has not left this process.
        std::fflush(stdout);
    }
    // One Execute unless the job says otherwise. secondExecuteIsIgnored asks for two.
    const int executions = job.value(u"executions"_s).toInt(1);
    for (int i = 0; i < executions; ++i) {
        if (!run.execute(error))
            return std::fprintf(stderr, "client: Execute: %s\n", qPrintable(error)), 3;
    }
    if (job.value(u"sayExecuted"_s).toBool()) {
        // secondExecuteIsIgnored reads this line before it counts dialogs, and so knows that both
        // calls have come back.
        std::printf("executed\n");
        std::fflush(stdout);
    }
    if (job.value(u"vanish"_s).toBool()) {
        // Service and path are separated by one space, and the tests split the line there into
        // exactly two parts to rebuild the ObjectRef.
        std::printf("%s %s\n", qPrintable(engine.ref().service),
                    qPrintable(engine.ref().path.path()));
        std::fflush(stdout);
        // Ends the process without running destructors, so nothing can send a release on the way
        // out. The engine can learn of the departure only from the bus. The flush above is needed
        // because _Exit need not write out buffered output.
        std::_Exit(0);
    }
    // Two minutes, since a person's part is played by the test in the other process, which waits
    // for windows and clicks through them meanwhile.
    if (!run.waitForEnd(120000, error))
        return std::fprintf(stderr, "client: %s\n", qPrintable(error)), 3;
    QJsonObject report;
    // Read before the release below, while the client still holds the object that answers.
    for (const QString &name : {u"ReturnCode"_s, u"Msg"_s, u"ErrorOffset"_s, u"ErrorLength"_s,
                                u"Result"_s, u"Processing"_s}) {
        QVariant value;
        engine.get(name, value, error);
        report.insert(name, QJsonValue::fromVariant(value));
    }
    // Read from this process's own environment object, not from the engine: it shows what the
    // engine really did to its client's project.
    if (environment) {
        QJsonArray inserted;
        for (const auto &insertion : environment->inserted)
            inserted.append(insertion.text);
        report.insert(u"inserted"_s, inserted);
        report.insert(u"added"_s, QJsonArray::fromStringList(environment->added));
    }
    // The ordinary way to leave: the hold is given back explicitly, and the test can then see the
    // number of created objects fall to 0.
    engine.release();
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    return 0;
}

// Holds a new engine object until its standard input closes, then leaves without a release.
int holdClient()
{
    AutomationObject engine;
    QString error;
    // No wizard is set and nothing is executed, so this hold alone is what keeps the program for
    // this client.
    if (!AutomationObject::create(ClassName::Engine, engine, error))
        return std::fprintf(stderr, "client: %s\n", qPrintable(error)), 3;
    // Tells clientLeavingDropsItsHold that the hold exists. Without this line the test could
    // release its own object too early.
    std::printf("created\n");
    std::fflush(stdout);
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    // Blocks until end of file, which comes when the test closes its write channel. The test thus
    // chooses the moment of departure.
    in.readAll();
    std::_Exit(0);
}

// An object whose program takes every call and never answers, as a hung program does.
class SilentObject : public QDBusVirtualObject
{
public:
    // Lets the test tell that the engine really asked this object, and did not skip it.
    int calls = 0;
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override
    {
        ++calls;
        // True tells Qt that the message has been dealt with, so Qt sends no error reply of its
        // own. With false the caller would get an immediate error instead of having to wait for
        // its timeout.
        return true;
    }
    QString introspect(const QString &) const override { return {}; }
};

} // namespace

// Some cases reach an engine program started by activation and note its process id in
// m_serverPids; others call serveInProcess() and drive the engine's windows here. Both ways use
// the same class name on the session bus, so cleanup() waits until that name is free before the
// next case begins.
class tst_EngineServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void compileOverActivation_data();
    void compileOverActivation();
    void memberOrderInIntrospection();
    void wrongCallsGetErrors_data();
    void wrongCallsGetErrors();
    void environmentThatIsNoEnvironment_data();
    void environmentThatIsNoEnvironment();
    void clientLeavingDropsItsHold();
    void serverEndsWithItsBus_data();
    void serverEndsWithItsBus();
    void largeMessageLeavesTheProgramServing_data();
    void largeMessageLeavesTheProgramServing();
    void programOutlivesAVanishedClientUntilItsRunEnds();

    void runDrivenThroughWindows();
    void insertsIntoTheClientsEnvironment();
    void savesModuleResult();
    void clientVanishingLeavesWindowsWorking();
    void secondExecuteIsIgnored();
    void clientWaitsForTheEndOfARunExecutedTwice();
    void announcementsKeepACachingClientTrue();
    void objectInsideAMessageBoxIsNotCollected();

private:
    static bool registerEngineOn(const PrivateSessionBus &bus);
    // Gives the process id of the program that serves the new object, or 0 with a warning when no
    // object could be created.
    qint64 startEngine(AutomationObject &engine);
    QProcess *startClient(const QJsonObject &job);
    QJsonObject clientReport(QProcess *client);
    void serveInProcess();
    frmExecute *shownPrompt() const;
    frmResults *shownResults() const;
    void clickPrompt(frmExecute::Button button);

    // Made first and dropped in cleanupTestCase after the server, so the registration is there for
    // the whole run of cases.
    std::unique_ptr<RegisteredEngine> m_engine;
    // Null except in cases that called serveInProcess(). cleanup() tests it to know whether there
    // are objects here to wait for.
    std::unique_ptr<AutomationServer> m_server;
    // Stands in for the user at message boxes: it records the texts in asked and can run a
    // callback, whileShown, while a box is up.
    std::unique_ptr<ScriptedMessages> m_messages;
    // Holds the module file that savesModuleResult writes. QTemporaryDir removes it with the test
    // object.
    QTemporaryDir m_scratch;
    // Engine programs seen by the cases on the session bus or on a bus of their own.
    // cleanupTestCase checks that none is left running.
    QList<qint64> m_serverPids;
};

void tst_EngineServer::initTestCase()
{
    // Keeps file dialogs as Qt widgets inside this process. A platform dialog would be out of
    // reach for DialogAnswers, and savesModuleResult would wait on it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    m_engine = std::make_unique<RegisteredEngine>();
    QVERIFY2(m_engine->isValid(), qPrintable(m_engine->errorText()));
    m_messages = std::make_unique<ScriptedMessages>();
}

void tst_EngineServer::cleanupTestCase()
{
    // The server goes before the engine's registration, as it is a user of the session bus.
    m_server.reset();
    m_engine.reset();
    // Every engine started by activation has ended with the bus or before.
    for (qint64 pid : std::as_const(m_serverPids))
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
}

void tst_EngineServer::cleanup()
{
    // A failed case leaves no window or client behind for the next one.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // A visible prompt is cancelled through its own button, which ends the run behind it as
        // secondExecuteIsIgnored shows. Other top-level windows are just closed.
        if (auto *prompt = qobject_cast<frmExecute *>(w); prompt && prompt->isVisible())
            prompt->click(frmExecute::Cancel);
        else
            w->close();
    }
    // Clients go after the windows and before the count below, because a living client still holds
    // its object and the count could not reach 0.
    endClients(this);
    if (m_server) {
        // The wait runs the event loop, which the server needs to hear from the bus that clients
        // have left.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->createdObjectCount(), 0, 10000);
        // The next case serves anew, or starts an engine program.
        m_server.reset();
    }
    // An engine program ends some time after its last release. If the next case started before
    // that, its activation could reach the old program, or its own server could find the name
    // taken.
    QVERIFY(waitForNameGone(ClassName::Engine));
}

qint64 tst_EngineServer::startEngine(AutomationObject &engine)
{
    QString error;
    if (!AutomationObject::create(ClassName::Engine, engine, error)) {
        qWarning("%s", qPrintable(error));
        return 0;
    }
    // Asked at once, while the object is held and the program therefore certainly runs.
    const qint64 pid = servingPid(engine.ref());
    m_serverPids.append(pid);
    return pid;
}

void tst_EngineServer::compileOverActivation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    // The stored form ends lines with CR LF, so the three lines take 24, 6 and 13 characters, 43
    // in all.
    const QString open = toStoredText(u"<PROMPT> YN,A,\"A?\",Yes\nline\n<IF> A THEN\n"_s);
    // Offsets count from 1. The missing Endif is reported just past the end of the text, at 43 + 1
    // = 44, with nothing to select, hence length 0.
    QTest::newRow("if without endif")
        << open << u"'If' without 'Endif'."_s << int(open.size()) + 1 << 0;
    // "one" and its CR LF take 5 characters and "two " takes 4 more, so the delimiter is character
    // 10. The 5 characters from there are "<Name", up to the line end.
    QTest::newRow("unmatched delimiter")
        << toStoredText(u"one\ntwo <Name\n"_s) << u"Unmatched Delimiter"_s << 10 << 5;
}

void tst_EngineServer::compileOverActivation()
{
    QFETCH(QString, text);
    BusEngineRun run;
    QString error;
    QVERIFY2(run.create(error), qPrintable(error));
    // Taken before the run, since the release at the end makes the program go and its process id
    // could then no longer be asked for.
    const qint64 pid = servingPid(run.object().ref());
    m_serverPids.append(pid);
    QVERIFY(pid > 0);
    BusEngineRun::Wizard wizard;
    wizard.text = text;
    wizard.name = u"Faulty"_s;
    // Compiling alone opens no question, so the program can be driven here without anyone at its
    // windows.
    wizard.compileOnly = true;
    BusEngineRun::Outcome outcome;
    // The steps stop at the first failure, so error holds the message of the step that failed.
    QVERIFY2(run.setWizard(wizard, error) && run.execute(error) && run.waitForEnd(30000, error)
                 && run.read(outcome, error),
             qPrintable(error));
    QVERIFY(!outcome.processing);
    // A new object reads true here, as wrongCallsGetErrors checks, so false is the compile error's
    // doing and not a leftover value.
    QVERIFY(!outcome.returnCode);
    QTEST(outcome.msg, "msg");
    QTEST(int(outcome.errorOffset), "offset");
    QTEST(int(outcome.errorLength), "length");
    // What was announced is what the object says: every value that changed from its value
    // at creation (ErrorLength is 0 then) was announced.
    const BusEngineRun::Announced announced = run.announced();
    // These are optional values, filled when an announcement came. They must be known to be set
    // before they are dereferenced below.
    QVERIFY(announced.returnCode && announced.msg && announced.errorOffset && announced.result);
    QCOMPARE(*announced.returnCode, outcome.returnCode);
    QCOMPARE(*announced.msg, outcome.msg);
    QCOMPARE(*announced.errorOffset, outcome.errorOffset);
    // In the first row the length is 0, the same as at creation, so no announcement is needed and
    // 0 stands in. In the second row it is 5 and must have been announced.
    QCOMPARE(announced.errorLength.value_or(0), outcome.errorLength);
    QCOMPARE(*announced.result, outcome.result);
    // Released, the object goes, and the program with it.
    run.release();
    // The program looks at its lifetime once a second, so it does not vanish at the moment of the
    // release.
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
}

void tst_EngineServer::memberOrderInIntrospection()
{
    AutomationObject engine;
    QVERIFY(startEngine(engine) > 0);
    QDBusMessage introspect
        = QDBusMessage::createMethodCall(engine.ref().service, engine.ref().path.path(),
                                         u"org.freedesktop.DBus.Introspectable"_s, u"Introspect"_s);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(introspect);
    const QString xml = reply.arguments().value(0).toString();
    // The members must appear in this order in the introspection text. A new member placed between
    // them does not fail the case, but moving or dropping one of these does.
    const QStringList order = {u"UserAction"_s,  u"VBInstance"_s,    u"VBVersion"_s,
                               u"ID"_s,          u"CompileOnly"_s,   u"Name"_s,
                               u"Msg"_s,         u"Processing"_s,    u"ReturnCode"_s,
                               u"ErrorOffset"_s, u"ErrorLength"_s,   u"Result"_s,
                               u"Text"_s,        u"LeftDelimiter"_s, u"RightDelimiter"_s,
                               u"UsageNotes"_s,  u"Execute"_s,       u"WizardParse"_s,
                               u"ActivateApp"_s, u"Release"_s};
    qsizetype at = 0;
    for (const QString &member : order) {
        // The search starts at the previous match and includes the quotes, so "Name" cannot match
        // inside a longer name. A member that is missing, or stands earlier, gives -1.
        const qsizetype found = xml.indexOf(u"name=\""_s + member + u'"', at);
        // Strictly greater, since two different quoted names cannot begin at the same place. It
        // also catches the -1 of a failed search.
        QVERIFY2(found > at, qPrintable(member));
        at = found;
    }
    // ID can be set but not read, and is a 32-bit integer on the bus.
    QVERIFY(xml.contains(u"<property name=\"ID\" type=\"i\" access=\"write\">"_s));
    // An object argument travels as a structure of a string and an object path, the two parts of
    // an ObjectRef: service and path.
    QVERIFY(xml.contains(u"<arg name=\"MyClass\" type=\"(so)\" direction=\"in\"/>"_s));
}

void tst_EngineServer::wrongCallsGetErrors_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("errorName");
    const QString props = u"org.freedesktop.DBus.Properties"_s;
    // Builds the three arguments of Properties.Set: interface, property and value. The
    // QDBusVariant wrapper makes the value travel as a D-Bus variant, so its own type reaches the
    // engine unchanged.
    auto set = [&](const QString &name, const QVariant &value) {
        return QVariantList{ClassName::Engine, name, QVariant::fromValue(QDBusVariant(value))};
    };
    // The text "12" would convert to a number, but the type on the bus decides and no conversion
    // is tried.
    QTest::newRow("ID set with a text")
        << props + u".Set"_s << set(u"ID"_s, u"12"_s) << AutomationError::InvalidArgs;
    // The value 32 would fit, yet the width differs from the 16-bit integer the property takes.
    QTest::newRow("VBVersion set with a 32-bit number")
        << props + u".Set"_s << set(u"VBVersion"_s, qint32(32)) << AutomationError::InvalidArgs;
    QTest::newRow("VBInstance set with a text")
        << props + u".Set"_s << set(u"VBInstance"_s, u"x"_s) << AutomationError::InvalidArgs;
    QTest::newRow("Msg is read-only")
        << props + u".Set"_s << set(u"Msg"_s, u"x"_s) << AutomationError::PropertyReadOnly;
    // Refused with a different name than a read-only property: AccessDenied for reading Text,
    // PropertyReadOnly for setting Msg.
    QTest::newRow("Text is write-only")
        << props + u".Get"_s << QVariantList{ClassName::Engine, u"Text"_s}
        << AutomationError::AccessDenied;
    QTest::newRow("no such property")
        << props + u".Get"_s << QVariantList{ClassName::Engine, u"Colour"_s}
        << AutomationError::UnknownProperty;
    // Execute expects the reference of the object itself, as the other cases pass it, and not a
    // text.
    QTest::newRow("Execute with a text") << ClassName::Engine + u".Execute"_s
                                         << QVariantList{u"me"_s} << AutomationError::InvalidArgs;
    QTest::newRow("WizardParse without its argument")
        << ClassName::Engine + u".WizardParse"_s << QVariantList{} << AutomationError::InvalidArgs;
    QTest::newRow("WizardParse with a 32-bit number")
        << ClassName::Engine + u".WizardParse"_s << QVariantList{qint32(4)}
        << AutomationError::InvalidArgs;
    QTest::newRow("no such method")
        << ClassName::Engine + u".Explode"_s << QVariantList{} << AutomationError::UnknownMethod;
}

void tst_EngineServer::wrongCallsGetErrors()
{
    QFETCH(QString, member);
    QFETCH(QVariantList, args);
    AutomationObject engine;
    const qint64 pid = startEngine(engine);
    QVERIFY(pid > 0);
    // Splits at the last dot: "org.freedesktop.DBus.Properties.Set" gives the interface
    // "org.freedesktop.DBus.Properties" and here below the method "Set".
    const QString interface = member.section(u'.', 0, -2);
    QDBusMessage call = QDBusMessage::createMethodCall(
        engine.ref().service, engine.ref().path.path(), interface, member.section(u'.', -1));
    call.setArguments(args);
    // Sent as a bare message rather than through AutomationObject, so that the error name is
    // compared exactly as it came over the bus.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QTEST(reply.errorName(), "errorName");
    QVERIFY(!reply.errorMessage().isEmpty());
    // The object still answers.
    QString error;
    // Starts false while a new object answers true, so the check below passes only when the value
    // was really read.
    bool returnCode = false;
    QVERIFY2(engine.get(u"ReturnCode"_s, returnCode, error), qPrintable(error));
    QVERIFY(returnCode);
    QVERIFY(processAlive(pid));
}

void tst_EngineServer::environmentThatIsNoEnvironment_data()
{
    QTest::addColumn<bool>("answers");
    // Calls for the environment then come back to the engine program, which answers them with
    // errors. The other row gives no answer at all, and a timeout has to end the wait.
    QTest::newRow("the engine object itself") << true;
    QTest::newRow("an object whose program never answers") << false;
}

void tst_EngineServer::environmentThatIsNoEnvironment()
{
    // VBInstance set to an object that is no environment: the project folder cannot be had,
    // the environment is forgotten and the run goes on as without one.
    QFETCH(bool, answers);
    // The engine on this bus waits a second for an environment's answer.
    qputenv("KVRN_CALL_TIMEOUT_MS", "1000");
    // Created while the variable is set, because programs started by activation inherit their
    // environment through the bus. The variable is removed right after, so that buses and programs
    // of later cases keep the usual wait.
    PrivateSessionBus other(false);
    qunsetenv("KVRN_CALL_TIMEOUT_MS");
    QVERIFY(other.isValid());
    QVERIFY(registerEngineOn(other));
    const QString name = u"environment"_s;
    // Declared before the objects that use the connection, so it runs after they are destroyed and
    // the name is free for the next row.
    const auto disconnect = qScopeGuard([&] { QDBusConnection::disconnectFromBus(name); });
    QDBusConnection bus = QDBusConnection::connectToBus(other.address(), name);
    // Lives on this process's connection to the other bus. It must outlast the run, which is
    // declared after it and so goes first.
    SilentObject silent;
    QVERIFY(bus.registerVirtualObject(u"/Silent"_s, &silent));
    BusEngineRun run(bus);
    QString error;
    QVERIFY2(run.create(error), qPrintable(error));
    // The process id is asked of the other bus, since the service name means nothing on the
    // session bus.
    m_serverPids.append(servingPid(run.object().ref(), bus));
    AutomationObject &engine = run.object();
    BusEngineRun::Wizard wizard;
    // Both placeholders depend on the environment: the first asks for its project folder, the
    // second shows what version is left once that has failed.
    wizard.text = u"[<ProjDir>] <VBVersion>\r\n"_s;
    wizard.compileOnly = true;
    QVERIFY2(run.setWizard(wizard, error), qPrintable(error));
    // The silent object is addressed by this connection's unique name, so the engine's calls
    // arrive in this process.
    const ObjectRef environment
        = answers ? engine.ref() : ObjectRef{bus.baseService(), QDBusObjectPath(u"/Silent"_s)};
    QVERIFY(engine.set(u"VBVersion"_s, QVariant::fromValue(qint16(32)), error));
    QVERIFY(engine.set(u"VBInstance"_s, QVariant::fromValue(environment), error));
    // Execute returns, and in much less time than this.
    const AutomationObject bounded
        = AutomationObject::attach(engine.ref(), ClassName::Engine, bus, 30000);
    QVERIFY2(bounded.call(u"Execute"_s, {QVariant::fromValue(engine.ref())}, nullptr, error),
             qPrintable(error));
    QVERIFY2(run.waitForEnd(30000, error), qPrintable(error));
    // The silent object is called exactly in the row that names it. This proves that the engine
    // did try the environment before giving it up.
    QCOMPARE(silent.calls > 0, !answers);
    QString result;
    QVERIFY(engine.get(u"Result"_s, result, error));
    // VBVersion was set to 32 and reads 0 in the result, because it is forgotten along with the
    // environment. What stands between the brackets is left open.
    QVERIFY2(result.endsWith(u"] 0\r\n"_s), qPrintable(result));
    ObjectRef kept;
    QVERIFY(engine.get(u"VBInstance"_s, kept, error));
    // The property itself is cleared too, so later steps of the run have no environment to call.
    QVERIFY(kept.isNothing());
}

void tst_EngineServer::clientLeavingDropsItsHold()
{
    AutomationObject mine;
    // Both this object and the client's come from one program, as the class has one name on the
    // bus. Two holds therefore stand on the same process.
    const qint64 pid = startEngine(mine);
    QVERIFY(pid > 0);
    QProcess client;
    client.start(QCoreApplication::applicationFilePath(), {u"--client"_s, u"hold"_s});
    QVERIFY(client.waitForReadyRead(30000));
    QCOMPARE(client.readLine().trimmed(), QByteArray("created"));
    mine.release();
    // The other client's object keeps the program.
    QTest::qWait(2500);
    QVERIFY(processAlive(pid));
    // Ends the input that holdClient() is reading, and it leaves without a release. Only its
    // disappearance from the bus can drop the hold.
    client.closeWriteChannel();
    QVERIFY(client.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
}

void tst_EngineServer::serverEndsWithItsBus_data()
{
    QTest::addColumn<QString>("text"); // a text-mode run's wizard; empty: no such run
    // A catalog run of a wizard that does not exist: Execute shows why in its message box.
    QTest::addColumn<bool>("missingWizard");
    // The results window, which keeps its place as it closes.
    QTest::addColumn<bool>("keepsPlace");
    QTest::newRow("no window") << QString() << false << false;
    QTest::newRow("a question open")
        << toStoredText(u"<PROMPT> FB,A,\"A?\",\"a\"\n<A>\n"_s) << false << false;
    // A text without a question goes straight to the results window.
    QTest::newRow("the results window open") << toStoredText(u"result\n"_s) << false << true;
    QTest::newRow("a message box inside Execute") << QString() << true << false;
}

bool tst_EngineServer::registerEngineOn(const PrivateSessionBus &bus)
{
    QString error;
    if (!registerProgramOn(bus, u"kvrneng"_s, error))
        qWarning("%s", qPrintable(error));
    return error.isEmpty();
}

void tst_EngineServer::serverEndsWithItsBus()
{
    QFETCH(QString, text);
    QFETCH(bool, missingWizard);
    QFETCH(bool, keepsPlace);
    // The program shares this process's settings.
    deleteSetting(appKey(), u"Result"_s);
    PrivateSessionBus other(false);
    QVERIFY(other.isValid());
    QVERIFY(registerEngineOn(other));
    // Declared outside the block, because the process is watched after the connection and the
    // objects on it are gone.
    qint64 pid = 0;
    {
        // The connection and the handles stay inside this block, so no copy of the connection is
        // left when disconnectFromBus runs after it.
        QDBusConnection bus = QDBusConnection::connectToBus(other.address(), u"other"_s);
        QVERIFY(bus.isConnected());
        AutomationObject engine;
        QString error;
        QVERIFY2(AutomationObject::create(ClassName::Engine, engine, error, bus),
                 qPrintable(error));
        // Used on this bus's own interface, as the program runs on the private bus and not on the
        // session bus.
        pid = bus.interface()->servicePid(engine.ref().service).value();
        QVERIFY(processAlive(pid));
        if (!text.isEmpty() || missingWizard) {
            // The program's window does not let it end by itself.
            BusEngineRun run(bus);
            QVERIFY2(run.create(error), qPrintable(error));
            if (missingWizard) {
                QVERIFY2(run.object().set(u"ID"_s, qint32(999999), error), qPrintable(error));
                // Execute does not return while its message is shown: sent without waiting.
                run.object().post(u"Execute"_s, {QVariant::fromValue(run.object().ref())});
                // The object answers from inside the message box, after Execute began.
                QString msg;
                // Messages from one sender arrive in order, so this call is handled after Execute.
                // An answer shows that the message box still lets the program serve its bus.
                QVERIFY2(run.object().get(u"Msg"_s, msg, error), qPrintable(error));
                QCOMPARE(msg, u"Wizard not found."_s);
            } else {
                BusEngineRun::Wizard wizard;
                wizard.text = text;
                QVERIFY2(run.setWizard(wizard, error) && run.execute(error), qPrintable(error));
                bool processing = false;
                // Shows that the run waits at its window, so that the window is what keeps the
                // program once the holds are released.
                QVERIFY(run.object().get(u"Processing"_s, processing, error));
                QVERIFY(processing);
            }
            // Nothing but the window holds the program now; it outlives a check of its
            // lifetime (one a second).
            engine.release();
            run.release();
            QTest::qWait(1500);
            QVERIFY(processAlive(pid));
        }
        // Both holds are gone in the rows with a window, while the row without one still holds its
        // engine. In all rows the loss of the bus must end the program.
        other.stop();
    }
    QDBusConnection::disconnectFromBus(u"other"_s);
    // Its windows cannot keep it: it ends within a few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 4000);
    // Closed, not only hidden, each window kept what it keeps as it closes.
    QCOMPARE(getSetting(appKey(), u"Result"_s, u"FormLeft"_s, QString()).isEmpty(), !keepsPlace);
}

void tst_EngineServer::largeMessageLeavesTheProgramServing_data()
{
    // "Set X" stands for setting property X through the standard interface. Other values are taken
    // as names of methods on the engine's own interface.
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("errorName"); // empty: served
    QTest::newRow("Text set") << u"Set Text"_s << QString();
    QTest::newRow("ID set with a text") << u"Set ID"_s << AutomationError::InvalidArgs;
    QTest::newRow("no such method") << u"Explode"_s << AutomationError::UnknownMethod;
}

void tst_EngineServer::largeMessageLeavesTheProgramServing()
{
    QFETCH(QString, member);
    // A bus that delivers messages larger than a connection holds by default (63 MiB).
    PrivateSessionBus other(false, PrivateSessionBus::Limits::LargeMessages);
    QVERIFY(other.isValid());
    QVERIFY(registerEngineOn(other));
    const QString name = u"large"_s;
    qint64 pid = 0;
    // A program that stopped reading its bus would outlive it: a failed case ends it here.
    const auto leftBehind = qScopeGuard([&] {
        QDBusConnection::disconnectFromBus(name);
        if (processAlive(pid))
            ::kill(pid_t(pid), SIGKILL);
    });
    QDBusConnection bus = QDBusConnection::connectToBus(other.address(), name);
    AutomationObject engine;
    QString error;
    QVERIFY2(AutomationObject::create(ClassName::Engine, engine, error, bus), qPrintable(error));
    pid = bus.interface()->servicePid(engine.ref().service).value();
    const auto call = [&](const QString &interface, const QString &method) {
        return QDBusMessage::createMethodCall(engine.ref().service, engine.ref().path.path(),
                                              interface, method);
    };
    // 64 Mi characters of plain ASCII take one byte each in the UTF-8 of D-Bus, so the text alone
    // is 67,108,864 bytes and lies above the 63 MiB of the default limit.
    const QString text(64 * 1024 * 1024, u'x');
    QDBusMessage large;
    if (member.startsWith(u"Set "_s)) {
        large = call(Automation::PropertiesInterface, u"Set"_s);
        // Skips the four characters of "Set ", so "Set Text" names the property Text.
        large << ClassName::Engine << member.mid(4) << QVariant::fromValue(QDBusVariant(text));
    } else {
        large = call(ClassName::Engine, member);
        large << text;
    }
    // The waits are bounded: a program that stopped reading its bus gives no reply at all.
    QTEST(bus.call(large, QDBus::Block, 60000).errorName(), "errorName");
    // Small calls after the large one show that the connection is still being read, and not merely
    // that one last reply got out.
    for (int i = 0; i < 3; ++i) {
        QDBusMessage get = call(Automation::PropertiesInterface, u"Get"_s);
        get << ClassName::Engine << u"ReturnCode"_s;
        const QDBusMessage reply = bus.call(get, QDBus::Block, 10000);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }
    // It still notices that its bus has gone.
    other.stop();
    // A program that no longer read its connection would not see it close and would run on past
    // this limit.
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 4000);
}

void tst_EngineServer::programOutlivesAVanishedClientUntilItsRunEnds()
{
    QProcess client;
    client.start(
        QCoreApplication::applicationFilePath(),
        {u"--client"_s, u"run"_s,
         QString::fromUtf8(
             QJsonDocument(
                 QJsonObject{{u"text"_s, toStoredText(u"<PROMPT> FB,A,\"A?\",\"a\"\n<A>\n"_s)},
                             {u"vanish"_s, true}})
                 .toJson())});
    // The client ends by itself right after Execute, without waiting for the question to be
    // answered.
    QVERIFY(client.waitForFinished(30000));
    const QList<QByteArray> ref = client.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(ref.size(), 2);
    const ObjectRef engineRef{QString::fromUtf8(ref[0]),
                              QDBusObjectPath(QString::fromUtf8(ref[1]))};
    // The service name is the engine program's, not the client's, so it can still be resolved
    // after the client has gone.
    const qint64 pid = servingPid(engineRef);
    QVERIFY(pid > 0);
    m_serverPids.append(pid);
    // Its prompt dialog keeps the program.
    QTest::qWait(2500);
    QVERIFY(processAlive(pid));
    AutomationObject engine = AutomationObject::attach(engineRef, ClassName::Engine);
    QString error;
    bool processing = false;
    QVERIFY2(engine.get(u"Processing"_s, processing, error), qPrintable(error));
    QVERIFY(processing);
    // Cancel, as the dialog's button does: the run ends, its window closes, the program ends.
    QVERIFY2(BusEngineRun::act(engine, UserAction::Cancel, ScrollAction::FillInAnswer, error),
             qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
}

// ---- The engine served here, a client in another process --------------------------------

void tst_EngineServer::serveInProcess()
{
    // A second call within one case keeps the server and its objects. cleanup() resets the
    // pointer, so the next case gets a new server.
    if (m_server)
        return;
    m_server = std::make_unique<AutomationServer>(QDBusConnection::sessionBus());
    QString error;
    // The factory looks up m_server at the time a client creates an object, not now, so it relies
    // on the server still being there.
    QVERIFY2(m_server->serveClass(
                 wizardClassAutomation(), [this] { return createServedWizard(*m_server); }, error),
             qPrintable(error));
}

QProcess *tst_EngineServer::startClient(const QJsonObject &job)
{
    // The job travels as one argument of a second copy of this test program, where main() turns it
    // back into JSON for runClient().
    return startClientProcess(
        this, {u"run"_s, QString::fromUtf8(QJsonDocument(job).toJson(QJsonDocument::Compact))});
}

QJsonObject tst_EngineServer::clientReport(QProcess *client)
{
    // The client waits on this process's engine: keep serving while it finishes.
    if (client->state() != QProcess::NotRunning) {
        // The spy's wait runs the event loop, so the client's calls are answered.
        // QProcess::waitForFinished would block this thread, and client and engine would wait for
        // each other.
        QSignalSpy finished(client, &QProcess::finished);
        finished.wait(60000);
    }
    const QByteArray out = client->readAllStandardOutput();
    const QByteArray err = client->readAllStandardError();
    if (!err.isEmpty())
        qWarning("client: %s", err.constData());
    // Output that is no JSON gives an empty object. Lines such as "executed" must therefore have
    // been read before this call.
    return QJsonDocument::fromJson(out).object();
}

frmExecute *tst_EngineServer::shownPrompt() const
{
    // Looked up afresh at each use instead of kept, since the prompt comes and goes during a run.
    // Null means that no question is on screen, and waits test for it.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *prompt = qobject_cast<frmExecute *>(w); prompt && prompt->isVisible())
            return prompt;
    }
    return nullptr;
}

frmResults *tst_EngineServer::shownResults() const
{
    // Hidden results windows do not count, so after going back to the questions this gives null
    // again.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *results = qobject_cast<frmResults *>(w); results && results->isVisible())
            return results;
    }
    return nullptr;
}

void tst_EngineServer::clickPrompt(frmExecute::Button button)
{
    frmExecute *prompt = shownPrompt();
    QVERIFY(prompt);
    // The buttons are found by object name, "MyCommand(n)", where n is the value of the
    // enumerator.
    auto *command = prompt->findChild<QPushButton *>(u"MyCommand(%1)"_s.arg(int(button)));
    // A mouse click on a disabled button has no effect, so that case is caught here rather than as
    // a later wait that runs out.
    QVERIFY(command && command->isEnabled());
    QTest::mouseClick(command, Qt::LeftButton);
}

namespace {
// The proposed answers are DoIt, Yes and the first of Sub and Function. Taken as they are, they
// give "Public Sub DoIt()" and "End Sub", which several cases compare with.
const QString ThreeQuestions = toStoredText(u"<PROCEDURE>\n"
                                            "<PROMPT> FB,Name,\"Name of the procedure?\",\"DoIt\"\n"
                                            "<PROMPT> YN,Public,\"Public?\",Yes\n"
                                            "<PROMPT> SS,Kind,\"Kind?\",\"Sub\",\"Function\",1\n"
                                            "<IF> Public THEN\nPublic <Kind> <Name>()\n<ELSE>\n"
                                            "Private <Kind> <Name>()\n<ENDIF>\nEnd <Kind>\n"_s);
}

void tst_EngineServer::runDrivenThroughWindows()
{
    serveInProcess();
    QProcess *client = startClient({{u"text"_s, ThreeQuestions}, {u"name"_s, u"Proc"_s}});
    QTRY_VERIFY_WITH_TIMEOUT(shownPrompt(), 30000);
    auto backOf = [this] {
        return shownPrompt()->findChild<QPushButton *>(u"MyCommand(1)"_s)->isEnabled();
    };
    // The names are asked as the text needs them: Public, Kind, Name.
    QCOMPARE(shownPrompt()->FormType(), qint16(42));
    // Nothing comes before the first question, so Back is disabled there. Together with FormType
    // this shows which step is on screen.
    QVERIFY(!backOf());
    clickPrompt(frmExecute::Next);
    // The prompt is tested first, since it may be missing for a moment between two steps and
    // backOf() dereferences it.
    QTRY_VERIFY(shownPrompt() && backOf());
    QCOMPARE(shownPrompt()->FormType(), qint16(36));
    clickPrompt(frmExecute::Back);
    QTRY_VERIFY(shownPrompt() && !backOf());
    QCOMPARE(shownPrompt()->FormType(), qint16(42));
    clickPrompt(frmExecute::Next);
    QTRY_VERIFY(shownPrompt() && backOf());
    // Pressed at the second question, before Name was asked. The remaining answers are the
    // proposed ones, so the result contains DoIt.
    clickPrompt(frmExecute::Done);
    QTRY_VERIFY(shownResults());
    QVERIFY(!shownPrompt());
    frmResults *results = shownResults();
    // The text box gives lines ending in a bare newline, whereas the engine's Result, compared
    // further down, has CR LF.
    QCOMPARE(results->txtWizard()->toPlainText(), u"Public Sub DoIt()\nEnd Sub\n"_s);
    // Back from the results, then Done again and Close: the client sees the run end.
    results->menuItem(frmResults::Back)->trigger();
    QTRY_VERIFY(shownPrompt() && !shownResults());
    clickPrompt(frmExecute::Done);
    QTRY_VERIFY(shownResults());
    shownResults()->menuItem(frmResults::Close)->trigger();
    const QJsonObject report = clientReport(client);
    // The default is true, so that an empty report from a failed client does not pass for a
    // finished run.
    QCOMPARE(report.value(u"Processing"_s).toBool(true), false);
    QCOMPARE(report.value(u"ReturnCode"_s).toBool(), true);
    QCOMPARE(report.value(u"Result"_s).toString(), toStoredText(u"Public Sub DoIt()\nEnd Sub\n"_s));
    // The client released its object before it printed, and with the windows closed nothing else
    // keeps it.
    QTRY_COMPARE(m_server->createdObjectCount(), 0);
}

void tst_EngineServer::insertsIntoTheClientsEnvironment()
{
    serveInProcess();
    QProcess *client = startClient(
        {{u"text"_s, ThreeQuestions}, {u"name"_s, u"Proc"_s}, {u"environment"_s, true}});
    QTRY_VERIFY_WITH_TIMEOUT(shownPrompt(), 30000);
    // Done at the very first question takes the proposed answers for all three.
    clickPrompt(frmExecute::Done);
    QTRY_VERIFY(shownResults());
    frmResults *results = shownResults();
    QAction *insert = results->menuItem(frmResults::Insert);
    // The action is offered here because the client gave the run an environment to insert into.
    QVERIFY(insert->isVisible());
    QCOMPARE(insert->text(), u"&Insert"_s);
    // Only the selected first line goes in.
    QTextCursor cursor = results->txtWizard()->textCursor();
    cursor.setPosition(0);
    // The selection ends before the line break. The client still receives "Public Sub DoIt()" with
    // CR LF, so the insertion supplies the line end itself.
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    results->txtWizard()->setTextCursor(cursor);
    // Emptied first, so that entry 0 is the message of this insertion and not one from an earlier
    // case.
    m_messages->asked.clear();
    insert->trigger();
    QCOMPARE(m_messages->asked.value(0).text, u"Code block has been inserted into 'Form1'"_s);
    results->menuItem(frmResults::Close)->trigger();
    const QJsonObject report = clientReport(client);
    // The whole array is compared, so a second insertion, or the unselected line "End Sub", would
    // fail the case.
    QCOMPARE(report.value(u"inserted"_s).toArray(), QJsonArray({u"Public Sub DoIt()\r\n"_s}));
}

void tst_EngineServer::savesModuleResult()
{
    serveInProcess();
    const QString file = m_scratch.filePath(u"modUtility.bas"_s);
    // The wizard asks nothing, so the first window to appear is the results window. The module
    // line carries the path, which becomes the window's FileName and not part of the text.
    QProcess *client = startClient(
        {{u"text"_s,
          toStoredText(u"<MODULE> %1\nAttribute VB_Name = \"modUtility\"\n"_s.arg(file))},
         {u"name"_s, u"Module"_s},
         {u"environment"_s, true}});
    QTRY_VERIFY_WITH_TIMEOUT(shownResults(), 30000);
    frmResults *results = shownResults();
    QCOMPARE(results->FileName, file);
    QCOMPARE(results->menuItem(frmResults::Insert)->text(), u"&Insert"_s);
    // Must exist before the action is triggered, since the file dialog runs inside that call. It
    // accepts the file that the dialog proposes.
    DialogAnswers answers([](QDialog &dialog) { chooseFile(dialog, shownFile(dialog)); });
    m_messages->asked.clear();
    results->menuItem(frmResults::Insert)->trigger();
    QCOMPARE(m_messages->asked.value(0).text, u"Insertion complete."_s);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The module's one line ends with CR LF in the wizard, and a further CR LF follows it in the
    // saved file.
    QCOMPARE(saved.readAll(), QByteArray("Attribute VB_Name = \"modUtility\"\r\n\r\n"));
    results->menuItem(frmResults::Close)->trigger();
    const QJsonObject report = clientReport(client);
    // Saving also adds the file to the client's project, once and under the same path.
    QCOMPARE(report.value(u"added"_s).toArray(), QJsonArray({file}));
}

void tst_EngineServer::clientVanishingLeavesWindowsWorking()
{
    serveInProcess();
    QProcess *client
        = startClient({{u"text"_s, ThreeQuestions}, {u"name"_s, u"Proc"_s}, {u"vanish"_s, true}});
    QTRY_VERIFY_WITH_TIMEOUT(shownPrompt(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(client->state() == QProcess::NotRunning, 30000);
    // Set up while the question is still open, so it records just what happens from here on.
    QSignalSpy idle(m_server.get(), &AutomationServer::idle);
    const QList<QByteArray> ref = client->readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(ref.size(), 2);
    // The engine lives in this process, so the reference printed by the client leads to the object
    // itself and its holds can be counted.
    const QObject *engine = m_server->localObject(
        {QString::fromUtf8(ref[0]), QDBusObjectPath(QString::fromUtf8(ref[1]))});
    QVERIFY(engine);
    // The client's hold goes with it; the run's windows keep the object.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->holdCount(engine), 0, 10000);
    QCOMPARE(m_server->createdObjectCount(), 1);
    clickPrompt(frmExecute::Next);
    // 36 is the second question: the windows go on working with no client behind them.
    QTRY_VERIFY(shownPrompt() && shownPrompt()->FormType() == 36);
    clickPrompt(frmExecute::Done);
    QTRY_VERIFY(shownResults());
    // No hold is left since the client went, yet idle has not been announced, because the run's
    // windows still count.
    QVERIFY(idle.isEmpty());
    shownResults()->menuItem(frmResults::Close)->trigger();
    // Nothing held and no window: the program would end now.
    QTRY_COMPARE(idle.size(), 1);
    QCOMPARE(m_server->createdObjectCount(), 0);
}

void tst_EngineServer::secondExecuteIsIgnored()
{
    serveInProcess();
    QProcess *client = startClient({{u"text"_s, ThreeQuestions},
                                    {u"name"_s, u"Proc"_s},
                                    {u"executions"_s, 2},
                                    {u"sayExecuted"_s, true}});
    // Waits for a full line while the event loop runs, which lets the engine here answer the
    // client's two Execute calls.
    QTRY_VERIFY_WITH_TIMEOUT(client->canReadLine(), 30000);
    QCOMPARE(client->readLine().trimmed(), QByteArray("executed"));
    // Both calls have returned: one dialog, still at the first question.
    int dialogs = 0;
    // Counts dialogs itself, because shownPrompt() stops at the first one and would not reveal a
    // second.
    for (QWidget *w : QApplication::topLevelWidgets())
        dialogs += qobject_cast<frmExecute *>(w) && w->isVisible() ? 1 : 0;
    QCOMPARE(dialogs, 1);
    QCOMPARE(shownPrompt()->FormType(), qint16(42));
    clickPrompt(frmExecute::Cancel);
    // The client waited for the end of the one run.
    const QJsonObject report = clientReport(client);
    QCOMPARE(report.value(u"Processing"_s).toBool(true), false);
    // Cancelling is no error: ReturnCode stays true and the result stays empty, unlike the compile
    // errors of compileOverActivation.
    QCOMPARE(report.value(u"ReturnCode"_s).toBool(), true);
    QCOMPARE(report.value(u"Result"_s).toString(), QString());
}

void tst_EngineServer::clientWaitsForTheEndOfARunExecutedTwice()
{
    // A client that saw its run start and calls Execute again, which announces nothing, waits
    // for the end of that run.
    serveInProcess();
    BusEngineRun run;
    BusEngineRun::Wizard wizard;
    wizard.text = ThreeQuestions;
    QString error;
    QVERIFY2(run.create(error) && run.setWizard(wizard, error) && run.execute(error),
             qPrintable(error));
    const QString path = run.object().ref().path.path();
    // Waits on the announced value and not on a fresh read, since the case needs a client that has
    // already seen its run start.
    QVERIFY(run.watch()->waitFor([&] { return run.watch()->value(path, u"Processing"_s).toBool(); },
                                 30000));
    QVERIFY2(run.execute(error), qPrintable(error));
    // Taken directly from the server, so Processing can be read without a bus call that might
    // disturb what the client has seen.
    const auto *engine = qobject_cast<WizardClass *>(m_server->localObject(run.object().ref()));
    QVERIFY(engine && engine->Processing());
    // The user ends the run while the client waits.
    QObject user;
    // The click happens once waitForEnd() runs the event loop. The local object is the timer's
    // context, so a click still pending when the function returns early is dropped.
    QTimer::singleShot(0, &user, [this] { clickPrompt(frmExecute::Cancel); });
    QVERIFY2(run.waitForEnd(30000, error), qPrintable(error));
    // The wait returned because the run had ended, and not because of a stale value in the watch.
    QVERIFY(!engine->Processing());
}

void tst_EngineServer::announcementsKeepACachingClientTrue()
{
    // A client that knows only what the object announced and what it read once at the start
    // knows at every step what the object would answer: at the question, at the results and
    // at the end, the engine's own changes (UserAction, VBInstance dropped) included.
    BusEngineRun run;
    QString error;
    QVERIFY2(run.create(error), qPrintable(error));
    m_serverPids.append(servingPid(run.object().ref()));
    AutomationObject &engine = run.object();
    const QString path = engine.ref().path.path();
    PropertyWatch &watch = *run.watch();
    // The one full read the client makes. From here the watch is kept up to date by announcements
    // alone.
    QVERIFY2(watch.load(path, error), qPrintable(error));
    // A structure from the bus may still be packed as a QDBusArgument, which does not compare by
    // content. It is unpacked to an ObjectRef first, and other values pass unchanged.
    auto comparable = [](const QVariant &value) {
        return value.metaType() == QMetaType::fromType<QDBusArgument>()
                   ? QVariant::fromValue(qdbus_cast<ObjectRef>(value))
                   : value;
    };
    auto cacheIsTrue = [&]() -> bool {
        QDBusMessage getAll = QDBusMessage::createMethodCall(
            engine.ref().service, path, Automation::PropertiesInterface, u"GetAll"_s);
        getAll << ClassName::Engine;
        const QVariantMap now = qdbus_cast<QVariantMap>(
            QDBusConnection::sessionBus().call(getAll).arguments().value(0));
        const QVariantMap cached = watch.values(path);
        // QMap gives its keys sorted, so comparing the lists compares the sets. A property missing
        // on either side counts as a difference.
        if (now.keys() != cached.keys())
            return false;
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (comparable(it.value()) != comparable(cached.value(it.key())))
                return false;
        }
        return true;
    };
    BusEngineRun::Wizard wizard;
    wizard.text = toStoredText(u"<PROMPT> FB,A,\"A?\",\"a\"\n<A>\n"_s);
    wizard.notes = u"Notes"_s;
    QVERIFY2(run.setWizard(wizard, error), qPrintable(error));
    QVERIFY(engine.set(u"VBVersion"_s, QVariant::fromValue(qint16(32)), error));
    // The engine object is no environment, so the engine drops this value on its own during the
    // run, a change no client asked for and which must still be announced.
    QVERIFY(engine.set(u"VBInstance"_s, QVariant::fromValue(engine.ref()), error));
    QVERIFY2(run.execute(error), qPrintable(error));
    // Retried, because an announcement may be handled later than the reply to the call that caused
    // it.
    QTRY_VERIFY(cacheIsTrue());
    QCOMPARE(watch.value(path, u"UserAction"_s).toInt(), int(UserAction::Waiting));
    QCOMPARE(watch.value(path, u"Processing"_s).toBool(), true);
    // Next with the proposed answer: the results window.
    QVERIFY2(run.act(UserAction::Next, ScrollAction::FillInAnswer, error), qPrintable(error));
    QTRY_VERIFY(cacheIsTrue());
    // The proposed answer "a" replaces <A>, and the line keeps its CR LF.
    QCOMPARE(watch.value(path, u"Result"_s).toString(), u"a\r\n"_s);
    // Closed: the end of the run.
    QVERIFY2(run.act(UserAction::Cancel, ScrollAction::ActOnUserAction, error), qPrintable(error));
    QVERIFY2(run.waitForEnd(30000, error), qPrintable(error));
    QTRY_VERIFY(cacheIsTrue());
    QCOMPARE(watch.value(path, u"Processing"_s).toBool(), false);
    // Unpacked the same way as in the comparison, since the cached value may still be in its
    // packed form.
    QVERIFY(comparable(watch.value(path, u"VBInstance"_s)).value<ObjectRef>().isNothing());
}

void tst_EngineServer::objectInsideAMessageBoxIsNotCollected()
{
    // A catalog run that cannot start shows its message inside Execute; the client leaves
    // meanwhile.
    serveInProcess();
    // A catalog path that leads nowhere makes Execute fail with a message box. printRef has the
    // reference sent before that call blocks the client.
    QProcess *client
        = startClient({{u"catalogPath"_s, u"CATALOG\\Nowhere"_s}, {u"printRef"_s, true}});
    // The checks in the callback return from the callback alone, so these flags carry the outcome
    // out. An early return leaves keptWhileShown false.
    bool shown = false;
    bool keptWhileShown = false;
    // Runs while the box is up, that is, inside the client's Execute call.
    m_messages->whileShown = [&](const ScriptedMessages::Asked &asked) {
        if (!asked.text.startsWith(u"Wizard not found"_s))
            return;
        shown = true;
        QCOMPARE(m_server->createdObjectCount(), 1);
        // Waits for the complete line and gives up after ten seconds without new output. The line
        // was flushed before Execute, so the client needs no answer from here to deliver it.
        while (!client->canReadLine() && client->waitForReadyRead(10000)) {
        }
        const QList<QByteArray> ref = client->readLine().trimmed().split(' ');
        QCOMPARE(ref.size(), 2);
        const QObject *engine = m_server->localObject(
            {QString::fromUtf8(ref[0]), QDBusObjectPath(QString::fromUtf8(ref[1]))});
        QVERIFY(engine);
        // The one hold is the client's. The Execute call in progress keeps the object without
        // being counted as a hold.
        QCOMPARE(m_server->holdCount(engine), 1);
        // Killed while it waits for Execute, the client can send no release.
        client->kill();
        client->waitForFinished(10000);
        // The hold goes with the client; the running call keeps the object.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->holdCount(engine), 0, 10000);
        keptWhileShown = m_server->createdObjectCount() == 1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown, 30000);
    // The callback refers to local variables of this function, so it must not stay behind for
    // later message boxes.
    m_messages->whileShown = nullptr;
    QVERIFY(keptWhileShown);
    // The call over, nothing keeps it.
    QTRY_COMPARE(m_server->createdObjectCount(), 0);
}

int main(int argc, char **argv)
{
    // Decided before a QApplication exists: as a client the program shows no window and gets by
    // with a QCoreApplication. Without a mode after "--client" the tests run instead.
    if (argc > 2 && qstrcmp(argv[1], "--client") == 0) {
        QCoreApplication app(argc, argv);
        if (qstrcmp(argv[2], "hold") == 0)
            return holdClient();
        // Without a job the client runs an empty one, so the defaults in runClient() apply.
        return runClient(QJsonDocument::fromJson(QByteArray(argc > 3 ? argv[3] : "{}")).object());
    }
    // The full application class is needed because cases that serve the engine here show its
    // windows in this process.
    QApplication app(argc, argv);
    tst_EngineServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engineserver.moc"
