// The run commands of the development window with the real engine program, started by
// activation on a bus of the test's own: Compile Only selecting the span the engine reports,
// Start With Full Compile stopping at a compile error, Start running to the results window,
// commands refused while a run is open, and an engine that dies or cannot be started.

#include "editorwindow.h"
#include "faultywizards.h"

#include "support/busengine.h"
#include "support/privatebus.h"
#include "support/testenvironment.h"

#include "automation/automationserver.h"
#include "automation/devenvironmentproxy.h"

#include "automation/classnames.h"
#include "editor/developmentmenus.h"
#include "editor/server/automationwizardrunner.h"
#include "editor/ui/frmfindreplace.h"
#include "editor/ui/livecheckmark.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString Refused
    = u"This function can't be performed until you close the associated executing wizard."_s;

// A yes/no prompt A, for conditions.
const QString YesNo = u"<PROMPT> YN,A,\"a\",Yes\r\n"_s;

} // namespace

class tst_EditorRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void compileSelectsTheReportedSpan_data();
    void compileSelectsTheReportedSpan();
    void compileOfACorrectWizard();
    void compileWithTheCatalogGone_data();
    void compileWithTheCatalogGone();
    void liveCheckAfterARun();
    void fullCompileOfAFaultyWizardDoesNotRunIt();
    void startRunsToTheResultsWindow_data();
    void startRunsToTheResultsWindow();
    void environmentHandedToTheEngine();
    void engineKilledDuringARun();
    void engineNotInstalled();
    void findReplaceRefusedWhileExecuting_data();
    void findReplaceRefusedWhileExecuting();

private:
    // Runs `menuId`; once the editor waits for its `run`th engine object (from 1), `duringRun`
    // gets that object.
    bool runWhileExecuting(qint16 menuId, int run,
                           const std::function<void(AutomationObject &)> &duringRun);
    // The stored position of the selection's start, and the selected stored text.
    qsizetype selectionStart() const;
    QString selectedText() const;
    void verifyEditing(const QString &text) const;
    // Opens a new window over the wizard with the key `key`, its runs in the real engine.
    void openWizard(qint32 key);

    std::unique_ptr<RegisteredEngine> m_engine;
    std::unique_ptr<EditorWindow> m_w;
    std::unique_ptr<PropertyWatch> m_runs; // every object of the engine program
    QStringList m_started;                 // paths of the runs announced, in order
    // An object of the engine held through each test, so that one engine program serves all
    // its runs: a program that ended between two runs would start anew, and the announcements
    // of a newly started owner of the name may be missed by a watch begun before it.
    AutomationObject m_keeper;
};

void tst_EditorRun::initTestCase()
{
    m_engine = std::make_unique<RegisteredEngine>();
    QVERIFY2(m_engine->isValid(), qPrintable(m_engine->errorText()));
    // The engine's catalog, which its compiles read.
    QVERIFY(storeFaultyWizardCodeBlocks());
}

void tst_EditorRun::openWizard(qint32 key)
{
    m_w->open(key);
    m_w->window->setWizardRunner(
        std::make_shared<AutomationWizardRunner>(QDBusConnection::sessionBus()));
}

void tst_EditorRun::init()
{
    m_w = std::make_unique<EditorWindow>();
    openWizard(0);
    m_started.clear();
    QString error;
    QVERIFY2(
        AutomationObject::create(ClassName::Engine, m_keeper, error, QDBusConnection::sessionBus()),
        qPrintable(error));
    m_runs = std::make_unique<PropertyWatch>(ClassName::Engine, QString(), ClassName::Engine);
    QVERIFY(m_runs->isValid());
    connect(m_runs.get(), &PropertyWatch::changed, this,
            [this](const QString &path, const QVariantMap &changed) {
                // Each run's start is announced once. A run may well have the path of one
                // before it: an engine program that ended with its last object starts anew.
                if (changed.value(u"Processing"_s).toBool())
                    m_started.append(path);
            });
}

void tst_EditorRun::cleanup()
{
    m_keeper.release();
    m_runs.reset();
    m_w.reset();
}

bool tst_EditorRun::runWhileExecuting(qint16 menuId, int run,
                                      const std::function<void(AutomationObject &)> &duringRun)
{
    frmCreateWiz *window = m_w->window.get();
    QTimer look;
    bool acted = false;
    connect(&look, &QTimer::timeout, this, [&] {
        // Execute has returned once the caption says so; the run's start was announced
        // before Execute's reply.
        if (acted || !window->windowTitle().endsWith(u" [executing] "_s) || m_started.size() < run)
            return;
        acted = true;
        AutomationObject engine = AutomationObject::attach(
            {ClassName::Engine, QDBusObjectPath(m_started.at(run - 1))}, ClassName::Engine);
        duringRun(engine);
    });
    look.start(20);
    const bool ok = window->MenuClick(menuId);
    if (!acted)
        qWarning("the run was never seen executing");
    return ok;
}

qsizetype tst_EditorRun::selectionStart() const
{
    const QTextDocument *document = m_w->box()->document();
    return toStoredPosition(boxText(document),
                            textPosition(document, m_w->box()->textCursor().selectionStart()));
}

QString tst_EditorRun::selectedText() const
{
    return toStoredText(selectedWidgetText(m_w->box()->textCursor()));
}

void tst_EditorRun::verifyEditing(const QString &text) const
{
    QCOMPARE(m_w->text(), text);
    QVERIFY(!m_w->window->executing());
    QVERIFY(!m_w->box()->isReadOnly());
    QCOMPARE(m_w->window->windowTitle(), captionOf(u"Wizard"_s));
}

void tst_EditorRun::compileSelectsTheReportedSpan_data()
{
    addFaultyWizardRows();
}

void tst_EditorRun::compileSelectsTheReportedSpan()
{
    QFETCH(QString, text);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, selected);
    QFETCH(qsizetype, start);
    QFETCH(QString, message);
    QVERIFY(storeFaultyWizardCodeBlocks());
    openWizard(::storeWizard(u"Faulty"_s, u"x\n"_s, left, right));
    LiveCheckMark *mark = m_w->window->findChild<LiveCheckMark *>(u"LiveCheck"_s);
    QVERIFY(mark);
    mark->check().setPause(0);
    QSignalSpy shown(mark, &LiveCheckMark::shown);
    m_w->setText(text);
    QVERIFY(shown.wait());
    const LiveCheckResult checked = mark->lastResult();

    QVERIFY(m_w->window->MenuClick(DevCommand::CompileOnly));
    QCOMPARE(m_w->messagesAsked(), QStringList{message});
    QCOMPARE(selectedText(), selected);
    QCOMPARE(selectionStart(), start);
    QCOMPARE(m_w->text(), text);
    QVERIFY(!m_w->window->executing());
    QVERIFY(!m_w->box()->isReadOnly());
    QCOMPARE(m_started.size(), 1);

    // The live check of the same text gave the same message and the same span.
    QVERIFY(!checked.ok);
    QCOMPARE(checked.message, message);
    QVERIFY(checked.hasSpan);
    const QTextCursor selection = m_w->box()->textCursor();
    const QTextDocument *document = m_w->box()->document();
    QCOMPARE(checked.start, textPosition(document, selection.selectionStart()));
    QCOMPARE(checked.start + checked.length, textPosition(document, selection.selectionEnd()));
    QCOMPARE(mark->mark().selectedText(), markedText(text, selected, start));
}

void tst_EditorRun::compileOfACorrectWizard()
{
    const QString text = YesNo + u"<IF> A THEN\r\nyes\r\n<ENDIF>\r\n"_s;
    m_w->setText(text);
    QVERIFY(m_w->window->MenuClick(DevCommand::CompileOnly));
    QCOMPARE(m_w->messagesAsked(), QStringList{u"Compile completed with no errors."_s});
    verifyEditing(text);
}

void tst_EditorRun::compileWithTheCatalogGone_data()
{
    QTest::addColumn<QString>("how"); // the catalog deleted, or replaced by another kind of file
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected"); // empty: the text compiles

    for (const QString &how : {u"deleted"_s, u"replaced"_s}) {
        QTest::addRow("the catalog %s: a wizard that reads nothing from it", qPrintable(how))
            << how << u"Plain words\r\nand more\r\n"_s << QString();
        QTest::addRow("the catalog %s: a code block to look up", qPrintable(how))
            << how << u"Say <Greeting>\r\n"_s << u"Greeting"_s;
    }
}

void tst_EditorRun::compileWithTheCatalogGone()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    // The file that the engine reads, and the editor's own, are both taken away; the engine's
    // comes back for the tests after this one.
    const QString engineCatalog = m_engine->catalog().path();
    QTemporaryDir saved;
    const QString backup = saved.filePath(u"KVRN97.MDB"_s);
    QVERIFY(QFile::copy(engineCatalog, backup));
    const auto restore = qScopeGuard([&] {
        QFile::remove(engineCatalog);
        QFile::copy(backup, engineCatalog);
    });
    QVERIFY(spoilCatalogFile(engineCatalog, how));
    QVERIFY(spoilCatalogFile(m_w->c.catalog.path(), how));
    m_w->setText(text);

    QVERIFY(m_w->window->MenuClick(DevCommand::CompileOnly));
    const QStringList messages = m_w->messagesAsked();
    QCOMPARE(messages.size(), 1);
    if (selected.isEmpty()) {
        QCOMPARE(messages.first(), u"Compile completed with no errors."_s);
    } else {
        const QString reason = how == u"deleted" ? u"does not exist"_s : u"is not a catalog"_s;
        QVERIFY2(messages.first().startsWith(u"Error occurred in DBLogin: "_s)
                     && messages.first().contains(reason)
                     && messages.first().contains(engineCatalog),
                 qPrintable(messages.first()));
        QCOMPARE(selectedText(), selected);
    }
    verifyEditing(text);
}

void tst_EditorRun::liveCheckAfterARun()
{
    // A check that falls due while a run holds the window is made once the run has ended.
    LiveCheckMark *mark = m_w->window->findChild<LiveCheckMark *>(u"LiveCheck"_s);
    QVERIFY(mark);
    QSignalSpy shown(mark, &LiveCheckMark::shown);
    mark->check().setPause(0);
    m_w->setText(u"first <ELSE>\r\n"_s);
    QVERIFY(shown.wait());
    QVERIFY(!mark->lastResult().ok);
    // The fault mended, and the wizard started before the pause has ended.
    mark->check().setPause(60000);
    m_w->setText(u"Dim Count As Integer\r\n"_s);
    qsizetype shownDuringRun = -1;
    QVERIFY(runWhileExecuting(DevCommand::Start, 1, [&](AutomationObject &engine) {
        mark->check().checkNow(); // a wizard being run is not checked
        QVERIFY(!mark->check().busy());
        shownDuringRun = shown.size();
        mark->check().setPause(0);
        QString error;
        QVERIFY2(
            BusEngineRun::act(engine, UserAction::Cancel, ScrollAction::ActOnUserAction, error),
            qPrintable(error));
    }));
    QCOMPARE(shownDuringRun, 1);
    QTRY_COMPARE(shown.size(), 2);
    QVERIFY(mark->lastResult().ok);
    QVERIFY(m_w->box()->extraSelections().isEmpty());
}

void tst_EditorRun::fullCompileOfAFaultyWizardDoesNotRunIt()
{
    const QString text = u"first\r\n<ELSE>\r\n"_s;
    m_w->setText(text);
    QVERIFY(m_w->window->MenuClick(DevCommand::StartFullCompile));
    QCOMPARE(m_w->messagesAsked(), QStringList{u"There is no matching 'If' for this 'Else."_s});
    QCOMPARE(selectedText(), u"<ELSE>"_s);
    verifyEditing(text);
    // The compile's object alone: no second one ran the wizard.
    QCOMPARE(m_started.size(), 1);
}

void tst_EditorRun::startRunsToTheResultsWindow_data()
{
    QTest::addColumn<qint16>("command");
    QTest::addColumn<int>("runs"); // engine objects that ran
    QTest::newRow("Start") << DevCommand::Start << 1;
    QTest::newRow("Start With Full Compile: compiled, then run afresh")
        << DevCommand::StartFullCompile << 2;
}

void tst_EditorRun::startRunsToTheResultsWindow()
{
    QFETCH(qint16, command);
    QFETCH(int, runs);
    const QString text = u"Dim Count As Integer\r\n"_s;
    m_w->setText(text);
    QString result;
    bool refused = false;
    const bool ok = runWhileExecuting(command, runs, [&](AutomationObject &engine) {
        QVERIFY(m_w->box()->isReadOnly());
        QString error;
        QVERIFY2(engine.get(u"Result"_s, result, error), qPrintable(error));
        // The window's commands are refused while the wizard runs, also a key in the text.
        refused = !m_w->window->MenuClick(DevCommand::Save);
        QTest::keyClick(m_w->box(), Qt::Key_A);
        QVERIFY2(
            BusEngineRun::act(engine, UserAction::Cancel, ScrollAction::ActOnUserAction, error),
            qPrintable(error));
    });
    QVERIFY(ok);
    QVERIFY(refused);
    // The run got to the results window, its text generated.
    QCOMPARE(result, text);
    QCOMPARE(m_w->messagesAsked(), (QStringList{Refused, Refused}));
    verifyEditing(text);
    QCOMPARE(m_started.size(), runs);
}

void tst_EditorRun::environmentHandedToTheEngine()
{
    AutomationServer server(QDBusConnection::sessionBus());
    QString error;
    QVERIFY2(server.start(error), qPrintable(error));
    TestEnvironment environment(server);
    editorProcess().vbInstance = DevEnvironmentProxy::fromRef(environment.ref());
    editorProcess().vbVersion = 32;
    m_w->setText(u"Text\r\n"_s);
    qint16 version = 0;
    ObjectRef instance;
    QVERIFY(runWhileExecuting(DevCommand::Start, 1, [&](AutomationObject &engine) {
        QString error;
        QVERIFY2(engine.get(u"VBVersion"_s, version, error)
                     && engine.get(u"VBInstance"_s, instance, error),
                 qPrintable(error));
        QVERIFY2(
            BusEngineRun::act(engine, UserAction::Cancel, ScrollAction::ActOnUserAction, error),
            qPrintable(error));
    }));
    QCOMPARE(version, qint16(32));
    QCOMPARE(instance, environment.ref());
    // Taken, so kept for the next run.
    QVERIFY(editorProcess().vbInstance);
}

void tst_EditorRun::engineKilledDuringARun()
{
    const QString text = u"Some text\r\n"_s;
    m_w->setText(text);
    const bool ok = runWhileExecuting(DevCommand::Start, 1, [](AutomationObject &) {
        const qint64 pid
            = QDBusConnection::sessionBus().interface()->servicePid(ClassName::Engine).value();
        QVERIFY(pid > 0);
        ::kill(pid_t(pid), SIGKILL);
    });
    QVERIFY(!ok);
    QCOMPARE(m_w->messagesAsked(),
             QStringList{u"The wizard engine ended before the wizard finished."_s});
    verifyEditing(text);
    // The editor goes on working: the next compile starts a new engine.
    m_w->messages.asked.clear();
    QVERIFY(m_w->window->MenuClick(DevCommand::CompileOnly));
    QCOMPARE(m_w->messagesAsked(), QStringList{u"Compile completed with no errors."_s});
    verifyEditing(text);
}

void tst_EditorRun::engineNotInstalled()
{
    // A bus on which no engine was registered: no activation file names it.
    PrivateSessionBus empty(false);
    QVERIFY(empty.isValid());
    const QString name = u"empty"_s;
    {
        const QDBusConnection bus = QDBusConnection::connectToBus(empty.address(), name);
        QVERIFY(bus.isConnected());
        m_w->window->setWizardRunner(std::make_shared<AutomationWizardRunner>(bus));
        const QString text = u"<ELSE>\r\n"_s;
        m_w->setText(text);
        QVERIFY(!m_w->window->MenuClick(DevCommand::CompileOnly));
        QCOMPARE(m_w->messagesAsked(),
                 QStringList{u"The wizard engine could not be started: The program is not "
                             "installed for this session."_s});
        verifyEditing(text);
        m_w->window->setWizardRunner(nullptr);
    }
    QDBusConnection::disconnectFromBus(name);
}

void tst_EditorRun::findReplaceRefusedWhileExecuting_data()
{
    QTest::addColumn<int>("button"); // of the Replace dialog: cmdAction(button)
    QTest::newRow("Find Next") << 0;
    QTest::newRow("Replace") << 1;
    QTest::newRow("Replace All") << 2;
}

// The Replace dialog stays open over the window while a wizard runs; its buttons are refused
// as the window's commands are, and leave the text and the selection as they were.
void tst_EditorRun::findReplaceRefusedWhileExecuting()
{
    QFETCH(int, button);
    const QString text = u"one two one\r\n"_s;
    m_w->setText(text);
    QVERIFY(m_w->window->MenuClick(DevCommand::Replace));
    auto *dialog = m_w->window->findChild<frmFindReplace *>();
    QVERIFY(dialog && dialog->isVisible());
    dialog->findChild<QLineEdit *>(u"txtFind"_s)->setText(u"one"_s);
    dialog->findChild<QLineEdit *>(u"txtReplace"_s)->setText(u"1"_s);
    m_w->select(0, 3);
    QString during;
    QString selectedDuring;
    const bool ok = runWhileExecuting(DevCommand::Start, 1, [&](AutomationObject &engine) {
        dialog->findChild<QPushButton *>(u"cmdAction(%1)"_s.arg(button))->click();
        during = m_w->text();
        selectedDuring = selectedText();
        QString error;
        QVERIFY2(
            BusEngineRun::act(engine, UserAction::Cancel, ScrollAction::ActOnUserAction, error),
            qPrintable(error));
    });
    QVERIFY(ok);
    QCOMPARE(during, text);
    QCOMPARE(selectedDuring, u"one"_s);
    QCOMPARE(selectionStart(), qsizetype(0));
    QCOMPARE(m_w->messagesAsked(), QStringList{Refused});
    verifyEditing(text);
    // After the run the dialog works again.
    dialog->findChild<QPushButton *>(u"cmdAction(2)"_s)->click();
    QCOMPARE(m_w->text(), u"1 two 1\r\n"_s);
}

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    tst_EditorRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editorrun.moc"
