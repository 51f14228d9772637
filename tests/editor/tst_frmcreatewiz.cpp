// The development window on the offscreen platform over a catalog of the test's own: loading a
// new or a stored wizard (also from a program's command line), a load that fails, the recent
// wizards of the File menu, the captured text and the question before it is discarded,
// closing, the settings kept between windows, the layout, the menus, the toolbar and the keys.

#include "editorwindow.h"

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/insertmode.h"
#include "core/ui/frmproperties.h"
#include "core/ui/twips.h"
#include "editor/developmentmenus.h"
#include "editor/ui/frmcommondialog.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

using namespace Qt::StringLiterals;

// Each slot opens its window through an EditorWindow of its own, which brings the catalog, the
// collected messages and access to the controls. Settings a window should find are saved after the
// fixture is built and before open().
class tst_FrmCreateWiz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void newWizard_data();
    void newWizard();
    void storedWizard();
    void failedLoadClosesTheWindow_data();
    void failedLoadClosesTheWindow();
    void commandLine_data();
    void commandLine();

    void recentItems_data();
    void recentItems();
    void recentEntryOpensItsWizard();
    void recentEntryWithAnAmpersand();
    void recentEntryThatNoLongerResolves();

    void pageCapture_data();
    void pageCapture();
    void okToClear_data();
    void okToClear();
    void okToClearReportsAFailedSave();

    void closing_data();
    void closing();
    void exitCommandCloses();
    void settingsKeptBetweenWindows();
    void minimisedWindowLeavesTheStoredState();

    void toolbarAndStatusBar_data();
    void toolbarAndStatusBar();
    void menuOpening();
    void statusTexts_data();
    void statusTexts();
    void toolbarButtons_data();
    void toolbarButtons();

    void aCommandWhileAnotherRunsIsIgnored();
    void activationShowsTheTypingMode();
    void insertKeyFlipsTheIndicator();
    void executingRefusesEverything();
    void escapeClosesTheFindWindow();
    void menuShortcutsHoldInTheTextArea_data();
    void menuShortcutsHoldInTheTextArea();
};

void tst_FrmCreateWiz::init()
{
    // Qt Test calls init() before each test function and again before each data row. The insert
    // mode belongs to the process, so without this a test that ends in overwriting would change
    // how the next one types.
    setInsertMode(true);
}

void tst_FrmCreateWiz::newWizard_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("folder"); // Directory/TreeID: "", "tools" or "root"

    QTest::newRow("nothing set: < and >, folder 0") << QString() << QString() << QString();
    // Delimiters of two characters, so the row also shows that they are not cut to one.
    QTest::newRow("the settings' delimiters and the library's folder")
        << u"[["_s << u"]]"_s << u"tools"_s;
    QTest::newRow("the root folder") << QString() << QString() << u"root"_s;
}

void tst_FrmCreateWiz::newWizard()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, folder);
    EditorWindow e;
    // Written before open(), because the window reads its delimiters and folder while it loads.
    if (!left.isEmpty()) {
        saveSetting(appKey(), u"Wizard"_s, u"LeftDelimiter"_s, left);
        saveSetting(appKey(), u"Wizard"_s, u"RightDelimiter"_s, right);
    }
    // The key of Tools is known only once the fixture has stored it, so the row names the folder
    // and the key is picked here: "tools" gives that key, "root" gives -1 and an empty name 0.
    const qint32 treeId = folder == u"tools" ? e.c.tools : folder == u"root" ? -1 : 0;
    // Removes the whole section, so no TreeID is there to be found and the new wizard must end up
    // with folder 0.
    if (folder.isEmpty())
        deleteSetting(appKey(), u"Directory"_s);
    else
        saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, treeId);

    // Key 0 asks for a new wizard, which gets the name "Wizard" and is not marked as existing.
    frmCreateWiz &w = e.open(0);
    QVERIFY(w.loaded());
    const WizardRecord &r = w.wizard();
    QCOMPARE(r.Name, u"Wizard"_s);
    QCOMPARE(r.ID, 0);
    QVERIFY(!r.Exists);
    QVERIFY(!r.Changed);
    QCOMPARE(r.LeftDelimiter, left.isEmpty() ? u"<"_s : left);
    QCOMPARE(r.RightDelimiter, right.isEmpty() ? u">"_s : right);
    QCOMPARE(r.TreeID, treeId);
    QCOMPARE(e.text(), QString());
    QCOMPARE(w.windowTitle(), captionOf(u"Wizard"_s));
    // A new wizard has no place in the catalog yet and so does not enter the recent list.
    QCOMPARE(e.shownRecent(), QStringList());
    QVERIFY(!e.item(DevCommand::RecentSeparator)->isVisible());
    QVERIFY(e.messages.asked.isEmpty());
    // The text of a window that has run no command. After a command it reads "Press F1 for help"
    // instead, and later tests use that difference to see that one has run.
    QCOMPARE(e.status()->text(), u" For Help, Press F1"_s);
}

void tst_FrmCreateWiz::storedWizard()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    QVERIFY(w.loaded());
    // The same text in two forms: the fixture gives it with CR LF as stored, while the text area
    // itself holds a plain LF for each line break.
    QCOMPARE(e.text(), u"' Header\r\n' <Name>\r\n"_s);
    QCOMPARE(e.box()->toPlainText(), u"' Header\n' <Name>\n"_s);
    // Coloured by its delimiters: the name of the second line, not the plain first one.
    QTRY_VERIFY(!e.box()->document()->findBlockByNumber(1).layout()->formats().isEmpty());
    // Looked at after the wait above. Before the colouring has run, an empty format list would
    // prove nothing about the first line.
    QVERIFY(e.box()->document()->findBlockByNumber(0).layout()->formats().isEmpty());
    QCOMPARE(w.windowTitle(), captionOf(u"Header"_s));
    QCOMPARE(w.wizard().TreeID, e.c.tools);
    QVERIFY(w.wizard().Exists);
    QVERIFY(!w.wizard().Changed);
    // The load itself puts the wizard at the top of the recent list, with its full path from
    // Catalog.
    QCOMPARE(e.shownRecent(), QStringList{u"&1. Catalog\\Tools\\Header"_s});
    QVERIFY(e.item(DevCommand::RecentSeparator)->isVisible());
    QVERIFY(e.messages.asked.isEmpty());
}

void tst_FrmCreateWiz::failedLoadClosesTheWindow_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("message");

    QTest::newRow("a key that no longer exists") << u"gone"_s << u"Wizard not found."_s;
    // The message column holds only the beginning; the rest depends on why the file could not be
    // opened.
    QTest::newRow("a missing catalog")
        << u"catalog"_s << u"Error occurred in WizardLoad: Error occurred in DBLogin: "_s;
}

void tst_FrmCreateWiz::failedLoadClosesTheWindow()
{
    QFETCH(QString, why);
    QFETCH(QString, message);
    EditorWindow e;
    qint32 key = e.c.header;
    // Two ways to fail: a key without a row in a sound catalog, or a good key with the database
    // name leading to no file.
    if (why == u"gone")
        key = 987654;
    else
        dbSetDatabaseName(e.c.catalog.folder() + u"/gone.mdb"_s);
    // Stored beforehand to be found unchanged at the end: a window that failed to load must not
    // write its own size and state over them.
    saveSetting(appKey(), u"Wizard"_s, u"FormWidth"_s, 9000);
    saveSetting(appKey(), u"Wizard"_s, u"FormWindowState"_s, 2);

    frmCreateWiz &w = e.open(key);
    QVERIFY(!w.loaded());
    // The message follows the window's coming up, which answers a client's Execute first.
    QVERIFY(w.isVisible());
    // Waits, because open() returns before the message has been given.
    QTRY_COMPARE(e.messages.asked.size(), 1);
    QVERIFY2(e.messages.asked.first().text.startsWith(message),
             qPrintable(e.messages.asked.first().text));
    QTRY_VERIFY(!w.isVisible());
    // The unloading is announced once; the second close() below must not announce it again.
    QCOMPARE(e.unloads->size(), 1);
    QCOMPARE(e.messages.asked.size(), 1); // no question on the way out
    w.close();                            // a second request finds it gone
    QCOMPARE(e.unloads->size(), 1);
    // The window that never took its kept place leaves it as it was.
    QCOMPARE(storedSetting(u"Wizard"_s, u"FormWidth"_s), u"9000"_s);
    QCOMPARE(storedSetting(u"Wizard"_s, u"FormWindowState"_s), u"2"_s);
}

void tst_FrmCreateWiz::commandLine_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("loaded"); // the wizard's name
    QTest::addColumn<QString>("shown");  // the plain message box's text

    QTest::newRow("a path to a wizard") << u"Tools\\Header"_s << u"Header"_s << QString();
    // Letter case and surrounding blanks do not matter, and a leading Catalog may be given or left
    // out.
    QTest::newRow("CATALOG first, other letter case, blanks around")
        << u"  CATALOG\\tools\\HEADER "_s << u"Header"_s << QString();
    QTest::newRow("a wizard of the root") << u"Readme"_s << u"Readme"_s << QString();
    // The message quotes the argument as it was passed, hence the blank after the opening quote,
    // and the window goes on with a new wizard.
    QTest::newRow("a path that names no wizard: a new one")
        << u" Tools\\Nothing"_s << u"Wizard"_s << u"Wizard ' Tools\\Nothing' is not found."_s;
    QTest::newRow("a folder that does not exist")
        << u"Gone\\Header"_s << u"Wizard"_s << u"Wizard 'Gone\\Header' is not found."_s;
    // Blanks count as no argument at all, so there is no path to report as missing.
    QTest::newRow("blanks alone: a new wizard, no message") << u"   "_s << u"Wizard"_s << QString();
}

void tst_FrmCreateWiz::commandLine()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, loaded);
    QFETCH(QString, shown);
    EditorWindow e;
    QStringList texts;
    // This message is a QMessageBox of its own and does not reach the scripted messages. The
    // handler has to be in place before openAsProgram(), notes the text and accepts the box so
    // that loading can go on.
    DialogAnswers answers([&](QDialog &d) {
        if (auto *box = qobject_cast<QMessageBox *>(&d)) {
            texts.append(box->text());
            box->accept();
        }
    });
    frmCreateWiz &w = e.openAsProgram(commandLine);
    QVERIFY(w.loaded());
    QCOMPARE(w.wizard().Name, loaded);
    // Comparing whole lists also shows that no second box came up.
    QCOMPARE(texts, shown.isEmpty() ? QStringList() : QStringList{shown});
    QVERIFY(e.messages.asked.isEmpty());
}

void tst_FrmCreateWiz::recentItems_data()
{
    QTest::addColumn<QStringList>("stored"); // LastFour1 to LastFour4
    QTest::addColumn<QStringList>("opened"); // given to UpdateMenu in turn
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("none: the items and their separator hidden")
        << QStringList() << QStringList() << QStringList();
    QTest::newRow("two: items 113 and 114")
        << QStringList{u"Catalog\\A"_s, u"Catalog\\B"_s} << QStringList()
        << QStringList{u"&1. Catalog\\A"_s, u"&2. Catalog\\B"_s};
    // The new path is compared without its leading blank and without regard to case, so it matches
    // B: that entry goes, the path is put on top in its new spelling, and A moves to second place.
    QTest::newRow("the same wizard again, in other letters: to the top, once")
        << QStringList{u"Catalog\\A"_s, u"Catalog\\B"_s} << QStringList{u" Catalog\\b"_s}
        << QStringList{u"&1. Catalog\\b"_s, u"&2. Catalog\\A"_s};
    // E goes on top and pushes the others down by one; D would be fifth and drops out.
    QTest::newRow("five wizards: four kept")
        << QStringList{u"Catalog\\A"_s, u"Catalog\\B"_s, u"Catalog\\C"_s, u"Catalog\\D"_s}
        << QStringList{u"Catalog\\E"_s}
        << QStringList{u"&1. Catalog\\E"_s, u"&2. Catalog\\A"_s, u"&3. Catalog\\B"_s,
                       u"&4. Catalog\\C"_s};
}

void tst_FrmCreateWiz::recentItems()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, shown);
    EditorWindow e;
    // The loop counts from 0 and the setting names from LastFour1.
    for (int i = 0; i < stored.size(); ++i)
        saveSetting(appKey(), u"Wizard"_s, u"LastFour"_s + QString::number(i + 1), stored.at(i));
    // A new wizard adds no entry of its own, so what is shown comes from the stored settings and
    // the calls below.
    frmCreateWiz &w = e.open(0);
    for (QString path : opened)
        w.UpdateMenu(path);
    QCOMPARE(e.shownRecent(), shown);
    QCOMPARE(e.item(DevCommand::RecentSeparator)->isVisible(), !shown.isEmpty());
    // The list is what the window keeps when it closes.
    w.close();
    for (int i = 0; i < 4; ++i) {
        // sliced(4) takes off the four characters in front of the path, such as "&1. ". Places not
        // in use are expected as empty text.
        QCOMPARE(storedSetting(u"Wizard"_s, u"LastFour"_s + QString::number(i + 1)),
                 i < shown.size() ? shown.at(i).sliced(4) : QString());
    }
}

void tst_FrmCreateWiz::recentEntryOpensItsWizard()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    QString readme = u" Catalog\\Readme"_s;
    // Puts Readme above the wizard just loaded, so Header sits in the second place.
    w.UpdateMenu(readme);
    QCOMPARE(e.shownRecent(),
             (QStringList{u"&1. Catalog\\Readme"_s, u"&2. Catalog\\Tools\\Header"_s}));
    // Command 114 is the second entry. Opening it moves Header to the top and Readme down to
    // second, so the same command given again opens Readme.
    QVERIFY(w.MenuClick(114));
    QCOMPARE(w.wizard().Name, u"Header"_s);
    QCOMPARE(e.text(), u"' Header\r\n' <Name>\r\n"_s);
    QCOMPARE(e.shownRecent(),
             (QStringList{u"&1. Catalog\\Tools\\Header"_s, u"&2. Catalog\\Readme"_s}));
    QVERIFY(w.MenuClick(114));
    QCOMPARE(w.wizard().Name, u"Readme"_s);
    QCOMPARE(w.windowTitle(), captionOf(u"Readme"_s));
    QVERIFY(e.messages.asked.isEmpty());
}

// A name with "&" is shown as it is and opens from its entry.
void tst_FrmCreateWiz::recentEntryWithAnAmpersand()
{
    EditorWindow e;
    const qint32 key = storeWizard(e.c.tools, u"Save & Load"_s, u"x"_s);
    frmCreateWiz &w = e.open(key);
    // In a menu text a single & marks the access key, so the one in the name is doubled for
    // display. It must be made single again before the entry can be looked up.
    QCOMPARE(e.item(DevCommand::Recent1)->text(), u"&1. Catalog\\Tools\\Save && Load"_s);
    QString readme = u" Catalog\\Readme"_s;
    // Moves the entry to second place, so that it is opened from the menu while another wizard
    // heads the list.
    w.UpdateMenu(readme);
    QVERIFY(w.MenuClick(DevCommand::Recent1 + 1));
    // Compares the key and not the name, which proves that the stored wizard itself was found.
    QCOMPARE(w.wizard().ID, key);
    QVERIFY(e.messages.asked.isEmpty());
}

void tst_FrmCreateWiz::recentEntryThatNoLongerResolves()
{
    EditorWindow e;
    // Saved before the window opens, which reads it as the first entry. Loading Readme then goes
    // on top, so the entry without a wizard is found under command 114.
    saveSetting(appKey(), u"Wizard"_s, u"LastFour1"_s, u"Catalog\\Tools\\Gone"_s);
    frmCreateWiz &w = e.open(e.c.readme);
    QVERIFY(!w.MenuClick(114));
    QCOMPARE(e.messagesAsked(), QStringList{u"Wizard not found: Catalog\\Tools\\Gone"_s});
    QCOMPARE(w.wizard().Name, u"Readme"_s); // the wizard shown stays
    // The status bar returns to its resting text after a command that failed, too.
    QCOMPARE(e.status()->text(), u"Press F1 for help"_s);
}

void tst_FrmCreateWiz::pageCapture_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed"); // appended at the end of the text area
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("captured");

    const QString text = u"' Header\r\n' <Name>\r\n"_s;
    QTest::newRow("nothing typed") << text << QString() << false << text;
    // Blanks at the very end are dropped before the comparison, so the text still equals the
    // stored one.
    QTest::newRow("blanks at the end are no change") << text << u"   "_s << false << text;
    // Only blanks are dropped at the end; a tab counts as typed text.
    QTest::newRow("a tab at the end is one") << text << u"\t"_s << true << text + u"\t"_s;
    QTest::newRow("a line break at the end is one") << text << u"\n"_s << true << text + u"\r\n"_s;
    // Typed as two blanks, x, two blanks: the first two stay because a letter follows, the last
    // two go.
    QTest::newRow("blanks before a letter stay") << text << u"  x  "_s << true << text + u"  x"_s;
    // Dropping blanks must not make a text look edited as soon as it is shown. Nothing was typed,
    // so the stored form is kept, blanks included.
    QTest::newRow("a stored text ending in blanks is unchanged when shown")
        << u"Read me   "_s << QString() << false << u"Read me   "_s;
    // Line breaks of another tool: shown as line breaks, no change until something is typed.
    QTest::newRow("a lone LF is unchanged when shown")
        << u"a\nb"_s << QString() << false << u"a\nb"_s;
    QTest::newRow("a lone CR is unchanged when shown")
        << u"a\rb"_s << QString() << false << u"a\rb"_s;
    // Once something has been typed, the text is taken from the text area and written with CR LF
    // throughout: a LF b with c typed after it becomes a CR LF bc.
    QTest::newRow("typing stores CR LF for them") << u"a\nb"_s << u"c"_s << true << u"a\r\nbc"_s;
}

void tst_FrmCreateWiz::pageCapture()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, changed);
    QFETCH(QString, captured);
    EditorWindow e;
    const qint32 key = storeWizard(e.c.tools, u"Capture"_s, stored);
    frmCreateWiz &w = e.open(key);
    // The cursor has to be moved, since a loaded text starts with it at the beginning and the rows
    // expect the typed text at the end.
    QTextCursor end = e.box()->textCursor();
    end.movePosition(QTextCursor::End);
    e.box()->setTextCursor(end);
    e.type(typed);
    // Brings what stands in the text area into the wizard record; Changed and Text are read after
    // this call for that reason.
    w.PageCapture();
    QCOMPARE(w.wizard().Changed, changed);
    QCOMPARE(w.wizard().Text, captured);
}

void tst_FrmCreateWiz::okToClear_data()
{
    QTest::addColumn<bool>("edit");
    // Holds a MessageResponse value, or 0 in the row where no question comes up and the answer is
    // not used.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("storedText");

    const QString before = u"' Header\r\n' <Name>\r\n"_s;
    QTest::newRow("unchanged: no question") << false << 0 << true << before;
    QTest::newRow("changed, No: the changes go")
        << true << int(MessageResponse::No) << true << before;
    QTest::newRow("changed, Cancel: the text stays")
        << true << int(MessageResponse::Cancel) << false << before;
    // The stored text ends with a line break, so the typed word forms a third line.
    QTest::newRow("changed, Yes: saved first")
        << true << int(MessageResponse::Yes) << true << u"' Header\r\n' <Name>\r\nmore"_s;
}

void tst_FrmCreateWiz::okToClear()
{
    QFETCH(bool, edit);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(QString, storedText);
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    if (edit) {
        QTextCursor end = e.box()->textCursor();
        end.movePosition(QTextCursor::End);
        e.box()->setTextCursor(end);
        QTest::keyClicks(e.box(), u"more"_s);
    }
    // Set before the call, because OKToClear() asks its question and acts on the answer before it
    // returns.
    e.messages.answers = {answer};
    QCOMPARE(w.OKToClear(), result);
    if (edit) {
        QCOMPARE(e.messages.asked.size(), 1);
        const ScriptedMessages::Asked &asked = e.messages.asked.first();
        QCOMPARE(asked.text, u"This wizard has been modified, do you want to save changes."_s);
        QCOMPARE(asked.buttons, 515);
        QCOMPARE(asked.title, u"Save Wizard"_s);
    } else {
        QVERIFY(e.messages.asked.isEmpty());
    }
    // Reads the column straight from the catalog, so the test sees what was saved and not what the
    // window remembers. After No or Cancel it must still be the old text.
    QCOMPARE(e.c.catalog.value(
                 u"select wzd_dtl_macro from WizardDetail where wzd_id = %1"_s.arg(e.c.header)),
             storedText);
}

void tst_FrmCreateWiz::okToClearReportsAFailedSave()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    QTest::keyClicks(e.box(), u"x"_s);
    // Makes the file read-only after the window has loaded from it, so that loading works and the
    // save that follows fails.
    QVERIFY(QFile::setPermissions(e.c.catalog.path(), QFile::ReadOwner));
    // Gives the file its write permission back on every way out, a failed check included, and
    // before the fixture is destroyed.
    const auto writable = qScopeGuard(
        [&] { QFile::setPermissions(e.c.catalog.path(), QFile::ReadOwner | QFile::WriteOwner); });
    e.messages.answers = {MessageResponse::Yes};
    // Yes followed by a failed save must count as a refusal, or the caller would go on to discard
    // text that exists nowhere else.
    QVERIFY(!w.OKToClear());
    // The first message is the question, the second the report of the failed save.
    QCOMPARE(e.messages.asked.size(), 2);
    QVERIFY2(e.messages.asked.at(1).text.contains(u"read-only"_s),
             qPrintable(e.messages.asked.at(1).text));
    // Still marked as changed, so the question can come up again at the next attempt.
    QVERIFY(w.wizard().Changed);
}

void tst_FrmCreateWiz::closing_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("executing");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("ending"); // the program has been told to end

    QTest::newRow("unchanged text: closes without a question")
        << false << false << 0 << true << 0 << false;
    QTest::newRow("changed text, Cancel: the window stays")
        << true << false << int(MessageResponse::Cancel) << false << 1 << false;
    QTest::newRow("changed text, No: closes, nothing saved")
        << true << false << int(MessageResponse::No) << true << 1 << false;
    // The text is changed here as well, which shows that the running wizard is looked at first:
    // the window stays before any question is asked.
    QTest::newRow("a wizard executing: the window stays, no question")
        << true << true << 0 << false << 0 << false;
    // Its bus gone, the program closes its window: nobody can answer, nothing may refuse.
    QTest::newRow("program ending, changed text: closes, no question, nothing saved")
        << true << false << 0 << true << 0 << true;
    // The ending of the program outweighs both reasons for staying open, the changed text and the
    // running wizard.
    QTest::newRow("program ending, a wizard executing: closes")
        << true << true << 0 << true << 0 << true;
}

void tst_FrmCreateWiz::closing()
{
    QFETCH(bool, edit);
    QFETCH(bool, executing);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(int, questions);
    QFETCH(bool, ending);
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    const QStringList before = e.c.catalog.dump();
    if (edit)
        QTest::keyClicks(e.box(), u"edited "_s);
    // Set after the typing, because an executing window refuses keys and the text would stay
    // unchanged.
    w.setExecuting(executing);
    e.messages.answers = {answer};
    // A flag of the whole process. It is taken back right after close() and ahead of the checks,
    // as a failed check returns at once and would leave it set for the tests that follow.
    setProgramEnding(ending);
    const bool closed = w.close();
    setProgramEnding(false);
    QCOMPARE(closed, closes);
    QCOMPARE(w.isVisible(), !closes);
    QCOMPARE(e.unloads->size(), closes ? 1 : 0);
    QCOMPARE(e.messages.asked.size(), questions);
    // No row expects a save, so the catalog must be the same whether the window closed or stayed.
    QCOMPARE(e.c.catalog.dump(), before);
    // Closing saves the settings.
    QCOMPARE(storedSetting(u"Wizard"_s, u"ShowToolBar"_s), closes ? u"True"_s : u"<missing>"_s);
}

void tst_FrmCreateWiz::exitCommandCloses()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    // The command reports success although its own window has closed in the course of it.
    QVERIFY(w.MenuClick(DevCommand::Exit));
    QVERIFY(!w.isVisible());
    QCOMPARE(e.unloads->size(), 1);
}

void tst_FrmCreateWiz::settingsKeptBetweenWindows()
{
    EditorWindow e;
    frmCreateWiz &first = e.open(e.c.header);
    first.resize(700, 480);
    // The command toggles; the status bar starts out visible, so one call hides it.
    QVERIFY(first.MenuClick(DevCommand::ViewStatusBar));
    QVERIFY(first.close());
    QCOMPARE(storedSetting(u"Wizard"_s, u"ShowStatusBar"_s), u"False"_s);
    // Sizes are kept in twips, 15 to the pixel here: 700 pixels are stored as 10500 and 480 as
    // 7200.
    QCOMPARE(storedSetting(u"Wizard"_s, u"FormWidth"_s), QString::number(700 * 15));
    QCOMPARE(storedSetting(u"Wizard"_s, u"FormHeight"_s), QString::number(480 * 15));
    QCOMPARE(storedSetting(u"Wizard"_s, u"FormWindowState"_s), u"0"_s);
    // Kept as the bare path, without the number and access key that the menu puts in front.
    QCOMPARE(storedSetting(u"Wizard"_s, u"LastFour1"_s), u"Catalog\\Tools\\Header"_s);

    // Opened in the same fixture, so it finds the settings that the first window has just written.
    frmCreateWiz &second = e.open(0);
    QCOMPARE(second.size(), QSize(700, 480));
    QVERIFY(!e.status()->isVisible());
    QVERIFY(e.child<QWidget>(u"frmToolBar"_s)->isVisible());
    QCOMPARE(e.shownRecent(), QStringList{u"&1. Catalog\\Tools\\Header"_s});
    // The text area reaches the window's foot.
    QCOMPARE(e.box()->geometry().bottom(), second.centralWidget()->height() - 1);
}

void tst_FrmCreateWiz::minimisedWindowLeavesTheStoredState()
{
    EditorWindow e;
    // State 2 brings the window up maximised, as the check after open() confirms.
    saveSetting(appKey(), u"Wizard"_s, u"FormWindowState"_s, 2);
    frmCreateWiz &w = e.open(0);
    QVERIFY(w.isMaximized());
    // Minimised on closing, it must leave the earlier 2 in place; otherwise the next window would
    // not come up maximised again.
    w.setWindowState(Qt::WindowMinimized);
    QVERIFY(w.isMinimized());
    QVERIFY(w.close());
    QCOMPARE(storedSetting(u"Wizard"_s, u"FormWindowState"_s), u"2"_s);
}

void tst_FrmCreateWiz::toolbarAndStatusBar_data()
{
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<bool>("toolbar");
    QTest::addColumn<bool>("statusBar");

    QTest::newRow("both shown") << QList<int>{} << true << true;
    // Commands 401 and 402 switch the toolbar and the status bar, each call turning the present
    // state around.
    QTest::newRow("toolbar hidden") << QList<int>{401} << false << true;
    QTest::newRow("status bar hidden") << QList<int>{402} << true << false;
    QTest::newRow("both hidden") << QList<int>{401, 402} << false << false;
    // The toolbar goes and comes back while the status bar goes in between, so each switch must
    // leave the other one's state alone.
    QTest::newRow("hidden and shown again") << QList<int>{401, 402, 401} << true << false;
}

void tst_FrmCreateWiz::toolbarAndStatusBar()
{
    QFETCH(QList<int>, commands);
    QFETCH(bool, toolbar);
    QFETCH(bool, statusBar);
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    // Measured before the commands; the bars lie inside this area, so its height is the fixed sum
    // that the text area shares with them.
    const int area = w.centralWidget()->height();
    // The window's constants are in twips and the geometry below is in pixels.
    const int frame = twipsToPixels(frmCreateWiz::FrameHeight);
    const int bar = twipsToPixels(frmCreateWiz::StatusHeight);
    for (int id : commands)
        QVERIFY(w.MenuClick(qint16(id)));
    QCOMPARE(e.child<QWidget>(u"frmToolBar"_s)->isVisible(), toolbar);
    QCOMPARE(e.status()->isVisible(), statusBar);
    QCOMPARE(e.insOvr()->isVisible(), statusBar);
    const QRect text = e.box()->geometry();
    QCOMPARE(text.top(), toolbar ? frame : 0);
    // The text area gets what the visible bars leave: the whole height with both hidden, less one
    // bar's height for each that is shown.
    QCOMPARE(text.height(), area - (toolbar ? frame : 0) - (statusBar ? bar : 0));
    QCOMPARE(text.width(), w.centralWidget()->width());
    if (statusBar) {
        // The + 1 steps from the last row inside the text area to the first one below it, so the
        // two meet without a gap or an overlap.
        QCOMPARE(e.status()->y(), text.bottom() + 1);
        QCOMPARE(e.insOvr()->geometry().right(), w.width() - 1);
        // The status text ends where the INS/OVR field begins, and that field reaches the window's
        // right edge.
        QCOMPARE(e.status()->geometry().right() + 1, e.insOvr()->x());
    }
    // The View menu shows the two as they are.
    QMenu *view = e.child<QMenu>(u"mnuView"_s);
    // The menu is really popped up, so the check marks are read in the state in which a user would
    // see them.
    view->popup(QPoint(0, 0));
    QCOMPARE(e.item(DevCommand::ViewToolbar)->isChecked(), toolbar);
    QCOMPARE(e.item(DevCommand::ViewStatusBar)->isChecked(), statusBar);
    view->close();
}

void tst_FrmCreateWiz::menuOpening()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    QMenu *edit = e.child<QMenu>(u"mnuEdit"_s);
    QAction *undo = e.item(DevCommand::Undo);
    // Whether Undo is enabled is looked at with the menu open, and the menu is opened again after
    // typing so that the state can be brought up to date.
    edit->popup(QPoint(0, 0));
    QVERIFY(!undo->isEnabled()); // nothing typed since the load
    edit->close();
    QTest::keyClicks(e.box(), u"x"_s);
    edit->popup(QPoint(0, 0));
    QVERIFY(undo->isEnabled());
    edit->close();

    // Opening any menu stops the balloon's timer.
    QTimer *timer = w.findChild<QTimer *>(u"Timer1"_s);
    QVERIFY(timer);
    // Takes the menus that belong directly to the bar and leaves out menus nested inside them.
    for (QMenu *menu : w.menuBar()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly)) {
        if (!menu->objectName().startsWith(u"mnu"))
            continue; // the bar's own menu of the items that do not fit
        // Started afresh for each menu, or the first one would stop the timer and the rest would
        // pass without doing anything.
        timer->start();
        menu->popup(QPoint(0, 0));
        QVERIFY2(!timer->isActive(), qPrintable(menu->objectName()));
        menu->close();
    }
    // And the Help menu makes the program's folder the current one.
    QDir::setCurrent(QDir::tempPath());
    e.child<QMenu>(u"mnuHelp"_s)->popup(QPoint(0, 0));
    // The folder was changed to the temporary one just before, so finding the program's folder
    // here proves that opening the menu set it.
    QCOMPARE(QDir::currentPath(), QDir(appFolder()).absolutePath());
    e.child<QMenu>(u"mnuHelp"_s)->close();
}

void tst_FrmCreateWiz::statusTexts_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("status");

    QTest::newRow("Open") << 102 << u"frmCommonDialog"_s << u"File Open"_s;
    QTest::newRow("Save As") << 104 << u"frmCommonDialog"_s << u"Save Wizard As"_s;
    // A new wizard has no stored row to save to, so plain Save opens the same dialog as Save As;
    // only the status text differs.
    QTest::newRow("Save of a new wizard") << 103 << u"frmCommonDialog"_s << u"Save Wizard"_s;
    QTest::newRow("Properties") << 106 << u"frmProperties"_s << u"Properties"_s;
    QTest::newRow("Insert Yes/No") << 701 << u"frmPrompt"_s << u"Insert prompt"_s;
    QTest::newRow("Insert Fill in the Blank") << 704 << u"frmPrompt"_s << u"Insert prompt"_s;
}

void tst_FrmCreateWiz::statusTexts()
{
    QFETCH(int, command);
    QFETCH(QString, dialog);
    QFETCH(QString, status);
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    QString during;
    // The status has to be read while the dialog is up, since it is back at its resting text when
    // MenuClick() returns. Rejecting the dialog lets the command end without doing its work.
    DialogAnswers answers([&](QDialog &d) {
        during = e.status()->text();
        d.reject();
    });
    QVERIFY(w.MenuClick(qint16(command)));
    // Exactly one dialog, and of the expected kind.
    QCOMPARE(answers.shown, QStringList{dialog});
    QCOMPARE(during, status);
    QCOMPARE(e.status()->text(), u"Press F1 for help"_s);
    QVERIFY(e.messages.asked.isEmpty());
}

void tst_FrmCreateWiz::toolbarButtons_data()
{
    // Buttons are counted from 1 across the 11 of the toolbar.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("dialog"); // the dialog the command opens, or none
    QTest::addColumn<QString>("text");   // the text area afterwards

    QTest::newRow("New Wizard, text unchanged: an empty wizard") << 1 << QString() << QString();
    QTest::newRow("Open Wizard") << 2 << u"frmCommonDialog"_s << u"' Header\r\n' <Name>\r\n"_s;
    // The wizard is already stored, so saving needs no dialog, in contrast to the save of a new
    // one in statusTexts.
    QTest::newRow("Save Wizard") << 3 << QString() << u"' Header\r\n' <Name>\r\n"_s;
    // The test selects five characters from the start, the quote, the blank and "Hea", so "der" is
    // left of the first line.
    QTest::newRow("Cut: the selection goes") << 7 << QString() << u"der\r\n' <Name>\r\n"_s;
    // The cursor stands at the beginning after a load, so the pasted text comes in front.
    QTest::newRow("Paste: the clipboard comes")
        << 10 << QString() << u"clip' Header\r\n' <Name>\r\n"_s;
    QTest::newRow("Properties") << 11 << u"frmProperties"_s << u"' Header\r\n' <Name>\r\n"_s;
}

void tst_FrmCreateWiz::toolbarButtons()
{
    QFETCH(int, button);
    QFETCH(QString, dialog);
    QFETCH(QString, text);
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    // Fills the clipboard for the Paste row with a text that does not occur in the wizard.
    QApplication::clipboard()->setText(u"clip"_s);
    if (button == 7)
        e.select(0, 5);
    // Turns down whatever dialog comes up, so Open and Properties must leave the text as it was.
    DialogAnswers answers([](QDialog &d) { d.reject(); });
    QCOMPARE(e.toolbar()->buttons().size(), 11);
    e.press(button);
    QCOMPARE(answers.shown, dialog.isEmpty() ? QStringList() : QStringList{dialog});
    QCOMPARE(e.text(), text);
    QCOMPARE(e.status()->text(), u"Press F1 for help"_s);
    QVERIFY2(e.messages.asked.isEmpty(), qPrintable(e.messagesAsked().join(u'\n')));
    Q_UNUSED(w)
}

void tst_FrmCreateWiz::aCommandWhileAnotherRunsIsIgnored()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    // Starts as true, so the false found later shows that the nested call was really made and was
    // refused.
    bool inner = true;
    DialogAnswers answers([&](QDialog &d) {
        // Called while the Properties dialog is open, that is, before the outer MenuClick() has
        // returned.
        inner = w.MenuClick(DevCommand::New);
        d.reject();
    });
    QVERIFY(w.MenuClick(DevCommand::Properties));
    QVERIFY(!inner);
    QCOMPARE(answers.shown, QStringList{u"frmProperties"_s});
    QCOMPARE(w.wizard().Name, u"Header"_s);
    QVERIFY(e.messages.asked.isEmpty());
    // Once the command has ended, the next one runs.
    QVERIFY(w.MenuClick(DevCommand::New));
    QCOMPARE(w.wizard().Name, u"Wizard"_s);
}

void tst_FrmCreateWiz::activationShowsTheTypingMode()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    // A second window to take the activation away, so that the editor can be activated anew.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    setInsertMode(false); // another window of the process switched to overwriting
    // Changing the mode does not by itself reach this window's indicator; it catches up when the
    // window is activated below.
    QCOMPARE(e.insOvr()->text(), u"INS"_s);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(e.insOvr()->text(), u"OVR"_s);
}

void tst_FrmCreateWiz::insertKeyFlipsTheIndicator()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    QCOMPARE(e.insOvr()->text(), u"INS"_s);
    QTest::keyClick(e.box(), Qt::Key_Insert);
    QCOMPARE(e.insOvr()->text(), u"OVR"_s);
    QVERIFY(!InsertMode());
    QTest::keyClick(e.box(), Qt::Key_Insert, Qt::AltModifier); // with a shift key: no flip
    QCOMPARE(e.insOvr()->text(), u"OVR"_s);
    QTest::keyClicks(e.box(), u"ab"_s);
    // Puts the cursor in front of "ab" with nothing selected, so the next letter replaces a and
    // not both.
    e.select(0);
    QTest::keyClicks(e.box(), u"X"_s); // overwrites
    QCOMPARE(e.text(), u"Xb"_s);
    QTest::keyClick(e.box(), Qt::Key_Insert);
    QCOMPARE(e.insOvr()->text(), u"INS"_s);
    Q_UNUSED(w)
}

// While its wizard executes, the window answers both a key and a command with the same message and
// changes nothing; once the state is lifted, the same key types again.
void tst_FrmCreateWiz::executingRefusesEverything()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    w.setExecuting(true);
    QCOMPARE(w.windowTitle(),
             u"'Header' - Quorvane Tesselo 97 Development Environment [executing] "_s);
    const QString refused
        = u"This function can't be performed until you close the associated executing wizard."_s;
    QTest::keyClick(e.box(), Qt::Key_A);
    QCOMPARE(e.messagesAsked(), QStringList{refused});
    // False tells the caller that the command did not run, and the wizard shown is still Header.
    QVERIFY(!w.MenuClick(DevCommand::New));
    QCOMPARE(e.messagesAsked(), (QStringList{refused, refused}));
    QCOMPARE(e.text(), u"' Header\r\n' <Name>\r\n"_s);
    QCOMPARE(w.wizard().Name, u"Header"_s);
    w.setExecuting(false);
    QCOMPARE(w.windowTitle(), captionOf(u"Header"_s));
    QTest::keyClick(e.box(), Qt::Key_A);
    // Still the two messages from before: the key that is now accepted adds none.
    QCOMPARE(e.messages.asked.size(), 2);
    QCOMPARE(e.text(), u"a' Header\r\n' <Name>\r\n"_s);
}

void tst_FrmCreateWiz::escapeClosesTheFindWindow()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    // A plain widget is enough to stand for the find window: the test needs something that can be
    // seen to close.
    QWidget find;
    find.show();
    // The window and the flag that it is open are given separately, and Escape in the text area
    // must deal with both.
    w.setFindWindow(&find);
    w.setFindOpen(true);
    QTest::keyClick(e.box(), Qt::Key_Escape);
    QVERIFY(!find.isVisible());
    QVERIFY(!w.FindOpen());
}

void tst_FrmCreateWiz::menuShortcutsHoldInTheTextArea_data()
{
    QTest::addColumn<QKeyCombination>("key");
    // Counted in the stored text, where a line break takes two places: a is 0, b 1, CR 2, LF 3, c
    // 4 and d 5.
    QTest::addColumn<int>("start"); // the selection, in the stored text
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");

    const QString text = u"ab\r\ncd"_s;
    QTest::newRow("Delete on a letter")
        << QKeyCombination(Qt::Key_Delete) << 1 << 0 << u"a\r\ncd"_s << u"old"_s;
    // Position 2 is the CR; the LF after it goes as well, so no half of a line break stays behind.
    QTest::newRow("Delete on a line break takes the pair")
        << QKeyCombination(Qt::Key_Delete) << 2 << 0 << u"abcd"_s << u"old"_s;
    // Four places from 1 cover b, CR, LF and c, which leaves a and d.
    QTest::newRow("Delete on a selection")
        << QKeyCombination(Qt::Key_Delete) << 1 << 4 << u"ad"_s << u"old"_s;
    // The text stays as it is, and b, the line break and c are added behind "old". Read back from
    // the clipboard, the line break is a single LF.
    QTest::newRow("Ctrl+D appends the selection to the clipboard")
        << QKeyCombination(Qt::ControlModifier, Qt::Key_D) << 1 << 4 << text << u"oldb\nc"_s;
    QTest::newRow("Ctrl+X cuts") << QKeyCombination(Qt::ControlModifier, Qt::Key_X) << 0 << 2
                                 << u"\r\ncd"_s << u"ab"_s;
    // Position 4 is just before c, the beginning of the second line.
    QTest::newRow("Ctrl+V pastes") << QKeyCombination(Qt::ControlModifier, Qt::Key_V) << 4 << 0
                                   << u"ab\r\noldcd"_s << u"old"_s;
}

void tst_FrmCreateWiz::menuShortcutsHoldInTheTextArea()
{
    QFETCH(QKeyCombination, key);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    w.activateWindow();
    // Shortcuts reach a window only while it is active, so the key must not be sent before the
    // activation has taken effect.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    e.box()->setFocus();
    e.setText(u"ab\r\ncd"_s);
    e.select(start, length);
    // Set after the text and the selection and just before the key, so "old" is surely what the
    // command finds.
    QApplication::clipboard()->setText(u"old"_s);
    QTest::keySequence(e.box(), QKeySequence(key));
    QCOMPARE(e.status()->text(), u"Press F1 for help"_s); // the key ran its command
    QCOMPARE(e.text(), text);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

// Creates the QApplication and runs the slots; the moc output follows because the test class is
// declared in this source file.
QTEST_MAIN(tst_FrmCreateWiz)
#include "tst_frmcreatewiz.moc"
