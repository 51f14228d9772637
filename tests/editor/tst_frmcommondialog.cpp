/*
 * Drives the Open/Save As dialog and the create-folder dialog with widget events over a small
 * catalog built anew for each run, and checks texts, result fields, messages and stored rows. The
 * Dialog fixture stores the catalog, sets the dialog's public fields and shows it; a test then
 * types and clicks through the fixture's helpers and reads the outcome from TreeID, WizardName, ID
 * and Cancel. Messages are collected in a ScriptedMessages object, so a test can count them and
 * act while one is up. Dumps taken before and after show whether the catalog was written to.
 * Creating a folder from the dialog blocks until the folder window closes, so those tests queue
 * their input on a timer first.
 */
#include "core/catalogdb.h"
#include "core/mousepointer.h"
#include "core/sqldatabase.h"
#include "core/ui/helpcontext.h"
#include "core/ui/toolbar.h"
#include "editor/ui/frmcommondialog.h"
#include "editor/ui/frmfolder.h"
#include "support/testcatalog.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Keeps the order of the rows, so a comparison with an expected list checks the sorting as well as
// the contents; a widget without rows gives an empty list.
QStringList texts(const QListWidget *list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all.append(list->item(i)->text());
    return all;
}

// Root: folders Forms and Tools, wizard Readme. Tools: folder Deep, wizards Alpha and Header.
// Forms: wizard Header. Deep: wizard Note.
struct Catalog
{
    // Stays the first member: members are initialised in order of declaration, and the storing
    // calls below take no catalog argument, so one must be in place before they run.
    TestCatalog catalog;
    // Stored before Forms although the dialog lists Forms first, so the tests on the outline see
    // sorting by name and not the order of storing.
    qint32 tools = storeFolder(-1, u"Tools"_s);
    qint32 forms = storeFolder(-1, u"Forms"_s);
    // Uses the key held in tools and therefore has to be declared after it.
    qint32 deep = storeFolder(tools, u"Deep"_s);
    qint32 readme = storeWizardRow(-1, 11, u"Readme"_s);
    // Stored before Alpha, which the tests expect above it in the list.
    qint32 toolsHeader = storeWizardRow(tools, 13, u"Header"_s);
    qint32 alpha = storeWizardRow(tools, 14, u"Alpha"_s);
    // The second wizard called Header. A name alone does not settle which wizard is meant, so a
    // test that ends in the wrong folder shows up by its key.
    qint32 formsHeader = storeWizardRow(forms, 15, u"Header"_s);
    qint32 note = storeWizardRow(deep, 16, u"Note"_s);

    // Turns the names used in data rows into keys, which are not known until the catalog has been
    // stored. The two Headers carry their folder to stay distinct. "none" gives 0, the ID expected
    // when no stored wizard has the name; an unknown name gives -99, so a misspelt row cannot pass
    // for the root (-1) or for "none".
    qint32 key(const QString &name) const
    {
        const QHash<QString, qint32> keys{
            {u"root"_s, -1},       {u"Tools"_s, tools},
            {u"Forms"_s, forms},   {u"Deep"_s, deep},
            {u"Readme"_s, readme}, {u"Tools\\Header"_s, toolsHeader},
            {u"Alpha"_s, alpha},   {u"Forms\\Header"_s, formsHeader},
            {u"Note"_s, note},     {u"none"_s, 0},
        };
        return keys.value(name, -99);
    }
};

// The order of the members matters: the catalog and the message script exist before the dialog
// does and, as destruction runs backwards, are still there when it goes.
struct Dialog
{
    Catalog c;
    ScriptedMessages messages;
    frmCommonDialog dialog;
    QStringList before;

    explicit Dialog(const QString &folder = u"root"_s, bool saveMode = true,
                    const QString &name = QString())
    {
        // Taken before the dialog is shown, so a row written while it comes up would count as a
        // difference too.
        before = c.catalog.dump();
        // The root is passed as 0 and not as its key -1; opensAtTheRootWithUpDisabled then finds
        // -1, which shows that the dialog turns an unset folder into the root.
        dialog.TreeID = folder == u"root" ? 0 : c.key(folder);
        dialog.SaveMode = saveMode;
        dialog.WizardName = name;
        dialog.show();
    }
    // Finds a control by type and object name. Callers use the pointer at once without testing it,
    // so the warning is what tells which name was not found.
    template<typename W>
    W *child(const QString &name) const
    {
        W *w = dialog.findChild<W *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    QLineEdit *path() const { return child<QLineEdit>(u"txtTreeName"_s); }
    QLineEdit *nameBox() const { return child<QLineEdit>(u"txtWizard"_s); }
    QListWidget *outline() const { return child<QListWidget>(u"MyOutline"_s); }
    QListWidget *list() const { return child<QListWidget>(u"MyList"_s); }
    Toolbar *toolbar() const { return child<Toolbar>(u"Toolbar"_s); }
    // Judges by the picture the first button carries: UpPicture means Up can be used, and any
    // other picture counts as disabled.
    bool upCanBePressed() const
    {
        return toolbar()->buttons().at(0).PictureID == frmCommonDialog::UpPicture;
    }
    // Presses and releases toolbar button `index` (from 1) with the pointer resting on it.
    void press(int index) const
    {
        Toolbar *bar = toolbar();
        // The middle of the button in the toolbar's own coordinates. The index counts from 1 while
        // the list counts from 0, so press(2) reads buttons().at(1).
        const QPoint at(bar->buttons().at(index - 1).X + ToolbarButtonSize / 2,
                        ToolbarButtonSize / 2);
        // Gives the toolbar a pointer position that agrees with the events sent below, in global
        // coordinates. The lambda holds copies of the pointer and the point, so it stays usable
        // after this method has returned.
        bar->setCursorSource([bar, at] { return bar->mapToGlobal(at); });
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    }
    void up() const { press(1); }
    void create() const { press(2); }
    void confirm() const
    {
        QTest::mouseClick(child<QPushButton>(u"cmdAction(0)"_s), Qt::LeftButton);
    }

    // Sends a plain click and then the double-click, the order in which a user's double-click
    // arrives. The events go to the viewport because visualItemRect() gives viewport coordinates.
    static void doubleClick(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        // The text must match exactly one row. A failed check leaves this helper but not the
        // calling test, which runs on and is reported as failed.
        QVERIFY2(found.size() == 1, qPrintable(text));
        const QRect r = list->visualItemRect(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Stops at one click, so a test can tell selecting a row from confirming it.
    static void click(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(text));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
    }
    // Goes down one level at a time: the folder must be listed in the outline at that moment, so
    // Deep can be entered from Tools but not from the root.
    void enter(const QString &folder) const { doubleClick(outline(), folder); }
};

} // namespace

// Qt Test runs the slots in order of declaration, and one with a partner ending in _data once for
// each row. Each slot builds its own catalog, so none relies on rows left by an earlier one.
class tst_FrmCommonDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comesUpInItsMode_data();
    void comesUpInItsMode();
    void opensAtTheRootWithUpDisabled();
    void opensAtAGivenFolderAndSelectsTheName();
    void browsesIntoAndOutOfFolders();
    void confirmsANameWithFolderAndKey_data();
    void confirmsANameWithFolderAndKey();
    void refusesABadName_data();
    void refusesABadName();
    void theNameBoxHoldsAtMost64Characters();
    void aSecondConfirmWhileAskingIsIgnored();
    void enteringAFolderRemovedMeanwhileIsReported();
    void clickingAWizardCopiesItsName();
    void doubleClickingAWizardConfirms();
    void cancelAndTheCloseBoxLeaveCancelSet();
    void createsAFolderThatIsListed();
    void cancellingFrmFolderCreatesNothing();
    void frmFolderRefusesABadName_data();
    void frmFolderRefusesABadName();
    void frmFolderIgnoresASecondOkWhileAsking();
    void aCatalogInUseKeepsBrowsingAndRefusesTheFolder();
    void frmFolderCaptionNamesTheParent_data();
    void frmFolderCaptionNamesTheParent();
    void aMissingCatalogIsReportedAndTheDialogCloses();
};

// The column types must agree with those named in QFETCH, or the fetch fails at run time. The last
// column is the help context looked up from the name box.
void tst_FrmCommonDialog::comesUpInItsMode_data()
{
    QTest::addColumn<bool>("saveMode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("help");
    QTest::newRow("save as") << true << u"Save As"_s << u"&Save"_s << 287;
    QTest::newRow("open") << false << u"Open"_s << u"&Open"_s << 113;
}

void tst_FrmCommonDialog::comesUpInItsMode()
{
    QFETCH(bool, saveMode);
    QFETCH(QString, caption);
    QFETCH(QString, button);
    QFETCH(int, help);
    Dialog d(u"root"_s, saveMode);
    QCOMPARE(d.dialog.windowTitle(), caption);
    QCOMPARE(d.child<QPushButton>(u"cmdAction(0)"_s)->text(), button);
    // Being the default button, it is the one that Enter presses in a dialog.
    QVERIFY(d.child<QPushButton>(u"cmdAction(0)"_s)->isDefault());
    QCOMPARE(helpContextFor(d.nameBox()), help);
    // Set from the start: the dialog counts as cancelled until a confirm succeeds, so closing it
    // in another way gives the right answer without further work.
    QVERIFY(d.dialog.Cancel);
    QVERIFY(d.messages.asked.isEmpty());
}

void tst_FrmCommonDialog::opensAtTheRootWithUpDisabled()
{
    Dialog d;
    QCOMPARE(d.dialog.TreeID, -1);
    // The path text starts with a blank and puts blanks around each backslash. The caption of
    // frmFolder writes the same path without the blanks around the backslash.
    QCOMPARE(d.path()->text(), u" Catalog"_s);
    QVERIFY(!d.upCanBePressed());
    QCOMPARE(texts(d.outline()), (QStringList{u"Forms"_s, u"Tools"_s}));
    QCOMPARE(texts(d.list()), QStringList{u"Readme"_s});
    // Watches the toolbar's signal, so the test tells a press that the toolbar swallows from one
    // that it reports and the dialog then ignores.
    QSignalSpy pressed(d.toolbar(), &Toolbar::buttonClicked);
    d.up();
    QCOMPARE(pressed.size(), 0);
    QCOMPARE(d.dialog.TreeID, -1);
    QVERIFY(d.messages.asked.isEmpty());
}

void tst_FrmCommonDialog::opensAtAGivenFolderAndSelectsTheName()
{
    Dialog d(u"Tools"_s, true, u"Header"_s);
    QCOMPARE(d.path()->text(), u" Catalog \\ Tools"_s);
    QVERIFY(d.upCanBePressed());
    QCOMPARE(texts(d.list()), (QStringList{u"Alpha"_s, u"Header"_s}));
    // The given name becomes the current row and is wholly selected in the name box, so the first
    // key typed replaces it.
    QCOMPARE(d.list()->currentItem()->text(), u"Header"_s);
    QCOMPARE(d.nameBox()->text(), u"Header"_s);
    QCOMPARE(d.nameBox()->selectedText(), u"Header"_s);
}

// Walks from the root to Tools and Deep, back up by two steps and into Forms, checking at the
// stops that key, path and lists belong to the same folder.
void tst_FrmCommonDialog::browsesIntoAndOutOfFolders()
{
    Dialog d;
    d.enter(u"Tools"_s);
    QCOMPARE(d.dialog.TreeID, d.c.tools);
    QCOMPARE(d.path()->text(), u" Catalog \\ Tools"_s);
    QCOMPARE(texts(d.outline()), QStringList{u"Deep"_s});
    QCOMPARE(texts(d.list()), (QStringList{u"Alpha"_s, u"Header"_s}));
    QVERIFY(d.upCanBePressed());
    d.enter(u"Deep"_s);
    QCOMPARE(d.dialog.TreeID, d.c.deep);
    QCOMPARE(d.path()->text(), u" Catalog \\ Tools \\ Deep"_s);
    // Deep has no sub-folders, so the outline must be emptied and not keep the rows of Tools.
    QCOMPARE(texts(d.outline()), QStringList{});
    QCOMPARE(texts(d.list()), QStringList{u"Note"_s});
    d.up();
    QCOMPARE(d.dialog.TreeID, d.c.tools);
    QCOMPARE(texts(d.list()), (QStringList{u"Alpha"_s, u"Header"_s}));
    d.up();
    QCOMPARE(d.dialog.TreeID, -1);
    QCOMPARE(d.path()->text(), u" Catalog"_s);
    QVERIFY(!d.upCanBePressed());
    d.enter(u"Forms"_s);
    QCOMPARE(texts(d.list()), QStringList{u"Header"_s});
    // After five moves the pointer depth is back at 0, so whatever the dialog changed while
    // loading has been undone.
    QCOMPARE(mousePointerDepth(), 0);
    QVERIFY(d.messages.asked.isEmpty());
    QVERIFY(d.dialog.isVisible());
    QCOMPARE(d.c.catalog.dump(), d.before);
}

// Here "shown" is the folder the dialog opens at and "typed" the text entered. The last three
// columns are the expected results, with folder and wizard written as Catalog::key() knows them.
void tst_FrmCommonDialog::confirmsANameWithFolderAndKey_data()
{
    QTest::addColumn<bool>("saveMode");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("wizard");

    QTest::newRow("save over an existing wizard")
        << true << u"Tools"_s << u"Header"_s << u"Tools"_s << u"Header"_s << u"Tools\\Header"_s;
    // The blanks around the typed name are dropped. The key must be that of the Header in Forms,
    // not of its namesake in Tools.
    QTest::newRow("open an existing wizard")
        << false << u"Forms"_s << u" Header "_s << u"Forms"_s << u"Header"_s << u"Forms\\Header"_s;
    QTest::newRow("save under a new name")
        << true << u"Deep"_s << u"Fresh"_s << u"Deep"_s << u"Fresh"_s << u"none"_s;
    // Open mode accepts an unknown name as well: the dialog closes as confirmed with ID 0, and it
    // is for the caller to see that nothing is stored under it.
    QTest::newRow("open a name that does not exist")
        << false << u"root"_s << u"Missing"_s << u"root"_s << u"Missing"_s << u"none"_s;
    // A path is followed from the root and not from the folder shown. With Forms on show,
    // Tools\Header moves TreeID to Tools and gives the key of the Header there.
    QTest::newRow("a path from another folder") << false << u"Forms"_s << u"Tools\\Header"_s
                                                << u"Tools"_s << u"Header"_s << u"Tools\\Header"_s;
    // The last part is the wizard and the parts before it are folders: Tools, then Deep within it,
    // then the wizard Note.
    QTest::newRow("a path two deep from the root")
        << true << u"root"_s << u"Tools\\Deep\\Note"_s << u"Deep"_s << u"Note"_s << u"Note"_s;
    QTest::newRow("a path to a new name")
        << true << u"Deep"_s << u"Forms\\Fresh"_s << u"Forms"_s << u"Fresh"_s << u"none"_s;
    // The longest name that fits; theNameBoxHoldsAtMost64Characters covers the one that is a
    // character longer.
    QTest::newRow("64 characters")
        << true << u"Tools"_s << QString(64, u'y') << u"Tools"_s << QString(64, u'y') << u"none"_s;
}

void tst_FrmCommonDialog::confirmsANameWithFolderAndKey()
{
    QFETCH(bool, saveMode);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, wizard);
    Dialog d(shown, saveMode);
    d.nameBox()->setText(typed);
    d.confirm();
    QVERIFY(d.messages.asked.isEmpty());
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!d.dialog.Cancel);
    QCOMPARE(d.dialog.TreeID, d.c.key(folder));
    QCOMPARE(d.dialog.WizardName, name);
    QCOMPARE(d.dialog.ID, d.c.key(wizard));
    QCOMPARE(mousePointerDepth(), 0);
    // Holds for save mode too: the dialog reports a choice and writes nothing, not even for a new
    // name.
    QCOMPARE(d.c.catalog.dump(), d.before);
}

void tst_FrmCommonDialog::refusesABadName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << u""_s << u"You must enter a wizard name."_s;
    QTest::newRow("blanks") << u"   "_s << u"You must enter a wizard name."_s;
    // The literal stands for two backslashes in a row, which leave an empty part between Tools and
    // Header.
    QTest::newRow("an empty path item") << u"Tools\\\\Header"_s << u"Invalid wizard name."_s;
    // The part after the last backslash is empty, but the message is the one for a malformed name
    // and not the one for an empty box.
    QTest::newRow("a trailing backslash") << u"Tools\\"_s << u"Invalid wizard name."_s;
    QTest::newRow("a folder that does not exist") << u"Nowhere\\Note"_s << u"Invalid folder."_s;
    // The dialog stands in Tools, which does hold Deep, and still refuses: a path has to begin at
    // the root, as in Tools\Deep\Note.
    QTest::newRow("a sub-folder not named from the top") << u"Deep\\Note"_s << u"Invalid folder."_s;
}

void tst_FrmCommonDialog::refusesABadName()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Dialog d(u"Tools"_s);
    d.nameBox()->setText(typed);
    d.confirm();
    QCOMPARE(d.messages.asked.size(), 1);
    QCOMPARE(d.messages.asked.first().text, message);
    QVERIFY(d.dialog.isVisible());
    QVERIFY(d.dialog.Cancel);
    // A refused path must not move the dialog part of the way. The key and the path text still
    // name Tools, and the user can correct the entry.
    QCOMPARE(d.dialog.TreeID, d.c.tools);
    QCOMPARE(d.path()->text(), u" Catalog \\ Tools"_s);
    QCOMPARE(mousePointerDepth(), 0);
    QCOMPARE(d.c.catalog.dump(), d.before);
}

void tst_FrmCommonDialog::theNameBoxHoldsAtMost64Characters()
{
    Dialog d(u"Tools"_s);
    d.nameBox()->clear();
    // Typed key by key, one more than the limit: 64 letters stay and the last one is dropped
    // without a message.
    QTest::keyClicks(d.nameBox(), QString(65, u'w'));
    QCOMPARE(d.nameBox()->text(), QString(64, u'w'));
    d.confirm();
    QVERIFY(d.messages.asked.isEmpty());
    QCOMPARE(d.dialog.WizardName, QString(64, u'w'));
    QVERIFY(!d.dialog.Cancel);
}

// Presses Confirm and Up from within the message of a first Confirm, as a user could if the dialog
// still took input at that moment.
void tst_FrmCommonDialog::aSecondConfirmWhileAskingIsIgnored()
{
    Dialog d(u"Tools"_s);
    d.nameBox()->setText(u"Nowhere\\Note"_s);
    d.messages.whileShown = [&](const ScriptedMessages::Asked &) {
        // Acts for the first message alone. If the nested Confirm were handled, its message would
        // make the count 2 and the callback would do nothing, so the test would fail on the count
        // and not recurse.
        if (d.messages.asked.size() == 1) {
            d.confirm();
            d.up();
        }
    };
    d.confirm();
    QCOMPARE(d.messages.asked.size(), 1);
    QCOMPARE(d.dialog.TreeID, d.c.tools); // Up was ignored too
    d.confirm();                          // once answered, Confirm is handled again
    QCOMPARE(d.messages.asked.size(), 2);
    QVERIFY(d.dialog.isVisible());
    QCOMPARE(mousePointerDepth(), 0);
}

// The outline was read before the row is deleted, so Deep is still listed and can be
// double-clicked although the catalog no longer has it.
void tst_FrmCommonDialog::enteringAFolderRemovedMeanwhileIsReported()
{
    Dialog d(u"Tools"_s);
    StatementList statements;
    statements.add(u"Delete from Tree where tree_id = %1"_s.arg(d.c.deep));
    QString error;
    QVERIFY2(DBExecute(statements, error), qPrintable(error));
    d.enter(u"Deep"_s);
    QCOMPARE(d.messages.asked.size(), 1);
    // Asks for some text but leaves its wording open.
    QVERIFY(!d.messages.asked.first().text.isEmpty());
    QVERIFY(d.dialog.isVisible());
    QVERIFY(d.dialog.Cancel);
}

void tst_FrmCommonDialog::clickingAWizardCopiesItsName()
{
    // Starts with a name that is not in the list, so the Alpha found later can only have come from
    // the click.
    Dialog d(u"Tools"_s, true, u"Other"_s);
    Dialog::click(d.list(), u"Alpha"_s);
    QCOMPARE(d.nameBox()->text(), u"Alpha"_s);
    QVERIFY(d.dialog.isVisible());
    QVERIFY(d.dialog.Cancel);
}

// Nothing is typed here: the name, the key and the folder all come from the row that is
// double-clicked.
void tst_FrmCommonDialog::doubleClickingAWizardConfirms()
{
    Dialog d(u"Tools"_s, false);
    Dialog::doubleClick(d.list(), u"Header"_s);
    QVERIFY(!d.dialog.isVisible());
    QVERIFY(!d.dialog.Cancel);
    QCOMPARE(d.dialog.WizardName, u"Header"_s);
    QCOMPARE(d.dialog.ID, d.c.toolsHeader);
    QCOMPARE(d.dialog.TreeID, d.c.tools);
}

// Each way out has its own block, so the first dialog and its catalog are gone before the second
// pair is built.
void tst_FrmCommonDialog::cancelAndTheCloseBoxLeaveCancelSet()
{
    {
        Dialog d(u"Tools"_s, true, u"Header"_s);
        QTest::mouseClick(d.child<QPushButton>(u"cmdAction(1)"_s), Qt::LeftButton);
        QVERIFY(!d.dialog.isVisible());
        QVERIFY(d.dialog.Cancel);
    }
    {
        Dialog d(u"Tools"_s, true, u"Header"_s);
        d.dialog.close();
        QVERIFY(!d.dialog.isVisible());
        QVERIFY(d.dialog.Cancel);
        QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
    }
}

void tst_FrmCommonDialog::createsAFolderThatIsListed()
{
    Dialog d(u"Tools"_s);
    QString caption;
    // Queued before create(), which does not return while the folder window is open; the lambda
    // runs from the event loop inside it. With the dialog as context object, Qt drops the call if
    // the dialog is destroyed first.
    QTimer::singleShot(0, &d.dialog, [&] {
        auto *folder = d.dialog.findChild<frmFolder *>();
        QVERIFY(folder && folder->isVisible());
        caption = folder->windowTitle();
        // Typed with blanks on both sides and expected without them in the outline, the path and
        // the stored row.
        folder->findChild<QLineEdit *>(u"txtFolder"_s)->setText(u"  Made  "_s);
        QTest::mouseClick(folder->findChild<QPushButton *>(u"MyAction(0)"_s), Qt::LeftButton);
    });
    d.create();
    QCOMPARE(caption, u"Create Folder in ' Catalog\\Tools'"_s);
    QCOMPARE(texts(d.outline()), (QStringList{u"Deep"_s, u"Made"_s}));
    QCOMPARE(d.dialog.TreeID, d.c.tools);
    QVERIFY(d.messages.asked.isEmpty());
    // The key is given out when the row is stored, so it has to be looked up before the expected
    // dump line can be written.
    const QString made = d.c.catalog.value(u"select tree_id from Tree where tree_name = 'Made'"_s);
    // The new folder's row is the only change.
    QStringList after = d.c.catalog.dump();
    // A folder's dump line reads key|parent|name; with keys 7 and 1, say, it would be 7|1|Made.
    // removeOne() returns false if that line is absent, and what remains must equal the earlier
    // dump.
    QVERIFY(after.removeOne(u"%1|%2|Made"_s.arg(made).arg(d.c.tools)));
    QCOMPARE(after, d.before);
    d.enter(u"Made"_s);
    QCOMPARE(d.path()->text(), u" Catalog \\ Tools \\ Made"_s);
    QCOMPARE(mousePointerDepth(), 0);
}

void tst_FrmCommonDialog::cancellingFrmFolderCreatesNothing()
{
    Dialog d(u"Tools"_s);
    // Proves that the queued code ran to this point; otherwise a folder window that never appeared
    // would look like a cancelled one.
    bool shown = false;
    QTimer::singleShot(0, &d.dialog, [&] {
        auto *folder = d.dialog.findChild<frmFolder *>();
        QVERIFY(folder && folder->isVisible());
        shown = true;
        folder->findChild<QLineEdit *>(u"txtFolder"_s)->setText(u"Unmade"_s);
        // Cancels with a usable name in the box, so an unchanged catalog is due to the button and
        // not to a refused name.
        QTest::mouseClick(folder->findChild<QPushButton *>(u"MyAction(1)"_s), Qt::LeftButton);
    });
    d.create();
    QVERIFY(shown);
    QCOMPARE(texts(d.outline()), QStringList{u"Deep"_s});
    QVERIFY(d.dialog.isVisible());
    QCOMPARE(d.c.catalog.dump(), d.before);
}

void tst_FrmCommonDialog::frmFolderRefusesABadName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << u""_s << u"A folder must have a name."_s;
    QTest::newRow("blanks") << u"   "_s << u"A folder must have a name."_s;
    // The literal is A, one backslash, B. The backslash separates the parts of a path, so a folder
    // name containing one could not be told from two folders.
    QTest::newRow("a backslash") << u"A\\B"_s
                                 << u"You can not have a backslash in a folder name."_s;
    QTest::newRow("a sibling's name")
        << u"Deep"_s << u"Sub folder name already exists in target folder."_s;
    // Compared without the blanks and without regard to letter case, so " DEEP " collides with
    // Deep.
    QTest::newRow("a sibling's name in other case")
        << u" DEEP "_s << u"Sub folder name already exists in target folder."_s;
    // Unlike the wizard name box, this one does not cut the text at 64 characters; the limit is
    // checked on OK and reported.
    QTest::newRow("65 characters")
        << QString(65, u'f') << u"A folder name is limited to 64 characters."_s;
}

// Uses frmFolder by itself with show(), which does not block, so no timer is needed. ParentID is
// set first because the window works within that folder.
void tst_FrmCommonDialog::frmFolderRefusesABadName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Catalog c;
    const QStringList before = c.catalog.dump();
    ScriptedMessages messages;
    frmFolder folder;
    folder.ParentID = c.tools;
    folder.show();
    folder.findChild<QLineEdit *>(u"txtFolder"_s)->setText(name);
    QTest::mouseClick(folder.findChild<QPushButton *>(u"MyAction(0)"_s), Qt::LeftButton);
    QCOMPARE(messages.asked.size(), 1);
    QCOMPARE(messages.asked.first().text, message);
    QVERIFY(folder.isVisible());
    QCOMPARE(c.catalog.dump(), before);
}

void tst_FrmCommonDialog::frmFolderIgnoresASecondOkWhileAsking()
{
    Catalog c;
    ScriptedMessages messages;
    frmFolder folder;
    folder.ParentID = c.tools;
    folder.show();
    auto *ok = folder.findChild<QPushButton *>(u"MyAction(0)"_s);
    folder.findChild<QLineEdit *>(u"txtFolder"_s)->setText(u"Deep"_s);
    // The second click comes from within the message of the first; the count keeps a click that
    // was handled from starting another round.
    messages.whileShown = [&](const ScriptedMessages::Asked &) {
        if (messages.asked.size() == 1)
            QTest::mouseClick(ok, Qt::LeftButton);
    };
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(messages.asked.size(), 1);
    folder.findChild<QLineEdit *>(u"txtFolder"_s)->setText(u"Other"_s);
    QTest::mouseClick(ok, Qt::LeftButton); // once answered, OK is handled again
    // Still the one message from before: the new name is accepted silently.
    QCOMPARE(messages.asked.size(), 1);
    QVERIFY(!folder.isVisible());
    QCOMPARE(c.catalog.value(u"select count(*) from Tree where tree_name = 'Other'"_s), u"1"_s);
}

void tst_FrmCommonDialog::aCatalogInUseKeepsBrowsingAndRefusesTheFolder()
{
    Dialog d;
    // Shortens the wait for a locked catalog, so the refused write does not hold up the test for
    // the usual time.
    SqlDatabase::setBusyTimeout(50);
    // The timeout is shared by the whole process. The guard puts it back on every return,
    // including the early one of a failed check.
    const auto restore
        = qScopeGuard([] { SqlDatabase::setBusyTimeout(SqlDatabase::BusyTimeoutMs); });
    // Another program holds the catalog's write lock.
    DbError error;
    // A second connection to the same file, whose open transaction holds the lock until the
    // rollback below.
    std::unique_ptr<SqlDatabase> other = SqlDatabase::open(d.c.catalog.path(), error);
    QVERIFY2(other && other->beginTransaction(error), qPrintable(error.description));

    // Reading goes on while the lock is held; it is the write by frmFolder that must be refused.
    d.enter(u"Tools"_s);
    QCOMPARE(texts(d.list()), (QStringList{u"Alpha"_s, u"Header"_s}));
    QTimer::singleShot(0, &d.dialog, [&] {
        auto *folder = d.dialog.findChild<frmFolder *>();
        QVERIFY(folder);
        folder->findChild<QLineEdit *>(u"txtFolder"_s)->setText(u"Blocked"_s);
        QTest::mouseClick(folder->findChild<QPushButton *>(u"MyAction(0)"_s), Qt::LeftButton);
        QVERIFY(folder->isVisible()); // the refused name stays to be tried again
        QTest::mouseClick(folder->findChild<QPushButton *>(u"MyAction(1)"_s), Qt::LeftButton);
    });
    d.create();
    // One message in all: browsing added none, and cancelling after the refusal added none.
    QCOMPARE(d.messages.asked.size(), 1);
    QVERIFY2(d.messages.asked.first().text.contains(u"in use by another program"_s),
             qPrintable(d.messages.asked.first().text));
    QCOMPARE(texts(d.outline()), QStringList{u"Deep"_s});
    QVERIFY(other->rollback(error));
    other.reset();
    QCOMPARE(d.c.catalog.dump(), d.before);
}

void tst_FrmCommonDialog::frmFolderCaptionNamesTheParent_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    QTest::newRow("the root") << u"root"_s << u"Create Folder in ' Catalog'"_s;
    QTest::newRow("a sub-folder") << u"Deep"_s << u"Create Folder in ' Catalog\\Tools\\Deep'"_s;
    // "gone" is not a name that key() knows; the test replaces it with 9999, a key without a row.
    // The path is then empty and the caption has nothing between its quotes.
    QTest::newRow("a folder that does not exist") << u"gone"_s << u"Create Folder in ''"_s;
}

void tst_FrmCommonDialog::frmFolderCaptionNamesTheParent()
{
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    Catalog c;
    frmFolder folder;
    folder.ParentID = parent == u"gone" ? 9999 : c.key(parent);
    folder.show();
    QCOMPARE(folder.windowTitle(), caption);
}

void tst_FrmCommonDialog::aMissingCatalogIsReportedAndTheDialogCloses()
{
    Catalog c;
    const QString kept = dbDatabaseName();
    // Points the process at a file that does not exist, while the catalog itself stays untouched
    // in the same folder.
    dbSetDatabaseName(c.catalog.folder() + u"/gone.kvc"_s);
    ScriptedMessages messages;
    frmCommonDialog dialog;
    dialog.show();
    // The message comes up during show(), before the event loop gets a turn; the closing needs
    // that turn.
    QCOMPARE(messages.asked.size(), 1);
    QVERIFY(!messages.asked.first().text.isEmpty());
    QCoreApplication::processEvents(); // the close it queued
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.Cancel);
    // The database name is shared by the process, so the test puts back the one it found.
    dbSetDatabaseName(kept);
}

// Supplies a main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_FrmCommonDialog)
#include "tst_frmcommondialog.moc"
