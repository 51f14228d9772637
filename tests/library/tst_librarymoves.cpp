// The library window's Delete of wizards and folders, Paste, and drops onto the outline, on the
// offscreen platform over a catalog of its own.

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/settings.h"
#include "core/ui/toolbarlayout.h"
#include "core/ui/twips.h"
#include "library/libraryprocess.h"
#include "library/mylist.h"
#include "library/myoutline.h"
#include "library/ui/frmlibrary.h"
#include "library/ui/librarycommands.h"
#include "support/librarywindow.h"
#include "support/testcatalog.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace LibraryCommand;

namespace {

// Tools: Alpha, Beta, Gamma. One: a wizard. Two: two wizards. Target: none.
struct Catalog
{
    // Declared first because members are initialised in declaration order: the catalog has to
    // exist before the storeFolder and storeWizardRow calls below write into it. It is also
    // destroyed last.
    TestCatalog catalog;
    // The outline lists these four folders by name below its root, as One, Target, Tools, Two, and
    // not in the order they are stored here.
    qint32 tools = storeFolder(-1, u"Tools"_s);
    qint32 one = storeFolder(-1, u"One"_s);
    qint32 two = storeFolder(-1, u"Two"_s);
    qint32 target = storeFolder(-1, u"Target"_s);
    // With these three wizards, one in One and two in Two, the catalog holds six. Tests that count
    // rows rely on it: a copy of Tools with its wizards makes nine.
    qint32 alpha = storeWizardRow(tools, 21, u"Alpha"_s);
    qint32 beta = storeWizardRow(tools, 22, u"Beta"_s);
    qint32 gamma = storeWizardRow(tools, 23, u"Gamma"_s);
    qint32 single = storeWizardRow(one, 31, u"Single"_s);
    qint32 first = storeWizardRow(two, 41, u"First"_s);
    qint32 second = storeWizardRow(two, 42, u"Second"_s);
};

} // namespace

// Each test opens the window on a folder, selects by clicks or by outline row, queues the answers
// to the coming questions, triggers the command or drop, and then compares three things: the
// questions asked, the rows of the catalog and what the window shows. Nothing carries over between
// data rows, since init() and cleanup() rebuild the catalog, the messages and the process state
// around each one.
class tst_LibraryMoves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void deleteWizards_data();
    void deleteWizards();
    void deleteFolder_data();
    void deleteFolder();
    void inputDuringADeleteIsDropped_data();
    void inputDuringADeleteIsDropped();
    void pasteOfCutWizards();
    void dropOnARow_data();
    void dropOnARow();
    void dropEventsOnTheOutline_data();
    void dropEventsOnTheOutline();
    void dropRowAndMarker_data();
    void dropRowAndMarker();
    void dragStartsFromThePanes_data();
    void dragStartsFromThePanes();
    void hoverOpensACollapsedFolder();
    void dragFromAnotherWindowIsRefused();
    void dragPixmapsDiffer();

private:
    frmLibrary *openWindow(qint32 folder);
    int outlineRow(const QString &name) const;
    void clickList(int row, Qt::KeyboardModifiers modifiers = {});
    QStringList asked() const;
    QStringList outlineState() const;

    // Held by pointer so that init() can build a new catalog for each data row and cleanup() can
    // choose when it goes.
    std::unique_ptr<Catalog> m_catalog;
    std::unique_ptr<ScriptedMessages> m_messages;
    // A QPointer turns null when the window is destroyed by other means, so the delete in
    // cleanup() is then a no-op and not a second deletion.
    QPointer<frmLibrary> m_window;
};

// Qt Test calls this before each data row of each test. The catalog comes first because its path
// goes into the DatabaseName setting, which has to be in place before a test opens the window.
void tst_LibraryMoves::init()
{
    m_catalog = std::make_unique<Catalog>();
    QVERIFY(m_catalog->catalog.isValid());
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, m_catalog->catalog.path());
    m_messages = std::make_unique<ScriptedMessages>();
    // This state belongs to the process and outlives a window. Without the reset, a clipboard
    // filled by one test or a CommandRunning left set would reach the next.
    libraryProcess() = LibraryProcess();
}

void tst_LibraryMoves::cleanup()
{
    // The window goes first, while the scripted messages and the catalog it works with still
    // exist.
    delete m_window.data();
    m_messages.reset();
    m_catalog.reset();
}

frmLibrary *tst_LibraryMoves::openWindow(qint32 folder)
{
    // The folder the window opens on is taken from this setting, so it is saved before the window
    // is made.
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(folder));
    return openLibraryWindow(m_window);
}

// Gives a negative number when no row shows the name; deleteFolder() uses that to tell that a
// folder has left the outline. Rows move when folders open, close or go, so a row number is good
// only until the outline changes.
int tst_LibraryMoves::outlineRow(const QString &name) const
{
    return outlineRowNamed(*m_window, name);
}

void tst_LibraryMoves::clickList(int row, Qt::KeyboardModifiers modifiers)
{
    clickListRow(*m_window, row, modifiers);
}

// The texts of the questions and messages so far, in the order they came. A test that compares the
// whole list therefore also proves that nothing else was asked.
QStringList tst_LibraryMoves::asked() const
{
    return m_messages->texts();
}

void tst_LibraryMoves::deleteWizards_data()
{
    QTest::addColumn<QList<int>>("rows"); // selected in Tools, the first clicked last
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("selected"); // the list's selected wizard afterwards
    const int yes = MessageResponse::Yes;
    const QStringList all{u"Alpha"_s, u"Beta"_s, u"Gamma"_s};
    // The texts are compared character by character, so the space before the full stop belongs to
    // the expected message.
    const QString one = u"Are you sure you want to delete wizard '%1' ."_s;
    const QString two = u"Are you sure you want to delete the 2 selected wizards."_s;
    // Alpha goes from row 0 and Beta moves up into its place, so the selection is still on row 0
    // but on another wizard.
    QTest::newRow("the first row: the one below stays selected")
        << QList<int>{0} << yes << QStringList{one.arg(u"Alpha"_s)}
        << QStringList{u"Beta"_s, u"Gamma"_s} << u"Beta"_s;
    // Gamma was on row 2, which no longer exists with two wizards left, so the selection falls
    // back to row 1, Beta.
    QTest::newRow("a later row: the one above stays selected")
        << QList<int>{2} << yes << QStringList{one.arg(u"Gamma"_s)}
        << QStringList{u"Alpha"_s, u"Beta"_s} << u"Beta"_s;
    QTest::newRow("two rows: the first row is selected")
        << QList<int>{0, 2} << yes << QStringList{two} << QStringList{u"Beta"_s} << u"Beta"_s;
    // An answer other than Yes must leave both the wizards and the selection as they were; the
    // next row checks the same for Cancel with two wizards selected.
    QTest::newRow("one row, No") << QList<int>{1} << int(MessageResponse::No)
                                 << QStringList{one.arg(u"Beta"_s)} << all << u"Beta"_s;
    QTest::newRow("two rows, Cancel") << QList<int>{0, 1} << int(MessageResponse::Cancel)
                                      << QStringList{two} << all << u"Alpha,Beta"_s;
}

void tst_LibraryMoves::deleteWizards()
{
    QFETCH(QList<int>, rows);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, left);
    QFETCH(QString, selected);
    QVERIFY(openWindow(m_catalog->tools));
    // The first click has no modifier and so replaces the selection the window opened with; the
    // later ones hold Ctrl and add to it. For {0, 2} that is a plain click on Alpha, then Ctrl and
    // a click on Gamma.
    for (qsizetype i = 0; i < rows.size(); ++i)
        clickList(rows.at(i), i == 0 ? Qt::KeyboardModifiers() : Qt::ControlModifier);
    QCOMPARE(m_window->listSelectedRows(), rows);
    // Queued before the command, because MenuClick does not return until its question has been
    // answered.
    m_messages->answers = {answer};
    m_window->MenuClick(Delete);
    QCOMPARE(asked(), messages);
    QCOMPARE(m_messages->asked.first().title, u"Confirm Delete"_s);
    // The third button of Yes, No and Cancel is Cancel, so pressing Enter at the question deletes
    // nothing.
    QCOMPARE(m_messages->asked.first().buttons,
             MessageButtons::YesNoCancel | MessageButtons::DefaultButton3);
    // The catalog is read directly, and the list model is compared with the same names after it: a
    // list that was not refreshed, or one that dropped a row the catalog still has, fails one of
    // the two.
    QCOMPARE(m_catalog->catalog.rows(u"Select wzd_name from Wizard where tree_id = %1 order by "
                                     "wzd_name"_s.arg(m_catalog->tools)),
             left);
    QCOMPARE(m_window->listModel().names(), left);
    QStringList names;
    for (int row : m_window->listSelectedRows())
        names.append(m_window->listModel().name(row));
    QCOMPARE(names.join(u','), selected);
}

// One line per visible outline row: text, indent, picture, then whether the model and whether the
// view hold it expanded. The last two are kept apart so that a view that opened a folder without
// the model shows up as a row ending in 0|1.
QStringList tst_LibraryMoves::outlineState() const
{
    const MyOutline &outline = m_window->outlineModel();
    QStringList rows;
    for (int row = 0; row < outline.outlineRowCount(); ++row) {
        rows.append(u"%1|%2|%3|%4|%5"_s.arg(outline.rowText(row))
                        .arg(outline.indent(row))
                        .arg(outline.folderPicture(row))
                        .arg(outline.isExpanded(row))
                        .arg(m_window->outline()->isExpanded(outline.indexOfRow(row))));
    }
    return rows;
}

namespace {

// Records, for each event of the kinds it watches, the status line shown when it arrived.
class InputWatch : public QObject
{
public:
    // The label is only borrowed and must outlive the watch's use; here the window that owns it is
    // deleted in cleanup(), after the watch has gone out of scope.
    InputWatch(QLabel *status, QList<QEvent::Type> types)
        : m_status(status)
        , m_types(std::move(types))
    {}
    QStringList seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_types.contains(event->type()))
            seen.append(m_status->text());
        // False lets the event go on to its receiver, so watching does not itself keep input from
        // the outline.
        return false;
    }

private:
    QLabel *m_status;
    QList<QEvent::Type> m_types;
};

} // namespace

void tst_LibraryMoves::inputDuringADeleteIsDropped_data()
{
    // Two holds the collapsed folder Inner and two wizards. Its deletion has deleted Inner
    // (inside its transaction) when it shows "Deleting First" and lets events through; the
    // input below arrives then.
    QTest::addColumn<QString>("input");
    // These words select the branch that posts the input in the test below. The last branch there
    // is a plain else, so an unknown word would be sent as the down arrow.
    QTest::newRow("double click on the folder") << u"double click"_s;
    QTest::newRow("plus key") << u"plus"_s;
    QTest::newRow("right arrow") << u"right"_s;
    QTest::newRow("asterisk") << u"asterisk"_s;
    QTest::newRow("down arrow, choosing another folder") << u"down"_s;
}

void tst_LibraryMoves::inputDuringADeleteIsDropped()
{
    QFETCH(QString, input);
    // Stored before the window opens, so that the outline loads Two as a folder with a subfolder
    // that can be opened.
    QVERIFY(storeFolder(m_catalog->two, u"Inner"_s));
    QVERIFY(openWindow(m_catalog->tools));
    QTreeView *view = m_window->outline();
    const int two = outlineRow(u"Two"_s);
    m_window->selectOutlineRow(two);
    // Makes the outline the active pane, so that Delete takes the folder and not the wizards of
    // the list.
    m_window->OutLineHasFocus();
    view->setFocus();
    // The folder has to start collapsed, otherwise the inputs meant to open it would change
    // nothing and the test would pass without proving anything.
    QCOMPARE(m_window->outlineModel().folderPicture(two), int(MyOutline::SubfoldersHidden));
    const QStringList outlineBefore = outlineState();
    const QStringList catalogBefore = m_catalog->catalog.dump();

    InputWatch watch(m_window->statusBar(), {QEvent::MouseButtonDblClick, QEvent::KeyPress});
    // Qt runs the filter installed last before the earlier ones, so the watch records an event
    // even when a filter installed before it goes on to discard it. The view gets the keys and its
    // viewport the mouse, hence two installations.
    view->installEventFilter(&watch);
    view->viewport()->installEventFilter(&watch);
    const QPoint at = view->visualRect(m_window->outlineModel().indexOfRow(two)).center();
    const QPoint global = view->viewport()->mapToGlobal(at);
    // Called while a question is up, with that question already in the list. The size check limits
    // the posting to the first question; without it the second one would post the input again,
    // after the deletion has run.
    m_messages->whileShown = [&](const ScriptedMessages::Asked &) {
        if (m_messages->asked.size() != 1)
            return;
        // Posted now, delivered at the next events the deletion lets through.
        auto mouse = [&](QEvent::Type type) {
            // The buttons argument is the state after the event: on release the left button is no
            // longer held.
            const Qt::MouseButtons buttons
                = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            // postEvent takes ownership of the event, so it must be on the heap; it waits in the
            // queue until events are next processed.
            QCoreApplication::postEvent(
                view->viewport(),
                new QMouseEvent(type, QPointF(at), QPointF(global), Qt::LeftButton, buttons, {}));
        };
        auto key = [&](Qt::Key k, const QString &text) {
            QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, k, {}, text));
        };
        if (input == u"double click"_s) {
            // The whole sequence of a real double click. Of these the watch records only the
            // double click itself.
            mouse(QEvent::MouseButtonPress);
            mouse(QEvent::MouseButtonRelease);
            mouse(QEvent::MouseButtonDblClick);
            mouse(QEvent::MouseButtonRelease);
        } else if (input == u"plus"_s) {
            key(Qt::Key_Plus, u"+"_s);
        } else if (input == u"right"_s) {
            key(Qt::Key_Right, QString());
        } else if (input == u"asterisk"_s) {
            key(Qt::Key_Asterisk, u"*"_s);
        } else {
            key(Qt::Key_Down, QString());
        }
    };
    // Yes starts the deletion inside its transaction, during which the posted input arrives. No to
    // the second question then takes everything back, which is why the catalog can be compared
    // with its earlier dump below.
    m_messages->answers = {MessageResponse::Yes, MessageResponse::No};
    m_window->MenuClick(Delete);
    // The two folders are Two and Inner, the two wizards First and Second. value(1) gives an empty
    // string when there was no second question, so the comparison fails instead of reading past
    // the end.
    QCOMPARE(asked().value(1),
             u"2 folders and 2 wizards will be deleted by this action. Continue?"_s);
    QVERIFY2(!watch.seen.isEmpty() && watch.seen.first().startsWith(u"Deleting "_s),
             qPrintable(watch.seen.join(u','))); // the input came in the middle of the delete
    QCOMPARE(m_catalog->catalog.dump(), catalogBefore);
    // The outline must be as before in both model and view: Two still closed, and the selection
    // not moved by the down arrow.
    QCOMPARE(outlineState(), outlineBefore);
    QCOMPARE(m_window->outlineModel().folderPicture(two), int(MyOutline::SubfoldersHidden));
    QCOMPARE(m_window->selectedOutlineRow(), two);
    // With the flag still set, the window would go on turning input away after the deletion has
    // ended.
    QVERIFY(!libraryProcess().CommandRunning);
    // Afterwards the outline takes input again.
    QTest::keyClick(view, Qt::Key_Plus);
    QCOMPARE(m_window->outlineModel().rowText(two + 1), u"Inner"_s);
}

void tst_LibraryMoves::deleteFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("deleted");
    const int yes = MessageResponse::Yes;
    // The folder's path starts with the root's name, which has a leading space; that is the space
    // after the quotation mark.
    const QString first
        = u"Are you sure you want to delete folder \r\n' Catalog \\ %1' and all of its contents?"_s;
    const QString second = u"1 folder and 2 wizards will be deleted by this action. Continue?"_s;
    // A folder with a single wizard goes after one question. With two wizards, as in the next
    // rows, the amount is told in a second question.
    QTest::newRow("one wizard: one question")
        << u"One"_s << QList<int>{yes} << QStringList{first.arg(u"One"_s)} << true;
    QTest::newRow("two wizards: a second question")
        << u"Two"_s << QList<int>{yes, yes} << QStringList{first.arg(u"Two"_s), second} << true;
    // The second No has to undo what the first Yes began, so the test compares the whole catalog
    // for this row and not just the folder.
    QTest::newRow("two wizards, No to the second: all stays")
        << u"Two"_s << QList<int>{yes, int(MessageResponse::No)}
        << QStringList{first.arg(u"Two"_s), second} << false;
}

void tst_LibraryMoves::deleteFolder()
{
    QFETCH(QString, folder);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, deleted);
    QVERIFY(openWindow(m_catalog->tools));
    m_window->selectOutlineRow(outlineRow(folder));
    m_window->OutLineHasFocus();
    const QStringList before = m_catalog->catalog.dump();
    m_messages->answers = answers;
    m_window->MenuClick(Delete);
    QCOMPARE(asked(), messages);
    const QString count = m_catalog->catalog.value(
        u"Select count(*) from Tree where tree_name = '%1'"_s.arg(folder));
    QCOMPARE(count, deleted ? u"0"_s : u"1"_s);
    // A full dump also catches a partial deletion, for example wizards gone from a folder that is
    // still there.
    if (!deleted)
        QCOMPARE(m_catalog->catalog.dump(), before);
    QCOMPARE(outlineRow(folder) >= 0, !deleted);
}

void tst_LibraryMoves::pasteOfCutWizards()
{
    QVERIFY(openWindow(m_catalog->tools));
    clickList(0);
    clickList(1, Qt::ControlModifier);
    // Cut asks nothing and only fills the clipboard: the single question compared below comes from
    // Paste.
    m_window->MenuClick(Cut);
    // Another folder, then Paste: the wizards move there and the clipboard is empty.
    m_window->OutLineHasFocus();
    // Selecting the folder makes it the destination and shows it in the list, so after Paste the
    // list itself holds Alpha and Beta.
    m_window->selectOutlineRow(outlineRow(u"Target"_s));
    m_messages->answers = {MessageResponse::Yes};
    m_window->MenuClick(Paste);
    QCOMPARE(asked(), QStringList{u"Are you sure you want to move the selected wizards to "
                                  "\r\n' Catalog \\ Target'?"_s});
    QCOMPARE(m_catalog->catalog.rows(u"Select wzd_name from Wizard where tree_id = %1 order by "
                                     "wzd_name"_s.arg(m_catalog->target)),
             (QStringList{u"Alpha"_s, u"Beta"_s}));
    // A cut can be pasted once. A copy stays on the clipboard, as the rows of dropOnARow_data()
    // expect.
    QVERIFY(libraryProcess().clipboard.isEmpty());
    QCOMPARE(m_window->listModel().names(), (QStringList{u"Alpha"_s, u"Beta"_s}));
}

void tst_LibraryMoves::dropOnARow_data()
{
    QTest::addColumn<bool>("fromList");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("row"); // the folder dropped on
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("targetHolds"); // wizards of Target afterwards
    QTest::addColumn<bool>("clipboardEmpty");
    QTest::newRow("wizards moved")
        << true << false << u"Target"_s << QString() << QStringList{u"Alpha"_s, u"Gamma"_s} << true;
    QTest::newRow("wizards copied")
        << true << true << u"Target"_s << QString() << QStringList{u"Alpha"_s, u"Gamma"_s} << false;
    // A refused drop moves nothing but leaves the clipboard filled, since only a completed move
    // empties it.
    QTest::newRow("wizards onto their own folder")
        << true << false << u"Tools"_s
        << u"Cannot move. The source and destination folders are the same."_s << QStringList()
        << false;
    // For folders the test does not look at the wizards of Target directly, so the empty list here
    // is just a filler.
    QTest::newRow("folder moved") << false << false << u"Target"_s << QString() << QStringList()
                                  << true;
    QTest::newRow("folder copied")
        << false << true << u"Target"_s << QString() << QStringList() << false;
    QTest::newRow("folder onto itself")
        << false << true << u"Tools"_s
        << u"Cannot copy. The destination folder is the source folder."_s << QStringList() << false;
}

void tst_LibraryMoves::dropOnARow()
{
    QFETCH(bool, fromList);
    QFETCH(bool, copy);
    QFETCH(QString, row);
    QFETCH(QString, message);
    QFETCH(QStringList, targetHolds);
    QFETCH(bool, clipboardEmpty);
    QVERIFY(openWindow(m_catalog->tools));
    // A drag from the outline needs no click: its source is the folder the window was opened on,
    // Tools.
    if (fromList) {
        clickList(0);
        clickList(2, Qt::ControlModifier);
    }
    m_messages->answers = {MessageResponse::Yes};
    // Calls the drop directly, without drag events, so it tests the command apart from hit
    // testing; dropEventsOnTheOutline() goes the way through the events.
    m_window->dropOnOutlineRow(outlineRow(row), copy,
                               fromList ? DragOrigin::List : DragOrigin::Outline);
    if (!message.isEmpty()) {
        QCOMPARE(asked().value(0), message);
        QCOMPARE(m_catalog->catalog.value(u"Select count(*) from Wizard"_s), u"6"_s);
    } else if (fromList) {
        QCOMPARE(m_catalog->catalog.rows(u"Select wzd_name from Wizard where tree_id = %1 order "
                                         "by wzd_name"_s.arg(m_catalog->target)),
                 targetHolds);
        // Alpha and Gamma are dragged. A copy leaves all three wizards in Tools, a move leaves
        // Beta alone.
        QCOMPARE(m_catalog->catalog.value(
                     u"Select count(*) from Wizard where tree_id = %1"_s.arg(m_catalog->tools)),
                 copy ? u"3"_s : u"1"_s);
    } else {
        // The join finds a Tools folder whose parent is Target. Both a move and a copy must give
        // exactly one; the count of all Tools folders after it tells them apart, 1 for a move and
        // 2 for a copy.
        QCOMPARE(m_catalog->catalog.value(u"Select count(*) from Tree t join Tree p on p.tree_id "
                                          "= t.tree_parent_id where t.tree_name = 'Tools' and "
                                          "p.tree_name = 'Target'"_s),
                 u"1"_s);
        QCOMPARE(m_catalog->catalog.value(u"Select count(*) from Tree where tree_name = 'Tools'"_s),
                 copy ? u"2"_s : u"1"_s);
        // A copied folder brings copies of its three wizards, 6 + 3 = 9; a moved one keeps the
        // six.
        QCOMPARE(m_catalog->catalog.value(u"Select count(*) from Wizard"_s),
                 copy ? u"9"_s : u"6"_s);
    }
    QCOMPARE(libraryProcess().clipboard.isEmpty(), clipboardEmpty);
    // SQLite answers with the single word ok when it finds the database file consistent.
    QCOMPARE(m_catalog->catalog.value(u"PRAGMA integrity_check"_s), u"ok"_s);
    QVERIFY(!m_window->findChild<QLabel *>(u"Marker"_s)->isVisible());
    QVERIFY(!libraryProcess().CommandRunning);
}

void tst_LibraryMoves::dropEventsOnTheOutline_data()
{
    QTest::addColumn<bool>("onARow");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("moved"); // the wizards of Tools afterwards
    QTest::newRow("dropped on Target") << true << Qt::KeyboardModifiers() << u"Gamma"_s;
    QTest::newRow("dropped on Target with Ctrl")
        << true << Qt::KeyboardModifiers(Qt::ControlModifier) << u"Alpha,Beta,Gamma"_s;
    QTest::newRow("dropped below the last row")
        << false << Qt::KeyboardModifiers() << u"Alpha,Beta,Gamma"_s;
}

void tst_LibraryMoves::dropEventsOnTheOutline()
{
    QFETCH(bool, onARow);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, moved);
    QVERIFY(openWindow(m_catalog->tools));
    clickList(0);
    clickList(1, Qt::ControlModifier);
    QTreeView *outline = m_window->outline();
    QWidget *viewport = outline->viewport();
    const QRect target
        = outline->visualRect(m_window->outlineModel().indexOfRow(outlineRow(u"Target"_s)));
    const int lastBottom = outline
                               ->visualRect(m_window->outlineModel().indexOfRow(
                                   m_window->outlineModel().outlineRowCount() - 1))
                               .bottom();
    // There must be free space under the rows, or the point 8 pixels below the last one would lie
    // outside the viewport and the case would test nothing.
    QVERIFY(lastBottom + 10 < viewport->height());
    const QPoint at = onARow ? target.center() : QPoint(target.center().x(), lastBottom + 8);
    // Owned here because no QDrag takes it over. The events keep a bare pointer to it, so it has
    // to outlive them.
    std::unique_ptr<QMimeData> data(m_window->dragMimeData(DragOrigin::List));
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;

    // The keyboard as the drag icon reads it.
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (ctrl)
        QTest::keyPress(viewport, Qt::Key_Control, Qt::ControlModifier);
    else
        QTest::keyRelease(viewport, Qt::Key_Control);
    // A failing check returns from the test at once; the guard still releases Ctrl, so the key
    // does not stay pressed for the tests that follow.
    const auto releaseCtrl
        = qScopeGuard([viewport] { QTest::keyRelease(viewport, Qt::Key_Control); });
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &enter);
    // Entering is accepted at either point, and the marker appears; whether the place is a valid
    // target is decided by the move event.
    QVERIFY(enter.isAccepted());
    auto *marker = m_window->findChild<QLabel *>(u"Marker"_s);
    QVERIFY(marker->isVisible());
    QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &move);
    QCOMPARE(move.isAccepted(), onARow);
    QCOMPARE(marker->isVisible(), onARow);
    // 102 over a row and 101 off the rows, plus 100 while Ctrl is held: Target with Ctrl gives
    // 202, the place below the rows gives 101.
    QCOMPARE(m_window->dragIcon(), (onARow ? 102 : 101) + (ctrl ? 100 : 0));
    m_messages->answers = {MessageResponse::Yes};
    QDropEvent drop(at, actions, data.get(), Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &drop);
    QStringList names = m_catalog->catalog.rows(
        u"Select wzd_name from Wizard where tree_id = %1 order by wzd_name"_s.arg(
            m_catalog->tools));
    QCOMPARE(names.join(u','), moved);
    // A drop off the rows must end without a question, not merely without a move.
    QCOMPARE(m_messages->asked.size(), onARow ? 1 : 0);
    QVERIFY(!marker->isVisible());
}

void tst_LibraryMoves::dropRowAndMarker_data()
{
    // The outline: " Catalog", One, Target, Tools, Two. Alpha of Tools is dragged to a point
    // of the row of Target, given in pixels from the row's top.
    QTest::addColumn<int>("fromRowTop"); // -1: the last pixel of the row
    QTest::addColumn<QString>("folder"); // where Alpha goes
    QTest::newRow("the middle of the row") << 8 << u"Target"_s;
    QTest::newRow("the last pixel of the row") << -1 << u"Target"_s;
    // Near its top edge a row gives way to the one above it: 1 pixel into Target means One, while
    // 8 pixels means Target itself.
    QTest::newRow("the top quarter of the row: the row above") << 1 << u"One"_s;
}

void tst_LibraryMoves::dropRowAndMarker()
{
    QFETCH(int, fromRowTop);
    QFETCH(QString, folder);
    QVERIFY(openWindow(m_catalog->tools));
    clickList(0);
    QTreeView *outline = m_window->outline();
    QWidget *viewport = outline->viewport();
    const int targetRow = outlineRow(u"Target"_s);
    const QRect target = outline->visualRect(m_window->outlineModel().indexOfRow(targetRow));
    const int rowHeight = twipsToPixels(screenMetrics().RowHeight);
    // The marker's place is computed as line number times RowHeight. If the view drew rows of
    // another height, the marker and the row under the pointer would drift apart further down.
    QCOMPARE(target.height(), rowHeight); // the rows stand where the lines are counted
    // For -1 the point is rowHeight - 1 below the top, the last pixel that still belongs to the
    // row.
    const QPoint at(target.center().x(),
                    target.top() + (fromRowTop < 0 ? rowHeight - 1 : fromRowTop));
    std::unique_ptr<QMimeData> data(m_window->dragMimeData(DragOrigin::List));
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());

    // The marker: 30 twips in from the outline's left edge, and 30 twips below the top of the
    // line of the row the drop goes to.
    auto *marker = m_window->findChild<QLabel *>(u"Marker"_s);
    QVERIFY(marker->isVisible());
    const int line = outlineRow(folder); // all rows are visible
    // The marker's position is relative to its own parent, so the outline's corner is mapped into
    // that widget's coordinates first.
    const QPoint outlineAt = outline->mapTo(marker->parentWidget(), QPoint(0, 0));
    QCOMPARE(marker->x(), outlineAt.x() + twipsToPixels(30));
    QCOMPARE(marker->y(), outlineAt.y() + twipsToPixels(line * screenMetrics().RowHeight + 30));

    m_messages->answers = {MessageResponse::Yes};
    QDropEvent drop(at, actions, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    // The drop has to land in the folder the marker pointed at, which is why both checks use the
    // same name.
    QCOMPARE(m_catalog->catalog.value(
                 u"Select t.tree_name from Wizard w join Tree t on t.tree_id = w.tree_id where "
                 "w.wzd_name = 'Alpha'"_s),
             folder);
}

void tst_LibraryMoves::dragStartsFromThePanes_data()
{
    // A press on a row of a pane and a move with the button held, `dx`, `dy` pixels away.
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("row"); // the folder pressed on, or a list row's number
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("commandRunning");
    QTest::addColumn<int>("icon"); // the drag's icon; 0: no drag
    // One pixel more than half a row, so a move by it is past the limit and rowHalf - 2 is short
    // of it. A row of 16 pixels would give 9 and 7.
    const int rowHalf = twipsToPixels(screenMetrics().RowHeight) / 2 + 1;
    // The list's limit depends on the direction: 2 pixels down start a drag, but 2 pixels sideways
    // do not and 4 do.
    QTest::newRow("list, past the threshold downwards")
        << u"list"_s << u"0"_s << 0 << 2 << false << 101;
    QTest::newRow("list, past the threshold sideways")
        << u"list"_s << u"0"_s << 4 << 0 << false << 101;
    QTest::newRow("list, not past the threshold") << u"list"_s << u"0"_s << 2 << 0 << false << 0;
    QTest::newRow("list, while a command runs") << u"list"_s << u"0"_s << 0 << 4 << true << 0;
    QTest::newRow("outline, half a row down")
        << u"outline"_s << u"Tools"_s << 0 << rowHalf << false << 102;
    QTest::newRow("outline, half a row up")
        << u"outline"_s << u"Tools"_s << 0 << -rowHalf << false << 102;
    // The 8 pixels sideways do not make up for the missing height: in the outline this move starts
    // no drag.
    QTest::newRow("outline, less than half a row")
        << u"outline"_s << u"Tools"_s << 8 << rowHalf - 2 << false << 0;
    QTest::newRow("outline, from the root")
        << u"outline"_s << u" Catalog"_s << 0 << rowHalf << false << 0;
    QTest::newRow("outline, while a command runs")
        << u"outline"_s << u"Tools"_s << 0 << rowHalf << true << 0;
}

void tst_LibraryMoves::dragStartsFromThePanes()
{
    QFETCH(QString, pane);
    QFETCH(QString, row);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, commandRunning);
    QFETCH(int, icon);
    QVERIFY(openWindow(m_catalog->tools));
    const bool list = pane == u"list"_s;
    QTreeView *view = list ? m_window->list() : m_window->outline();
    QModelIndex index;
    if (list) {
        clickList(row.toInt()); // a press drags only in the list that is already active
        index = m_window->listModel().index(row.toInt(), 0);
    } else {
        m_window->selectOutlineRow(outlineRow(row));
        index = m_window->outlineModel().indexOfRow(outlineRow(row));
    }
    const QPoint at = view->visualRect(index).center();
    const QStringList before = m_catalog->catalog.dump();
    auto send = [&](QEvent::Type type, const QPoint &where, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(where), QPointF(view->viewport()->mapToGlobal(where)),
                          Qt::LeftButton, buttons, {});
        QApplication::sendEvent(view->viewport(), &event);
    };
    // The press is sent before CommandRunning is set, so the pane takes it normally and it is the
    // move that meets a running command.
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    libraryProcess().CommandRunning = commandRunning;

    // Runs within the drag's own event loop when a drag starts, afterwards when none does.
    bool ran = false;
    bool inDrag = false;
    int iconShown = 0;
    // Set up before the move is sent, because QDrag runs its own event loop and the send does not
    // return until the drag is over. A timer is what can still look at the drag and end it from
    // inside.
    QTimer::singleShot(0, m_window, [&] {
        ran = true;
        // The drag is found as a child of the view it started from; it exists only while it is
        // going on.
        inDrag = view->findChild<QDrag *>() != nullptr;
        iconShown = m_window->dragIcon();
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Escape); // ends the drag without a drop
        else
            QTest::keyClick(m_window, Qt::Key_Escape);
    });
    send(QEvent::MouseMove, at + QPoint(dx, dy), Qt::LeftButton);
    // When a drag took place the timer has already run; otherwise this wait lets it fire.
    QTRY_VERIFY(ran);
    libraryProcess().CommandRunning = false;
    send(QEvent::MouseButtonRelease, at + QPoint(dx, dy), Qt::NoButton);
    // The icon is compared only for rows that expect a drag, since the value 0 stands for no drag
    // and not for an icon.
    QCOMPARE(inDrag, icon != 0);
    if (icon != 0)
        QCOMPARE(iconShown, icon);
    QVERIFY(m_messages->asked.isEmpty()); // nothing was dropped
    QCOMPARE(m_catalog->catalog.dump(), before);
    QVERIFY(!m_window->findChild<QLabel *>(u"Marker"_s)->isVisible());
}

void tst_LibraryMoves::hoverOpensACollapsedFolder()
{
    // Target needs a subfolder before the window loads, otherwise there would be nothing to open.
    const qint32 inner = storeFolder(m_catalog->target, u"Inner"_s);
    QVERIFY(inner);
    QVERIFY(openWindow(m_catalog->tools));
    clickList(0);
    MyOutline &outline = m_window->outlineModel();
    const int target = outlineRow(u"Target"_s);
    QCOMPARE(outline.folderPicture(target), int(MyOutline::SubfoldersHidden));
    QTreeView *view = m_window->outline();
    const QPoint at = view->visualRect(outline.indexOfRow(target)).center();
    std::unique_ptr<QMimeData> data(m_window->dragMimeData(DragOrigin::List));
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &move);
    // The move over a collapsed folder starts this timer. No further event is sent, so the opening
    // awaited below can come only from the time spent resting there.
    auto *hover = m_window->findChild<QTimer *>(u"HoverExpandTimer"_s);
    QVERIFY(hover && hover->isActive());
    // Resting on the folder opens it, and the drag goes on over its subfolders.
    QTRY_COMPARE(outline.folderPicture(target), int(MyOutline::SubfoldersShown));
    // The subfolder takes the row right after its parent, and the view must be expanded along with
    // the model.
    QCOMPARE(outline.folderKey(target + 1), inner);
    QVERIFY(view->isExpanded(outline.indexOfRow(target)));
    QDragLeaveEvent leave;
    QApplication::sendEvent(view->viewport(), &leave);
    // Once the pointer has left, a timer still running would open a folder that nobody is dragging
    // over.
    QVERIFY(!hover->isActive());
    QVERIFY(m_messages->asked.isEmpty());
}

void tst_LibraryMoves::dragFromAnotherWindowIsRefused()
{
    QVERIFY(openWindow(m_catalog->tools));
    // A second window of the same process, so a check of the process alone would not be enough to
    // refuse its data.
    frmLibrary other;
    std::unique_ptr<QMimeData> data(other.dragMimeData(DragOrigin::List));
    QWidget *viewport = m_window->outline()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(!enter.isAccepted());
    QVERIFY(!m_window->findChild<QLabel *>(u"Marker"_s)->isVisible());
}

void tst_LibraryMoves::dragPixmapsDiffer()
{
    // The icon numbers that 101 or 102 gives with and without the 100 added for Ctrl.
    const QList<int> icons{101, 102, 201, 202};
    for (qsizetype i = 0; i < icons.size(); ++i) {
        const QImage a = frmLibrary::dragPixmap(icons.at(i)).toImage();
        QVERIFY(!a.isNull());
        // Starting at i + 1 compares each pair once, 3 + 2 + 1 = 6 comparisons, and never an icon
        // with itself.
        for (qsizetype j = i + 1; j < icons.size(); ++j)
            QVERIFY2(a != frmLibrary::dragPixmap(icons.at(j)).toImage(),
                     qPrintable(u"%1 and %2"_s.arg(icons.at(i)).arg(icons.at(j))));
    }
}

// Supplies main() with an application object, which the widgets and the screen metrics read by the
// data functions need.
QTEST_MAIN(tst_LibraryMoves)
#include "tst_librarymoves.moc"
