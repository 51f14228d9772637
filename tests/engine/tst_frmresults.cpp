// The results window on the offscreen platform: its commands by output kind and environment,
// going back, saving, inserting into a development environment served on a bus of the test's
// own, opening the editor, its menu by keyboard, and its remembered place.

#include "support/dialoganswers.h"
#include "support/enginerun.h"
#include "support/privatebus.h"
#include "support/recordedjob.h"
#include "support/standineditor.h"
#include "support/testcatalog.h"
#include "support/testenvironment.h"

#include "automation/automationclass.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "automation/devenvironmentproxy.h"
#include "automation/editorlauncher.h"
#include "core/appinit.h"
#include "core/crlf.h"
#include "core/insertmode.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/ui/frmproperties.h"
#include "core/ui/helpviewer.h"
#include "core/ui/textboxes.h"
#include "core/ui/twips.h"
#include "engine/ui/enginewindows.h"
#include "engine/ui/frmexecute.h"
#include "engine/ui/frmresults.h"
#include "engine/wizardclass.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Which editor the Source command meets.
enum SourceEditor { NoLauncher, NoEditorOnTheBus, EditorOpens, EditorRefuses, EditorRefusesKey };

// The results window's stored state, width and height.
QStringList storedState()
{
    // A key that is not stored gives an empty string, so the list has three entries in a fixed
    // order and can be compared whole, as in 2, 7500, 4500.
    QStringList stored;
    for (const QString &key : {u"FormWindowState"_s, u"FormWidth"_s, u"FormHeight"_s})
        stored.append(getSetting(appKey(), u"Result"_s, key, QString()));
    return stored;
}

// Types `keys` as a person would: each key goes to the widget that has the focus then.
void typeKeys(const QKeySequence &keys)
{
    // The focus is asked for again before each key because a key may move it: in F10, C the first
    // key goes to the text box and the second to the menu bar, which F10 has made the focus
    // widget.
    for (int i = 0; i < keys.count(); ++i)
        QTest::keyClick(QApplication::focusWidget(), keys[i].key(), keys[i].keyboardModifiers());
}

// A line of 10 MB in letters of the alphabet in turn, so that a character lost, doubled or
// moved shows.
QString tenMegabyteLine()
{
    // The string starts uninitialised to spare filling it twice, so the loop below has to write
    // every character.
    QString line(10'000'000, Qt::Uninitialized);
    // Neighbouring letters differ, which is what makes a shift visible. Position 5,000,000 holds
    // 's', since 5,000,000 % 26 is 18, and the position after it holds 't'.
    for (qsizetype i = 0; i < line.size(); ++i)
        line[i] = QChar(char16_t(u'a' + i % 26));
    return line;
}

} // namespace

class tst_FrmResults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void insertItemByOutputKind_data();
    void insertItemByOutputKind();
    void backAndStartOnlyAfterQuestions();
    void backAfterAnEditAsksFirst();
    void insertPutsTheSelectionIntoTheProject();
    void insertFailureIsReported();
    void saveToAnExistingFile_data();
    void saveToAnExistingFile();
    void moduleJoinsTheProject_data();
    void moduleJoinsTheProject();
    void sourceCommand_data();
    void sourceCommand();
    void accessKeysAreUnique_data();
    void accessKeysAreUnique();
    void menuBarTakesTheFocus_data();
    void menuBarTakesTheFocus();
    void menuKeysTypeNothing_data();
    void menuKeysTypeNothing();
    void closeBoxFinishesTheRun();
    void copyTakesTheSelectionOrAll();
    void reopensAtTheLastSizeAndPlace();
    void keptPlaceOffTheScreenOpensInside_data();
    void keptPlaceOffTheScreenOpensInside();
    void maximisedWindowKeepsItsNormalSize();
    void normalPlaceIsTheProgramsLast();
    void fontFromTheSettings();
    void laterEngineLeavesAnOpenWindowAsItWas();
    void projectFolderFromTheEnvironment_data();
    void projectFolderFromTheEnvironment();
    void notesWindowClosesWithTheResults();
    void longLineGoesOutWhole_data();
    void longLineGoesOutWhole();
    void keyLandsInALongLine_data();
    void keyLandsInALongLine();
    void helpOpensTheResultsTopic();

private:
    // The returned window belongs to the run in m_engine, so a later run() or runById() in the
    // same case ends the life of that engine. Use what the first window has to show before
    // starting the next, or move m_engine away first.
    frmResults *run(const QString &text, bool environment, const QString &notes = QString(),
                    EditorLauncherRef editor = nullptr);
    frmResults *runById(qint32 id, EditorLauncherRef editor = nullptr);
    // The run's window, shown and active, with the focus in the result.
    frmResults *runActive(const QString &text);

    // The members are destroyed in reverse order of declaration, so the bus outlives the server on
    // it, and the server outlives the environment that was made with it.
    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<TestCatalog> m_catalog;
    std::unique_ptr<AutomationServer> m_server;
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<ScriptedMessages> m_messages;
    // The engine of the latest run. A case that needs two engines at once keeps one of them in a
    // variable of its own.
    std::unique_ptr<WizardClass> m_engine;
    WindowPlacesRef m_places; // the program's, shared by the runs of a case
    // One folder for all cases and rows: files written by one row are still there for the next, so
    // a case that depends on a file being absent or having known content sets that up first.
    QTemporaryDir m_scratch;
};

void tst_FrmResults::initTestCase()
{
    // Qt then draws the file dialogs itself, as QDialog widgets that a DialogAnswers handler can
    // find and fill in. A native dialog would be out of its reach.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The private bus has to come before the first call of QDBusConnection::sessionBus(), which
    // connects once and then hands out that same connection for the rest of the process.
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY(m_bus->isValid());
    m_server = std::make_unique<AutomationServer>(QDBusConnection::sessionBus());
    QString error;
    QVERIFY2(m_server->start(error), qPrintable(error));
}

void tst_FrmResults::init()
{
    // The environment is built on m_server, which initTestCase() has already started. Fresh
    // WindowPlaces keep a place remembered in one case from deciding where the windows of the next
    // one open.
    m_catalog = std::make_unique<TestCatalog>();
    m_environment = std::make_unique<TestEnvironment>(*m_server);
    m_messages = std::make_unique<ScriptedMessages>();
    m_places = std::make_shared<WindowPlaces>();
}

void tst_FrmResults::cleanup()
{
    // The engine goes first because run() may have given it a reference to the environment, which
    // must still be there while the engine is taken down. m_places needs no reset, since init()
    // replaces it.
    m_engine.reset();
    m_messages.reset();
    m_environment.reset();
    m_catalog.reset();
}

// Runs `text` as a wizard up to its results window. A text with questions stops at the prompt
// window, which is answered at once with Done, so the questions keep their default answers. With
// `environment` set, the run gets the test's development environment and the bit size 32.
frmResults *tst_FrmResults::run(const QString &text, bool environment, const QString &notes,
                                EditorLauncherRef editor)
{
    // The new engine is complete before the assignment destroys the one of an earlier run.
    m_engine = std::make_unique<WizardClass>();
    // The windows are attached before Execute(), because the run opens its prompt or results
    // window from within that call.
    auto *windows = EngineWindows::attach(*m_engine, std::move(editor), m_places);
    setTextWizard(*m_engine, text);
    m_engine->setName(u"Test"_s);
    m_engine->setUsageNotes(notes);
    if (environment) {
        m_engine->setVBVersion(32);
        m_engine->setVBInstance(DevEnvironmentProxy::fromRef(m_environment->ref()));
    }
    m_engine->Execute(m_engine.get());
    // Without questions there is no prompt window and the results are already up.
    if (windows->prompt())
        windows->prompt()->click(frmExecute::Done);
    return windows->results();
}

// Runs a stored wizard by its catalog id. Unlike run(), it answers no prompt, so the stored wizard
// must ask no questions if the results window is to be there on return.
frmResults *tst_FrmResults::runById(qint32 id, EditorLauncherRef editor)
{
    m_engine = std::make_unique<WizardClass>();
    auto *windows = EngineWindows::attach(*m_engine, std::move(editor), m_places);
    m_engine->setID(id);
    m_engine->Execute(m_engine.get());
    return windows->results();
}

// Returns null if the window does not become active in time, so callers verify the result before
// using it. The focus is put into the text box because typeKeys() sends its keys to whichever
// widget has it.
frmResults *tst_FrmResults::runActive(const QString &text)
{
    frmResults *results = run(text, false);
    results->activateWindow();
    if (!QTest::qWaitForWindowActive(results))
        return nullptr;
    results->txtWizard()->setFocus();
    return results;
}

void tst_FrmResults::insertItemByOutputKind_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("environment");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("outputMode");
    // The modes seen in these rows are 0 for plain text, 1 for a procedure, 2 for a module that
    // can join a project and 3 for a file to be saved. Insert is hidden for plain text even with
    // an environment, and for a procedure without one.
    QTest::newRow("text only") << QString() << true << false << u"&Insert"_s << 0;
    QTest::newRow("procedure without environment")
        << u"<PROCEDURE>\n"_s << false << false << u"&Insert"_s << 1;
    QTest::newRow("procedure") << u"<PROCEDURE>\n"_s << true << true << u"&Insert"_s << 1;
    // The same keyword gives mode 3 and the caption Save here, but mode 2 and Insert in the next
    // row: with no project to join, a module can still be saved as a file.
    QTest::newRow("module without environment: saved")
        << u"<MODULE> m.bas\n"_s << false << true << u"Sa&ve"_s << 3;
    QTest::newRow("module") << u"<MODULE> m.bas\n"_s << true << true << u"&Insert"_s << 2;
    QTest::newRow("file") << u"<FILE> f.txt\n"_s << true << true << u"Sa&ve"_s << 3;
}

void tst_FrmResults::insertItemByOutputKind()
{
    QFETCH(QString, keyword);
    QFETCH(bool, environment);
    frmResults *results = run(keyword + u"Some text\n"_s, environment);
    QVERIFY(results && results->isVisible());
    QAction *insert = results->menuItem(frmResults::Insert);
    // QTEST compares with the named column of the current row, so the expected values need no
    // QFETCH.
    QTEST(insert->isVisible(), "visible");
    QTEST(insert->text(), "caption");
    QTEST(int(results->OutputMode), "outputMode");
    QCOMPARE(results->windowTitle(), u"'Test' - Results"_s);
    QCOMPARE(results->findChild<QLabel *>(u"lblInsOvr"_s)->text(), u"INS"_s);
}

void tst_FrmResults::backAndStartOnlyAfterQuestions()
{
    // All checks on this window come before the second run(), whose new engine replaces the one
    // this window belongs to.
    frmResults *plain = run(u"No questions\n"_s, false);
    QVERIFY(!plain->menuItem(frmResults::Back)->isVisible());
    QVERIFY(!plain->menuItem(frmResults::Start)->isVisible());
    QVERIFY(!plain->menuItem(frmResults::Notes)->isVisible());
    frmResults *asked = run(u"<PROMPT> FB,A,\"A?\",\"a\"\n<A>\n"_s, false, u"Notes"_s);
    QVERIFY(asked->menuItem(frmResults::Back)->isVisible());
    QVERIFY(asked->menuItem(frmResults::Start)->isVisible());
    QVERIFY(asked->menuItem(frmResults::Notes)->isVisible());
    asked->menuItem(frmResults::Notes)->trigger();
    QVERIFY(asked->fProperties && asked->fProperties->isVisible());
    QCOMPARE(asked->fProperties->windowTitle(), u"'Test' - Notes"_s);
}

void tst_FrmResults::backAfterAnEditAsksFirst()
{
    // Going back may delete the window, so it is held by a QPointer, and the check after Yes
    // accepts a window that is gone as well as one that is hidden.
    QPointer<frmResults> results = run(u"<PROMPT> FB,A,\"A?\",\"a\"\n<A>\n"_s, false);
    QVERIFY(!results->ResultModified);
    QTest::keyClicks(results->txtWizard(), u"edited "_s);
    QVERIFY(results->ResultModified);
    // Answering No must leave everything as it was: the window, the typed text and the unfinished
    // run.
    m_messages->answers = {MessageResponse::No};
    results->menuItem(frmResults::Back)->trigger();
    QCOMPARE(m_messages->asked.size(), 1);
    QCOMPARE(m_messages->asked[0].text, u"Going back will undo any changes that you have made "
                                        "to the wizard result. Is this OK?"_s);
    // The second button of Yes, No, Cancel is No, so pressing Return without reading does not
    // throw the edit away.
    QCOMPARE(m_messages->asked[0].buttons,
             MessageButtons::YesNoCancel | MessageButtons::DefaultButton2);
    QVERIFY(results && results->isVisible());
    QVERIFY(results->txtWizard()->toPlainText().startsWith(u"edited "_s));
    QVERIFY(m_engine->Processing());

    m_messages->answers = {MessageResponse::Yes};
    results->menuItem(frmResults::Back)->trigger();
    QVERIFY(!results || !results->isVisible());
    // Back does not end the run. The engine waits at its question again and is still processing.
    QCOMPARE(m_engine->waiting(), WizardClass::Waiting::Prompt);
    QVERIFY(m_engine->Processing());
}

void tst_FrmResults::insertPutsTheSelectionIntoTheProject()
{
    frmResults *results = run(u"<PROCEDURE>\nSub One()\nEnd Sub\n"_s, true);
    QTextCursor cursor = results->txtWizard()->textCursor();
    // "Sub One()" has 9 characters and its line break is the tenth, so position 10 is the start of
    // "End Sub". The selection runs to the end of that line without its break, yet the inserted
    // text ends in one: the command adds it.
    cursor.setPosition(10);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    results->txtWizard()->setTextCursor(cursor);
    results->menuItem(frmResults::Insert)->trigger();
    // value(0) gives an empty entry when nothing was asked, so a missing message fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(m_messages->asked.value(0).text, u"Code block has been inserted into 'Form1'"_s);
    QCOMPARE(m_environment->inserted.size(), 1);
    QCOMPARE(m_environment->inserted[0].text, u"End Sub\r\n"_s);
    // A private temporary file, gone once inserted.
    const QString path = m_environment->inserted[0].path;
    QVERIFY(path.startsWith(QDir::tempPath() + u'/'));
    QVERIFY(!QFile::exists(path));
    // Without a selection, the whole text.
    results->txtWizard()->moveCursor(QTextCursor::Start);
    results->menuItem(frmResults::Insert)->trigger();
    // The box text already ends in a line break and the command adds one more, hence the two at
    // the end. The line breaks of the box come out as CR LF.
    QCOMPARE(m_environment->inserted.value(1).text, u"Sub One()\r\nEnd Sub\r\n\r\n"_s);
}

void tst_FrmResults::insertFailureIsReported()
{
    // The flag makes the environment refuse the insertion. The window must then stay open, so that
    // the result is not lost with the failure.
    m_environment->failInsert = true;
    frmResults *results = run(u"<PROCEDURE>\nSub One()\n"_s, true);
    results->menuItem(frmResults::Insert)->trigger();
    QCOMPARE(m_messages->asked.value(0).text, u"Unable to insert file into project."_s);
    QVERIFY(results->isVisible());
}

void tst_FrmResults::saveToAnExistingFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("saved");
    // The new content is "new" with its own line break and the one that saving adds. Append puts
    // the same bytes after the old line, and Cancel leaves the file untouched.
    QTest::newRow("replace") << MessageResponse::Replace << QByteArray("new\r\n\r\n") << true;
    QTest::newRow("append") << MessageResponse::Append << QByteArray("old\r\nnew\r\n\r\n") << true;
    QTest::newRow("cancel") << MessageResponse::Cancel << QByteArray("old\r\n") << false;
}

void tst_FrmResults::saveToAnExistingFile()
{
    QFETCH(int, answer);
    const QString path = m_scratch.filePath(u"out.txt"_s);
    // Opening for writing empties the file, so each row starts from the same "old" line whatever
    // the row before it left there.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    old.close();
    frmResults *results = run(u"<FILE> %1\nnew\n"_s.arg(path), false);
    QString proposed;
    // The handler accepts the file name that the dialog proposes and keeps it for the check below.
    // Other dialogs are left alone here, but would show up in answers.shown.
    DialogAnswers answers([&](QDialog &dialog) {
        if (!qobject_cast<QFileDialog *>(&dialog))
            return;
        proposed = shownFile(dialog);
        chooseFile(dialog, proposed);
    });
    m_messages->answers = {answer};
    results->menuItem(frmResults::Insert)->trigger();
    QCOMPARE(proposed, path);
    // The file dialog itself asks nothing; the only question is the suite's own.
    QCOMPARE(answers.shown, QStringList{u"QFileDialog"_s});
    QCOMPARE(m_messages->asked.value(0).text,
             u"File '"_s + path
                 + u" 'already exists. Would you like to overwrite this file or append to it."_s);
    // The third button is Cancel, so the default answer leaves the existing file as it is.
    QCOMPARE(m_messages->asked.value(0).buttons,
             MessageButtons::ReplaceAppendCancel | MessageButtons::DefaultButton3);
    QFETCH(bool, saved);
    // A completed save asks twice, first the question and then the notice of completion. A
    // cancelled one stops after the question.
    QCOMPARE(m_messages->asked.size(), saved ? 2 : 1);
    if (saved)
        QCOMPARE(m_messages->asked[1].text, u"'"_s + path + u" '  save completed."_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTEST(file.readAll(), "content");
}

void tst_FrmResults::moduleJoinsTheProject_data()
{
    QTest::addColumn<bool>("fail");
    QTest::addColumn<QString>("message");
    QTest::newRow("added") << false << u"Insertion complete."_s;
    // The path is known only when the case runs, so the body puts it in place of %1. The other
    // message has no %1 and passes through unchanged.
    QTest::newRow("refused") << true << u"Unable to insert '%1' into project."_s;
}

void tst_FrmResults::moduleJoinsTheProject()
{
    QFETCH(bool, fail);
    QFETCH(QString, message);
    m_environment->failAdd = fail;
    const QString path = m_scratch.filePath(u"mod.bas"_s);
    // A file left by the row before would bring up the question about overwriting, and that would
    // then be the first message instead of the expected one.
    QFile::remove(path);
    frmResults *results = run(u"<MODULE> %1\nAttribute VB_Name = \"mod\"\n"_s.arg(path), true);
    bool cancel = false;
    // The handler reads `cancel` by reference, so the one object serves both triggers: the first
    // chooses the file, the second, after the flag is set, rejects the dialog.
    DialogAnswers answers([&](QDialog &dialog) {
        if (cancel)
            dialog.reject();
        else
            chooseFile(dialog, path);
    });
    results->menuItem(frmResults::Insert)->trigger();
    QCOMPARE(m_messages->asked.value(0).text, QString(message).replace(u"%1"_s, path));
    // The file is there in both rows: it is written before the environment is asked to take it,
    // and a refusal does not remove it.
    QVERIFY(QFile::exists(path));
    QCOMPARE(m_environment->added, fail ? QStringList() : QStringList{path});
    // A cancelled file question saves nothing.
    m_messages->asked.clear();
    cancel = true;
    results->menuItem(frmResults::Insert)->trigger();
    QVERIFY(m_messages->asked.isEmpty());
}

void tst_FrmResults::sourceCommand_data()
{
    QTest::addColumn<bool>("catalog");
    QTest::addColumn<int>("editor");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("reason"); // of the message; none without one

    // A text-mode run from the editor only closes the window.
    QTest::newRow("text mode: closes") << false << int(EditorOpens) << false << QString();
    // Without an editor the window keeps the result and says why.
    QTest::newRow("no editor installed")
        << true << int(NoLauncher) << true << u"No wizard editor is installed."_s;
    QTest::newRow("no editor on the bus") << true << int(NoEditorOnTheBus) << true
                                          << u"The program is not installed for this session."_s;
    // The run is finished once the editor has the wizard; an editor that could not open it
    // leaves the result where it is.
    QTest::newRow("editor opens the wizard") << true << int(EditorOpens) << false << QString();
    QTest::newRow("editor refuses the wizard")
        << true << int(EditorRefuses) << true << u"The wizard is not in the catalog."_s;
    QTest::newRow("editor refuses the key")
        << true << int(EditorRefusesKey) << true << u"No such key."_s;
}

void tst_FrmResults::sourceCommand()
{
    QFETCH(bool, catalog);
    QFETCH(int, editor);
    QFETCH(bool, stays);
    QFETCH(QString, reason);

    EditorVisit visit;
    visit.refuse = editor == EditorRefuses;
    visit.refuseKey = editor == EditorRefusesKey;
    const QString connection = u"editor"_s;
    // The editor gets a connection of its own to the same private bus, so that the program meets
    // it as another participant on the bus and not as itself.
    QDBusConnection editorBus = QDBusConnection::connectToBus(m_bus->address(), connection);
    auto editorServer = std::make_unique<AutomationServer>(editorBus);
    // This comparison, and the one with EditorRefuses below, depend on the order of SourceEditor:
    // the values from EditorOpens on have an editor on the bus, and those from EditorRefuses on
    // have one that turns the request down.
    if (editor >= EditorOpens) {
        QString error;
        QVERIFY2(editorServer->serveClass(
                     standInEditorClass(), [&visit] { return new StandInEditor(visit); }, error),
                 qPrintable(error));
    }
    // The guard also runs when a check fails and returns early. The server goes before its
    // connection is closed, and the guard is declared after the server so that it runs while the
    // server still exists.
    auto cleanup = qScopeGuard([&] {
        editorServer.reset();
        QDBusConnection::disconnectFromBus(connection);
    });
    const EditorLauncherRef launcher
        = editor == NoLauncher ? nullptr : std::make_shared<AutomationEditorLauncher>();

    // A wizard run from text has no catalog entry, and 0 stands for that.
    const qint32 id = catalog ? storeWizard(u"Stored"_s, u"stored\n"_s) : 0;
    QPointer<frmResults> results
        = catalog ? runById(id, launcher) : run(u"text\n"_s, false, QString(), launcher);
    QVERIFY(results);
    // Editing is allowed for a run from the catalog and not for one from text.
    QCOMPARE(results->AllowEdit, catalog);
    // The replaced text lets the check below tell a kept result from one that was produced again.
    results->txtWizard()->setPlainText(u"edited result"_s);
    results->menuItem(frmResults::Source)->trigger();

    if (reason.isEmpty()) {
        QVERIFY(m_messages->asked.isEmpty());
    } else {
        QCOMPARE(m_messages->asked.size(), 1);
        // An editor that was reached but refused is reported differently from one that could not
        // be started. The reason follows on a line of its own.
        const QString what
            = editor >= EditorRefuses ? u"could not open the wizard"_s : u"could not be started"_s;
        QCOMPARE(m_messages->asked[0].text, u"The wizard editor "_s + what + u".\r\n"_s + reason);
    }
    QCOMPARE(results && results->isVisible(), stays);
    QCOMPARE(m_engine->Processing(), stays);
    if (stays)
        QCOMPARE(results->txtWizard()->toPlainText(), u"edited result"_s);
    // The editor object is made once even when it refuses, but not for a run from text, although
    // an editor is being served in that row.
    QCOMPARE(visit.made, catalog && editor >= EditorOpens ? 1 : 0);
    if (visit.made > 0 && !visit.refuseKey)
        QCOMPARE(visit.id, id);
    QCOMPARE(visit.executed, catalog && editor == EditorOpens);
}

void tst_FrmResults::accessKeysAreUnique_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::newRow("with Insert") << u"<MODULE> m.bas\n"_s;
    QTest::newRow("with Save") << u"<FILE> f.txt\n"_s;
}

void tst_FrmResults::accessKeysAreUnique()
{
    QFETCH(QString, keyword);
    frmResults *results
        = run(u"<PROMPT> FB,A,\"A?\",\"a\"\n"_s + keyword + u"<A>\n"_s, true, u"Notes"_s);
    QHash<QChar, QString> owners; // access letter -> caption
    // The loop needs Back to be the first and Help the last of the consecutive menu indexes.
    // Hidden items are checked too, since they may be shown in another run.
    for (int index = frmResults::Back; index <= frmResults::Help; ++index) {
        const QString caption = results->menuItem(index)->text();
        QString letters;
        // Each step passes over the ampersand and the character after it, so a doubled one, which
        // stands for a plain ampersand, is taken as a pair. In "Sa&ve" the ampersand is at 2 and
        // gives V. In "A && &B" the pair at 2 is skipped and the one at 5 gives B.
        for (qsizetype i = caption.indexOf(u'&'); i >= 0 && i + 1 < caption.size();
             i = caption.indexOf(u'&', i + 2)) {
            if (caption.at(i + 1) != u'&')
                letters += caption.at(i + 1).toUpper();
        }
        QVERIFY2(letters.size() <= 1, qPrintable(caption + u" has more than one access key"_s));
        if (letters.isEmpty())
            continue;
        QVERIFY2(!owners.contains(letters.front()),
                 qPrintable(caption + u" shares its access key with "_s
                            + owners.value(letters.front())));
        owners.insert(letters.front(), caption);
    }
}

void tst_FrmResults::menuBarTakesTheFocus_data()
{
    QTest::addColumn<int>("enter");
    QTest::addColumn<int>("leave");
    QTest::newRow("F10, F10") << int(Qt::Key_F10) << int(Qt::Key_F10);
    QTest::newRow("Alt alone, Alt alone") << int(Qt::Key_Alt) << int(Qt::Key_Alt);
    QTest::newRow("Alt alone, Escape") << int(Qt::Key_Alt) << int(Qt::Key_Escape);
}

void tst_FrmResults::menuBarTakesTheFocus()
{
    QFETCH(int, enter);
    QFETCH(int, leave);
    frmResults *results = runActive(u"text\n"_s);
    QVERIFY(results);
    QMenuBar *bar = results->menuBar();
    // The key goes to the text box, which runActive() has given the focus. The leaving key below
    // goes to the menu bar, because by then the bar has it.
    typeKeys(QKeySequence(enter));
    QVERIFY(bar->hasFocus());
    // The first item shown: Back and Start are hidden without questions.
    QCOMPARE(bar->activeAction(), results->menuItem(frmResults::Source));
    typeKeys(QKeySequence(leave));
    QVERIFY(results->txtWizard()->hasFocus());
    // The bar must also have no item highlighted, and the text box must have received none of
    // these keys as text.
    QCOMPARE(bar->activeAction(), nullptr);
    QCOMPARE(results->txtWizard()->toPlainText(), u"text\n"_s);
    QVERIFY(results->isVisible());
}

void tst_FrmResults::menuKeysTypeNothing_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("copied");
    // A letter pressed with Alt or Meta that no menu item answers to must not end up in the text
    // box as an ordinary X.
    QTest::newRow("Alt+X, no access key") << QKeySequence(Qt::ALT | Qt::Key_X) << false;
    QTest::newRow("Meta+X") << QKeySequence(Qt::META | Qt::Key_X) << false;
    QTest::newRow("Alt+C: Copy") << QKeySequence(Qt::ALT | Qt::Key_C) << true;
    QTest::newRow("F10, C: Copy") << QKeySequence(Qt::Key_F10, Qt::Key_C) << true;
    // Source, Print, Copy are the first items shown.
    QTest::newRow("F10, Right, Right, Return: Copy")
        << QKeySequence(Qt::Key_F10, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return) << true;
    QTest::newRow("F10, X: nothing") << QKeySequence(Qt::Key_F10, Qt::Key_X) << false;
}

void tst_FrmResults::menuKeysTypeNothing()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, copied);
    // A known text on the clipboard shows in the rows without Copy that nothing was copied.
    QApplication::clipboard()->setText(u"before"_s);
    frmResults *results = runActive(u"one\ntwo\n"_s);
    QVERIFY(results);
    typeKeys(keys);
    QCOMPARE(results->txtWizard()->toPlainText(), u"one\ntwo\n"_s);
    QCOMPARE(QApplication::clipboard()->text(), copied ? u"one\ntwo\n"_s : u"before"_s);
    QVERIFY(results->isVisible());
}

void tst_FrmResults::closeBoxFinishesTheRun()
{
    frmResults *results = run(u"<PROMPT> FB,A,\"A?\",\"a\"\n<A>\n"_s, false);
    // The spy is made after the run has reached its results, so it counts the changes caused by
    // closing alone. There must be exactly one: the run ends once, and its return code is true, as
    // for a run that was completed.
    QSignalSpy processing(m_engine.get(), &WizardClass::processingChanged);
    QVERIFY(results->close());
    QCOMPARE(processing.size(), 1);
    QVERIFY(!m_engine->Processing());
    QVERIFY(m_engine->ReturnCode());
}

void tst_FrmResults::copyTakesTheSelectionOrAll()
{
    frmResults *results = run(u"one\ntwo\n"_s, false);
    results->menuItem(frmResults::Copy)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), u"one\ntwo\n"_s);
    QTextCursor cursor = results->txtWizard()->textCursor();
    // In "one\ntwo\n" positions 4 to 7 span "two". Copy takes exactly the selection, without the
    // line break that inserting and saving add.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    results->txtWizard()->setTextCursor(cursor);
    results->menuItem(frmResults::Copy)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), u"two"_s);
}

void tst_FrmResults::reopensAtTheLastSizeAndPlace()
{
    frmResults *first = run(u"text\n"_s, false);
    first->resize(600, 400);
    first->move(40, 60);
    const QRect place(first->pos(), first->size());
    // Closing is what records the place. The second run finds it because both runs share m_places
    // and the settings.
    first->menuItem(frmResults::Close)->trigger();
    frmResults *second = run(u"text\n"_s, false);
    QCOMPARE(QRect(second->pos(), second->size()), place);
    // The text box and the labels follow the window.
    auto *box = second->txtWizard();
    auto *status = second->findChild<QLabel *>(u"StatusBar"_s);
    auto *insOvr = second->findChild<QLabel *>(u"lblInsOvr"_s);
    // The status label lies directly under the text box, the INS label ends at the right edge of
    // the box, and the status label fills the width up to it.
    QCOMPARE(status->y(), box->y() + box->height());
    QCOMPARE(insOvr->x() + insOvr->width(), box->width());
    QCOMPARE(status->width(), insOvr->x());
}

void tst_FrmResults::keptPlaceOffTheScreenOpensInside_data()
{
    // The kept place in fractions of the screen's available area.
    QTest::addColumn<QRectF>("kept");
    QTest::addColumn<bool>("shrinks");
    // The left edge at 0.8 and a width of 0.5 reach to 1.3 times the screen, so the window has to
    // move left. In these first three rows the size fits and must be kept.
    QTest::newRow("off the right") << QRectF(0.8, 0.1, 0.5, 0.5) << false;
    QTest::newRow("off the bottom") << QRectF(0.1, 0.9, 0.5, 0.5) << false;
    QTest::newRow("far to the left of every screen") << QRectF(-100, 0.1, 0.5, 0.5) << false;
    // One and a half times the screen cannot fit by moving, so the window is cut down to the
    // available area.
    QTest::newRow("bigger than the screen") << QRectF(0.1, 0.1, 1.5, 1.5) << true;
}

void tst_FrmResults::keptPlaceOffTheScreenOpensInside()
{
    QFETCH(QRectF, kept);
    QFETCH(bool, shrinks);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect place(area.x() + int(kept.x() * area.width()),
                      area.y() + int(kept.y() * area.height()), int(kept.width() * area.width()),
                      int(kept.height() * area.height()));
    const QString section = u"Result"_s;
    // The place is stored in twips, as the window itself does it, and before run(), because the
    // window reads it when it opens.
    saveSetting(appKey(), section, u"FormLeft"_s, pixelsToTwips(place.x()));
    saveSetting(appKey(), section, u"FormTop"_s, pixelsToTwips(place.y()));
    saveSetting(appKey(), section, u"FormWidth"_s, pixelsToTwips(place.width()));
    saveSetting(appKey(), section, u"FormHeight"_s, pixelsToTwips(place.height()));
    frmResults *results = run(u"text\n"_s, false);
    // The outer geometry counts, so that the title bar and the frame are on the screen as well and
    // the window can be moved.
    const QRect outer = results->frameGeometry();
    QVERIFY(area.contains(outer));
    if (shrinks)
        QCOMPARE(outer.size(), area.size());
    else
        QCOMPARE(results->size(), place.size());
}

void tst_FrmResults::maximisedWindowKeepsItsNormalSize()
{
    frmResults *first = run(u"text\n"_s, false);
    first->resize(500, 300);
    first->move(20, 30);
    // Saving while the window is still normal records 500×300. Closing it maximised then changes
    // the stored state but not that size. At 15 twips a pixel, 500 is stored as 7500 and 300 as
    // 4500.
    first->SaveINISettings();
    first->showMaximized();
    // The window system may apply the new state a little later, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(first->isMaximized());
    first->menuItem(frmResults::Close)->trigger();
    QCOMPARE(storedState(), (QStringList{u"2"_s, u"7500"_s, u"4500"_s})); // maximised, 500×300
    frmResults *second = run(u"text\n"_s, false);
    QTRY_VERIFY(second->isMaximized());
}

void tst_FrmResults::normalPlaceIsTheProgramsLast()
{
    // Two results windows of one program: the one closed maximised stores the normal size and
    // place that the other had when it closed, the last normal place of the program.
    frmResults *first = run(u"one\n"_s, false);
    // Moving the first engine out keeps it and its window alive when the next run() assigns to
    // m_engine.
    const std::unique_ptr<WizardClass> firstEngine = std::move(m_engine);
    frmResults *second = run(u"two\n"_s, false);
    first->showNormal();
    first->resize(500, 300);
    first->move(20, 30);
    // This close puts 500×300 into the places that both windows share. The second window, closed
    // while maximised, then stores state 2 with that size instead of one of its own.
    first->menuItem(frmResults::Close)->trigger();
    second->showMaximized();
    QTRY_VERIFY(second->isMaximized());
    second->menuItem(frmResults::Close)->trigger();
    QCOMPARE(storedState(), (QStringList{u"2"_s, u"7500"_s, u"4500"_s})); // maximised, 500×300
}

void tst_FrmResults::fontFromTheSettings()
{
    saveSetting(appKey(), u"Wizard"_s, u"FontSize"_s, 15.5);
    saveSetting(appKey(), u"Wizard"_s, u"FontBold"_s, true);
    // A value that cannot be read as a flag counts as off and does not disturb the other font
    // settings.
    saveSetting(appKey(), u"Wizard"_s, u"FontItalic"_s, u"not a flag"_s);
    frmResults *results = run(u"a\tb\n"_s, false);
    const QFont font = results->txtWizard()->font();
    QCOMPARE(font.pointSizeF(), 15.5);
    QVERIFY(font.bold());
    QVERIFY(!font.italic());
    // The case stores no tab width, and the expected stop of 4 average characters is the default.
    QCOMPARE(results->txtWizard()->tabStopDistance(), 4 * QFontMetricsF(font).averageCharWidth());
}

void tst_FrmResults::laterEngineLeavesAnOpenWindowAsItWas()
{
    // A window keeps the tab width of its own engine, and prints with the print settings
    // as they are when the print starts, whatever engine objects were made since: here the
    // second engine is made while the first still asks its question.
    saveSetting(appKey(), u"Wizard"_s, u"TabWidth"_s, 8);
    saveSetting(appKey(), u"Wizard"_s, u"PrintHeader"_s, 1);
    // This engine is built by hand and not by run(), which would answer its question at once. It
    // has to stay at the prompt while the second engine is made with other settings.
    auto firstEngine = std::make_unique<WizardClass>();
    auto *firstWindows = EngineWindows::attach(*firstEngine, nullptr, m_places);
    setTextWizard(*firstEngine, u"<PROMPT> FB,A,\"a\",\"a\"\n<A>\tb\n"_s);
    firstEngine->setName(u"Test"_s);
    firstEngine->Execute(firstEngine.get());
    QVERIFY(firstWindows->prompt());

    saveSetting(appKey(), u"Wizard"_s, u"TabWidth"_s, 2);
    saveSetting(appKey(), u"Wizard"_s, u"PrintHeader"_s, 0);
    frmResults *second = run(u"c\td\n"_s, false);
    // The header is switched on again after the second engine was made with it off. A print that
    // used the value from that moment would lack the header line checked at the end.
    saveSetting(appKey(), u"Wizard"_s, u"PrintHeader"_s, 1);
    firstWindows->prompt()->click(frmExecute::Done);
    frmResults *first = firstWindows->results();
    QVERIFY(first);

    auto charWidth = [](frmResults *window) {
        return QFontMetricsF(window->txtWizard()->font()).averageCharWidth();
    };
    QCOMPARE(first->txtWizard()->tabStopDistance(), 8 * charWidth(first));
    QCOMPARE(second->txtWizard()->tabStopDistance(), 2 * charWidth(second));

    QStringList lines;
    // The print dialog is taken as accepted without being shown, and the job writes its lines into
    // `lines` instead of to a printer.
    first->printing().runDialog = [](frmPrinterDialog &) {
        return true;
    };
    first->printing().startJob = [&](const PrinterChoice &) -> std::unique_ptr<PrintJob> {
        return std::make_unique<RecordedJob>(lines);
    };
    first->menuItem(frmResults::Print)->trigger();
    QCOMPARE(lines.value(0), first->windowTitle()); // the header of PrintHeader=1
    // On paper the tab becomes four spaces, although the tab stop in the window is 8 characters
    // wide.
    QCOMPARE(lines.value(1), u"a    b"_s);
}

void tst_FrmResults::projectFolderFromTheEnvironment_data()
{
    QTest::addColumn<bool>("hasProject");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("insert");
    // The 32 is the bit size that run() gives the engine along with the environment.
    QTest::newRow("open project") << true << u"/home/user/Project1 32\r\n"_s << true;
    // Without a project the environment is forgotten for the run: the project folder is the
    // current folder and the bit size 0.
    QTest::newRow("no project") << false << QDir::currentPath() + u" 0\r\n"_s << false;
}

void tst_FrmResults::projectFolderFromTheEnvironment()
{
    QFETCH(bool, hasProject);
    // The environment must know this before run(), since the engine fills in the project folder
    // while it executes the wizard.
    m_environment->hasProject = hasProject;
    frmResults *results = run(u"<PROCEDURE>\n<ProjDir> <VBVersion>\n"_s, true);
    QTEST(m_engine->Result(), "result");
    QTEST(results->menuItem(frmResults::Insert)->isVisible(), "insert");
}

void tst_FrmResults::notesWindowClosesWithTheResults()
{
    frmResults *results = run(u"text\n"_s, false, u"Some notes"_s);
    results->menuItem(frmResults::Notes)->trigger();
    // The notes window may be deleted together with the results window, so the last check accepts
    // both a deleted and a hidden one.
    QPointer<frmProperties> notes = results->fProperties;
    QVERIFY(notes && notes->isVisible());
    QCOMPARE(notes->Help, u"Some notes"_s);
    QCOMPARE(QApplication::activeModalWidget(), nullptr); // the results window stays usable
    results->menuItem(frmResults::Close)->trigger();
    QVERIFY(!notes || !notes->isVisible());
}

void tst_FrmResults::longLineGoesOutWhole_data()
{
    // What the command writes: the line between these.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Copy hands out the line break as the box has it, while Save and Print turn it into CR LF and
    // add another. The file written by Print also begins with two lines naming the window and the
    // text.
    QTest::newRow("Copy") << int(frmResults::Copy) << QString() << u"\n"_s;
    QTest::newRow("Save") << int(frmResults::Insert) << QString() << u"\r\n\r\n"_s;
    QTest::newRow("Print to a file")
        << int(frmResults::Print) << u"Name: 'Test' - Results\r\nWizard Text: \r\n"_s
        << u"\r\n\r\n"_s;
}

void tst_FrmResults::longLineGoesOutWhole()
{
    // A result of 10 MB on one line is shown, and leaves the window as it came.
    QFETCH(int, command);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QString path = m_scratch.filePath(u"long.txt"_s);
    // Without an old file, saving asks no question about overwriting, for which no answer is
    // prepared here.
    QFile::remove(path);
    const QString line = tenMegabyteLine();
    frmResults *results = run(u"<FILE> %1\n"_s.arg(path) + line + u'\n', false);
    QVERIFY(results && results->isVisible());
    QCOMPARE(m_engine->Result(), line + u"\r\n"_s);
    // The engine's result has CR LF line breaks and the box has plain ones, so the two are
    // compared with different endings.
    QCOMPARE(boxText(results->txtWizard()->document()), line + u'\n');
    // Grabbing paints the whole window, so the long line is also laid out and drawn here.
    QVERIFY(!results->grab().isNull());

    // Print is sent to a file by ticking the check box in the dialog that would otherwise be
    // shown. The other two commands do not come here.
    results->printing().runDialog = [](frmPrinterDialog &dialog) {
        dialog.findChild<QCheckBox *>(u"chkPrintToFile"_s)->setChecked(true);
        return true;
    };
    DialogAnswers answers([&](QDialog &dialog) { chooseFile(dialog, path); });
    results->menuItem(command)->trigger();
    // This is the outcome of Copy. For the commands that write a file it is replaced by the
    // content of that file.
    QString written = QApplication::clipboard()->text();
    if (command != frmResults::Copy) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        written = QString::fromUtf8(file.readAll());
    }
    QVERIFY(written == before + line + after); // not QCOMPARE: it would print 10 MB
}

void tst_FrmResults::keyLandsInALongLine_data()
{
    QTest::addColumn<bool>("insert");
    QTest::newRow("inserting") << true;
    QTest::newRow("overwriting") << false;
}

void tst_FrmResults::keyLandsInALongLine()
{
    QFETCH(bool, insert);
    const QString line = tenMegabyteLine();
    const qsizetype middle = line.size() / 2;
    // The character at the middle is replaced by this: inserting gives "qs", which keeps the old
    // 's' and makes the line one longer, and overwriting gives "q" at the same length.
    const QString typed = insert ? u"q"_s + line.at(middle) : u"q"_s;
    frmResults *results = runActive(line + u'\n');
    QVERIFY(results);
    QPlainTextEdit *box = results->txtWizard();
    QTextCursor cursor = box->textCursor();
    // Positions in the text and in the box are converted both ways, here and in the check below,
    // and not taken to be equal in a line of this length.
    cursor.setPosition(boxPosition(box->document(), middle));
    box->setTextCursor(cursor);
    setInsertMode(insert);
    // The insert mode is shared by the whole program. The guard sets it back even if a check
    // fails, so that later typing does not overwrite.
    const auto restore = qScopeGuard([] { setInsertMode(true); });
    typeKeys(QKeySequence(Qt::Key_Q));
    QVERIFY(boxText(box->document()) == QString(line).replace(middle, 1, typed) + u'\n');
    // In both modes the cursor ends up right after the typed letter.
    QCOMPARE(textPosition(box->document(), box->textCursor().position()), middle + 1);
    QVERIFY(results->ResultModified);
}

void tst_FrmResults::helpOpensTheResultsTopic()
{
    // The folder has to be set before Help is triggered, as the topic is read from there.
    HelpViewer::setHelpFolder(QStringLiteral(KVRN_PROGRAM_DIR "/help"));
    frmResults *results = run(u"text\n"_s, false);
    results->menuItem(frmResults::Help)->trigger();
    // The help window is not reachable from the results window here, so it is looked for among the
    // top-level windows. Widgets of another kind and hidden viewers leave the pointer as it is,
    // and it stays null if there is no match.
    HelpViewer *help = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        help = qobject_cast<HelpViewer *>(w) && w->isVisible() ? qobject_cast<HelpViewer *>(w)
                                                               : help;
    QVERIFY(help);
    QCOMPARE(help->browser()->source().fileName(), u"33.html"_s);
    QCOMPARE(help->browser()->documentTitle(), u"The results window"_s);
    // The help window is a separate one that cleanup() does not close.
    help->close();
}

QTEST_MAIN(tst_FrmResults)
#include "tst_frmresults.moc"
