/*
 * Exercises the list model that shows the wizards of one folder, together with the helpers that
 * keep a selection across a refill, measure a name column and word a caption. A test builds a
 * Fixture, which stores a catalog of its own and holds a list that is still empty; the list has to
 * be filled from the folder before its rows can be asked for. Changes by another program are
 * played through a second connection to the same catalog. Selections travel as wizard keys,
 * because row numbers change with sorting and deletion.
 */
#include "library/catalogchecks.h"
#include "library/libraryclipboard.h"
#include "library/listselection.h"
#include "library/mylist.h"
#include "library/wizardlistlayout.h"

#include "core/catalogdb.h"
#include "core/sqldatabase.h"
#include "support/testcatalog.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Names and descriptions that the catalog orders in ways a plain comparison of the texts does
// not: letter case, "|" (stored as character code 1), letters outside ASCII (not folded), a
// character beyond U+FFFF (after U+FF21 by code point, before it in UTF-16), empty and Null
// descriptions, descriptions equal but for letter case.
const QList<WizardRow> sampleWizards = {
    {1101, 0, u"beta"_s, u"Same"_s},      {1102, 0, u"Alpha"_s, u"same"_s},
    {1103, 0, u"alpha2"_s, u""_s},        {1104, 0, u"Zed"_s, u"a"_s},
    {1105, 0, u"_under"_s, std::nullopt}, {1106, 0, u"pipe|x"_s, std::nullopt},
    {1107, 0, u"pipe-y"_s, u"b"_s},       {1108, 0, u"\u00C9mile"_s, u"a"_s},
    {1109, 0, u"\uFF21"_s, u"Z"_s},       {1110, 0, u"\U0001D11E"_s, u"c"_s},
};

// "_" (0x5F) comes before "a" (0x61) but after "Z" (0x5A), so "_under" is first only if letters
// are compared in lower case. "pipe|x" precedes "pipe-y" because code 1 is below "-" (0x2D),
// although "|" itself is above it.
const QStringList byName = {u"_under"_s, u"Alpha"_s, u"alpha2"_s,     u"beta"_s,   u"pipe|x"_s,
                            u"pipe-y"_s, u"Zed"_s,   u"\u00C9mile"_s, u"\uFF21"_s, u"\U0001D11E"_s};
// Null descriptions come first, then the empty one, then the texts. Equal descriptions fall back
// on the name: "same" and "Same" count as equal, so Alpha precedes beta although beta has the
// lower key.
const QStringList byDescription
    = {u"_under"_s, u"pipe|x"_s,     u"alpha2"_s, u"Zed"_s,  u"\u00C9mile"_s,
       u"pipe-y"_s, u"\U0001D11E"_s, u"Alpha"_s,  u"beta"_s, u"\uFF21"_s};

// A catalog with one folder of wizards and a list checked by the model tester.
struct Fixture
{
    // Stores the wizards but leaves the list empty, so that a test chooses the order and checks
    // the result of its own fill.
    explicit Fixture(const QList<WizardRow> &wizards = sampleWizards)
    {
        // The folder comes first because its key goes into the wizard rows; the folder 0 in the
        // sample table is only a placeholder.
        folder = storeFolder(RootFolderID, u"Folder"_s);
        QList<WizardRow> rows = wizards;
        for (WizardRow &row : rows)
            row.folder = folder;
        storeWizardRows(rows);
    }

    QStringList shownNames() const { return list.names(); }
    // Gives -1 for a name that is not shown. The first match counts, so names within a fixture
    // have to differ.
    int rowOf(const QString &name) const { return int(list.names().indexOf(name)); }
    qint32 keyOf(const QString &name) const { return list.wizardId(rowOf(name)); }
    QStringList namesOf(const QList<int> &rows) const
    {
        QStringList names;
        for (int row : rows)
            names.append(list.name(row));
        return names;
    }
    // Works on a connection of its own, past the list, which keeps its old rows until it is filled
    // again. A failed check in here marks the test as failed but returns only from this helper.
    void otherProgramRuns(const QString &sql) const
    {
        DbError error;
        auto db = SqlDatabase::open(catalog.path(), error);
        QVERIFY2(db && db->execute(sql, error), qPrintable(error.description));
    }

    // Members are built in this order and destroyed in reverse, so the catalog outlives the list.
    TestCatalog catalog;
    qint32 folder = 0;
    MyList list;
    // Declared after the list because it attaches to it on construction. In Fatal mode a model
    // signal or index that breaks the rules ends the run at once.
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Some slots share their name with the free function they check, which they
// hide inside the class; those calls therefore need the leading "::".
class tst_MyList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillAndSortAgree_data();
    void fillAndSortAgree();
    void sortDescending();
    void rowsAndColumns();
    void sortKeepsTheSelection();
    void savedListSelection_data();
    void savedListSelection();
    void restoredListSelection_data();
    void restoredListSelection();
    void singleSelectedWizard_data();
    void singleSelectedWizard();
    void maxNameWidth_data();
    void maxNameWidth();
    void contentsCaption_data();
    void contentsCaption();
    void failedFill();
    void wizardDeletedByAnotherProgram();
};

void tst_MyList::fillAndSortAgree_data()
{
    QTest::addColumn<int>("sortMethod");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("by name") << SortByName << byName;
    QTest::newRow("by description") << SortByDescription << byDescription;
}

// The catalog's order, and the same order when the list sorts itself from the other one.
void tst_MyList::fillAndSortAgree()
{
    QFETCH(int, sortMethod);
    QFETCH(QStringList, names);
    Fixture f;
    QString error;
    QVERIFY2(f.list.fill(f.folder, sortMethod, error), qPrintable(error));
    QCOMPARE(f.shownNames(), names);
    QCOMPARE(f.list.sortMethod(), sortMethod);

    // Filling in the other order first gives sortBy real work to do; without it the list would
    // already be in the wanted order.
    const int other = sortMethod == SortByName ? SortByDescription : SortByName;
    QVERIFY(f.list.fill(f.folder, other, error));
    QVERIFY(f.shownNames() != names);
    f.list.sortBy(sortMethod);
    QCOMPARE(f.shownNames(), names);
    QCOMPARE(f.list.sortMethod(), sortMethod);
    // Looking up a row by key has to follow the sort as well, so a lookup left over from the fill
    // would show here.
    for (const QString &name : names)
        QCOMPARE(f.list.rowOfWizard(f.keyOf(name)), f.rowOf(name));
}

void tst_MyList::sortDescending()
{
    Fixture f;
    QString error;
    QVERIFY(f.list.fill(f.folder, SortByName, error));
    // Goes through the standard model call, as a view's header would. The sort method afterwards
    // names the column only and says nothing of the direction.
    f.list.sort(MyList::NameColumn, Qt::DescendingOrder);
    QStringList reversed = byName;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(f.shownNames(), reversed);
    QCOMPARE(f.list.sortMethod(), SortByName);
}

void tst_MyList::rowsAndColumns()
{
    Fixture f({{1201, 0, u"plain"_s, u"its description"_s}});
    // Another tool may store names with blanks around them; the list shows them trimmed.
    f.otherProgramRuns(u"Insert into Wizard (wzd_id, tree_id, wzd_name, wzd_desc) values (1202, "
                       "%1, '  padded  ', 'x')"_s.arg(f.folder));
    QString error;
    QVERIFY(f.list.fill(f.folder, SortByName, error));
    QCOMPARE(f.shownNames(), (QStringList{u"padded"_s, u"plain"_s}));
    // "padded" takes row 0, so row 1 is the wizard with key 1201.
    const QModelIndex name = f.list.index(1, MyList::NameColumn);
    const QModelIndex description = f.list.index(1, MyList::DescriptionColumn);
    QCOMPARE(name.data().toString(), u"plain"_s);
    QCOMPARE(description.data().toString(), u"its description"_s);
    QCOMPARE(name.data(MyList::WizardIdRole).toInt(), 1201);
    // The key is given in both columns, so a caller need not first move to the name column.
    QCOMPARE(description.data(MyList::WizardIdRole).toInt(), 1201);
    QCOMPARE(name.data(MyList::ListTextRole).toString(), u"plain\tits description"_s);
    QCOMPARE(f.list.headerData(MyList::NameColumn, Qt::Horizontal).toString(), u"Name"_s);
    QCOMPARE(f.list.headerData(MyList::DescriptionColumn, Qt::Horizontal).toString(),
             u"Description"_s);
    QCOMPARE(f.list.folderKey(), f.folder);
    // The two rows are 0 and 1; row 2 is past the end and gives 0, which stands for no wizard. An
    // unknown key gives row -1.
    QCOMPARE(f.list.wizardId(2), 0);
    QCOMPARE(f.list.rowOfWizard(4711), -1);
}

// Sorting by description keeps the selected wizards selected.
void tst_MyList::sortKeepsTheSelection()
{
    Fixture f;
    QString error;
    QVERIFY(f.list.fill(f.folder, SortByName, error));
    // The selection model holds persistent indexes, so the sort has to move them along with the
    // rows. By name the three are rows 3, 6 and 4, by description 8, 3 and 1; a selection left on
    // the old row 3 would change from beta to Zed.
    QItemSelectionModel selection(&f.list);
    for (const QString &name : {u"beta"_s, u"Zed"_s, u"pipe|x"_s})
        selection.select(f.list.index(f.rowOf(name), 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the three selected ones.
    selection.setCurrentIndex(f.list.index(f.rowOf(u"Zed"_s), 0), QItemSelectionModel::NoUpdate);
    f.list.sortBy(SortByDescription);
    QStringList selected;
    for (const QModelIndex &index : selection.selectedRows())
        selected.append(index.data().toString());
    // Puts the names in a fixed order for the comparison; this sort minds letter case, hence "Zed"
    // before "beta".
    selected.sort();
    QCOMPARE(selected, (QStringList{u"Zed"_s, u"beta"_s, u"pipe|x"_s}));
    QCOMPARE(selection.currentIndex().data().toString(), u"Zed"_s);
}

// The row numbers refer to the order by name: 1 is Alpha, 3 is beta, 6 is Zed. Rows 6, 1, 3, 1
// therefore give Alpha, beta, Zed, sorted by row and without the repeat.
void tst_MyList::savedListSelection_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("names"); // the wizards kept, top to bottom
    QTest::addColumn<int>("kind");

    QTest::newRow("nothing selected") << QList<int>() << QStringList() << LibraryClipboard::Empty;
    QTest::newRow("one row") << QList<int>{3} << QStringList{u"beta"_s}
                             << LibraryClipboard::Wizards;
    QTest::newRow("rows in any order, one twice")
        << QList<int>{6, 1, 3, 1} << QStringList{u"Alpha"_s, u"beta"_s, u"Zed"_s}
        << LibraryClipboard::Wizards;
    QTest::newRow("rows that are not there")
        << QList<int>{-1, 99} << QStringList() << LibraryClipboard::Empty;
}

void tst_MyList::savedListSelection()
{
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, names);
    QFETCH(int, kind);
    Fixture f;
    QString error;
    QVERIFY(f.list.fill(f.folder, SortByName, error));
    LibraryClipboard clipboard;
    // Both fields start with values the expected results can be told from: Kind has to be
    // overwritten, even when nothing is kept, while Operation has to stay as it was.
    clipboard.Kind = LibraryClipboard::Folder;
    clipboard.Operation = LibraryClipboard::Move;
    const QList<qint32> keys = ::savedListSelection(f.list, rows, clipboard);
    QList<qint32> expected;
    for (const QString &name : names)
        expected.append(f.keyOf(name));
    QCOMPARE(keys, expected);
    QCOMPARE(clipboard.Kind, kind);
    QCOMPARE(clipboard.Operation, LibraryClipboard::Move);
}

// The wizards are picked by name while the list is in name order, then looked for after a refill
// that may sort differently or find some of them gone.
void tst_MyList::restoredListSelection_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("deleted"); // by another program before the refill
    QTest::addColumn<int>("sortMethod");  // of the refill
    QTest::addColumn<int>("firstVisible");
    QTest::addColumn<QStringList>("restored");
    QTest::addColumn<bool>("firstBecomesCurrent");
    QTest::addColumn<int>("top");

    QTest::newRow("the same order") << QStringList{u"beta"_s, u"Zed"_s} << QString() << SortByName
                                    << 2 << QStringList{u"beta"_s, u"Zed"_s} << false << 2;
    // beta moves from row 3 to 8 and Zed from 6 to 3, yet beta is still expected first: the
    // restored rows follow the order of the saved keys, not that of the new list.
    QTest::newRow("sorted by description")
        << QStringList{u"beta"_s, u"Zed"_s} << QString() << SortByDescription << 2
        << QStringList{u"beta"_s, u"Zed"_s} << false << 2;
    QTest::newRow("a selected wizard deleted meanwhile")
        << QStringList{u"beta"_s, u"Zed"_s} << u"Zed"_s << SortByName << 0 << QStringList{u"beta"_s}
        << false << 0;
    // With no saved wizard left the first row is selected instead and also becomes current, so the
    // list does not end up without a selection.
    QTest::newRow("every selected wizard deleted meanwhile")
        << QStringList{u"beta"_s} << u"beta"_s << SortByName << 0 << QStringList{u"_under"_s}
        << true << 0;
    QTest::newRow("nothing was selected") << QStringList() << QString() << SortByDescription << 0
                                          << QStringList{u"_under"_s} << true << 0;
    // Ten wizards fill rows 0 to 9, so 10 is past the end and the top row is given as -1.
    QTest::newRow("the first visible row is past the end")
        << QStringList{u"beta"_s} << QString() << SortByName << 10 << QStringList{u"beta"_s}
        << false << -1;
    // Without rows there is nothing to fall back on, so the current row stays -1 too.
    QTest::newRow("an empty list")
        << QStringList{u"beta"_s} << u"*"_s << SortByName << 0 << QStringList() << false << -1;
}

void tst_MyList::restoredListSelection()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, deleted);
    QFETCH(int, sortMethod);
    QFETCH(int, firstVisible);
    QFETCH(QStringList, restored);
    QFETCH(bool, firstBecomesCurrent);
    QFETCH(int, top);
    Fixture f;
    QString error;
    QVERIFY(f.list.fill(f.folder, SortByName, error));
    QList<int> rows;
    for (const QString &name : selected)
        rows.append(f.rowOf(name));
    LibraryClipboard clipboard;
    const QList<qint32> keys = ::savedListSelection(f.list, rows, clipboard);
    // The list still holds its old rows here, so keyOf can find the key of the wizard that is
    // about to go; after the refill it could not.
    if (deleted == u"*"_s)
        f.otherProgramRuns(u"Delete from Wizard"_s);
    else if (!deleted.isEmpty())
        f.otherProgramRuns(u"Delete from Wizard where wzd_id = %1"_s.arg(f.keyOf(deleted)));

    QVERIFY(f.list.fill(f.folder, sortMethod, error));
    const ListSelection selection = ::restoredListSelection(f.list, keys, firstVisible);
    QStringList names = f.namesOf(selection.rows);
    QCOMPARE(names, restored);
    // The current row is set only when the first row stands in for a lost or empty selection.
    QCOMPARE(selection.currentRow, firstBecomesCurrent ? 0 : -1);
    QCOMPARE(selection.topRow, top);
}

void tst_MyList::singleSelectedWizard_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("wizard"); // empty: none; "several": -1
    QTest::newRow("none") << QList<int>() << QString();
    QTest::newRow("one") << QList<int>{3} << u"beta"_s;
    QTest::newRow("several") << QList<int>{1, 3} << u"several"_s;
}

void tst_MyList::singleSelectedWizard()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, wizard);
    Fixture f;
    QString error;
    QVERIFY(f.list.fill(f.folder, SortByName, error));
    // Three kinds of answer share one number: 0 for no selection, -1 for more than one row,
    // otherwise the wizard's key.
    const qint32 expected = wizard.isEmpty() ? 0 : wizard == u"several"_s ? -1 : f.keyOf(wizard);
    QCOMPARE(::singleSelectedWizard(f.list, rows), expected);
}

// The width is that of the longest name plus one "X", but at least five "X". Ten characters give
// 1000 + 100 = 1100, five give 600, and four give exactly the minimum of 500.
void tst_MyList::maxNameWidth_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("width");

    // Each character 100 twips wide, "X" too.
    QTest::newRow("a tab stop right of the longer name")
        << QStringList{u"ab"_s, u"abcdefghij"_s} << 1100;
    QTest::newRow("only very short names") << QStringList{u"a"_s, u"b"_s} << 500;
    QTest::newRow("no names") << QStringList() << 500;
    QTest::newRow("exactly five widths") << QStringList{u"abcd"_s} << 500;
    QTest::newRow("just over five widths") << QStringList{u"abcde"_s} << 600;
}

void tst_MyList::maxNameWidth()
{
    QFETCH(QStringList, names);
    QFETCH(int, width);
    // The text measurement is passed in as a function, so the sum can be checked without a font or
    // a window.
    QCOMPARE(::maxNameWidth(names, [](const QString &text) { return int(text.size()) * 100; }),
             width);
}

void tst_MyList::contentsCaption_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    // The root's name begins with a blank of its own, which the caption keeps.
    QTest::newRow("the root") << u" Catalog"_s << u"Contents of ' Catalog'"_s;
    QTest::newRow("a folder") << u" Catalog\\Forms\\Dialogs"_s
                              << u"Contents of ' Catalog\\Forms\\Dialogs'"_s;
}

void tst_MyList::contentsCaption()
{
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QCOMPARE(::contentsCaption(path), caption);
}

// refill takes no folder or order and so relies on the fill before it. When the login fails the
// list ends up empty instead of showing rows it could not confirm, and no login is left open.
void tst_MyList::failedFill()
{
    Fixture f;
    QString error;
    QVERIFY(f.list.fill(f.folder, SortByName, error));
    dbSetDatabaseName(f.catalog.folder() + u"/missing.mdb"_s);
    QVERIFY(!f.list.refill(error));
    QVERIFY2(error.startsWith(u"Error occurred in DBLogin: "_s), qPrintable(error));
    QCOMPARE(f.list.rowCount(), 0);
    QCOMPARE(dbLoginDepth(), 0);
}

// An action on a wizard that another program deleted meanwhile finds out before it acts, and
// Refresh shows the list without it.
void tst_MyList::wizardDeletedByAnotherProgram()
{
    Fixture f;
    QString error;
    QVERIFY(f.list.fill(f.folder, SortByName, error));
    // Read before the deletion, since the name no longer leads to a key once the list has been
    // refilled.
    const qint32 beta = f.keyOf(u"beta"_s);
    QVERIFY(wizardStillThere(beta, u"beta"_s, error));
    f.otherProgramRuns(u"Delete from Wizard where wzd_id = %1"_s.arg(beta));
    QVERIFY(!wizardStillThere(beta, u"beta"_s, error));
    // The first comparison ties the check to the shared message function, the second pins the
    // wording the user reads.
    QCOMPARE(error, wizardGoneMessage(u"beta"_s));
    QCOMPARE(error, u"The wizard 'beta' is no longer in the catalog; another program may have "
                    "deleted it. Refresh shows the catalog as it is now."_s);
    QVERIFY(f.list.refill(error));
    QCOMPARE(f.list.rowOfWizard(beta), -1);
    QCOMPARE(f.list.rowCount(), sampleWizards.size() - 1);
}

// Runs with a core application only, so no display is needed. The class is declared in a source
// file, which is why the generated moc code is included below.
QTEST_GUILESS_MAIN(tst_MyList)
#include "tst_mylist.moc"
