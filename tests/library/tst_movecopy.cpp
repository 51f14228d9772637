// Moving, copying and deleting folders and wizards over a real catalog, with an outline and a
// list but no widgets: the refusals, the questions, the rows of the catalog afterwards, the
// outline and the clipboard.

#include "library/catalogcopy.h"
#include "library/librarydrag.h"
#include "library/libraryprocess.h"
#include "library/librarywindow.h"
#include "library/movecopy.h"
#include "library/mylist.h"
#include "library/myoutline.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/messagebox.h"
#include "core/wizardrecord.h"
#include "support/outlinetestwindow.h"
#include "support/testcatalog.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The library window without widgets: the outline's part is a TestOutlineWindow; the list's
// selection is whatever the test sets.
class TestLibraryWindow : public LibraryWindow
{
public:
    // The reference handed to outlineWindow is to a member of this same object, so `outline` has
    // to be constructed before it; the order of the member declarations below provides that.
    TestLibraryWindow()
        : outlineWindow(outline)
    {}

    // The focus, the selected row and the top row live in outlineWindow alone. These overrides
    // forward to it, so a test that selects a row through this window and the code under test that
    // reads the selection see one state.
    int whoOwnsFocus() const override { return outlineWindow.whoOwnsFocus(); }
    qint32 focusOutLineIndex() const override { return outlineWindow.focusOutLineIndex(); }
    qint32 focusOutlineKey() const override { return outlineWindow.focusOutlineKey(); }
    int selectedOutlineRow() const override { return outlineWindow.selectedOutlineRow(); }
    void selectOutlineRow(int row) override { outlineWindow.selectOutlineRow(row); }
    int topOutlineRow() const override { return outlineWindow.topOutlineRow(); }
    void setTopOutlineRow(int row) override { outlineWindow.setTopOutlineRow(row); }
    void showStatus(const QString &text) override { outlineWindow.showStatus(text); }
    // Nothing is filled here, the call is only counted. The tests expect exactly one update for a
    // move or copy, also for one that was refused.
    void updateTreeList() override { ++listUpdates; }
    MyOutline &outlineModel() override { return outline; }
    MyList &listModel() override { return list; }
    // -1 stands for no target row. The wizard tests then expect a refusal, while a pasted folder
    // goes to the selected row of the outline instead.
    int newListIndex() const override { return targetRow; }
    QList<int> selectedListRows() const override { return selectedRows; }
    int currentListRow() const override { return currentRow; }
    void updateTreeListKeeping(int keepRow) override
    {
        // Counts into the same number as updateTreeList, so a test that expects one update is met
        // whichever of the two is called.
        ++listUpdates;
        keptRows.append(keepRow);
    }

    // The row of a folder given by its path below the root ("A/A1"), shown when it was not.
    int rowOf(const QString &path)
    {
        // The walk goes down one name at a time: "A/A1" first looks for A below the root, then for
        // A1 below the key just found. An empty path skips the loop and leaves the root's key, so
        // rowOf("") is the row of the root.
        qint32 key = RootFolderID;
        for (const QString &name : path.split(u'/', Qt::SkipEmptyParts)) {
            QString found;
            QString error;
            if (!DBFetch(
                    u"Select tree_id from Tree where tree_parent_id = %1 and tree_name = "_s.arg(
                        key)
                        + DBQuote(name),
                    error, found))
                return -1;
            key = found.toInt();
        }
        qint32 row = -1;
        QString error;
        // RevealFolder changes the outline: rows may be added above others, and row numbers taken
        // before this call may then be out of date. Tests that need a folder later therefore keep
        // its key and look the row up again.
        if (!outline.DBUpdateTree(*this, MyOutline::RevealFolder, error, key, &row))
            return -1;
        return row;
    }

    // Keep this before outlineWindow: members are constructed in the order of their declaration
    // and destroyed in reverse, so the outline exists as long as the window that was given it.
    MyOutline outline;
    MyList list;
    TestOutlineWindow outlineWindow;
    int targetRow = -1;
    QList<int> selectedRows;
    int currentRow = -1;
    int listUpdates = 0;
    QList<int> keptRows;
};

// The columns of a wizard besides its folder, name and text, as storeSample gives them: they
// follow from the text, so that a copy carries those of its original.
QString wizardDetails(const QString &text)
{
    // The fields must stand in the order of the columns that content() selects after the text:
    // description, help, both delimiters, the two add-in flags, the count of pieces and their
    // sequence numbers. For "one", of 3 characters and so odd, the result is "About one|Notes on
    // one|[[|]]|1|0|1|1".
    const bool odd = text.size() % 2;
    return QStringList{u"About "_s + text,    u"Notes on "_s + text, u"[["_s, u"]]"_s,
                       odd ? u"1"_s : u"0"_s, odd ? u"0"_s : u"1"_s, u"1"_s,  u"1"_s}
        .join(u'|');
}

// Saves a wizard with every column set as wizardDetails says.
void storeFullWizard(qint32 folder, const QString &name, const QString &text)
{
    WizardRecord wizard;
    wizard.TreeID = folder;
    wizard.Name = name;
    wizard.Text = text;
    wizard.Description = u"About "_s + text;
    wizard.Help = u"Notes on "_s + text;
    wizard.LeftDelimiter = u"[["_s;
    wizard.RightDelimiter = u"]]"_s;
    // The two flags are opposites and must agree with `odd` in wizardDetails: a text of 3
    // characters gives 1 here and 0 for AddIn32. A change to one of the two functions needs the
    // same change in the other, or each comparison of the catalog fails.
    wizard.AddIn16 = qint16(text.size() % 2);
    wizard.AddIn32 = qint16(1 - text.size() % 2);
    bool cancelled = false;
    QString error;
    // QVERIFY2 in a helper returns from the helper only. The test is marked as failed, but the
    // caller goes on with the next wizard.
    QVERIFY2(WizardSave(wizard, 0, cancelled, error), qPrintable(error));
}

// Every folder as its path ("A/A1"), and every wizard as its folder's path, ":", its name, "=",
// its text, then every other column of its row and of its pieces (the count of pieces, their
// sequence numbers) after "|": the catalog's content without its keys.
QStringList content(const TestCatalog &catalog)
{
    // The whole tree is read first, because a path can be built only when all the parents are
    // known, and the rows come in no promised order.
    QHash<QString, QPair<QString, QString>> folders; // key -> parent, name
    for (const QString &row :
         catalog.rows(u"Select tree_id, tree_parent_id, tree_name from Tree"_s)) {
        const QStringList f = row.split(u'|');
        folders.insert(f.at(0), {f.at(1), f.at(2)});
    }
    const auto pathOf = [&folders](QString key) {
        QStringList names;
        // Climbs from the folder to the root, whose key -1 ends the walk and adds no name. The
        // guard ends it after 100 steps if parents form a circle. A folder whose parent is missing
        // also runs to the guard, collecting empty names, and shows up as a path with leading
        // slashes that matches no expected item.
        for (int guard = 0; key != u"-1"_s && guard < 100; ++guard) {
            const auto folder = folders.value(key);
            names.prepend(folder.second);
            key = folder.first;
        }
        return names.join(u'/');
    };
    QStringList items;
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        if (it.key() != u"-1"_s)
            items.append(pathOf(it.key()));
    }
    // The pieces of a text are sorted in an inner select before group_concat joins them, so that a
    // text of several pieces is put together by sequence number. A piece lost, doubled or
    // renumbered by a copy shows in the text, the count or the list of numbers.
    for (const QString &row : catalog.rows(
             u"Select w.tree_id, w.wzd_name, (select group_concat(wzd_dtl_macro, '') from "
             "(select wzd_dtl_macro from WizardDetail d where d.wzd_id = w.wzd_id order by "
             "wzd_dtl_seq)), w.wzd_desc, w.wzd_help, w.wzd_delim_left, w.wzd_delim_right, "
             "w.wzd_addin16, w.wzd_addin32, w.wzd_dtl_count, (select group_concat(wzd_dtl_seq) "
             "from (select wzd_dtl_seq from WizardDetail d where d.wzd_id = w.wzd_id order by "
             "wzd_dtl_seq)) from Wizard w"_s)) {
        // Field 0 is the folder's key, 1 the name, 2 the text, and the rest are the details. The
        // row is split at "|", so no name or text in the sample may contain that character, or the
        // fields would shift.
        const QStringList f = row.split(u'|');
        items.append(pathOf(f.at(0)) + u':' + f.at(1) + u'=' + f.at(2) + u'|'
                     + f.mid(3).join(u'|'));
    }
    // QHash has no fixed order of iteration and the selects have no outer order, so two readings
    // of the same catalog can be compared only after sorting.
    items.sort();
    return items;
}

// `items` (as content() gives them) without `removed` and with `added`, these given without
// the details: a wizard "C:c1=c1 of C" stands for its whole row.
QStringList changed(QStringList items, const QStringList &removed, const QStringList &added)
{
    // A folder has no "=" and is returned as it is. For a wizard the details are worked out from
    // the text behind the "=": "E:c1=c1 of C" gets those of "c1 of C", wherever the wizard now
    // stands. A move or copy that dropped a column would therefore not match.
    const auto whole = [](const QString &item) {
        const qsizetype equals = item.indexOf(u'=');
        return equals < 0 ? item : item + u'|' + wizardDetails(item.mid(equals + 1));
    };
    for (const QString &item : removed) {
        // removeOne takes away a single occurrence. An item that is not there gives a warning
        // naming it, which helps to find a wrong row in a test's table, and the work goes on.
        if (!items.removeOne(whole(item)))
            qWarning("not in the catalog: %s", qPrintable(item));
    }
    for (const QString &item : added)
        items.append(whole(item));
    // Sorted again, since the added items were put at the end and content() returns its list
    // sorted.
    items.sort();
    return items;
}

// Stores folders given as paths ("A/A1"), parents first.
void storePaths(const QStringList &paths)
{
    // The empty path stands for the root, so a folder without a slash finds its parent the same
    // way as the others.
    QHash<QString, qint32> keys{{QString(), RootFolderID}};
    for (const QString &path : paths) {
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString parent = slash < 0 ? QString() : path.left(slash);
        // For "A/A1" the parent is "A" and the name starts behind the slash. Without a slash
        // lastIndexOf gives -1, and mid(0) is the whole name. A parent that was not stored earlier
        // in the list would be looked up as key 0, hence the order the function asks for.
        keys.insert(path, storeFolder(keys.value(parent), path.mid(slash + 1)));
    }
}

// The path of the folder Dn, n levels below the root: chain(3) is "D1/D2/D3". With the root at
// indent 0 the number is also the indent of the last folder, which the tests of the depth limit
// rely on.
QString chain(int levels)
{
    QStringList names;
    for (int i = 1; i <= levels; ++i)
        names.append(u"D%1"_s.arg(i));
    return names.join(u'/');
}

// A: A1 (wizard W2) with A1x (wizard W1). B: A1. C: wizards c1, c2, c3. E: c2 and c3 of its own.
// S: S2: S3, a subtree of three levels, and the chain D1/D2/.../D30.
void storeSample()
{
    QStringList paths{u"A"_s, u"A/A1"_s, u"A/A1/A1x"_s, u"B"_s,    u"B/A1"_s,
                      u"C"_s, u"E"_s,    u"S"_s,        u"S/S2"_s, u"S/S2/S3"_s};
    // Going up from level 1 stores each folder of the chain after its parent, as storePaths needs.
    for (int level = 1; level <= 30; ++level)
        paths.append(chain(level));
    storePaths(paths);
    // A window of its own, used just to turn paths into keys. Looking up the folders reveals rows
    // in its outline, and that state goes away with it, so the window a test works with starts
    // from its own rebuilt outline.
    TestLibraryWindow window;
    const auto folder = [&window](const QString &path) {
        return window.outline.folderKey(window.rowOf(path));
    };
    QString error;
    // The outline is rebuilt before `folder` is called for the first time, since rowOf reveals
    // folders in an outline that must already have its root.
    QVERIFY(window.outline.DBUpdateTree(window, MyOutline::RebuildRoot, error));
    storeFullWizard(folder(u"A/A1/A1x"_s), u"W1"_s, u"one"_s);
    storeFullWizard(folder(u"A/A1"_s), u"W2"_s, u"two"_s);
    storeFullWizard(folder(u"S/S2"_s), u"W3"_s, u"three"_s);
    // The text names the folder where the wizard was made. After a copy onto E, "c2 of C" or "c2
    // of E" tells whether the wizard there was replaced, although both have the name c2.
    for (const QString &name : {u"c1"_s, u"c2"_s, u"c3"_s})
        storeFullWizard(folder(u"C"_s), name, name + u" of C"_s);
    for (const QString &name : {u"c2"_s, u"c3"_s})
        storeFullWizard(folder(u"E"_s), name, name + u" of E"_s);
}

QString spaced(const QString &path)
{
    return u" Catalog"_s
           + (path.isEmpty() ? QString() : u" \\ "_s + QString(path).replace(u'/', u" \\ "_s));
}

} // namespace

class tst_MoveCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row, not just around each function, so every
    // row below starts from a fresh catalog and cannot see what the row before it moved.
    void init();
    void cleanup();
    void folderMoveAndCopy_data();
    void folderMoveAndCopy();
    void pastedFolderThatIsNotShown();
    void movedFolderKeepsTheExpansion();
    void copyStoppedByTheDepthOfNewFolders();
    void copyIntoItsOwnSubtreeIsRefused();
    void declinedConfirmationChangesNothing_data();
    void declinedConfirmationChangesNothing();
    void wizardMoveAndCopy_data();
    void wizardMoveAndCopy();
    void dragIconNumbers_data();
    void dragIconNumbers();
    void dragThresholds_data();
    void dragThresholds();
    void dragDataOfAnotherWindow();

private:
    std::unique_ptr<TestCatalog> m_catalog;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<TestLibraryWindow> m_window;
};

void tst_MoveCopy::init()
{
    m_catalog = std::make_unique<TestCatalog>();
    QVERIFY(m_catalog->isValid());
    // Needs the catalog created above, and comes before m_window so that the rebuild at the end of
    // init finds all the folders.
    storeSample();
    m_messages = std::make_unique<ScriptedMessages>();
    // This object outlives the single test. Without the new value the clipboard and the selected
    // wizards of one test would still be there in the next; the wizard tests append to
    // SelectedWizardIDs and rely on it being empty.
    libraryProcess() = LibraryProcess();
    m_window = std::make_unique<TestLibraryWindow>();
    QString error;
    QVERIFY2(m_window->outline.DBUpdateTree(*m_window, MyOutline::RebuildRoot, error),
             qPrintable(error));
}

void tst_MoveCopy::cleanup()
{
    // Undone in the reverse order of init: the window goes first, and the catalog that it works on
    // goes last.
    m_window.reset();
    m_messages.reset();
    m_catalog.reset();
}

void tst_MoveCopy::folderMoveAndCopy_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message"); // after "Cannot move. " or "Cannot copy. "; none: done
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("added");

    const int move = LibraryClipboard::Move;
    const int copy = LibraryClipboard::Copy;
    const QString itself = u"The destination folder is the source folder."_s;
    const QString subfolder = u"The destination folder is a subfolder of the source folder."_s;
    const QString parent = u"The destination folder is the same as the source folder."_s;
    const QString deep = u"The resulting structure would be too deep. The maximum depth is 32."_s;
    const QStringList none;

    QTest::newRow("move onto itself") << move << u"A"_s << u"A"_s << itself << none << none;
    QTest::newRow("copy onto itself") << copy << u"A"_s << u"A"_s << itself << none << none;
    QTest::newRow("move into its subfolder")
        << move << u"A"_s << u"A/A1/A1x"_s << subfolder << none << none;
    QTest::newRow("copy into its subfolder")
        << copy << u"A"_s << u"A/A1"_s << subfolder << none << none;
    QTest::newRow("move to its own parent")
        << move << u"A/A1"_s << u"A"_s << parent << none << none;
    QTest::newRow("copy to the root, its parent")
        << copy << u"B"_s << u""_s << parent << none << none;
    // The two refusals for an existing name are worded differently for move and copy, and they
    // come only after the user has confirmed. The test counts two messages for them, against one
    // for the refusals above.
    QTest::newRow("move onto a folder with its name")
        << move << u"A/A1"_s << u"B"_s << u"Folder name already exists in target folder."_s << none
        << none;
    QTest::newRow("copy onto a folder with its name")
        << copy << u"A/A1"_s << u"B"_s << u"Sub folder name already exists in target folder."_s
        << none << none;
    // S brings three levels: below indent 30 they would stand at 31, 32 and 33, one more than the
    // limit of 32. Onto indent 29 they end at exactly 32, which the last row expects to succeed
    // for a move.
    QTest::newRow("move of three levels onto indent 30")
        << move << u"S"_s << chain(30) << deep << none << none;
    QTest::newRow("copy of three levels onto indent 30")
        << copy << u"S"_s << chain(30) << deep << none << none;

    const QStringList a1{u"A/A1"_s, u"A/A1/A1x"_s, u"A/A1/A1x:W1=one"_s, u"A/A1:W2=two"_s};
    // mid(2) cuts the leading "A/", so "A/A1:W2=two" under "C" becomes "C/A1:W2=two". The wizards'
    // names and texts stay, and only the path in front changes.
    const auto under = [&a1](const QString &folder) {
        QStringList moved;
        for (const QString &item : a1)
            moved.append(folder + u'/' + item.mid(2));
        return moved;
    };
    QTest::newRow("move with its subfolders and wizards")
        << move << u"A/A1"_s << u"C"_s << QString() << a1 << under(u"C"_s);
    QTest::newRow("copy with its subfolders and wizards")
        << copy << u"A/A1"_s << u"C"_s << QString() << none << under(u"C"_s);
    QTest::newRow("move to the root")
        << move << u"A/A1"_s << u""_s << QString() << a1
        << QStringList{u"A1"_s, u"A1/A1x"_s, u"A1/A1x:W1=one"_s, u"A1:W2=two"_s};
    const QStringList s{u"S"_s, u"S/S2"_s, u"S/S2/S3"_s, u"S/S2:W3=three"_s};
    QStringList deepest;
    for (const QString &item : s)
        deepest.append(chain(29) + u'/' + item);
    // There is no row for the copy, because it passes the same check but is stopped later by the
    // limit for new folders; copyStoppedByTheDepthOfNewFolders covers that.
    QTest::newRow("move of three levels onto indent 29")
        << move << u"S"_s << chain(29) << QString() << s << deepest;
}

void tst_MoveCopy::folderMoveAndCopy()
{
    QFETCH(int, operation);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, added);
    const QString word = operation == LibraryClipboard::Move ? u"move"_s : u"copy"_s;

    // A drop: the source is the selected row, the target the drop's row.
    const qint32 targetKey = m_window->outline.folderKey(m_window->rowOf(target));
    // Revealing the source can push the target's row down. The target is therefore held as a key
    // until both folders are shown, and its row is looked up after that.
    const int sourceRow = m_window->rowOf(source);
    QVERIFY(targetKey != 0 && sourceRow >= 0);
    m_window->selectOutlineRow(sourceRow);
    m_window->targetRow = m_window->outline.findFolderRow(targetKey);
    const qint32 sourceKey = m_window->outline.folderKey(sourceRow);
    // The clipboard is filled although this is a drop, so that the checks at the end can tell
    // whether it was emptied or kept.
    libraryProcess().clipboard = {LibraryClipboard::Folder, operation, sourceKey};
    const QStringList before = content(*m_catalog);
    m_messages->answers = {MessageResponse::Yes};

    const bool done = MoveCopyFolder(*m_window, operation);

    // For a refusal both lists are empty, and this line then demands that the catalog is
    // unchanged.
    QCOMPARE(content(*m_catalog), changed(before, removed, added));
    QCOMPARE(m_catalog->value(u"PRAGMA integrity_check"_s), u"ok"_s);
    QCOMPARE(done, message.isEmpty());
    QCOMPARE(m_window->listUpdates, 1);
    QList<ScriptedMessages::Asked> expected;
    if (message.isEmpty()) {
        const QString question = u"Are you sure you want to "_s + word + u"\r\n'"_s + spaced(source)
                                 + u"' to \r\n'"_s + spaced(target) + u"'?"_s;
        QCOMPARE(m_messages->asked.size(), 1);
        QCOMPARE(m_messages->asked.at(0).text, question);
        QCOMPARE(m_messages->asked.at(0).title, u"Confirm "_s + word);
        QCOMPARE(m_messages->asked.at(0).buttons,
                 MessageButtons::YesNoCancel | MessageButtons::DefaultButton3);
        // The outline shows the folder at its new place, and the target still where it was.
        MyOutline &outline = m_window->outline;
        // A moved folder keeps its key and must already be shown without help. A copied one has a
        // new key that the test does not know, so it is looked up by its path: "C/A1" for A/A1
        // copied onto C, or "A1" alone when the target is the root.
        const int shownAt = operation == LibraryClipboard::Move
                                ? outline.findFolderRow(sourceKey)
                                : m_window->rowOf(target + (target.isEmpty() ? u""_s : u"/"_s)
                                                  + source.section(u'/', -1));
        // findFolderRow gives -1 for a folder that is not shown. Row 0 is excluded too, since a
        // folder that was moved or copied stands below its target.
        QVERIFY(shownAt > 0);
        const QString name = source.section(u'/', -1);
        QCOMPARE(
            outline.fullPath(shownAt),
            u" Catalog\\"_s
                + (target.isEmpty() ? name : QString(target).replace(u'/', u'\\') + u'\\' + name));
        // Looked up again, because the move or copy may have added or removed rows above the
        // target.
        const int outlineTarget = m_window->rowOf(target);
        QCOMPARE(outline.indent(shownAt), outline.indent(outlineTarget) + 1);
        QCOMPARE(outline.isExpanded(outlineTarget), true);
        // A move empties the clipboard, a copy keeps it.
        QCOMPARE(libraryProcess().clipboard.isEmpty(), operation == LibraryClipboard::Move);
    } else {
        const QString shown = u"Cannot "_s + word + u". "_s + message;
        // The refusals that begin with "The" are found before anything is asked, so they are the
        // only message. The others are the name clashes, where the confirmation came first and the
        // refusal is the second message.
        QCOMPARE(m_messages->asked.size(), message.startsWith(u"The"_s) ? 1 : 2);
        QCOMPARE(m_messages->asked.last().text, shown);
        QCOMPARE(m_messages->asked.last().buttons, MessageButtons::OK);
        QCOMPARE(libraryProcess().clipboard.Kind, int(LibraryClipboard::Folder));
    }
}

void tst_MoveCopy::pastedFolderThatIsNotShown()
{
    // Cut of A/A1, then the outline collapses A; Paste onto C finds and shows A1 first.
    const int a1 = m_window->rowOf(u"A/A1"_s);
    // The key is taken while the folder still has a row; once A is collapsed, the row number no
    // longer belongs to it.
    const qint32 key = m_window->outline.folderKey(a1);
    QString error;
    QVERIFY(m_window->outline.DBUpdateTree(*m_window, MyOutline::CollapseNode, error,
                                           m_window->rowOf(u"A"_s)));
    // Makes sure that the collapse really hid the folder, as otherwise the test would prove
    // nothing about finding it again.
    QCOMPARE(m_window->outline.findFolderRow(key), -1);
    m_window->selectOutlineRow(m_window->rowOf(u"C"_s));
    libraryProcess().clipboard = {LibraryClipboard::Folder, LibraryClipboard::Move, key};
    m_messages->answers = {MessageResponse::Yes};
    // The key tells which folder to move. The selected row cannot, since in a paste it is the
    // target, and targetRow is left at -1.
    QVERIFY(MoveCopyFolder(*m_window, LibraryClipboard::Move, key));
    QCOMPARE(m_catalog->value(u"Select t.tree_name from Tree t join Tree w on "
                              "w.tree_parent_id = t.tree_id where w.tree_id = %1"_s.arg(key)),
             u"C"_s);
    QCOMPARE(m_window->outline.fullPath(m_window->outline.findFolderRow(key)),
             u" Catalog\\C\\A1"_s);
}

void tst_MoveCopy::movedFolderKeepsTheExpansion()
{
    // A1x is shown below A1 and B's A1 is shown; after moving A/A1 to E both still show.
    MyOutline &outline = m_window->outline;
    // Revealing A1x also shows A and A1 above it. From here on keys are kept rather than rows,
    // because the move shifts the rows.
    const int a1x = m_window->rowOf(u"A/A1/A1x"_s);
    const qint32 a1xKey = outline.folderKey(a1x);
    const qint32 otherA1 = outline.folderKey(m_window->rowOf(u"B/A1"_s));
    m_window->selectOutlineRow(m_window->rowOf(u"A/A1"_s));
    m_window->targetRow = m_window->rowOf(u"E"_s);
    m_messages->answers = {MessageResponse::Yes};
    // The clipboard is empty in this test: the source comes from the selected row and the target
    // from targetRow.
    QVERIFY(MoveCopyFolder(*m_window, LibraryClipboard::Move));
    QCOMPARE(outline.fullPath(outline.findFolderRow(a1xKey)), u" Catalog\\E\\A1\\A1x"_s);
    QVERIFY(outline.findFolderRow(otherA1) > 0);
    // The folder that was selected stays selected.
    QCOMPARE(outline.fullPath(m_window->selectedOutlineRow()), u" Catalog\\E\\A1"_s);
    // A keeps no row of A1, and its picture says it has no subfolders left.
    const int a = outline.findFolderRow(outline.folderKey(m_window->rowOf(u"A"_s)));
    // A1 was the only subfolder of A, so the picture has to change with the move, although A
    // itself was not touched.
    QCOMPARE(outline.folderPicture(a), int(MyOutline::NoSubfolders));
}

void tst_MoveCopy::copyStoppedByTheDepthOfNewFolders()
{
    // The check of the whole subtree lets three levels onto indent 29 pass; the third new folder
    // would stand deeper than a new folder may, and the copy stops there with what it made.
    const QStringList before = content(*m_catalog);
    m_window->selectOutlineRow(m_window->rowOf(u"S"_s));
    // The target is at indent 29, so S would stand at 30, S2 at 31 and S3 at 32. The first two are
    // made, and the third is refused.
    m_window->targetRow = m_window->rowOf(chain(29));
    libraryProcess().clipboard = {LibraryClipboard::Folder, LibraryClipboard::Copy, 0};
    m_messages->answers = {MessageResponse::Yes};
    QVERIFY(!MoveCopyFolder(*m_window, LibraryClipboard::Copy));
    QCOMPARE(m_messages->asked.last().text,
             u"Cannot copy. A folder may not be deeper than 32 levels. Update aborted."_s);
    // What was made before the stop stays in the catalog, but W3 is not among it: S2 has been
    // created at the target without its wizard. The original S is whole, as nothing is removed.
    QCOMPARE(content(*m_catalog),
             changed(before, {}, {chain(29) + u"/S"_s, chain(29) + u"/S/S2"_s}));
    QCOMPARE(m_catalog->value(u"PRAGMA integrity_check"_s), u"ok"_s);
    // A copy that stopped counts as not done, so the clipboard is kept.
    QVERIFY(!libraryProcess().clipboard.isEmpty());
}

void tst_MoveCopy::copyIntoItsOwnSubtreeIsRefused()
{
    const QStringList before = content(*m_catalog);
    const qint32 a = m_window->outline.folderKey(m_window->rowOf(u"A"_s));
    const qint32 a1x = m_window->outline.folderKey(m_window->rowOf(u"A/A1/A1x"_s));
    QString error;
    // Called with keys and without a window, so the refusal has to come from DBCopyNode itself and
    // not from the checks that MoveCopyFolder makes for the user.
    QVERIFY(!DBCopyNode(a, a1x, error));
    QCOMPARE(error, u"The destination folder is a subfolder of the source folder."_s);
    QCOMPARE(content(*m_catalog), before);
}

void tst_MoveCopy::declinedConfirmationChangesNothing_data()
{
    // The folder A/A1 onto C, or the wizards c1 and c2 of C onto E, and the answer to "Confirm
    // move" or "Confirm copy".
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("answer");
    const int move = LibraryClipboard::Move;
    const int copy = LibraryClipboard::Copy;
    const int no = MessageResponse::No;
    const int cancel = MessageResponse::Cancel;
    QTest::newRow("folder move, No") << true << move << no;
    QTest::newRow("folder move, Cancel") << true << move << cancel;
    QTest::newRow("folder copy, No") << true << copy << no;
    QTest::newRow("folder copy, Cancel") << true << copy << cancel;
    QTest::newRow("wizards move, No") << false << move << no;
    QTest::newRow("wizards move, Cancel") << false << move << cancel;
    QTest::newRow("wizards copy, No") << false << copy << no;
    QTest::newRow("wizards copy, Cancel") << false << copy << cancel;
}

void tst_MoveCopy::declinedConfirmationChangesNothing()
{
    QFETCH(bool, folder);
    QFETCH(int, operation);
    QFETCH(int, answer);
    LibraryProcess &process = libraryProcess();
    MyOutline &outline = m_window->outline;
    const int c = m_window->rowOf(u"C"_s);
    if (folder) {
        const int source = m_window->rowOf(u"A/A1"_s);
        m_window->selectOutlineRow(source);
        m_window->targetRow = c;
        process.clipboard = {LibraryClipboard::Folder, operation, outline.folderKey(source)};
    } else {
        for (const QString &name : {u"c1"_s, u"c2"_s})
            process.SelectedWizardIDs.append(
                m_catalog
                    ->value(u"Select wzd_id from Wizard where tree_id = %1 and wzd_name = '%2'"_s
                                .arg(outline.folderKey(c))
                                .arg(name))
                    .toInt());
        m_window->targetRow = m_window->rowOf(u"E"_s);
        process.clipboard = {LibraryClipboard::Wizards, operation, 0};
    }
    // The state is recorded after all the calls of rowOf, since these reveal folders themselves
    // and would otherwise look like changes made by the code under test.
    const QStringList before = content(*m_catalog);
    const LibraryClipboard clipboard = process.clipboard;
    const QList<qint32> selected = process.SelectedWizardIDs;
    QStringList rows;
    // Path and picture together show a row that was added, removed, moved, expanded or collapsed.
    for (int row = 0; row < outline.outlineRowCount(); ++row)
        rows.append(outline.fullPath(row) + u'|' + QString::number(outline.folderPicture(row)));
    const int selectedRow = m_window->selectedOutlineRow();
    m_messages->answers = {answer};

    if (folder)
        (void)MoveCopyFolder(*m_window, operation); // declined: nothing to report
    else
        MoveCopyWizards(*m_window, operation);

    QCOMPARE(m_messages->asked.size(), 1); // the question alone, no message after it
    QCOMPARE(m_messages->asked.at(0).title,
             operation == LibraryClipboard::Move ? u"Confirm move"_s : u"Confirm copy"_s);
    QCOMPARE(content(*m_catalog), before);
    QCOMPARE(process.clipboard.Kind, clipboard.Kind);
    QCOMPARE(process.clipboard.Operation, clipboard.Operation);
    QCOMPARE(process.clipboard.FolderKey, clipboard.FolderKey);
    QCOMPARE(process.SelectedWizardIDs, selected);
    QStringList rowsAfter;
    for (int row = 0; row < outline.outlineRowCount(); ++row)
        rowsAfter.append(outline.fullPath(row) + u'|'
                         + QString::number(outline.folderPicture(row)));
    QCOMPARE(rowsAfter, rows);
    QCOMPARE(m_window->selectedOutlineRow(), selectedRow);
}

void tst_MoveCopy::wizardMoveAndCopy_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QStringList>("wizards");  // names in C, in SelectedWizardIDs
    QTest::addColumn<QString>("target");       // "": no target row
    QTest::addColumn<QList<int>>("answers");   // after the Yes to the first question
    QTest::addColumn<QStringList>("replaced"); // the names the replace question came for
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("added");

    const int move = LibraryClipboard::Move;
    const int copy = LibraryClipboard::Copy;
    const QStringList none;
    const int yes = MessageResponse::Yes;
    const int no = MessageResponse::No;
    const int all = MessageResponse::YesToAll;
    const int cancel = MessageResponse::Cancel;
    const QStringList three{u"c1"_s, u"c2"_s, u"c3"_s};

    QTest::newRow("no selection") << move << none << u"E"_s << QList<int>() << none
                                  << u"No selection has been made."_s << none << none;
    // An empty target becomes targetRow -1 in the test, not the root as in the folder tests.
    QTest::newRow("no target row") << copy << three << u""_s << QList<int>() << none
                                   << u"You must select a source folder."_s << none << none;
    QTest::newRow("onto their own folder")
        << move << three << u"C"_s << QList<int>() << none
        << u"The source and destination folders are the same."_s << none << none;
    QTest::newRow("move without a name that exists")
        << move << QStringList{u"c1"_s} << u"E"_s << QList<int>() << none << QString()
        << QStringList{u"C:c1=c1 of C"_s} << QStringList{u"E:c1=c1 of C"_s};
    // c1 has no namesake in E and is copied without a question. Yes for c2 puts "c2 of C" in the
    // place of "c2 of E", and No for c3 leaves E's own, so c3 is in neither list.
    QTest::newRow("copy, Yes replaces, No keeps")
        << copy << three << u"E"_s << QList<int>{yes, no} << QStringList{u"c2"_s, u"c3"_s}
        << QString() << QStringList{u"E:c2=c2 of E"_s}
        << QStringList{u"E:c1=c1 of C"_s, u"E:c2=c2 of C"_s};
    QTest::newRow("copy, Yes to All replaces the rest without asking")
        << copy << three << u"E"_s << QList<int>{all} << QStringList{u"c2"_s} << QString()
        << QStringList{u"E:c2=c2 of E"_s, u"E:c3=c3 of E"_s}
        << QStringList{u"E:c1=c1 of C"_s, u"E:c2=c2 of C"_s, u"E:c3=c3 of C"_s};
    // Cancel at c2 does not take back c1, which was copied before the question.
    QTest::newRow("copy, Cancel stops")
        << copy << three << u"E"_s << QList<int>{cancel} << QStringList{u"c2"_s} << QString()
        << none << QStringList{u"E:c1=c1 of C"_s};
    // c1 and c2 have left C by the time Cancel is given at c3, so c3 stays both in C and in E. The
    // message is empty, so this counts as carried out: the test expects the clipboard and the
    // selection to be emptied.
    QTest::newRow("move, Yes replaces, Cancel stops")
        << move << three << u"E"_s << QList<int>{yes, cancel} << QStringList{u"c2"_s, u"c3"_s}
        << QString() << QStringList{u"C:c1=c1 of C"_s, u"C:c2=c2 of C"_s, u"E:c2=c2 of E"_s}
        << QStringList{u"E:c1=c1 of C"_s, u"E:c2=c2 of C"_s};
}

void tst_MoveCopy::wizardMoveAndCopy()
{
    QFETCH(int, operation);
    QFETCH(QStringList, wizards);
    QFETCH(QString, target);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, replaced);
    QFETCH(QString, message);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, added);
    const QString word = operation == LibraryClipboard::Move ? u"move"_s : u"copy"_s;

    LibraryProcess &process = libraryProcess();
    const qint32 c = m_window->outline.folderKey(m_window->rowOf(u"C"_s));
    // The keys are appended in the order of the names, and the expected questions about replacing
    // follow that order.
    for (const QString &name : wizards)
        process.SelectedWizardIDs.append(
            m_catalog
                ->value(u"Select wzd_id from Wizard where tree_id = %1 and wzd_name = '%2'"_s.arg(c)
                            .arg(name))
                .toInt());
    process.clipboard = {LibraryClipboard::Wizards, operation, 0};
    m_window->targetRow = target.isEmpty() ? -1 : m_window->rowOf(target);
    const QStringList before = content(*m_catalog);
    // The first Yes answers "Confirm move" or "Confirm copy"; the answers of the data row are then
    // left for the questions about replacing.
    m_messages->answers = QList<int>{MessageResponse::Yes} + answers;

    MoveCopyWizards(*m_window, operation);

    QCOMPARE(content(*m_catalog), changed(before, removed, added));
    QCOMPARE(m_catalog->value(u"PRAGMA integrity_check"_s), u"ok"_s);
    QCOMPARE(m_window->listUpdates, 1);
    QStringList texts;
    for (const ScriptedMessages::Asked &asked : m_messages->asked)
        texts.append(asked.title + u": "_s + asked.text);
    QStringList expected;
    if (message.isEmpty()) {
        expected.append(u"Confirm "_s + word + u": Are you sure you want to "_s + word
                        + u" the selected wizards to \r\n'"_s + spaced(target) + u"'?"_s);
        for (const QString &name : replaced)
            expected.append(u"Confirm Replace: Wizard '"_s + name
                            + u"' already exists in the target folder. Do you want to replace "
                              "it?"_s);
        // Starts at 1 because message 0 is the confirmation, which has other buttons. The fourth
        // button, Cancel, is the default here.
        for (qsizetype i = 1; i < m_messages->asked.size(); ++i)
            QCOMPARE(m_messages->asked.at(i).buttons,
                     MessageButtons::YesNoYesToAllCancel | MessageButtons::DefaultButton4);
        QCOMPARE(process.clipboard.isEmpty(), operation == LibraryClipboard::Move);
        QCOMPARE(process.SelectedWizardIDs.isEmpty(), operation == LibraryClipboard::Move);
    } else {
        expected.append(defaultMessageTitle() + u": Cannot "_s + word + u". "_s + message);
        QVERIFY(!process.clipboard.isEmpty());
    }
    // Titles and texts are compared as one list, so a question too many, one missing or one in the
    // wrong order fails as well as a wrong wording.
    QCOMPARE(texts, expected);
}

void tst_MoveCopy::dragIconNumbers_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("requested");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("shown");
    // The numbers come in pairs 100 apart: 101 and 102 without Ctrl, 201 and 202 with it. A
    // request of 0 keeps the present icon and only adapts it to the key, so 202 with Ctrl released
    // gives 102. With no icon yet the result stays 0, even with Ctrl down.
    QTest::newRow("start of a drag from the list") << 0 << 101 << false << 101;
    QTest::newRow("start with Ctrl") << 0 << 101 << true << 201;
    QTest::newRow("over a folder") << 101 << 102 << false << 102;
    QTest::newRow("over a folder with Ctrl") << 101 << 102 << true << 202;
    QTest::newRow("the same icon again") << 102 << 102 << false << 102;
    QTest::newRow("refresh, Ctrl pressed") << 102 << 0 << true << 202;
    QTest::newRow("refresh, Ctrl released") << 202 << 0 << false << 102;
    QTest::newRow("refresh, Ctrl still down") << 201 << 0 << true << 201;
    QTest::newRow("refresh, Ctrl still up") << 101 << 0 << false << 101;
    QTest::newRow("refresh before any icon") << 0 << 0 << true << 0;
}

void tst_MoveCopy::dragIconNumbers()
{
    QFETCH(int, current);
    QFETCH(int, requested);
    QFETCH(bool, ctrl);
    QFETCH(int, shown);
    QCOMPARE(nextDragIcon(current, requested, ctrl), shown);
}

void tst_MoveCopy::dragThresholds_data()
{
    QTest::addColumn<bool>("fromList");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("starts");
    // CharHeight 200 twips: the list starts past 10 twips down or 30 across; RowHeight 240: the
    // outline past 120 down.
    QTest::newRow("list, 10 down") << true << 0 << 10 << false;
    // The limit itself does not start a drag, only a distance beyond it, and the direction does
    // not matter: 10 is too little, -11 is enough.
    QTest::newRow("list, 11 up") << true << 0 << -11 << true;
    QTest::newRow("list, 30 across") << true << 30 << 0 << false;
    QTest::newRow("list, 31 across") << true << -31 << 0 << true;
    QTest::newRow("outline, 120 down") << false << 0 << 120 << false;
    QTest::newRow("outline, 121 up") << false << 0 << -121 << true;
    // For the outline the horizontal distance is not even passed on, so 2000 twips across start
    // nothing.
    QTest::newRow("outline, across only") << false << 2000 << 0 << false;
}

void tst_MoveCopy::dragThresholds()
{
    QFETCH(bool, fromList);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, starts);
    QCOMPARE(fromList ? listDragStarts(dx, dy, 200) : outlineDragStarts(dy, 240), starts);
}

void tst_MoveCopy::dragDataOfAnotherWindow()
{
    // The caller owns the returned data, and the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QMimeData> data(libraryDragData(DragOrigin::List, {21, 22}, u"one"_s));
    QList<qint32> keys;
    // The name given when the data was made must be given again to get the origin and the keys
    // back. With "two" below, the same data counts as foreign and gives None.
    QCOMPARE(libraryDragOrigin(data.get(), u"one"_s, &keys), DragOrigin::List);
    QCOMPARE(keys, (QList<qint32>{21, 22}));
    QCOMPARE(libraryDragOrigin(data.get(), u"two"_s), DragOrigin::None);
    QMimeData text;
    // Plain text is not taken for a drag of the library, even when it names the window, an origin
    // and a key.
    text.setText(u"one\nlist\n21"_s);
    QCOMPARE(libraryDragOrigin(&text, u"one"_s), DragOrigin::None);
}

// The guiless main creates a QCoreApplication only, so these tests run without a display, and
// nothing here may create a widget.
QTEST_GUILESS_MAIN(tst_MoveCopy)
#include "tst_movecopy.moc"
