// The development window's commands through MenuClick, over a catalog of the test's own:
// New, Open, Save and Save As (the catalog written and the favourites published, or a clear
// message and nothing written), Properties, the edit commands on text with line breaks,
// inserting prompts, and the help commands.

#include "editorwindow.h"

#include "core/catalogdb.h"
#include "core/inifile.h"
#include "core/sqldatabase.h"
#include "core/ui/frmproperties.h"
#include "core/ui/helpviewer.h"
#include "editor/developmentmenus.h"
#include "editor/promptoptions.h"
#include "editor/ui/frmcommondialog.h"
#include "editor/ui/frmprompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Types `name` into the open or save dialog's name box and confirms it.
void chooseInCatalogDialog(QDialog &d, const QString &name)
{
    auto *dialog = qobject_cast<frmCommonDialog *>(&d);
    // On failure QVERIFY returns from this helper only: the test is marked as failed, but the
    // dialog's caller goes on.
    QVERIFY(dialog);
    dialog->findChild<QLineEdit *>(u"txtWizard"_s)->setText(name);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"cmdAction(0)"_s), Qt::LeftButton);
}

// Opens the text area's context menu, as a right click does; the menu shown, or null.
QMenu *openTextMenu(const EditorWindow &e)
{
    QWidget *viewport = e.box()->viewport();
    const QPoint at(5, 5);
    // The event goes straight to the viewport, as a simulated mouse click does not produce a
    // context menu event by itself. The global position is passed along with the local one.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &click);
    auto *menu = e.window->findChild<QMenu *>(u"mnuTextArea"_s);
    // The menu is still open when this returns, so the callers hide it themselves.
    return menu && menu->isVisible() ? menu : nullptr;
}

// The item of a menu that runs `menuId`.
QAction *menuAction(const QMenu *menu, qint16 menuId)
{
    for (QAction *action : menu->actions()) {
        // Separators are skipped because they stand for no command.
        if (!action->isSeparator() && action->data().toInt() == menuId)
            return action;
    }
    // The warning names the item that was not found, for the callers that use the result without
    // testing it for null.
    qWarning("no item %d", menuId);
    return nullptr;
}

// The favourites list of the 32-bit add-in: its Count, or "<missing>".
QString published32()
{
    return storedSetting(u"AddIn32"_s, u"Count"_s);
}

// The name and the folder's id come back as one string joined by "|", such as "Header|" followed
// by the id; without such a row the result is empty.
QString wizardRow(const TestCatalog &catalog, qint32 id)
{
    return catalog.rows(u"select wzd_name, tree_id from Wizard where wzd_id = %1"_s.arg(id))
        .value(0);
}

// Another program's connection that holds the catalog's write lock until released.
struct CatalogLock
{
    std::unique_ptr<SqlDatabase> other;
    explicit CatalogLock(const QString &path)
    {
        DbError error;
        other = SqlDatabase::open(path, error);
        // A lock that could not be taken is only reported as a warning here; the test then fails
        // at its own checks on the refused save.
        if (!other || !other->beginTransaction(error))
            qWarning("lock: %s", qPrintable(error.description));
    }
    // The transaction is rolled back, so holding the lock leaves no trace in the catalog. A second
    // call finds no connection and does nothing, which lets the destructor call it after an
    // explicit release.
    void release()
    {
        DbError error;
        if (other)
            other->rollback(error);
        other.reset();
    }
    ~CatalogLock() { release(); }
};

} // namespace

// The tests open the window on a catalog of their own and queue the replies before a command runs,
// because MenuClick returns only after its questions and dialogs are done. EditorWindow keeps the
// messages asked and DialogAnswers the dialogs shown, so each test can compare both with what it
// expects. After that it looks at the window's record and text and, where a command may write, at
// the catalog itself, since a record can look right while nothing was saved.
class tst_EditorCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newWizard();
    void open_data();
    void open();
    void unsavedChangesAskFirst_data();
    void unsavedChangesAskFirst();

    void save_data();
    void save();
    void saveRefused_data();
    void saveRefused();
    void saveWaitsForABriefLock();

    void properties_data();
    void properties();

    void editCommands_data();
    void editCommands();
    void textMenuIsTheEditMenu();
    void clearInALongLine();

    void insertPrompt_data();
    void insertPrompt();
    void insertPromptWithoutDelimiters();

    void help_data();
    void help();
    void aboutWithoutItsProgram();
};

void tst_EditorCommands::newWizard()
{
    EditorWindow e;
    // Braces differ from the "<" and ">" in Header's text, so the checks below show that a new
    // wizard takes its delimiters from the settings and not from the wizard it replaces.
    saveSetting(appKey(), u"Wizard"_s, u"LeftDelimiter"_s, u"{"_s);
    saveSetting(appKey(), u"Wizard"_s, u"RightDelimiter"_s, u"}"_s);
    frmCreateWiz &w = e.open(e.c.header);
    QTest::keyClicks(e.box(), u"changed "_s);
    e.messages.answers = {MessageResponse::No};
    QVERIFY(w.MenuClick(DevCommand::New));
    QCOMPARE(e.messages.asked.size(), 1);
    QCOMPARE(e.text(), QString());
    // The new record has a default name but the ID 0, as it has no row in the catalog yet.
    QCOMPARE(w.wizard().Name, u"Wizard"_s);
    QCOMPARE(w.wizard().ID, 0);
    QCOMPARE(w.wizard().LeftDelimiter, u"{"_s);
    QCOMPARE(w.wizard().RightDelimiter, u"}"_s);
    QCOMPARE(w.wizard().TreeID, e.c.tools); // a new wizard goes where the last one was
    QCOMPARE(w.windowTitle(), captionOf(u"Wizard"_s));
    QVERIFY(!w.wizard().Changed);

    // Cancel keeps the changed text.
    QTest::keyClicks(e.box(), u"again"_s);
    // Cancelling is not a failure: MenuClick still returns true, and only the text shows that New
    // did not happen.
    e.messages.answers = {MessageResponse::Cancel};
    QVERIFY(w.MenuClick(DevCommand::New));
    QCOMPARE(e.text(), u"again"_s);
}

void tst_EditorCommands::open_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");    // the wizard afterwards
    QTest::addColumn<QString>("message"); // the failure shown

    // Footer is typed without a path and is looked up in the folder the dialog shows, which is
    // Header's.
    QTest::newRow("a wizard of the folder shown") << u"Footer"_s << u"Footer"_s << QString();
    QTest::newRow("a path from the root") << u"Readme"_s << u"Readme"_s << QString();
    QTest::newRow("a name that does not exist")
        << u"Nothing"_s << u"Header"_s << u"Wizard not found."_s;
}

void tst_EditorCommands::open()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, message);
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    // Readme lies in the root while the dialog starts in Tools, so its name is typed with a
    // leading backslash, as "\Readme".
    const QString folder = typed == u"Readme" ? u"\\"_s : QString();
    DialogAnswers answers([&](QDialog &d) { chooseInCatalogDialog(d, folder + typed); });
    // A name that cannot be found makes the command fail with one message, and Header stays loaded
    // with its caption.
    QCOMPARE(w.MenuClick(DevCommand::Open), message.isEmpty());
    QCOMPARE(e.messagesAsked(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(w.wizard().Name, name);
    QCOMPARE(w.windowTitle(), captionOf(name));
    if (message.isEmpty()) {
        const QString path
            = name == u"Readme" ? u"Catalog\\Readme"_s : u"Catalog\\Tools\\"_s + name;
        // The wizard just opened comes first, and Header, opened before it, moves to the second
        // place.
        QCOMPARE(e.shownRecent().value(0), u"&1. "_s + path);
        QCOMPARE(e.shownRecent().value(1), u"&2. Catalog\\Tools\\Header"_s);
    }
}

void tst_EditorCommands::unsavedChangesAskFirst_data()
{
    QTest::addColumn<int>("command"); // Open, a recent entry or Exit
    QTest::addColumn<int>("answer");  // to "... do you want to save changes."
    const int yes = MessageResponse::Yes;
    const int no = MessageResponse::No;
    const int cancel = MessageResponse::Cancel;
    const struct
    {
        const char *name;
        int command;
    } commands[] = {{"Open", DevCommand::Open},
                    {"a recent entry", DevCommand::Recent1},
                    {"Exit", DevCommand::Exit}};
    // Three commands with three answers each give nine rows, so every command is tried with every
    // answer.
    for (const auto &c : commands) {
        QTest::addRow("%s, Cancel: nothing lost", c.name) << c.command << cancel;
        QTest::addRow("%s, No: the changes go", c.name) << c.command << no;
        QTest::addRow("%s, Yes: saved first", c.name) << c.command << yes;
    }
}

void tst_EditorCommands::unsavedChangesAskFirst()
{
    QFETCH(int, command);
    QFETCH(int, answer);
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    QString readme = u" Catalog\\Readme"_s;
    // Header became the first recent entry when it was opened. Readme is put above it so that
    // Recent1 leads to another wizard than the one loaded; its leading blank is dropped by the
    // list.
    w.UpdateMenu(readme); // the first recent entry
    const QString stored = u"' Header\r\n' <Name>\r\n"_s;
    const QString edited = u"edited "_s + stored;
    // The caret goes to the start, so the typed word lands in front of the stored text and the
    // edited text can be built by simple joining.
    e.select(0);
    QTest::keyClicks(e.box(), u"edited "_s);
    QCOMPARE(e.text(), edited);
    e.messages.answers = {answer};
    // Only Open needs this answer. It is installed for all rows so that a dialog shown by another
    // command, or before the question is answered, is recorded and fails the check below.
    DialogAnswers answers([](QDialog &d) { chooseInCatalogDialog(d, u"\\Readme"_s); });
    QVERIFY(w.MenuClick(qint16(command)));

    QCOMPARE(e.messagesAsked(),
             QStringList{u"This wizard has been modified, do you want to save changes."_s});
    QCOMPARE(e.messages.asked.first().buttons, 515);
    const bool goesOn = answer != MessageResponse::Cancel;
    // Nothing is asked for, opened or closed before the answer.
    QCOMPARE(answers.shown, command == DevCommand::Open && goesOn
                                ? QStringList{u"frmCommonDialog"_s}
                                : QStringList());
    // The text is read from Header's own row, even when Readme is loaded by now: Yes must have
    // saved the edit there before moving on, while No and Cancel must leave the row alone.
    QCOMPARE(e.c.catalog.value(
                 u"select wzd_dtl_macro from WizardDetail where wzd_id = %1"_s.arg(e.c.header)),
             answer == MessageResponse::Yes ? edited : stored);
    if (command == DevCommand::Exit) {
        QCOMPARE(w.isVisible(), !goesOn);
        // A window that closes reports its unloading exactly once; after Cancel it reports nothing
        // and stays visible.
        QCOMPARE(e.unloads->size(), goesOn ? 1 : 0);
    } else {
        QCOMPARE(w.wizard().Name, goesOn ? u"Readme"_s : u"Header"_s);
    }
    if (!goesOn) {
        QVERIFY(w.isVisible());
        QCOMPARE(e.text(), edited);
        // After Cancel the window still holds the same record, so a later Save would go to
        // Header's row.
        QCOMPARE(w.wizard().ID, e.c.header);
    } else if (command != DevCommand::Exit) {
        // After No as well as Yes the text is Readme's, with nothing of the edit carried over.
        QCOMPARE(e.text(), u"Read me"_s);
    }
}

void tst_EditorCommands::save_data()
{
    QTest::addColumn<bool>("fromNew");  // the window holds a new wizard, else Header
    QTest::addColumn<int>("command");   // Save or Save As
    QTest::addColumn<QString>("typed"); // the name given in the dialog; empty: none shown
    QTest::addColumn<int>("replace");   // the answer to "replace it?", 0 when not asked
    QTest::addColumn<QString>("name");  // the record's name afterwards
    QTest::addColumn<bool>("saved");    // the text reached the catalog
    QTest::addColumn<QString>("recent");
    QTest::addColumn<bool>("published");

    QTest::newRow("Save of a loaded wizard: in place, no dialog")
        << false << 103 << QString() << 0 << u"Header"_s << true << u"Catalog\\Tools\\Header"_s
        << true;
    QTest::newRow("Save of a new wizard asks for its name")
        << true << 103 << u"Fresh"_s << 0 << u"Fresh"_s << true << u"Catalog\\Tools\\Fresh"_s
        << true;
    // The copy gets a row of its own, and Header's row keeps its name and folder.
    QTest::newRow("Save As under another name")
        << false << 104 << u"Copy of Header"_s << 0 << u"Copy of Header"_s << true
        << u"Catalog\\Tools\\Copy of Header"_s << true;
    // Replacing is confirmed by a question first, and the caption, record and recent list then
    // follow the name Footer.
    QTest::newRow("Save As onto another wizard, Yes: replaced")
        << false << 104 << u"Footer"_s << int(MessageResponse::Yes) << u"Footer"_s << true
        << u"Catalog\\Tools\\Footer"_s << true;
    // Refusing the replacement differs from cancelling the dialog: here the favourites are not
    // published, while the next row expects them to be.
    QTest::newRow("Save As onto another wizard, No: nothing changes")
        << false << 104 << u"Footer"_s << int(MessageResponse::No) << u"Header"_s << false
        << u"Catalog\\Tools\\Header"_s << false;
    // "<cancel>" is never typed into the dialog; the handler in the test takes it as the sign to
    // reject the dialog.
    QTest::newRow("Save As cancelled: nothing saved, the lists published")
        << false << 104 << u"<cancel>"_s << 0 << u"Header"_s << false << u"Catalog\\Tools\\Header"_s
        << true;
}

void tst_EditorCommands::save()
{
    QFETCH(bool, fromNew);
    QFETCH(int, command);
    QFETCH(QString, typed);
    QFETCH(int, replace);
    QFETCH(QString, name);
    QFETCH(bool, saved);
    QFETCH(QString, recent);
    QFETCH(bool, published);
    EditorWindow e;
    // A new wizard has no folder of its own and takes the stored one, so the setting must be there
    // before the window opens.
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, e.c.tools);
    frmCreateWiz &w = e.open(fromNew ? 0 : e.c.header);
    // This is 0 for a new wizard and Header's id otherwise; a save that did not happen must leave
    // it as it was.
    const qint32 before = w.wizard().ID;
    // The two blanks at the end are there to show that saving drops them: the catalog is expected
    // to hold "Text" with nothing after it.
    e.setText(u"' Saved\r\nText  "_s);
    // With the section removed, a Count found afterwards was published by the command itself, and
    // "<missing>" means that it published nothing.
    deleteSetting(appKey(), u"AddIn32"_s);
    // An answer is queued only for the rows that expect a question; the count of messages below
    // also catches a failure message.
    if (replace)
        e.messages.answers = {replace};
    DialogAnswers answers([&](QDialog &d) {
        if (typed == u"<cancel>")
            d.reject();
        else
            chooseInCatalogDialog(d, typed);
    });

    QVERIFY(w.MenuClick(qint16(command)));
    QCOMPARE(answers.shown, typed.isEmpty() ? QStringList() : QStringList{u"frmCommonDialog"_s});
    QCOMPARE(e.messages.asked.size(), replace ? 1 : 0); // no failure message
    const WizardRecord &r = w.wizard();
    QCOMPARE(r.Name, name);
    QCOMPARE(w.windowTitle(), captionOf(name));
    QCOMPARE(r.TreeID, e.c.tools);
    // setText counted as an edit, so the record remains changed unless the text reached the
    // catalog.
    QCOMPARE(r.Changed, !saved);
    QCOMPARE(e.shownRecent().value(0), u"&1. "_s + recent);
    if (saved) {
        QVERIFY(r.ID != 0);
        QCOMPARE(wizardRow(e.c.catalog, r.ID), name + u'|' + QString::number(e.c.tools));
        QCOMPARE(e.c.catalog.value(
                     u"select wzd_dtl_macro from WizardDetail where wzd_id = %1"_s.arg(r.ID)),
                 u"' Saved\r\nText"_s);
    } else {
        QCOMPARE(r.ID, before);
        QCOMPARE(e.c.catalog.value(
                     u"select wzd_dtl_macro from WizardDetail where wzd_id = %1"_s.arg(e.c.header)),
                 u"' Header\r\n' <Name>\r\n"_s);
    }
    // Holds for the copy alone: saving under a new name must add a row and not rename the one it
    // came from.
    if (command == 104 && saved && name != u"Footer")
        QCOMPARE(wizardRow(e.c.catalog, e.c.header), u"Header|"_s + QString::number(e.c.tools));
    // The favourites follow the catalog: Footer is one, unless it was replaced.
    QCOMPARE(published32(), published ? (name == u"Footer" ? u"0"_s : u"1"_s) : u"<missing>"_s);
}

void tst_EditorCommands::saveRefused_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("message");

    QTest::newRow("Save, the catalog file read-only") << u"read-only"_s << 103 << u"read-only"_s;
    QTest::newRow("Save, the catalog locked by another program")
        << u"locked"_s << 103 << u"in use by another program"_s;
    // Save As fails only after the dialog has accepted the new name, so it also shows that the
    // record does not keep a name that was never saved.
    QTest::newRow("Save As, the catalog locked by another program")
        << u"locked"_s << 104 << u"in use by another program"_s;
}

void tst_EditorCommands::saveRefused()
{
    QFETCH(QString, why);
    QFETCH(int, command);
    QFETCH(QString, message);
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    QTest::keyClicks(e.box(), u"edited "_s);
    // The whole catalog is recorded before the command, so that a change to any table shows up,
    // not only one to Header's row.
    const QStringList before = e.c.catalog.dump();
    const QString path = e.c.catalog.path();
    // The busy timeout is shared by the whole program and would carry over into later tests, and a
    // failed check returns early, so both settings are put back by a guard. It also makes the file
    // writable again on every way out.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        SqlDatabase::setBusyTimeout(SqlDatabase::BusyTimeoutMs);
    });
    std::unique_ptr<CatalogLock> lock;
    if (why == u"read-only") {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    } else {
        // With the usual timeout each locked row would wait that long before failing; 50
        // milliseconds keep the test short.
        SqlDatabase::setBusyTimeout(50);
        lock = std::make_unique<CatalogLock>(path);
    }
    // The handler stays installed for the whole test, as the repeated Save As at the end shows the
    // dialog again.
    DialogAnswers answers([&](QDialog &d) { chooseInCatalogDialog(d, u"Renamed"_s); });

    QVERIFY(!w.MenuClick(qint16(command)));
    QCOMPARE(e.messages.asked.size(), 1);
    QVERIFY2(e.messages.asked.first().text.contains(message),
             qPrintable(e.messages.asked.first().text));
    // The record must be just as before the attempt, including its ID and its changed mark;
    // otherwise the next Save would go to the wrong place or not ask about the edit.
    const WizardRecord &r = w.wizard();
    QCOMPARE(r.Name, u"Header"_s);
    QCOMPARE(r.ID, e.c.header);
    QVERIFY(r.Exists);
    QVERIFY(r.Changed);
    QCOMPARE(w.windowTitle(), captionOf(u"Header"_s));
    QCOMPARE(e.text(), u"edited ' Header\r\n' <Name>\r\n"_s); // the text stays to be saved
    // The lock has to go before the catalog is compared and written again; in the read-only row
    // there is none.
    if (lock)
        lock->release();
    QCOMPARE(e.c.catalog.dump(), before);
    // Once the catalog can be written again, the same command saves.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // A refused save must not leave the window in a state that blocks the next one, so the very
    // same command is repeated.
    QVERIFY(w.MenuClick(qint16(command)));
    QVERIFY(!w.wizard().Changed);
}

void tst_EditorCommands::saveWaitsForABriefLock()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    QTest::keyClicks(e.box(), u"edited "_s);
    CatalogLock lock(e.c.catalog.path());
    // MenuClick keeps this thread busy while it waits, so the lock is released from another one.
    // The 300 milliseconds lie within the usual busy timeout, which this test leaves unchanged.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.release();
    });
    const bool saved = w.MenuClick(DevCommand::Save);
    // Joining comes before the checks: a failed QVERIFY returns at once, and destroying a thread
    // that has not been joined ends the program.
    releaser.join();
    QVERIFY(saved);
    QVERIFY(e.messages.asked.isEmpty());
    QCOMPARE(e.c.catalog.value(
                 u"select wzd_dtl_macro from WizardDetail where wzd_id = %1"_s.arg(e.c.header)),
             u"edited ' Header\r\n' <Name>\r\n"_s);
}

void tst_EditorCommands::properties_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("favourite");
    QTest::addColumn<bool>("changed");

    QTest::newRow("OK with a new description and a favourite")
        << true << u"A header comment"_s << true << true;
    // An empty description stands for leaving the box untouched, so OK finds nothing new and the
    // record is not marked as changed.
    QTest::newRow("OK without a change") << true << QString() << false << false;
    // Both the description and the favourite are altered before cancelling, so the record shows
    // whether either slipped through.
    QTest::newRow("Cancel") << false << u"Never kept"_s << true << false;
}

void tst_EditorCommands::properties()
{
    QFETCH(bool, confirm);
    QFETCH(QString, description);
    QFETCH(bool, favourite);
    QFETCH(bool, changed);
    EditorWindow e;
    frmCreateWiz &w = e.open(e.c.header);
    QString caption;
    DialogAnswers answers([&](QDialog &d) {
        caption = d.windowTitle();
        auto *box = d.findChild<QLineEdit *>(u"txtDescription"_s);
        if (!description.isEmpty())
            box->setText(description);
        d.findChild<QCheckBox *>(u"chkAddIn(1)"_s)->setChecked(favourite);
        // Without the click the dialog is left open for DialogAnswers to cancel, and only then is
        // the question about keeping the changes asked.
        if (confirm)
            QTest::mouseClick(d.findChild<QPushButton *>(u"cmdAction(0)"_s), Qt::LeftButton);
    });
    e.messages.answers = {MessageResponse::No}; // Cancel: keep the changes? No
    QVERIFY(w.MenuClick(DevCommand::Properties));
    QCOMPARE(answers.shown, QStringList{u"frmProperties"_s});
    QCOMPARE(caption, u"'Header' - Properties"_s);
    QCOMPARE(w.wizard().Changed, changed);
    QCOMPARE(w.wizard().Description, changed ? description : QString());
    // The second check box is the one behind AddIn32, which holds 1 or 0 and changes only when the
    // dialog is confirmed.
    QCOMPARE(w.wizard().AddIn32, qint16(changed && favourite ? 1 : 0));
}

void tst_EditorCommands::editCommands_data()
{
    QTest::addColumn<bool>("fromTextMenu"); // chosen in the text area's menu, else by MenuClick
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("start"); // the selection, in the stored text
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");

    // The text is "ab\r\ncd\r\nef"; the clipboard holds "X\r\nY".
    const QString text = u"ab\r\ncd\r\nef"_s;
    const QString clip = u"X\r\nY"_s;
    // Every row runs twice, by MenuClick and through the text area's own menu, so the two ways
    // cannot drift apart.
    for (const bool fromTextMenu : {false, true}) {
        const QString how = fromTextMenu ? u"text area's menu: "_s : u"MenuClick: "_s;
        // The lambda has already filled the first column, fromTextMenu; each row adds the
        // remaining five.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(how + QLatin1StringView(name))) << fromTextMenu;
        };
        row("Clear a letter") << 207 << 0 << 0 << u"b\r\ncd\r\nef"_s << clip;
        // Offset 2 is the carriage return, and the line feed at 3 goes with it, which joins the
        // first two lines.
        row("Clear at a line break takes the pair") << 207 << 2 << 0 << u"abcd\r\nef"_s << clip;
        row("Clear at the start of a line takes its letter")
            << 207 << 4 << 0 << u"ab\r\nd\r\nef"_s << clip;
        row("Clear at the end takes nothing") << 207 << 10 << 0 << text << clip;
        row("Clear a selection over a line break") << 207 << 1 << 4 << u"ad\r\nef"_s << clip;
        // The four characters from 1 are "b", the line break and "c". The stored text uses CR LF,
        // but the text put on the clipboard has a bare line feed.
        row("Cut over a line break") << 203 << 1 << 4 << u"ad\r\nef"_s << u"b\nc"_s;
        row("Copy leaves the text") << 204 << 4 << 5 << text << u"cd\ne"_s;
        // The selection follows directly after the old content, with no line break or blank
        // between them.
        row("Append adds the selection to the clipboard")
            << 205 << 4 << 2 << text << clip + u"cd"_s;
        row("Paste with its line break") << 206 << 2 << 0 << u"abX\r\nY\r\ncd\r\nef"_s << clip;
        row("Paste over a selection") << 206 << 0 << 4 << u"X\r\nYcd\r\nef"_s << clip;
        row("Select All, then Clear") << 208 << 3 << 0 << QString() << clip;
        // The test runs Clear before it, which gives "abcd" and the rest; one Undo must bring back
        // both characters of the line break.
        row("Undo after Clear at a line break") << 201 << 2 << 0 << text << clip;
    }
}

void tst_EditorCommands::editCommands()
{
    QFETCH(bool, fromTextMenu);
    QFETCH(int, command);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    e.setText(u"ab\r\ncd\r\nef"_s);
    e.select(start, length);
    QApplication::clipboard()->setText(u"X\r\nY"_s);
    if (command == DevCommand::Undo)
        QVERIFY(w.MenuClick(DevCommand::Clear));
    if (fromTextMenu) {
        QMenu *menu = openTextMenu(e);
        QVERIFY(menu);
        QAction *item = menuAction(menu, qint16(command));
        // Triggering a disabled item does nothing in Qt, so a wrongly disabled item is caught here
        // and not as a puzzling text difference later.
        QVERIFY(item && item->isEnabled());
        item->trigger();
        menu->hide();
    } else {
        QVERIFY(w.MenuClick(qint16(command)));
    }
    // Selecting changes neither the text nor the clipboard, so a Clear afterwards shows what was
    // selected: the result must be empty.
    if (command == DevCommand::SelectAll)
        QVERIFY(w.MenuClick(DevCommand::Clear));
    QCOMPARE(e.text(), text);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QVERIFY(e.messages.asked.isEmpty());
    // The hint of the command must be gone again from the status bar once the command has
    // finished.
    QCOMPARE(e.status()->text(), u"Press F1 for help"_s);
}

void tst_EditorCommands::textMenuIsTheEditMenu()
{
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    e.setText(u"ab\r\ncd"_s);
    QMenu *menu = openTextMenu(e);
    QVERIFY(menu);
    // The Edit menu's own items, in its order.
    QCOMPARE(menu->actions(), w.menuBar()->findChild<QMenu *>(u"mnuEdit"_s)->actions());
    // Enabled as the Edit menu is: nothing to undo yet.
    QVERIFY(!menuAction(menu, DevCommand::Undo)->isEnabled());
    menu->hide();

    // While a wizard of the window runs the items are refused as every command is.
    w.setExecuting(true);
    // With a selection there is something to cut, so the unchanged text below proves the refusal
    // and not an empty selection.
    e.select(0, 4);
    // The menu is opened anew after the state changed. Its items are not disabled while a wizard
    // runs; they are refused with a message when chosen.
    menu = openTextMenu(e);
    menuAction(menu, DevCommand::Cut)->trigger();
    menu->hide();
    // The state is reset before the checks, as a failing one returns at once and would leave the
    // window marked as executing.
    w.setExecuting(false);
    QCOMPARE(e.text(), u"ab\r\ncd"_s);
    QCOMPARE(e.messagesAsked(),
             QStringList{u"This function can't be performed until you close the associated "
                         "executing wizard."_s});
}

void tst_EditorCommands::clearInALongLine()
{
    // A line longer than the text area keeps in one block; Clear works on the text as it is,
    // also at the places where the area breaks it into segments.
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    QString line;
    // One digit is added per round, so the line is exactly three segments long, and neighbouring
    // digits differ, so removing the wrong one would show.
    for (int i = 0; line.size() < 3 * SegmentLength; ++i)
        line += QString::number(i % 10);
    const QString stored = u"first\r\n"_s + line + u"\r\nlast"_s;
    e.setText(stored);
    // The 7 skips "first" and its line break. The places are the first character of the second
    // segment, that segment's last character, and the real line break after the long line.
    for (const qsizetype at : {qsizetype(7 + SegmentLength), qsizetype(7 + 2 * SegmentLength - 1),
                               qsizetype(7 + line.size())}) {
        // Each place starts from the full text again, so a removal does not shift the offsets of
        // the next one.
        e.setText(stored);
        e.select(at);
        QVERIFY(w.MenuClick(DevCommand::Clear));
        QString expected = stored;
        // A break between two segments is not part of the text, so one digit goes there; only the
        // real line break counts as two characters.
        expected.remove(at, stored.at(at) == u'\r' ? 2 : 1);
        QCOMPARE(e.text(), expected);
    }
}

void tst_EditorCommands::insertPrompt_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("start"); // the selection, in the stored text
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");

    // The text is "one\r\ntwo"; the prompt named Go, "Go on?", no block.
    const QString yesNo = u"<prompt> YN,Go,\"Go on?\",Yes\r\n"_s;
    // The second line covers 5 to 7, so a caret at 6 goes back to 5 and the prompt is put in as a
    // line of its own without splitting "two".
    QTest::newRow("caret inside a line: at its start")
        << 701 << 6 << 0 << true << u"one\r\n"_s + yesNo + u"two"_s;
    QTest::newRow("caret at a line's start")
        << 701 << 5 << 0 << true << u"one\r\n"_s + yesNo + u"two"_s;
    // Offset 3 still belongs to the first line, so the prompt goes to 0 and not between the lines.
    QTest::newRow("caret at the end of the first line")
        << 701 << 3 << 0 << true << yesNo + u"one\r\ntwo"_s;
    // The selection reaches from 1 into the second line, but its start decides: the line start of
    // 1 is 0. The selected text itself is kept.
    QTest::newRow("a selection is dropped; the prompt goes above its start")
        << 701 << 1 << 5 << true << yesNo + u"one\r\ntwo"_s;
    // A caret at the very end of the text still uses the start of its line, here 5. This kind has
    // an empty default, written as two quotation marks.
    QTest::newRow("fill in the blank")
        << 704 << 8 << 0 << true << u"one\r\n<prompt> FB,Go,\"Go on?\",\"\"\r\ntwo"_s;
    QTest::newRow("closed without OK: nothing") << 701 << 6 << 0 << false << u"one\r\ntwo"_s;
}

void tst_EditorCommands::insertPrompt()
{
    QFETCH(int, command);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    EditorWindow e;
    PromptOptions options;
    // The options and the remembered texts outlive a single dialog, so they are set for every row;
    // otherwise the entries of one row could turn up in the next.
    options.ifBlock = false;
    savePromptOptions(options);
    rememberedPromptTexts() = {};
    frmCreateWiz &w = e.open(0);
    e.setText(u"one\r\ntwo"_s);
    e.select(start, length);
    DialogAnswers answers([&](QDialog &d) {
        auto *prompt = qobject_cast<frmPrompt *>(&d);
        QVERIFY(prompt);
        // The dialog's mode is the command's number less 700, such as 1 for 701 and 4 for 704.
        QCOMPARE(prompt->PromptMode, qint16(command - 700));
        QCOMPARE(prompt->LeftDelimiter, u"<"_s);
        // Leaving without the click means that the dialog closes unconfirmed; the command then
        // still returns true, but the text stays as it was.
        if (!ok)
            return;
        d.findChild<QLineEdit *>(u"txtName"_s)->setText(u"Go"_s);
        d.findChild<QLineEdit *>(u"txtPrompt"_s)->setText(u"Go on?"_s);
        QTest::mouseClick(d.findChild<QPushButton *>(u"MyCommand(0)"_s), Qt::LeftButton);
    });
    QVERIFY(w.MenuClick(qint16(command)));
    QCOMPARE(answers.shown, QStringList{u"frmPrompt"_s});
    QCOMPARE(e.text(), text);
    QVERIFY(e.messages.asked.isEmpty());
}

void tst_EditorCommands::insertPromptWithoutDelimiters()
{
    EditorWindow e;
    // The empty delimiters are stored before the window opens, as its new wizard reads them from
    // the settings.
    saveSetting(appKey(), u"Wizard"_s, u"LeftDelimiter"_s, QString());
    saveSetting(appKey(), u"Wizard"_s, u"RightDelimiter"_s, QString());
    frmCreateWiz &w = e.open(0);
    QCOMPARE(w.wizard().LeftDelimiter, QString()); // a plain text wizard
    QStringList status;
    DialogAnswers answers([&](QDialog &d) {
        // The status text is read while the dialog is open, because it goes back to the usual hint
        // after the command.
        status.append(e.status()->text());
        d.findChild<QLineEdit *>(u"txtDelimiter(0)"_s)->setText(u"<<"_s);
        d.findChild<QLineEdit *>(u"txtDelimiter(1)"_s)->setText(u">>"_s);
        QTest::mouseClick(d.findChild<QPushButton *>(u"cmdAction(0)"_s), Qt::LeftButton);
    });
    QVERIFY(w.MenuClick(DevCommand::InsertYesNo));
    QCOMPARE(e.messagesAsked(),
             QStringList{u"To utilize a prompt you must have a delimiter defined."_s});
    // The prompt dialog does not follow, although the delimiters exist by now: the command ends
    // with Properties and has to be chosen again.
    QCOMPARE(answers.shown, QStringList{u"frmProperties"_s}); // handed over to Properties
    QCOMPARE(status, QStringList{u"Properties"_s});
    QCOMPARE(w.wizard().LeftDelimiter, u"<<"_s);
    QCOMPARE(w.wizard().RightDelimiter, u">>"_s);
    QVERIFY(w.wizard().Changed);
}

void tst_EditorCommands::help_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("page");

    QTest::newRow("Contents") << 601 << u"contents.html"_s;
    // 0 is no command here but tells the test to press the key in the text area.
    QTest::newRow("F1") << 0 << u"contents.html"_s;
    QTest::newRow("Help with Command Lines") << 603 << u"250.html"_s;
    QTest::newRow("Obtaining Technical Support") << 604 << u"26.html"_s;
    QTest::newRow("Tutorial") << 606 << u"271.html"_s;
}

void tst_EditorCommands::help()
{
    QFETCH(int, command);
    QFETCH(QString, page);
    HelpViewer::setHelpFolder(QStringLiteral(KVRN_PROGRAM_DIR "/help"));
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    if (command == 0) {
        w.activateWindow();
        // Qt matches a window's shortcuts only while that window is active, so the key is pressed
        // only after the wait.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        e.box()->setFocus();
        QTest::keyClick(e.box(), Qt::Key_F1);
    } else {
        QVERIFY(w.MenuClick(qint16(command)));
    }
    HelpViewer *help = nullptr;
    // The viewer is a window of its own and is searched among the top-level ones; the test for
    // visibility passes over one that was closed before.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<HelpViewer *>(top); viewer && viewer->isVisible())
            help = viewer;
    }
    QVERIFY(help);
    QCOMPARE(help->browser()->source().fileName(), page);
    QCOMPARE(e.status()->text(), u"Press F1 for help"_s);
    // Closed here so that the next row does not find this page's viewer and take it for its own.
    help->close();
}

void tst_EditorCommands::aboutWithoutItsProgram()
{
    // The tests' folder holds no About program.
    EditorWindow e;
    frmCreateWiz &w = e.open(0);
    // Unlike a cancelled dialog, a program that is missing counts as a failure, so MenuClick
    // returns false and the message names the path that was tried.
    QVERIFY(!w.MenuClick(DevCommand::About));
    QCOMPARE(e.messagesAsked(),
             QStringList{u"The About program '%1' is missing."_s.arg(aboutProgramPath())});
}

// Windows, menus and the clipboard need a full QApplication, which this macro creates before the
// tests run.
QTEST_MAIN(tst_EditorCommands)
#include "tst_editorcommands.moc"
