/*
 * Tests WizardClass through its own interface: a wizard is chosen by id, path or text, and Execute
 * runs it until it ends or needs the user. At a question or at the results control returns to the
 * test with Processing() still true; the test then steps on with act(), or lets ScriptedRun play
 * an AnswerScript to the end. An empty script leaves questions at their defaults. The session bus,
 * automation server and project environment are created once in initTestCase and shared by the
 * tests that need a project, while catalogs and engines are made anew in each test.
 */
#include "support/enginerun.h"
#include "support/privatebus.h"
#include "support/testcatalog.h"
#include "support/testenvironment.h"

#include "automation/automationserver.h"
#include "automation/devenvironmentproxy.h"

#include "core/catalogdb.h"
#include "core/crlf.h"
#include "core/wizardrecord.h"
#include "engine/answerscript.h"
#include "engine/promptdialogmodel.h"
#include "engine/wizardclass.h"

#include <QJsonArray>
#include <QtTest>

#include "core/sqldatabase.h"

using namespace Qt::StringLiterals;

namespace {

// Records what the engine hands to its windows.
struct RecordingHost : EngineHost
{
    int prompts = 0;
    int unloads = 0;
    // Kept as copies, because the engine passes the handoff by reference and the tests look at it
    // after the call has returned.
    QList<ResultsHandoff> results;
    void promptShown(WizardClass &) override { ++prompts; }
    void promptUnloaded(WizardClass &) override { ++unloads; }
    void resultsOpened(WizardClass &, const ResultsHandoff &r) override { results.append(r); }
};

} // namespace

class tst_WizardClass : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void firstAssignmentFixesTheMode();
    void catalogRunByIdAndByPath();
    void catalogRunLogsInOnceToItsFirstQuestion_data();
    void catalogRunLogsInOnceToItsFirstQuestion();
    void loadFailures_data();
    void loadFailures();
    void catalogRunsShowTheirErrorsWhenAutomated();
    void plainTextWizard();
    void emptyText();
    void errorOffsetNeverBelowOne();
    void resultDuringARun();
    void secondExecuteIsIgnored();
    void handOffToTheResultsWindow();
    void projectFolder_data();
    void projectFolder();
    void starterWizardsCompile();
    void largeWizard();
    void anyWizardParseCallKeepsTheRunSound();

private:
    // The environment served on the test's own bus, with this project file; an empty one is
    // no open project, so that the call fails.
    DevEnvironmentRef environment(const QString &projectFile);

    // The order of these three matters: members are destroyed last to first, so the environment
    // goes before the server it was built on, and the server before the bus.
    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<AutomationServer> m_server;
    std::unique_ptr<TestEnvironment> m_environment;
};

void tst_WizardClass::initTestCase()
{
    // The bus has to exist before sessionBus() is called on the next lines, since Qt keeps that
    // connection for the whole process. If a check in this slot fails, QtTest runs none of the
    // tests.
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY(m_bus->isValid());
    m_server = std::make_unique<AutomationServer>(QDBusConnection::sessionBus());
    QString error;
    QVERIFY2(m_server->start(error), qPrintable(error));
    m_environment = std::make_unique<TestEnvironment>(*m_server);
}

// The single TestEnvironment is reused, so each call replaces the project set by the one before.
DevEnvironmentRef tst_WizardClass::environment(const QString &projectFile)
{
    m_environment->projectFile = projectFile;
    m_environment->hasProject = !projectFile.isEmpty();
    return DevEnvironmentProxy::fromRef(m_environment->ref());
}

void tst_WizardClass::firstAssignmentFixesTheMode()
{
    TestCatalog catalog;
    storeWizard(u"Cat"_s, u"from the catalog\n"_s);
    WizardClass byPath;
    byPath.setName(u"Cat"_s);
    // Too late to change the mode: the name came first, so this text is ignored and the run takes
    // the wizard stored in the catalog.
    byPath.setText(u"from the text\r\n"_s);
    QCOMPARE(byPath.runMode(), WizardClass::ByPath);
    AnswerScript none;
    QString error;
    ScriptedRun run(byPath, none);
    QVERIFY(run.run(error));
    QCOMPARE(byPath.Result(), u"from the catalog\r\n"_s);

    WizardClass byText;
    byText.setText(u"text\r\n"_s);
    // With the text set first, a later name serves only for display, for example in captions, and
    // causes no lookup.
    byText.setName(u"Display name"_s);
    QCOMPARE(byText.runMode(), WizardClass::ByText);
}

void tst_WizardClass::catalogRunByIdAndByPath()
{
    TestCatalog catalog;
    const qint32 id = storeWizard(u"Hello"_s, u"<PROMPT> FB,N,\"n?\",\"World\"\nHello <N>\n"_s);
    // Both ways must reach the same record. The path is given with a leading blank and the root
    // name Catalog, and neither may prevent the match.
    for (bool byId : {true, false}) {
        WizardClass engine;
        if (byId)
            engine.setID(id);
        else
            engine.setName(u" Catalog\\Hello"_s);
        // The script is empty, so N takes its default and the text becomes Hello World.
        ScriptedRun run(engine, AnswerScript());
        QString error;
        QVERIFY(run.run(error));
        QVERIFY(engine.ReturnCode());
        QCOMPARE(engine.Result(), u"Hello World\r\n"_s);
        QCOMPARE(run.results().size(), 1);
        QCOMPARE(engine.lastResults().caption, u"'Hello' - Results"_s);
        QCOMPARE(engine.lastResults().usageNotes, u"Notes of Hello"_s);
        QCOMPARE(engine.lastResults().id, id);
        QVERIFY(engine.lastResults().allowEdit);
    }
}

void tst_WizardClass::catalogRunLogsInOnceToItsFirstQuestion_data()
{
    QTest::addColumn<bool>("byId");
    QTest::addColumn<QString>("text");

    const QString asks = u"<PROMPT> FB,N,\"n?\",\"World\"\nHello <N>\n"_s;
    QTest::newRow("by key") << true << asks;
    QTest::newRow("by path") << false << asks;
    // Forty lines of output come before the question here, which shows that producing text costs
    // no further login.
    QTest::newRow("by path, after lines of text") << false << u"one\ntwo\n"_s.repeated(20) + asks;
}

// Finding the wizard, loading it and running it to its first question take one login.
void tst_WizardClass::catalogRunLogsInOnceToItsFirstQuestion()
{
    QFETCH(bool, byId);
    QFETCH(QString, text);
    TestCatalog catalog;
    const qint32 id = storeWizard(u"Hello"_s, text);
    WizardClass engine;
    if (byId)
        engine.setID(id);
    else
        engine.setName(u" Catalog\\Hello"_s);
    // Taken after the wizard is stored, so that logins made by the setup do not count.
    const int logins = dbLoginCount();
    engine.Execute(&engine);
    QCOMPARE(engine.waiting(), WizardClass::Waiting::Prompt);
    QCOMPARE(dbLoginCount() - logins, 1);
    // The run is paused at its question, yet no login is held open while it waits for the user.
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_WizardClass::loadFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("msg");

    QTest::newRow("no such wizard") << u"Nope"_s << u"Wizard not found: Nope"_s;
    QTest::newRow("no such folder") << u"A\\B"_s << u"Invalid folder: A\\B"_s;
    // Unescaped, the path is A\\B: the empty part between the two backslashes makes it malformed,
    // which is reported differently from a folder that does not exist.
    QTest::newRow("bad path") << u"A\\\\B"_s << u"Invalid wizard name: A\\\\B"_s;
}

void tst_WizardClass::loadFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, msg);
    TestCatalog catalog;
    WizardClass engine;
    engine.setName(path);
    engine.Execute(&engine);
    // setName accepts any path; the failure appears only in Execute, which ends the run at once,
    // so no Cancel is needed.
    QVERIFY(!engine.Processing());
    QVERIFY(!engine.ReturnCode());
    QCOMPARE(engine.Msg(), msg);

    WizardClass byId;
    // The catalog has just been created and holds no wizard with this id. With no path to quote,
    // the message stays general.
    byId.setID(77);
    byId.Execute(&byId);
    QCOMPARE(byId.Msg(), u"Wizard not found."_s);
}

void tst_WizardClass::catalogRunsShowTheirErrorsWhenAutomated()
{
    TestCatalog catalog;
    // The opening delimiter is never closed, so the wizard loads but fails while running. The
    // missing wizard below fails earlier, at loading.
    storeWizard(u"Broken"_s, u"x <Name\n"_s);
    // Set up before the first run, so that it collects the messages of all four.
    ScriptedMessages messages;
    {
        WizardClass engine;
        engine.setStartedByAutomation(true);
        engine.setName(u"Broken"_s);
        engine.Execute(&engine);
        QVERIFY(!engine.ReturnCode());
    }
    {
        WizardClass missing;
        missing.setStartedByAutomation(true);
        missing.setName(u"Missing"_s);
        missing.Execute(&missing);
    }
    {
        WizardClass text; // text mode: the caller shows the error
        text.setStartedByAutomation(true);
        text.setLeftDelimiter(u"<"_s);
        text.setRightDelimiter(u">"_s);
        text.setText(u"x <y"_s);
        text.Execute(&text);
    }
    {
        WizardClass byUser; // a catalog run the user started: its caller shows the error
        byUser.setName(u"Missing"_s);
        byUser.Execute(&byUser);
    }
    // All four runs fail, but only the two that are both catalog runs and started by automation
    // show a message themselves.
    QCOMPARE(messages.asked.size(), 2);
    QCOMPARE(messages.asked[0].text, u"Unmatched Delimiter"_s);
    QCOMPARE(messages.asked[0].buttons, 0);
    QCOMPARE(messages.asked[1].text, u"Wizard not found: Missing"_s);
}

void tst_WizardClass::plainTextWizard()
{
    TestCatalog catalog;
    EngineRun run;
    // With both delimiters empty nothing can be a keyword, so the <IF> and <FILE> lines come out
    // as ordinary text.
    run.left = QString();
    run.right = QString();
    run.text = u"<IF> looks like a keyword\n<FILE> x.bas\n"_s;
    const QJsonObject report = run.run();
    QCOMPARE(report.value(u"result"_s).toString(), toStoredText(run.text));
    const QJsonArray results = report.value(u"results"_s).toArray();
    QCOMPARE(results.size(), 1);
    // No question was asked, so the results have nothing to go back to.
    QCOMPARE(results.at(0).toObject().value(u"allowBack"_s).toBool(), false);
    // The <FILE> line was copied and not carried out: no file name is set and the output mode
    // stays 0.
    QCOMPARE(report.value(u"fileName"_s).toString(), QString());
    QCOMPARE(report.value(u"outputMode"_s).toInt(), 0);
    run.compile = true;
    QCOMPARE(run.run().value(u"returnCode"_s).toBool(), true);
}

void tst_WizardClass::emptyText()
{
    TestCatalog catalog;
    // Declared before the engine and so destroyed after it, because the engine is handed only a
    // pointer to it.
    RecordingHost host;
    WizardClass engine;
    engine.setHost(&host);
    engine.setLeftDelimiter(u"<"_s);
    engine.setRightDelimiter(u">"_s);
    engine.setText(QString());
    engine.Execute(&engine);
    // With no output the results window is skipped and the run ends by itself. Ordinary text would
    // leave it waiting there until Cancel.
    QVERIFY(!engine.Processing());
    QVERIFY(engine.ReturnCode());
    QCOMPARE(host.prompts, 0);
    QCOMPARE(host.results.size(), 0);
}

void tst_WizardClass::errorOffsetNeverBelowOne()
{
    TestCatalog catalog;
    WizardClass engine;
    // Holds before any run. ReturnCode() is true then as well, so on its own it does not prove
    // that a wizard has run.
    QCOMPARE(engine.ErrorOffset(), 1);
    QCOMPARE(engine.ErrorLength(), 0);
    QVERIFY(engine.ReturnCode());
}

void tst_WizardClass::resultDuringARun()
{
    TestCatalog catalog;
    RecordingHost host;
    WizardClass engine;
    engine.setHost(&host);
    setTextWizard(engine, u"<PROMPT> FB,N,\"n?\",\"d\"\nbefore\n<N>\nafter\n"_s);
    engine.setName(u"Demo"_s);
    engine.Execute(&engine);
    QVERIFY(engine.Processing());
    QCOMPARE(engine.waiting(), WizardClass::Waiting::Prompt);
    QCOMPARE(host.prompts, 1);
    // The output so far can be read while the question is open; it ends just before the line that
    // needs N.
    QCOMPARE(engine.Result(), u"before\r\n"_s);
    QCOMPARE(engine.promptDialog().caption(), u"Executing 'Demo'"_s);
    engine.promptDialog().setText(u"answer"_s);
    // act() tells whether the run has ended: false here, where it moves on to the results, and
    // true for the Cancel below.
    QVERIFY(!engine.act(UserAction::Next));
    QCOMPARE(engine.waiting(), WizardClass::Waiting::Results);
    QCOMPARE(host.unloads, 1); // the dialog goes when the results window opens
    QCOMPARE(engine.Result(), u"before\r\nanswer\r\nafter\r\n"_s);
    QVERIFY(engine.act(UserAction::Cancel));
    QVERIFY(!engine.Processing());
}

void tst_WizardClass::secondExecuteIsIgnored()
{
    TestCatalog catalog;
    WizardClass engine;
    setTextWizard(engine, u"<PROMPT> FB,N,\"n?\",\"d\"\n<N>\n"_s);
    engine.Execute(&engine);
    QCOMPARE(engine.waiting(), WizardClass::Waiting::Prompt);
    // Must neither restart the run nor answer the question. The result is still empty because N is
    // needed by the first line of output.
    engine.Execute(&engine);
    QCOMPARE(engine.waiting(), WizardClass::Waiting::Prompt);
    QCOMPARE(engine.Result(), QString());
    QVERIFY(engine.Processing());
}

void tst_WizardClass::handOffToTheResultsWindow()
{
    TestCatalog catalog;
    RecordingHost host;
    WizardClass engine;
    engine.setHost(&host);
    setTextWizard(engine, u"<MODULE> m.bas\nA\n"_s);
    // The blanks around the name are dropped in the caption. The name comes after the text, so
    // this remains a text-mode run.
    engine.setName(u"  Spaced  "_s);
    engine.setVBVersion(32);
    engine.setVBInstance(environment(u"/p/a.vbp"_s));
    engine.Execute(&engine);
    QCOMPARE(host.results.size(), 1);
    const ResultsHandoff &r = host.results.first();
    QCOMPARE(r.caption, u"'Spaced' - Results"_s);
    // The <MODULE> line sets the mode and the file name for the results window and adds nothing to
    // the text.
    QCOMPARE(r.outputMode, 2);
    QCOMPARE(r.fileName, u"m.bas"_s);
    QVERIFY(r.hasEnvironment);
    QCOMPARE(r.vbVersion, 32);
    // The wizard has no question, hence no way back.
    QVERIFY(!r.allowBack);
    QVERIFY(!r.allowEdit); // a text-mode run has no source in the catalog
    engine.act(UserAction::Cancel);
    QVERIFY(!engine.VBInstance()); // released when the run finishes
}

void tst_WizardClass::projectFolder_data()
{
    QTest::addColumn<QString>("projectFile"); // null: no environment
    QTest::addColumn<bool>("fromProject");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("vbVersion");

    // The folder is cut at the last separator of either kind, whatever system the test runs on:
    // C:\P\A.VBP gives C:\P.
    QTest::newRow("Windows path") << u"C:\\P\\A.VBP"_s << true << u"C:\\P"_s << u"32"_s;
    QTest::newRow("Linux path") << u"/home/u/p/a.vbp"_s << true << u"/home/u/p"_s << u"32"_s;
    // A project name without a folder makes <ProjDir> fall back to the current directory, but the
    // environment still answers, so the version is reported.
    QTest::newRow("unsaved project") << u"Project1"_s << false << QString() << u"32"_s;
    // This literal is empty but not null, so the test does set an environment, one without an open
    // project. Only the null string of the next row leaves the engine with none.
    QTest::newRow("the environment fails") << u""_s << false << QString() << u"0"_s;
    QTest::newRow("no environment") << QString() << false << QString() << u"0"_s;
}

void tst_WizardClass::projectFolder()
{
    QFETCH(QString, projectFile);
    QFETCH(bool, fromProject);
    QFETCH(QString, expected);
    QFETCH(QString, vbVersion);
    TestCatalog catalog;
    WizardClass engine;
    engine.setLeftDelimiter(u"<"_s);
    engine.setRightDelimiter(u">"_s);
    engine.setText(u"<ProjDir>|<CurDir>|<VBVersion>"_s);
    // Set for every row, yet <VBVersion> gives 0 when the environment is absent or its call fails.
    engine.setVBVersion(32);
    if (!projectFile.isNull())
        engine.setVBInstance(environment(projectFile));
    ScriptedRun run(engine, AnswerScript());
    QString error;
    QVERIFY(run.run(error));
    const QStringList parts = engine.Result().trimmed().split(u'|');
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts.at(0), fromProject ? expected : QDir::currentPath());
    QCOMPARE(parts.at(1), QDir::currentPath());
    QCOMPARE(parts.at(2), vbVersion);
}

void tst_WizardClass::starterWizardsCompile()
{
    TestCatalog scratch; // private settings
    // From here on the wizards come from KVRN97.MDB in the program directory instead of the
    // scratch catalog, so the switch has to follow the creation of that catalog.
    dbSetDatabaseName(QStringLiteral(KVRN_PROGRAM_DIR) + u"/KVRN97.MDB"_s);
    QString error;
    QVERIFY(DBLogin(error));
    Recordset wizards;
    DbError dbError;
    QVERIFY(
        dbConnection()->openRecordset(u"Select wzd_id, wzd_name from Wizard"_s, wizards, dbError));
    // The loop reads the rows after this logout and so relies on the Recordset holding them
    // itself. Each engine does its own login.
    DBLogout(error);
    // Without a minimum, an empty table would let the loop below pass without testing a single
    // wizard.
    QVERIFY(wizards.rowCount() >= 8);
    for (; !wizards.eof(); wizards.moveNext()) {
        for (bool compile : {true, false}) {
            WizardClass engine;
            engine.setID(qint32(wizards.field(0).toLongLong()));
            engine.setCompileOnly(compile);
            ScriptedRun run(engine, AnswerScript());
            QVERIFY(run.run(error));
            QVERIFY2(engine.ReturnCode(),
                     qPrintable(wizards.field(1).toString() + u": "_s + engine.Msg()));
            // A compile may leave the result empty, but a real run with all defaults has to
            // produce some text.
            QVERIFY(compile || !engine.Result().isEmpty());
        }
    }
}

void tst_WizardClass::largeWizard()
{
    // About 1 MB with 50,000 items inside 20 nested blocks.
    QString text = u"<PROMPT> FB,A,\"a?\",\"alpha\"\r\n<PROMPT> YN,F,\"f?\",Yes\r\n"_s;
    for (int i = 0; i < 20; ++i)
        text += u"<IF> F THEN\r\n"_s;
    const QString filler(44, u'x');
    // Each line is 44 + 19 + 2 = 65 characters, so 16667 lines make 1,083,355, and three names per
    // line make 50,001 substitutions.
    for (int i = 0; i < 16667; ++i)
        text += filler + u" <A> and <A> or <A>\r\n"_s;
    // One ENDIF for each of the 20 IFs opened above; the two counts have to stay equal.
    text += u"<ENDIF>\r\n"_s.repeated(20);
    QVERIFY(text.size() > 1000000);
    TestCatalog catalog;
    for (bool compile : {true, false}) {
        WizardClass engine;
        engine.setLeftDelimiter(u"<"_s);
        engine.setRightDelimiter(u">"_s);
        engine.setText(text);
        engine.setCompileOnly(compile);
        ScriptedRun run(engine, AnswerScript());
        QString error;
        QVERIFY(run.run(error));
        QVERIFY2(engine.ReturnCode(), qPrintable(engine.Msg()));
        // Per line: 44 for the filler, 25 for " alpha and alpha or alpha" and 2 for the line end,
        // 1,183,357 in all. The IF lines add nothing, and a compile puts in the defaults too, so
        // both passes give the same size.
        QCOMPARE(engine.Result().size(), 16667 * (44 + 25 + 2));
    }
}

// WizardParse and UserAction are public over automation: any value a caller sends, at any
// point of a run, leaves the run working (the sanitizer build catches what goes wrong).
void tst_WizardClass::anyWizardParseCallKeepsTheRunSound()
{
    const QString text = u"<PROMPT> FB,A,\"A?\",\"a\"\n<PROMPT> YN,B,\"B?\",Yes\n<A>\n"
                         "<IF> B THEN\nx\n<ENDIF>\n"_s;
    const QList<int> scrollActions
        = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20, 32767};
    const QList<int> userActions = {-7, 0, 1, 3, 4, 5, 8, 19, 99};
    // At the first question, at the second, and at the results.
    for (int stage = 0; stage < 3; ++stage) {
        for (int scrollAction : scrollActions) {
            for (int userAction : userActions) {
                WizardClass engine;
                setTextWizard(engine, text);
                engine.Execute(&engine);
                // The stages build on each other: Next accepts A and stops at B, and for stage 2
                // Done then settles B and opens the results.
                if (stage >= 1)
                    engine.act(UserAction::Next);
                if (stage >= 2)
                    engine.act(UserAction::Done);
                // Stores a raw number for WizardParse to find, without the UserAction type that
                // act() takes, so values outside that type get through as well.
                engine.setUserAction(userAction);
                // Repeated because a call may leave the run in a new state that the same values
                // should also survive. The loop stops once the run has ended.
                for (int call = 0; call < 3 && engine.Processing(); ++call)
                    engine.WizardParse(scrollAction);
                // Whatever state it is in, the run can still be ended.
                engine.act(UserAction::Cancel);
                // There are 3 x 21 x 9 = 567 combinations, so the message names the failing one.
                QVERIFY2(!engine.Processing(),
                         qPrintable(u"stage %1, ScrollAction %2, UserAction %3"_s.arg(stage)
                                        .arg(scrollAction)
                                        .arg(userAction)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(tst_WizardClass)
#include "tst_wizardclass.moc"
