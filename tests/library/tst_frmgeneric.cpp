// The library's create and rename dialog (frmGeneric) opened by the window's commands, over a
// catalog of its own on the offscreen platform: each page's controls, checks and messages, and
// what OK writes to the catalog.

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "core/sqldatabase.h"
#include "core/ui/helpcontext.h"
#include "core/ui/twips.h"
#include "core/wizardrecord.h"
#include "library/catalogchecks.h"
#include "library/libraryprocess.h"
#include "library/mylist.h"
#include "library/myoutline.h"
#include "library/ui/frmgeneric.h"
#include "library/ui/frmlibrary.h"
#include "library/ui/librarycommands.h"
#include "support/dialoganswers.h"
#include "support/librarywindow.h"
#include "support/testcatalog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace LibraryCommand;

namespace {

// Root: folders Tools (with Deep) and Forms. Tools: Alpha, a favourite of the 32-bit add-in
// with its text, description, notes and own delimiters, and Beta.
struct Catalog
{
    // Members are initialised in the order of declaration, and the ones below rely on it: the
    // catalog is made before rows are stored, and tools must have its id before deep, alpha and
    // beta use it as their parent.
    TestCatalog catalog;
    qint32 tools = storeFolder(-1, u"Tools"_s);
    qint32 forms = storeFolder(-1, u"Forms"_s);
    qint32 deep = storeFolder(tools, u"Deep"_s);
    qint32 alpha = storeAlpha();
    qint32 beta = storeWizard(tools, u"Beta"_s, u"Beta text"_s);

    // Runs from the initialiser of alpha, when beta has no value yet, so it may read just the
    // members declared above alpha. It needs tools. The id it returns is checked to be above zero
    // in init().
    qint32 storeAlpha() const
    {
        WizardRecord wizard;
        wizard.TreeID = tools;
        wizard.Name = u"Alpha"_s;
        wizard.Description = u"The first one"_s;
        wizard.Help = u"Use it\r\nwith care."_s;
        wizard.Text = u"Line [[Name]]\r\nLast line"_s;
        wizard.LeftDelimiter = u"[["_s;
        wizard.RightDelimiter = u"]]"_s;
        wizard.AddIn16 = 1;
        // This makes Alpha the single favourite that the rename tests expect in the AddIn32
        // settings section, as Wizard1 with Count=1. Another favourite in the fixture would change
        // those expected lists.
        wizard.AddIn32 = 1;
        return storeWizardRecord(wizard);
    }
};

// A page of the dialog as a test sees it.
struct Shown
{
    // Filled while the dialog is open and compared after it has closed, because the dialog can be
    // used just inside the answer function.
    QString caption;
    QSize size;
    int helpContext = 0;
    QStringList focusChain; // the control that has the focus, then each Tab
    QString selectedText;
    bool okIsDefault = false;
};

// The create page calls its text box Folder and the rename pages call theirs ToFolder, so trying
// both names lets the same helpers serve every page. The result is null when the dialog has
// neither.
QLineEdit *nameBox(QDialog &dialog)
{
    if (auto *box = dialog.findChild<QLineEdit *>(u"Folder"_s))
        return box;
    return dialog.findChild<QLineEdit *>(u"ToFolder"_s);
}

// Gives null for a name the dialog doesn't have; the callers use the result without a check, so
// they must pass the name of a button that the page shows.
QPushButton *button(QDialog &dialog, const QString &name)
{
    return dialog.findChild<QPushButton *>(name);
}

// Replaces the text of the name box as a user types it, then presses Enter.
void typeAndEnter(QDialog &dialog, const QString &text)
{
    // QVERIFY leaves just this helper when it fails. The failure is recorded, but the caller
    // carries on with its next line.
    QLineEdit *box = nameBox(dialog);
    QVERIFY(box);
    // Selecting all and pressing Backspace empties the box even when `text` is empty, a case in
    // which keyClicks sends nothing. Without it the "nothing" rows of the rename tests would
    // submit the old name.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    // Return in the text box reaches OK because OK is the default button, which pages() checks.
    // The key is handled before keyClick returns, so callers can look at the result at once.
    QTest::keyClick(box, Qt::Key_Return);
}

// Runs through a to z and starts again, so repeated(28) ends in "zab". A shorter result is the
// beginning of a longer one: repeated(65) is repeated(64) plus "m", since 64 % 26 is 12.
QString repeated(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'a' + i % 26));
    return text;
}

// Keeps the order in which readSection gives the entries. The tests compare whole lists, so the
// order of the keys counts as well as their values.
QStringList sectionLines(const QString &path, const QString &section)
{
    QStringList lines;
    for (const auto &[key, value] : IniFile::readSection(path, section))
        lines.append(key + u'=' + value);
    return lines;
}

// Deletes behind the dialog's back, straight through the catalog layer, as another program would.
// It reports failure by its result so that the caller can check it with QVERIFY inside an answer
// function.
bool deleteRows(const QString &sql)
{
    StatementList statements;
    statements.add(sql);
    QString error;
    if (!DBExecute(statements, error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

} // namespace

// Each test opens the window on a folder with openWindow(), then runs a menu command through
// runCommand(), passing a function that types and presses keys in the dialog. Afterwards it
// compares the messages, the catalog dump and the window with what is expected. The exception is
// the last test, which builds a frmGeneric directly. init() and cleanup() run around each data
// row, so no row sees the changes of another.
class tst_FrmGeneric : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pages_data();
    void pages();
    void createFolder_data();
    void createFolder();
    void folderBelowTheDeepestLevel();
    void nameBoxesTakeSixtyFourCharacters_data();
    void nameBoxesTakeSixtyFourCharacters();
    void renameFolder_data();
    void renameFolder();
    void renameWizard_data();
    void renameWizard();
    void renamingTheRootIsRefused();
    void goneWhileTheDialogIsOpen_data();
    void goneWhileTheDialogIsOpen();
    void renameKeepsWhatAnotherProgramSaved();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void okPressedTwiceRunsOnce();
    void rowsWithMissingPlacesFollowTheLastControl();

private:
    frmLibrary *openWindow(qint32 folder);
    // Runs `command` with the folder (or, for a list command, the wizard) selected; `answer`
    // acts in the dialog that opens.
    void runCommand(int command, const QString &wizard,
                    const std::function<void(QDialog &)> &answer);
    void selectFolder(const QString &name);
    QStringList shownMessages() const;
    // How the name dialog of `command` was left after `typed` was entered into it.
    struct Entered
    {
        // Both fields are read right after Enter was pressed, while the dialog object still
        // exists, and not after the command has returned.
        bool stayedOpen = false;
        QString textAfter;
    };
    Entered enterName(int command, const QString &wizard, const QString &typed);
    // The dialog refused `typed` with `message`: it stayed open with the text as typed, and
    // the catalog is as `before`.
    void checkRefused(const Entered &entered, const QString &typed, const QString &message,
                      const QStringList &before);

    // Made anew by init() for each data row and dropped by cleanup(); the ids in it are valid for
    // that row alone.
    std::unique_ptr<Catalog> m_catalog;
    std::unique_ptr<ScriptedMessages> m_messages;
    // A QPointer turns null by itself when the window is destroyed, so it doesn't dangle after the
    // window has been closed.
    QPointer<frmLibrary> m_window;
    // The names of the dialogs opened by the latest runCommand(), which overwrites the list. An
    // empty list shows that the command opened none.
    QStringList m_dialogs;
};

void tst_FrmGeneric::initTestCase()
{
    // Makes Qt build its own dialogs from widgets instead of asking the platform for them; widgets
    // can be found and sent keys by a test. It is set once, before the first window opens.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void tst_FrmGeneric::init()
{
    // The catalog comes first because its path is stored in the settings below, and that has to
    // happen before a test opens the window.
    m_catalog = std::make_unique<Catalog>();
    QVERIFY(m_catalog->catalog.isValid());
    QVERIFY(m_catalog->alpha > 0 && m_catalog->beta > 0);
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, m_catalog->catalog.path());
    m_messages = std::make_unique<ScriptedMessages>();
    // The process state is shared by the whole program, so it is put back to its initial values;
    // otherwise a command flag left by one test would reach the next.
    libraryProcess() = LibraryProcess();
    m_dialogs.clear();
}

void tst_FrmGeneric::cleanup()
{
    // The window goes first, while the messages and the catalog it was working with still exist.
    // Qt Test calls cleanup() after a failed test too, so the tests can return early without
    // closing the window themselves.
    closeLibraryWindows(m_window);
    m_messages.reset();
    m_catalog.reset();
}

frmLibrary *tst_FrmGeneric::openWindow(qint32 folder)
{
    // The window takes its starting folder from this setting, so it has to be stored before the
    // window is opened. The tests for the deepest folder and for the root check that the selection
    // really starts there.
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(folder));
    return openLibraryWindow(m_window);
}

void tst_FrmGeneric::selectFolder(const QString &name)
{
    const int row = outlineRowNamed(*m_window, name);
    if (row < 0)
        QFAIL(qPrintable(u"no folder "_s + name));
    m_window->selectOutlineRow(row);
    m_window->OutLineHasFocus();
}

// MenuClick() runs the dialog to its end before it returns, and `answer` is called in between.
// Tests therefore collect what they need into captured variables inside `answer` and compare after
// this call.
void tst_FrmGeneric::runCommand(int command, const QString &wizard,
                                const std::function<void(QDialog &)> &answer)
{
    if (!wizard.isEmpty()) {
        // indexOf gives -1 for a wizard that isn't listed in the open folder, which the next check
        // reports by name.
        const int row = m_window->listModel().names().indexOf(wizard);
        QVERIFY2(row >= 0, qPrintable(wizard));
        QTreeView *view = m_window->list();
        // A real click moves the focus to the list, seen as WhoOwnsFocus 2 below. This is what
        // separates the two uses of Rename: with a wizard clicked it renames the wizard, without
        // one it renames the folder.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(m_window->listModel().index(row, 0)).center());
        QCOMPARE(m_window->WhoOwnsFocus, qint16(2));
    }
    // Has to exist before the command starts, since the command doesn't return until its dialog is
    // closed.
    DialogAnswers answers(answer);
    m_window->MenuClick(command);
    m_dialogs = answers.shown;
    // Holds for every outcome: a command that was refused or cancelled must also clear the flag.
    QVERIFY(!libraryProcess().CommandRunning);
}

tst_FrmGeneric::Entered tst_FrmGeneric::enterName(int command, const QString &wizard,
                                                  const QString &typed)
{
    Entered entered;
    runCommand(command, wizard, [&](QDialog &dialog) {
        typeAndEnter(dialog, typed);
        // After a successful OK the dialog is hidden but not yet destroyed, so visibility tells
        // success from refusal and the text box can still be read on the next line.
        entered.stayedOpen = dialog.isVisible();
        entered.textAfter = nameBox(dialog)->text();
    });
    return entered;
}

void tst_FrmGeneric::checkRefused(const Entered &entered, const QString &typed,
                                  const QString &message, const QStringList &before)
{
    // Compares the whole list, so a second message fails the check as much as a missing one.
    QCOMPARE(shownMessages(), QStringList{message});
    QVERIFY(entered.stayedOpen);
    QCOMPARE(entered.textAfter, typed);
    QCOMPARE(m_catalog->catalog.dump(), before);
}

QStringList tst_FrmGeneric::shownMessages() const
{
    return m_messages->texts();
}

// ---- The pages -------------------------------------------------------------------------------

void tst_FrmGeneric::pages_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("wizard"); // a wizard of Tools to select, or none
    QTest::addColumn<QString>("caption");
    // In twips, and also the mark by which pages() tells the two layouts apart: 1440 is the create
    // page with one row, 1620 a rename page with two.
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("helpContext");
    // The text whose width sets the label column, which isn't always a label on the page: the
    // create page shows "&Folder:" but its column is as wide as "Description: ".
    QTest::addColumn<QString>("labelColumnText");
    QTest::addColumn<QStringList>("labels");     // key=caption, top to bottom
    QTest::addColumn<QString>("fromText");       // FromFolder's text; none on page 1
    QTest::addColumn<QString>("nameBoxText");    // the text box, all of it selected
    QTest::addColumn<int>("cancelTop");          // twips
    QTest::addColumn<QStringList>("focusChain"); // the first focus, then by Tab
    // Four entries for three controls: the last one is the first again, which shows that Tab comes
    // back to the text box and stops nowhere else on the way.
    const QStringList create = {u"Folder"_s, u"OK"_s, u"Cancel"_s, u"Folder"_s};
    const QStringList rename = {u"ToFolder"_s, u"OK"_s, u"Cancel"_s, u"ToFolder"_s};
    QTest::newRow("create folder, menu")
        << int(NewFolder) << QString() << u"Create Folder in 'Catalog\\Tools'"_s << 1440 << 50
        << u"Description: "_s << QStringList{u"lblFolder=&Folder:"_s} << QString() << QString()
        << 612 << create;
    QTest::newRow("create folder, pop-up")
        << int(PopupCreateFolder) << QString() << u"Create Folder in 'Catalog\\Tools'"_s << 1440
        << 50 << u"Description: "_s << QStringList{u"lblFolder=&Folder:"_s} << QString()
        << QString() << 612 << create;
    QTest::newRow("rename folder") << int(Rename) << QString() << u"Rename Folder"_s << 1620 << 51
                                   << u"From: "_s << QStringList{u"lblFrom=&From"_s, u"lblTo=&To"_s}
                                   << u"Tools"_s << u"Tools"_s << 720 << rename;
    QTest::newRow("rename wizard, pop-up")
        << int(PopupRename) << u"Alpha"_s << u"Rename Wizard"_s << 1620 << 62 << u"From: "_s
        << QStringList{u"lblFrom=&From"_s, u"lblTo=&To"_s} << u"Alpha"_s << u"Alpha"_s << 720
        << rename;
}

// Everything is read from the open dialog in one go, then Cancel closes it and the comparisons
// follow. The expected positions are computed from the dialog's own font, so the test doesn't
// depend on which font the platform supplies.
void tst_FrmGeneric::pages()
{
    QFETCH(int, command);
    QFETCH(QString, wizard);
    QFETCH(QString, caption);
    QFETCH(int, height);
    QFETCH(int, helpContext);
    QFETCH(QString, labelColumnText);
    QFETCH(QStringList, labels);
    QFETCH(QString, fromText);
    QFETCH(QString, nameBoxText);
    QFETCH(int, cancelTop);
    QFETCH(QStringList, focusChain);
    QVERIFY(openWindow(m_catalog->tools));
    const QStringList before = m_catalog->catalog.dump();
    Shown shown;
    QStringList shownLabels;
    // Stands for "no such label", so that a missing FromFolder can be told from one with an empty
    // text.
    QString shownFrom = u"<none>"_s;
    QHash<QString, QRect> places;
    QHash<QString, int> tags;
    int maxLength = 0;
    int charWidth = 0;
    QStringList buddies;
    QFont font;
    runCommand(command, wizard, [&](QDialog &dialog) {
        font = dialog.font();
        shown.caption = dialog.windowTitle();
        shown.size = dialog.size();
        charWidth = pixelsToTwips(QFontMetrics(font).horizontalAdvance(u"X"_s));
        shown.helpContext = helpContextFor(&dialog);
        // The focus starts in the text box; Tab goes round from there.
        for (int i = 0; i < 4 && dialog.focusWidget(); ++i) {
            shown.focusChain.append(dialog.focusWidget()->objectName());
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        }
        for (auto *label : dialog.findChildren<QLabel *>()) {
            // FromFolder is a QLabel as well; its frame keeps it out of this list, and it is read
            // on its own below. The names and the buddies are appended together, so both lists
            // keep the same order.
            if (label->isVisible() && label->frameShape() == QFrame::NoFrame) {
                shownLabels.append(label->objectName() + u'=' + label->text());
                buddies.append(label->buddy() ? label->buddy()->objectName() : QString());
            }
        }
        if (auto *from = dialog.findChild<QLabel *>(u"FromFolder"_s))
            shownFrom = from->text();
        QLineEdit *box = nameBox(dialog);
        shown.selectedText = box ? box->selectedText() : u"<none>"_s;
        maxLength = box ? box->maxLength() : 0;
        for (const QString &name :
             {u"OK"_s, u"Cancel"_s, u"Folder"_s, u"ToFolder"_s, u"FromFolder"_s}) {
            // Controls that the page lacks get no entry. Looking one up later gives a null
            // rectangle or a tag of 0, so a missing OK fails a comparison.
            if (QWidget *w = dialog.findChild<QWidget *>(name)) {
                places.insert(name, w->geometry());
                tags.insert(name, w->property("tag").toInt());
            }
        }
        shown.okIsDefault = button(dialog, u"OK"_s)->isDefault();
        // Must come last, since it closes the dialog. It also ends the command without writing,
        // which the comparison of the dumps confirms.
        QTest::mouseClick(button(dialog, u"Cancel"_s), Qt::LeftButton);
    });
    QCOMPARE(m_dialogs, QStringList{u"frmGeneric"_s});
    QVERIFY(m_messages->asked.isEmpty());
    QCOMPARE(m_catalog->catalog.dump(), before);
    QCOMPARE(shown.caption, caption);
    // All in twips, from the width of one "X". If that is 120, the form is w = 7200 wide and a
    // button b = 1200, so the buttons start at 7200 - 120 - 1200 = 5880 and leave a margin of 120
    // on the right.
    const int w = 60 * charWidth;
    const int b = 10 * charWidth;
    const int c = pixelsToTwips(QFontMetrics(font).horizontalAdvance(labelColumnText));
    QCOMPARE(shown.size, QSize(twipsToPixels(w), twipsToPixels(height)));
    QCOMPARE(shown.helpContext, helpContext);
    QCOMPARE(shownLabels, labels);
    // Every label's access key leads to the text box.
    QCOMPARE(buddies, QStringList(labels.size(), focusChain.first()));
    QCOMPARE(shownFrom, fromText.isEmpty() ? u"<none>"_s : fromText);
    QCOMPARE(shown.selectedText, nameBoxText);
    QCOMPARE(maxLength, 64);
    QCOMPARE(shown.focusChain, focusChain);
    QVERIFY(shown.okIsDefault);
    // Compares the low 16 bits of the tag and ignores what is above them: 65542 would pass as 6.
    QCOMPARE(tags.value(u"OK"_s) % 65536, 6);
    QCOMPARE(tags.value(u"Cancel"_s) % 65536, 2);
    QCOMPARE(places.value(u"OK"_s), twipsRect(w - 120 - b, 180, b, 324));
    QCOMPARE(places.value(u"Cancel"_s), twipsRect(w - 120 - b, cancelTop, b, 324));
    // The box fills the space between the label column and the buttons, with gaps of 120. With w =
    // 7200, b = 1200 and c = 900 it starts at 1020 and is 7200 - 360 - 900 - 1200 = 4740 wide, so
    // it ends at 5760, 120 before the buttons. On the rename pages it is in the second row, at
    // 720.
    const QRect field = twipsRect(120 + c, height == 1440 ? 180 : 720, w - 3 * 120 - c - b, 360);
    QCOMPARE(places.value(focusChain.first()), field);
    // The old name has the same size and left edge as the text box but sits 540 twips higher, in
    // the first row at 180.
    if (!fromText.isEmpty())
        QCOMPARE(places.value(u"FromFolder"_s), field.translated(0, twipsToPixels(180 - 720)));
}

// ---- Create Folder ---------------------------------------------------------------------------

void tst_FrmGeneric::createFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: the folder is created
    QTest::addColumn<QString>("expected"); // the name stored
    QTest::newRow("nothing") << QString() << u"A folder must have a name."_s << QString();
    QTest::newRow("blanks only") << u"    "_s << u"A folder must have a name."_s << QString();
    QTest::newRow("backslash") << u"Left\\Right"_s
                               << u"You can not have a backslash in a folder name."_s << QString();
    // Deep is already in Tools, the folder in which the test creates.
    QTest::newRow("a sibling's name")
        << u"Deep"_s << u"Sub folder name already exists in target folder."_s << QString();
    // Passes just when the blanks are trimmed before the names are compared and the comparison
    // ignores case.
    QTest::newRow("a sibling's name in other letters")
        << u" dEEP "_s << u"Sub folder name already exists in target folder."_s << QString();
    QTest::newRow("blanks around it are trimmed") << u" New "_s << QString() << u"New"_s;
    QTest::newRow("quotes") << u"Bob's \"best\""_s << QString() << u"Bob's \"best\""_s;
    // The apostrophe would end a quoted SQL string early. The name must come back letter for
    // letter, with the rest of the tree still there.
    QTest::newRow("SQL text") << u"x'); Delete from Tree; --"_s << QString()
                              << u"x'); Delete from Tree; --"_s;
    QTest::newRow("64 characters") << repeated(64) << QString() << repeated(64);
}

void tst_FrmGeneric::createFolder()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QVERIFY(openWindow(m_catalog->tools));
    const QStringList before = m_catalog->catalog.dump();
    const Entered entered = enterName(NewFolder, QString(), typed);
    // Reads the subfolders of Tools alone, so Forms, which is beside Tools, isn't in the result.
    const QString folders = u"Select tree_name from Tree where tree_parent_id = %1 order by "
                            "tree_name"_s.arg(m_catalog->tools);
    if (message.isEmpty()) {
        QVERIFY(m_messages->asked.isEmpty());
        QVERIFY(!entered.stayedOpen);
        QStringList names = {u"Deep"_s, expected};
        // Puts the expected names in the order the query gives, which ignores case. The row with
        // 64 characters needs this: its name begins with a small "a", which a plain comparison
        // would place after "Deep".
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(m_catalog->catalog.rows(folders), names);
        // The outline shows the new folder selected.
        const int row = m_window->selectedOutlineRow();
        QCOMPARE(m_window->outlineModel().rowText(row), expected);
    } else {
        checkRefused(entered, typed, message, before);
    }
}

void tst_FrmGeneric::folderBelowTheDeepestLevel()
{
    // A chain of folders below the root down to level 32, the deepest there may be.
    QList<TreeClass> chain;
    // The root counts as level 1, so levels 2 to 32 make 31 folders, with ids 5002 to 5032. After
    // the loop `parent` is 5032, the id of L32, and the window is opened on it.
    qint32 parent = RootFolderID;
    for (int level = 2; level <= 32; ++level) {
        TreeClass folder;
        // Ids are chosen here rather than by the catalog, so each folder can name its parent
        // before any of them is stored.
        folder.ID = 5000 + level;
        folder.ParentID = parent;
        folder.Name = u"L%1"_s.arg(level);
        chain.append(folder);
        parent = folder.ID;
    }
    QVERIFY(storeFolderRows(chain));
    QVERIFY(openWindow(parent));
    // Makes sure the chain was stored and L32 is selected; otherwise the refusal below could
    // concern some other folder.
    QCOMPARE(m_window->outlineModel().rowText(m_window->selectedOutlineRow()), u"L32"_s);
    const QStringList before = m_catalog->catalog.dump();
    bool stayedOpen = false;
    runCommand(NewFolder, QString(), [&](QDialog &dialog) {
        typeAndEnter(dialog, u"L33"_s);
        stayedOpen = dialog.isVisible();
    });
    QCOMPARE(shownMessages(),
             QStringList{u"A folder may not be deeper than 32 levels. Update aborted."_s});
    QVERIFY(stayedOpen);
    QCOMPARE(m_catalog->catalog.dump(), before);
}

void tst_FrmGeneric::nameBoxesTakeSixtyFourCharacters_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("wizard");
    QTest::newRow("create folder") << int(NewFolder) << QString();
    QTest::newRow("rename folder") << int(Rename) << QString();
    QTest::newRow("rename wizard") << int(Rename) << u"Beta"_s;
}

void tst_FrmGeneric::nameBoxesTakeSixtyFourCharacters()
{
    QFETCH(int, command);
    QFETCH(QString, wizard);
    QVERIFY(openWindow(m_catalog->tools));
    QString held;
    runCommand(command, wizard, [&](QDialog &dialog) {
        QLineEdit *box = nameBox(dialog);
        // The 65th letter is an "m" that must not arrive. Comparing with repeated(64) shows that
        // the first 64 were kept, not just that the length is right.
        QTest::keyClicks(box, repeated(65)); // replaces the selected old name
        held = box->text();
    });
    QCOMPARE(held, repeated(64));
}

// ---- Rename Folder ---------------------------------------------------------------------------

void tst_FrmGeneric::renameFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: renamed
    QTest::addColumn<QString>("expected"); // the name of Tools afterwards
    QTest::newRow("nothing") << QString() << u"You must enter a folder name."_s << u"Tools"_s;
    QTest::newRow("blanks only") << u"   "_s << u"You must enter a folder name."_s << u"Tools"_s;
    QTest::newRow("backslash") << u"A\\B"_s << u"You can not have a backslash in a folder name."_s
                               << u"Tools"_s;
    // Forms is beside Tools under the root, so the small "f" checks that case is ignored here too.
    QTest::newRow("a sibling's name")
        << u"forms"_s << u"Sub folder name already exists in target folder."_s << u"Tools"_s;
    // The folder itself mustn't count as a duplicate. The name is accepted and the dialog closes,
    // but nothing in the catalog changes.
    QTest::newRow("its own name") << u"Tools"_s << QString() << u"Tools"_s;
    QTest::newRow("blanks around it are trimmed") << u"  Kit  "_s << QString() << u"Kit"_s;
    QTest::newRow("quotes") << u"O'Brien \"kit\""_s << QString() << u"O'Brien \"kit\""_s;
    QTest::newRow("64 characters") << repeated(64) << QString() << repeated(64);
}

void tst_FrmGeneric::renameFolder()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QVERIFY(openWindow(m_catalog->tools));
    // A stale list of favourites, which a rename publishes again.
    saveSetting(appKey(), u"AddIn32"_s, u"Count"_s, 5);
    const QStringList before = m_catalog->catalog.dump();
    const Entered entered = enterName(Rename, QString(), typed);
    // Checked by id for both outcomes: a refused name leaves "Tools" in place.
    QCOMPARE(m_catalog->catalog.value(
                 u"Select tree_name from Tree where tree_id = %1"_s.arg(m_catalog->tools)),
             expected);
    if (message.isEmpty()) {
        QVERIFY(m_messages->asked.isEmpty());
        QVERIFY(!entered.stayedOpen);
        // Looked up by id, because the name is what has changed and the row may have moved with
        // it.
        const int row = m_window->outlineModel().findFolderRow(m_catalog->tools);
        QCOMPARE(m_window->outlineModel().rowText(row), expected);
        // The favourite in the folder is listed with the folder's new path; the same name
        // changes no path.
        const QStringList published
            = expected == u"Tools"_s
                  ? QStringList{u"Count=5"_s}
                  : QStringList{u"Wizard1=Alpha"_s, u"Folder1= Catalog\\"_s + expected,
                                u"Count=1"_s};
        // The stale Count=5 shows whether the list was written: it survives when the name stays
        // the same and becomes Count=1 after a real rename, with Alpha as the one favourite. The
        // folder's path begins with a blank, which is part of the expected value.
        QCOMPARE(sectionLines(settingsFile(appKey()), u"AddIn32"_s), published);
        if (expected == u"Tools"_s)
            QCOMPARE(m_catalog->catalog.dump(), before);
    } else {
        checkRefused(entered, typed, message, before);
    }
}

void tst_FrmGeneric::renamingTheRootIsRefused()
{
    QVERIFY(openWindow(RootFolderID));
    QCOMPARE(m_window->selectedOutlineRow(), 0);
    const QStringList before = m_catalog->catalog.dump();
    // The answer does nothing because no dialog should open; the empty m_dialogs below proves that
    // none did, and the refusal comes as a message alone.
    runCommand(PopupRename, QString(), [](QDialog &) {});
    QCOMPARE(m_dialogs, QStringList());
    QCOMPARE(shownMessages(), QStringList{rootRenameMessage()});
    QCOMPARE(m_catalog->catalog.dump(), before);
}

// ---- Rename Wizard ---------------------------------------------------------------------------

void tst_FrmGeneric::renameWizard_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: renamed
    QTest::addColumn<QString>("expected"); // Alpha's name afterwards
    QTest::newRow("nothing") << QString() << u"You must enter a wizard name."_s << u"Alpha"_s;
    QTest::newRow("blanks only") << u"  "_s << u"You must enter a wizard name."_s << u"Alpha"_s;
    QTest::newRow("backslash") << u"A\\B"_s << u"You can not have a backslash in a wizard name."_s
                               << u"Alpha"_s;
    // Beta is in the same folder as Alpha, and the capitals check that wizard names are compared
    // without regard to case.
    QTest::newRow("another wizard's name")
        << u"BETA"_s << u"Wizard name already exists in target folder."_s << u"Alpha"_s;
    QTest::newRow("its own name") << u"Alpha"_s << QString() << u"Alpha"_s;
    QTest::newRow("blanks around it are trimmed") << u" Omega "_s << QString() << u"Omega"_s;
    QTest::newRow("quotes") << u"Don't \"quote\" me"_s << QString() << u"Don't \"quote\" me"_s;
}

void tst_FrmGeneric::renameWizard()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QVERIFY(openWindow(m_catalog->tools));
    // A stale list of favourites, which a rename publishes again.
    saveSetting(appKey(), u"AddIn32"_s, u"Count"_s, 5);
    const QStringList before = m_catalog->catalog.dump();
    const Entered entered = enterName(Rename, u"Alpha"_s, typed);
    WizardRecord stored;
    // WizardLoad finds the record by this id, so it must be set before the call. The record is
    // read after refusals too, and the comparisons below therefore cover both outcomes.
    stored.ID = m_catalog->alpha;
    QString error;
    QVERIFY2(WizardLoad(stored, error), qPrintable(error));
    QCOMPARE(stored.Name, expected);
    // Everything else stays as it was.
    QCOMPARE(stored.TreeID, m_catalog->tools);
    QCOMPARE(stored.Description, u"The first one"_s);
    QCOMPARE(stored.Help, u"Use it\r\nwith care."_s);
    QCOMPARE(stored.Text, u"Line [[Name]]\r\nLast line"_s);
    QCOMPARE(stored.LeftDelimiter, u"[["_s);
    QCOMPARE(stored.RightDelimiter, u"]]"_s);
    QCOMPARE(stored.AddIn16, qint16(1));
    QCOMPARE(stored.AddIn32, qint16(1));
    if (message.isEmpty()) {
        QVERIFY(m_messages->asked.isEmpty());
        QVERIFY(!entered.stayedOpen);
        // The list and the favourites show the new name, the list with the wizard current.
        QVERIFY(m_window->listModel().names().contains(expected));
        // Compares the id of the current row rather than its number, since a new name may put the
        // wizard elsewhere in the list.
        QCOMPARE(m_window->listModel().wizardId(m_window->listCurrentRow()), m_catalog->alpha);
        // Unlike a folder, a wizard given its own name again still has its favourites published:
        // the row "its own name" expects Count=1 here, not the stale 5.
        QCOMPARE(
            sectionLines(settingsFile(appKey()), u"AddIn32"_s),
            (QStringList{u"Wizard1="_s + expected, u"Folder1= Catalog\\Tools"_s, u"Count=1"_s}));
    } else {
        checkRefused(entered, typed, message, before);
    }
}

// ---- Another program ---------------------------------------------------------------------------

void tst_FrmGeneric::goneWhileTheDialogIsOpen_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("wizard");
    QTest::addColumn<QString>("deletion"); // what another program deletes meanwhile
    QTest::addColumn<QString>("message");
    QTest::newRow("create in a folder deleted")
        << int(NewFolder) << QString() << u"Delete from Tree where tree_name = 'Tools'"_s
        << folderGoneMessage(u" Catalog \\ Tools"_s);
    QTest::newRow("rename a folder deleted")
        << int(Rename) << QString() << u"Delete from Tree where tree_name = 'Tools'"_s
        << folderGoneMessage(u" Catalog \\ Tools"_s);
    QTest::newRow("rename a wizard deleted")
        << int(Rename) << u"Alpha"_s << u"Delete from Wizard where wzd_name = 'Alpha'"_s
        << wizardGoneMessage(u"Alpha"_s);
}

void tst_FrmGeneric::goneWhileTheDialogIsOpen()
{
    QFETCH(int, command);
    QFETCH(QString, wizard);
    QFETCH(QString, deletion);
    QFETCH(QString, message);
    QVERIFY(openWindow(m_catalog->tools));
    QStringList afterDeletion;
    bool stayedOpen = false;
    runCommand(command, wizard, [&](QDialog &dialog) {
        // The row goes after the dialog has opened and before OK is pressed, so the dialog starts
        // from a folder or wizard that existed and has to notice the loss when it saves.
        QVERIFY(deleteRows(deletion));
        // The baseline is taken between the deletion and OK. An earlier dump would still hold the
        // deleted row, and a later one would hide anything OK wrote.
        afterDeletion = m_catalog->catalog.dump();
        typeAndEnter(dialog, u"Renamed"_s);
        stayedOpen = dialog.isVisible();
    });
    QCOMPARE(shownMessages(), QStringList{message});
    QVERIFY(stayedOpen);
    QCOMPARE(m_catalog->catalog.dump(), afterDeletion);
}

void tst_FrmGeneric::renameKeepsWhatAnotherProgramSaved()
{
    QVERIFY(openWindow(m_catalog->tools));
    runCommand(Rename, u"Alpha"_s, [&](QDialog &dialog) {
        // The editor saves the wizard while the dialog is open.
        WizardRecord edited;
        // The whole record is loaded first, so the save below changes the text and the description
        // and leaves the name and the other fields as they were.
        edited.ID = m_catalog->alpha;
        QString error;
        QVERIFY2(WizardLoad(edited, error), qPrintable(error));
        edited.Text = u"Edited text"_s;
        edited.Description = u"Edited description"_s;
        bool cancelled = false;
        QVERIFY2(WizardSave(edited, edited.ID, cancelled, error), qPrintable(error));
        // The dialog was opened before the edit. A rename that wrote back the record as it was at
        // opening would undo the edit, and the comparisons of Text and Description below would
        // fail.
        typeAndEnter(dialog, u"Renamed"_s);
    });
    QVERIFY(m_messages->asked.isEmpty());
    WizardRecord stored;
    stored.ID = m_catalog->alpha;
    QString error;
    QVERIFY2(WizardLoad(stored, error), qPrintable(error));
    QCOMPARE(stored.Name, u"Renamed"_s);
    QCOMPARE(stored.Text, u"Edited text"_s);
    QCOMPARE(stored.Description, u"Edited description"_s);
}

void tst_FrmGeneric::cancelChangesNothing_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("wizard");
    QTest::addColumn<int>("key"); // Cancel, or Escape
    QTest::newRow("create folder, Cancel") << int(NewFolder) << QString() << 0;
    QTest::newRow("rename folder, Escape") << int(Rename) << QString() << int(Qt::Key_Escape);
    QTest::newRow("rename wizard, Cancel") << int(Rename) << u"Beta"_s << 0;
}

void tst_FrmGeneric::cancelChangesNothing()
{
    QFETCH(int, command);
    QFETCH(QString, wizard);
    QFETCH(int, key);
    QVERIFY(openWindow(m_catalog->tools));
    const QStringList before = m_catalog->catalog.dump();
    bool closed = false;
    runCommand(command, wizard, [&](QDialog &dialog) {
        // Something has to be typed first, so that there is a change which Cancel or Escape must
        // throw away.
        QTest::keyClicks(nameBox(dialog), u"Other"_s);
        // A key of 0 stands for a mouse click on Cancel; another value is pressed as a key in the
        // text box.
        if (key)
            QTest::keyClick(nameBox(dialog), Qt::Key(key));
        else
            QTest::mouseClick(button(dialog, u"Cancel"_s), Qt::LeftButton);
        closed = !dialog.isVisible();
    });
    QVERIFY(closed);
    QVERIFY(m_messages->asked.isEmpty());
    QCOMPARE(m_catalog->catalog.dump(), before);
}

void tst_FrmGeneric::okPressedTwiceRunsOnce()
{
    QVERIFY(openWindow(m_catalog->tools));
    runCommand(NewFolder, QString(), [&](QDialog &dialog) {
        QTest::keyClicks(nameBox(dialog), u"Once"_s);
        QPushButton *ok = button(dialog, u"OK"_s);
        // Both presses are waiting when the first is handled; the handler lets the second in.
        QMetaObject::invokeMethod(ok, &QPushButton::click, Qt::QueuedConnection);
        QMetaObject::invokeMethod(ok, &QPushButton::click, Qt::QueuedConnection);
        // Delivers the queued clicks now, while the dialog is still there to receive them.
        QCoreApplication::processEvents();
    });
    // A second run would find "Once" already in the folder and show the message about an existing
    // name. No message and a single row together show that OK ran once.
    QVERIFY2(m_messages->asked.isEmpty(), qPrintable(shownMessages().join(u'\n')));
    QCOMPARE(m_catalog->catalog.rows(u"Select tree_name from Tree where tree_name = 'Once'"_s),
             QStringList{u"Once"_s});
}

void tst_FrmGeneric::rowsWithMissingPlacesFollowTheLastControl()
{
    // Built directly, without a window or a command, so that the placing of controls can be tested
    // with rows that no page needs to contain.
    frmGeneric dialog;
    PageControl first;
    first.kind = PageControlKind::Label;
    first.key = u"First"_s;
    first.text = u"First"_s;
    first.top = 300;
    first.left = 600;
    first.height = 360;
    first.width = 1500;
    PageControl second;
    second.kind = PageControlKind::BorderedLabel;
    second.key = u"Second"_s;
    second.text = u"<b>Second</b>"_s;
    // No top, left, height or width is set here, just offsets. The control is then placed from the
    // one before it: top 300 + 450 = 750 and left 600 + 150 = 750, with the width 1500 and height
    // 360 taken over.
    second.topOffset = 450;
    second.leftOffset = 150;
    QWidget *a = dialog.AddPageControl(first);
    QWidget *b = dialog.AddPageControl(second);
    QCOMPARE(a->geometry(), twipsRect(600, 300, 1500, 360));
    QCOMPARE(b->geometry(), twipsRect(750, 750, 1500, 360));
    QCOMPARE(qobject_cast<QLabel *>(b)->text(), u"<b>Second</b>"_s);
    // Plain text keeps QLabel from reading the tags as markup, so a name that contains them is
    // shown as it was typed.
    QCOMPARE(qobject_cast<QLabel *>(b)->textFormat(), Qt::PlainText);
    QCOMPARE(dialog.FormControls.keys().size(), 2);
    // An empty row adds nothing and returns null, and it clears the page: the controls added
    // before are removed at once. The pointers a and b must not be used from here on.
    QVERIFY(!dialog.AddPageControl(PageControl()));
    QVERIFY(dialog.FormControls.isEmpty());
    QVERIFY(!dialog.findChild<QWidget *>(u"First"_s));
}

// Supplies main() with a QApplication, which widgets need, and runs the slots in the order of
// their declaration. The moc file is included below because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(tst_FrmGeneric)
#include "tst_frmgeneric.moc"
