// The development environment's window on the offscreen platform: the caption with the
// changed mark, the code view following the selection and the caret, typing into the code,
// opening a project that cannot be opened, and closing with changes.

#include "devenvfixture.h"

#include "support/dialoganswers.h"
#include "support/testcatalog.h"

#include "devenv/addinmenu.h"
#include "devenv/devproject.h"
#include "devenv/ui/frmdevenv.h"

#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

// Drives a development environment window through its widgets and command actions, then checks the
// widgets, the project object behind them and the files on disk. Each test function, and each row
// of the data-driven ones, runs between init() and cleanup(), so it starts with a newly built
// window on an unchanged copy of the sample project. Key presses go into the code view and reach
// the project from there, while changes made on the project show up in the view. Message boxes are
// answered from a list set beforehand and recorded, and file dialogs are answered by a callback
// that must exist before the command is triggered.
class tst_FrmDevEnv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void captionCarriesTheChangedMark();
    void codeFollowsTheSelection();
    void insertLandsAtTheCaret();
    void badProjectKeepsTheOpenOne();
    void closingWithChanges_data();
    void closingWithChanges();
    void addInEntriesShowInTheMenu();
    void newProjectAsksItsNameOnSave_data();
    void newProjectAsksItsNameOnSave();
    void saveAsOverAnExistingModuleAsks_data();
    void saveAsOverAnExistingModuleAsks();

private:
    // Declared in order of dependence: the window works on the project and the menu, so it comes
    // last and would also be destroyed first if cleanup() had not already released it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<DevProject> m_project;
    std::unique_ptr<AddInMenu> m_menu;
    std::unique_ptr<frmDevEnv> m_window;
    // Path of the copied project file, kept to check that a failed open leaves the project's file
    // name alone.
    QString m_projectFile;
};

// Builds the objects in the order they need each other. The message script is in place before the
// window opens anything, and the project is a copy in a temporary folder, so tests that save can
// overwrite its files.
void tst_FrmDevEnv::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages = std::make_unique<ScriptedMessages>();
    m_project = std::make_unique<DevProject>();
    m_menu = std::make_unique<AddInMenu>();
    m_window = std::make_unique<frmDevEnv>(*m_project, *m_menu, false);
    m_window->show();
    m_projectFile = copySampleProject(m_dir->path());
    QVERIFY(m_window->openProject(m_projectFile));
}

// Releases in the reverse order of init(). The window goes first because it was built on the
// project and menu objects, and the folder last, when nothing uses its files any more.
void tst_FrmDevEnv::cleanup()
{
    m_window.reset();
    m_menu.reset();
    m_project.reset();
    m_messages.reset();
    m_dir.reset();
}

void tst_FrmDevEnv::captionCarriesTheChangedMark()
{
    // Qt keeps the [*] placeholder in windowTitle() whether or not the mark is drawn, so the title
    // text stays the same and the state has to be read from isWindowModified().
    QCOMPARE(m_window->windowTitle(), u"Project1 [*] - Development Environment"_s);
    QVERIFY(!m_window->isWindowModified());
    QTest::keyClicks(m_window->txtCode(), u"x"_s);
    QVERIFY(m_window->isWindowModified());
    m_window->commandAction(frmDevEnv::SaveProject)->trigger();
    QVERIFY(!m_window->isWindowModified());
    QFile form(m_dir->filePath(u"Form1.frm"_s));
    QVERIFY(form.open(QIODevice::ReadOnly));
    // The caret starts at position 0, so the typed x precedes the first line. The file has CRLF
    // line ends although the view works with single line breaks.
    QVERIFY(form.readAll().startsWith("xAttribute VB_Name = \"Form1\"\r\n"));
    // A second window on the same project and menu; only the last argument differs, and it adds
    // the 16-bit suffix. Being local, it is gone before cleanup() releases the project.
    frmDevEnv sixteen(*m_project, *m_menu, true);
    QCOMPARE(sixteen.windowTitle(), u"Project1 [*] - Development Environment (16-bit)"_s);
}

void tst_FrmDevEnv::codeFollowsTheSelection()
{
    QCOMPARE(m_window->lstComponents()->count(), 2);
    QVERIFY(m_window->txtCode()->toPlainText().startsWith(u"Attribute VB_Name = \"Form1\"\n"_s));
    m_window->lstComponents()->setCurrentRow(1);
    QCOMPARE(m_project->selectedIndex(), 1);
    QVERIFY(m_window->txtCode()->toPlainText().startsWith(u"Attribute VB_Name = \"Module1\"\n"_s));
    // Each component keeps its caret.
    QTextCursor cursor = m_window->txtCode()->textCursor();
    cursor.setPosition(5);
    // textCursor() returns a copy, so the moved cursor has no effect on the view until it is set
    // back.
    m_window->txtCode()->setTextCursor(cursor);
    m_window->lstComponents()->setCurrentRow(0);
    m_window->lstComponents()->setCurrentRow(1);
    QCOMPARE(m_window->txtCode()->textCursor().position(), 5);
}

void tst_FrmDevEnv::insertLandsAtTheCaret()
{
    // The caret after the first line break: the stored position counts it as two.
    QTextCursor cursor = m_window->txtCode()->textCursor();
    // The first line is 27 characters long and its break counts as one here, so 28 is the start of
    // the second line. The project counts CR and LF separately and gives 27 + 2 = 29.
    cursor.setPosition(28);
    m_window->txtCode()->setTextCursor(cursor);
    QCOMPARE(m_project->caret(), qsizetype(29));
    const QString path = m_dir->filePath(u"text.txt"_s);
    QFile text(path);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("' one\r\n' two\r\n");
    text.close();
    QString error;
    QVERIFY(m_project->insertFile(0, path, error));
    QVERIFY(m_window->txtCode()->toPlainText().startsWith(
        u"Attribute VB_Name = \"Form1\"\n' one\n' two\nOption Explicit\n"_s));
    // The two inserted lines take 6 positions each in the view, break included: 28 + 12 = 40, just
    // behind the inserted text.
    QCOMPARE(m_window->txtCode()->textCursor().position(), 40);
    // Typing goes on after the inserted text.
    QTest::keyClicks(m_window->txtCode(), u"'"_s);
    QVERIFY(m_project->components().at(0).code.startsWith(
        u"Attribute VB_Name = \"Form1\"\r\n' one\r\n' two\r\n'Option"_s));
}

void tst_FrmDevEnv::badProjectKeepsTheOpenOne()
{
    QTest::keyClicks(m_window->txtCode(), u"kept"_s);
    const QString missing = m_dir->filePath(u"none.vbp"_s);
    QVERIFY(!m_window->openProject(missing));
    // value(0) yields an empty entry if nothing was asked, so a missing message fails the
    // comparison instead of stopping the program. As the error is the first message, no question
    // about the unsaved changes came before it.
    QCOMPARE(m_messages->asked.value(0).text,
             u"The project file '%1' could not be opened: File not found."_s.arg(missing));
    QCOMPARE(m_project->fileName(), m_projectFile);
    QVERIFY(m_window->txtCode()->toPlainText().startsWith(u"keptAttribute"_s));
    QVERIFY(m_window->isWindowModified());
}

void tst_FrmDevEnv::closingWithChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    // First byte of Form1.frm afterwards: the typed x if the change was saved, otherwise the A of
    // Attribute.
    QTest::addColumn<QByteArray>("formStart");

    QTest::newRow("Yes saves and closes") << MessageResponse::Yes << true << QByteArray("x");
    QTest::newRow("No closes without saving") << MessageResponse::No << true << QByteArray("A");
    QTest::newRow("Cancel keeps the window") << MessageResponse::Cancel << false << QByteArray("A");
}

void tst_FrmDevEnv::closingWithChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, formStart);
    QTest::keyClicks(m_window->txtCode(), u"x"_s);
    // Has to be set before Exit is triggered, as the question comes up during that call.
    m_messages->answers = {answer};
    m_window->commandAction(frmDevEnv::Exit)->trigger();
    QCOMPARE(m_messages->asked.value(0).text, u"Save changes to the project 'Project1.vbp'?"_s);
    QCOMPARE(m_window->isVisible(), !closed);
    QFile form(m_dir->filePath(u"Form1.frm"_s));
    QVERIFY(form.open(QIODevice::ReadOnly));
    QCOMPARE(form.read(1), formStart);
}

// Follows an entry both ways: items added to the menu model appear as QMenu actions, and
// triggering the action emits the model item's signal. Removing by owner then empties the window's
// menu, with no refresh asked for by the test.
void tst_FrmDevEnv::addInEntriesShowInTheMenu()
{
    AddInMenuItem *sub = m_menu->addMenu(u"&Tools"_s, u":1.9"_s);
    AddInMenuItem *command = sub->add(u"&Run"_s, u":1.9"_s);
    QSignalSpy triggered(command, &AddInMenuItem::triggered);
    QMenu *addIns = m_window->addInsMenu();
    QCOMPARE(addIns->actions().size(), 1);
    QCOMPARE(addIns->actions().at(0)->text(), u"&Tools"_s);
    QMenu *tools = addIns->actions().at(0)->menu();
    QCOMPARE(tools->actions().size(), 1);
    tools->actions().at(0)->trigger();
    QCOMPARE(triggered.size(), 1);
    m_menu->removeOwnedBy(u":1.9"_s);
    QVERIFY(addIns->actions().isEmpty());
}

void tst_FrmDevEnv::newProjectAsksItsNameOnSave_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("chosen"); // a name chosen in the file dialog, else cancelled
    QTest::newRow("Save asks for a name") << int(frmDevEnv::SaveProject) << true;
    QTest::newRow("Save As asks for a name") << int(frmDevEnv::SaveProjectAs) << true;
    QTest::newRow("cancelled: nothing written") << int(frmDevEnv::SaveProject) << false;
}

// New Project from a changed project asks about the changes first; the new project is named
// in the file dialog when it is first saved.
void tst_FrmDevEnv::newProjectAsksItsNameOnSave()
{
    QFETCH(int, command);
    QFETCH(bool, chosen);
    QTest::keyClicks(m_window->txtCode(), u"x"_s);
    // Answers the question about the x typed into the old project, which is dropped.
    m_messages->answers = {MessageResponse::No};
    m_window->commandAction(frmDevEnv::NewProject)->trigger();
    QCOMPARE(m_messages->asked.value(0).text, u"Save changes to the project 'Project1.vbp'?"_s);
    QCOMPARE(m_window->windowTitle(), u"Project1 [*] - Development Environment"_s);
    QCOMPARE(m_window->lstComponents()->count(), 1);
    QCOMPARE(m_window->lstComponents()->item(0)->text(), u"Module1 (Module)"_s);
    QVERIFY(!m_window->isWindowModified());
    // Makes the new project changed, so that the modified state after the command tells a
    // completed save from a cancelled one.
    QTest::keyClicks(m_window->txtCode(), u"' new"_s);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"Mine.vbp"_s);
    QString proposed;
    // Reads the proposed name before choosing, since choosing a file replaces it. Without a choice
    // the callback leaves the dialog alone, which is the cancelled case.
    DialogAnswers answers([&](QDialog &dialog) {
        proposed = QFileInfo(shownFile(dialog)).fileName();
        if (chosen)
            chooseFile(dialog, path);
    });
    m_window->commandAction(frmDevEnv::Command(command))->trigger();
    QCOMPARE(answers.shown, QStringList{u"QFileDialog"_s});
    QCOMPARE(proposed, u"Project1.vbp"_s);
    QCOMPARE(QFileInfo::exists(path), chosen);
    QCOMPARE(QFileInfo::exists(folder.filePath(u"Module1.bas"_s)), chosen);
    QCOMPARE(m_window->isWindowModified(), !chosen);
    // A cancelled dialog leaves the new project without a file name.
    QCOMPARE(m_project->fileName(), chosen ? path : QString());
    if (chosen)
        QCOMPARE(m_window->windowTitle(), u"Mine [*] - Development Environment"_s);
    // Still only the question from New Project: neither saving nor cancelling brings up another
    // message.
    QCOMPARE(m_messages->asked.size(), 1);
}

void tst_FrmDevEnv::saveAsOverAnExistingModuleAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("replace it") << int(MessageResponse::Yes);
    QTest::newRow("keep it: nothing is saved, and nothing more is said")
        << int(MessageResponse::No);
}

// A new project's module goes beside the project file; a file of its name there is replaced
// only when the user says so.
void tst_FrmDevEnv::saveAsOverAnExistingModuleAsks()
{
    QFETCH(int, answer);
    QTemporaryDir folder;
    const QString module = folder.filePath(u"Module1.bas"_s);
    QFile old(module);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("' kept\r\n") > 0);
    old.close();
    // The question comes only for a changed project, so an answer is supplied only then.
    if (m_project->isChanged())
        m_messages->answers = {MessageResponse::No};
    m_window->commandAction(frmDevEnv::NewProject)->trigger();
    // Forgets anything asked by New Project, so that the count below covers the save alone.
    m_messages->asked.clear();
    QTest::keyClicks(m_window->txtCode(), u"' new"_s);
    m_messages->answers = {answer};
    const QString path = folder.filePath(u"Project1.vbp"_s);
    DialogAnswers answers([&](QDialog &dialog) { chooseFile(dialog, path); });
    m_window->commandAction(frmDevEnv::SaveProjectAs)->trigger();
    // Exactly one message for both answers: refusing is not followed by an error about the failed
    // save.
    QCOMPARE(m_messages->asked.size(), 1);
    QCOMPARE(m_messages->asked.at(0).text,
             u"The file '%1' is there already. Replace it?"_s.arg(module));
    const bool replaced = answer == MessageResponse::Yes;
    // Refusing gives up the whole save: the project file is not written either, although its own
    // name was free.
    QCOMPARE(QFileInfo::exists(path), replaced);
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The file is opened again by name, so this reads what is there after the save: the typed
    // text, or the old content if it was kept.
    QCOMPARE(old.readAll().startsWith("' new"), replaced);
    QCOMPARE(m_window->isWindowModified(), !replaced);
    QCOMPARE(m_project->fileName(), replaced ? path : QString());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file
// rather than in a header.
QTEST_MAIN(tst_FrmDevEnv)
#include "tst_frmdevenv.moc"
