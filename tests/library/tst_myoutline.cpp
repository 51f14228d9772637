/*
 * Exercises the outline of a catalog's folders, which reads subfolders only when a folder is
 * opened, and the changes made through it: create, rename, delete, refresh. Nearly all of it goes
 * through DBUpdateTree, which takes an action with a row, a key or a TreeClass and reports failure
 * by its result and an error text. An Outline stores the folders and joins the model to a test
 * window; rebuild has to run before rows can be used. Tests compare the outline as text, and often
 * the stored catalog too, since both must agree after success, refusal or a failing statement.
 */
#include "library/catalogchecks.h"
#include "library/expansionrecord.h"
#include "library/myoutline.h"

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/settings.h"
#include "core/sqldatabase.h"
#include "support/outlinetestwindow.h"
#include "support/testcatalog.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A----A1---A1x---A1x1
//  |    `A2---A2a
// B----B1
// C
const QStringList sampleTree
    = {u"A"_s, u"A/A1"_s, u"A/A1/A1x"_s, u"A/A1/A1x/A1x1"_s, u"A/A2"_s, u"A/A2/A2a"_s,
       u"B"_s, u"B/B1"_s, u"C"_s};

// Stores folders given as paths of unique names ("A/A1"), keys from 1001 on in that order, and
// returns the key of each name.
QHash<QString, qint32> storeTree(const QStringList &paths)
{
    // A parent has to be listed before its subfolders, because its key is looked up here by name.
    // For "A/A1/A1x" the last name but one is A1, already stored as 1002, and the new folder gets
    // 1003. Names have to be unique over the whole tree, not just among siblings, or a later
    // folder would replace the key of an earlier one.
    QHash<QString, qint32> keys;
    QList<TreeClass> rows;
    for (const QString &path : paths) {
        const QStringList names = path.split(u'/');
        TreeClass folder;
        folder.ID = 1001 + qint32(rows.size());
        folder.ParentID = names.size() > 1 ? keys.value(names.at(names.size() - 2)) : RootFolderID;
        folder.Name = names.last();
        keys.insert(folder.Name, folder.ID);
        rows.append(folder);
    }
    // If storing fails no keys are handed out, so a test can not go on with keys of folders that
    // do not exist.
    if (!storeFolderRows(rows))
        keys.clear();
    return keys;
}

// The folders of the large catalog: a chain L2 ... L32 (the deepest level), and Wide with 500
// subfolders S000 ... S499 that have 4468 subfolders between them: 5,000 folders in all.
constexpr int WideCount = 500;
// Counts the folders below the root, without the root itself; an outline with everything open
// therefore has one row more.
constexpr int LargeCatalogFolders = 5000;
constexpr qint32 WideKey = 3000;

// Stores the large tree under fixed keys: 2000 + level for the chain, 10000 + i for the folders in
// Wide, 20000 + g for those below them. The tests work out keys from these sums instead of asking
// for them.
bool storeLargeTree()
{
    QList<TreeClass> rows;
    const auto add = [&rows](qint32 id, qint32 parent, const QString &name) {
        TreeClass folder;
        folder.ID = id;
        folder.ParentID = parent;
        folder.Name = name;
        rows.append(folder);
    };
    // The root is level 1, so the chain starts at level 2 right below it, and L32 has 30 folders
    // between itself and the root.
    for (int level = 2; level <= 32; ++level)
        add(2000 + level, level == 2 ? RootFolderID : 2000 + level - 1, u"L%1"_s.arg(level));
    add(WideKey, RootFolderID, u"Wide"_s);
    // Three digits with leading zeros make the order by name the same as the order by number, so
    // S499 is the last row of Wide.
    for (int i = 0; i < WideCount; ++i)
        add(10000 + i, WideKey, u"S%1"_s.arg(i, 3, 10, QChar(u'0')));
    // The loop ends on the total, not on a count of its own. The chain, Wide and its 500
    // subfolders make 532, which leaves 4468 to be dealt out in turn: S000 to S467 get nine each,
    // S468 to S499 get eight.
    for (int g = 0; rows.size() < LargeCatalogFolders; ++g)
        add(20000 + g, 10000 + g % WideCount, u"G%1"_s.arg(g));
    return storeFolderRows(rows);
}

// The outline as it shows: two blanks a level, the text, and "+" for a folder whose subfolders
// are hidden, "-" for one whose subfolders are shown.
QStringList shown(const MyOutline &outline)
{
    QStringList rows;
    for (int row = 0; row < outline.outlineRowCount(); ++row) {
        const int picture = outline.folderPicture(row);
        // The root's text has a leading blank of its own, so " Catalog-" is indent 0, not half a
        // step. A folder without subfolders gets no sign at all.
        rows.append(QString(2 * outline.indent(row), u' ') + outline.rowText(row)
                    + (picture == MyOutline::SubfoldersHidden  ? u"+"_s
                       : picture == MyOutline::SubfoldersShown ? u"-"_s
                                                               : QString()));
    }
    return rows;
}

// Runs SQL on a connection of its own, as another program would.
void otherProgramRuns(const TestCatalog &catalog, const QStringList &statements)
{
    // The outline is not told of these changes and keeps showing what it read earlier. A check
    // that fails in here ends this helper, not the test that called it.
    DbError error;
    auto db = SqlDatabase::open(catalog.path(), error);
    QVERIFY2(db, qPrintable(error.description));
    for (const QString &sql : statements)
        QVERIFY2(db->execute(sql, error), qPrintable(sql + u": "_s + error.description));
    // Closed explicitly so that a failure on closing is noticed too, and before the outline goes
    // on with the catalog.
    QVERIFY(db->close(error));
}

// A catalog with folders, an outline over it checked by the model tester, and its window.
struct Outline
{
    // Stores the folders but does not read them into the outline, so a test can add to the catalog
    // or to the keys before it calls rebuild.
    explicit Outline(const QStringList &paths = sampleTree)
    {
        keys = storeTree(paths);
        // The root is not among the stored paths; with this entry the steps and data rows can name
        // it like any other folder.
        keys.insert(u"root"_s, RootFolderID);
    }

    // A name that was never stored gives 0, which the reveal actions take as no folder.
    qint32 key(const QString &name) const { return keys.value(name); }
    // A folder hidden in a collapsed one has no row, even though it is in the catalog; the result
    // is then below zero.
    int row(const QString &name) const { return model.findFolderRow(key(name)); }
    QString selected() const { return model.rowText(window.selectedOutlineRow()); }

    // Runs steps such as "expand A", "collapse A", "reveal A1x" (RevealFolder), "select A1x"
    // (RevealAndSelect), "branch A" (Expand Branch), "top 3" (scroll), "refresh": the first
    // failure's message, or an empty text.
    QString run(const QStringList &steps)
    {
        // Each step is split at its first blank, so "expand A1" becomes the verb "expand" and the
        // name "A1". Rows are looked up just before the step that needs them, because earlier
        // steps may have moved them.
        for (const QString &step : steps) {
            const QString verb = step.section(u' ', 0, 0);
            const QString name = step.section(u' ', 1);
            QString error;
            bool ok = true;
            if (verb == u"expand"_s)
                ok = model.DBUpdateTree(window, MyOutline::ExpandNode, error, row(name));
            else if (verb == u"collapse"_s)
                ok = model.DBUpdateTree(window, MyOutline::CollapseNode, error, row(name));
            else if (verb == u"reveal"_s)
                ok = model.DBUpdateTree(window, MyOutline::RevealFolder, error, key(name));
            else if (verb == u"select"_s)
                ok = model.DBUpdateTree(window, MyOutline::RevealAndSelect, error, key(name));
            else if (verb == u"branch"_s)
                ok = model.expandBranch(window, row(name), error);
            else if (verb == u"top"_s)
                window.setTopOutlineRow(name.toInt());
            else if (verb == u"refresh"_s)
                ok = model.DBUpdateTree(window, MyOutline::RefreshTree, error);
            else
                return u"no such step: "_s + step;
            // The step is put before the message with ": " between them; changedByAnotherProgram
            // cuts it off again there to compare the message alone.
            if (!ok)
                return step + u": "_s + error;
        }
        return {};
    }

    // Reads the root level afresh and, if a key is given, reveals and selects that folder. The
    // message goes to the test log because callers check only the result.
    bool rebuild(qint32 reveal = 0)
    {
        QString error;
        const bool ok = model.DBUpdateTree(window, MyOutline::RebuildRoot, error, reveal);
        if (!ok)
            qWarning("RebuildRoot: %s", qPrintable(error));
        return ok;
    }

    // The order matters: the tester and the window take the model when they are built, so it has
    // to come before them, and the catalog outlives all three.
    TestCatalog catalog;
    QHash<QString, qint32> keys;
    MyOutline model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    TestOutlineWindow window{model};
};

// What an outline of the sample tree shows right after rebuild: the root open, its folders closed.
// Other tests compare with it to say that nothing is open any more.
const QStringList rootLevel = {u" Catalog-"_s, u"  A+"_s, u"  B+"_s, u"  C"_s};

} // namespace

// The slots run in the order they are declared, each with an outline and a catalog of its own, so
// none depends on what another left behind.
class tst_MyOutline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rebuildRoot_data();
    void rebuildRoot();
    void lazyExpandAndCollapse_data();
    void lazyExpandAndCollapse();
    void expandAndCollapse_data();
    void expandAndCollapse();
    void expandShowsThePath();
    void expandBranchHoldsOneLogin();
    void eventsDuringTheStatusChangeTheOutline();
    void outlineRowAt_data();
    void outlineRowAt();
    void findParentRow_data();
    void findParentRow();
    void updateFolderPicture_data();
    void updateFolderPicture();
    void pictureQueryFails_data();
    void pictureQueryFails();
    void reveal_data();
    void reveal();
    void createFolderNode_data();
    void createFolderNode();
    void createFolderBelowTheDeepestLevel();
    void renameFolderNode_data();
    void renameFolderNode();
    void deleteFolderNode_data();
    void deleteFolderNode();
    void expansionRows_data();
    void expansionRows();
    void expansionKept_data();
    void expansionKept();
    void expansionRecordIgnoresBadValues();
    void listFolderFollowsChangedRows_data();
    void listFolderFollowsChangedRows();
    void changedByAnotherProgram_data();
    void changedByAnotherProgram();
    void failedLogin();
    void badArguments_data();
    void badArguments();
    void failingStatements_data();
    void failingStatements();
    void paths();
};

void tst_MyOutline::rebuildRoot_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("reveal");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("selected");

    // With no folders the root has no sign either; the picture tells of subfolders, not of being
    // the root.
    QTest::newRow("a catalog without folders")
        << QStringList() << QString() << QStringList{u" Catalog"_s} << u" Catalog"_s;
    QTest::newRow("the root level") << sampleTree << QString() << rootLevel << u" Catalog"_s;
    // Revealing opens the folders above the one asked for, here A and A1, but not A1x itself,
    // which keeps its "+".
    QTest::newRow("a folder revealed and selected")
        << sampleTree << u"A1x"_s
        << QStringList{u" Catalog-"_s, u"  A-"_s, u"    A1-"_s, u"      A1x+"_s,
                       u"    A2+"_s,   u"  B+"_s, u"  C"_s}
        << u"A1x"_s;
    // Rebuilding with a key that is no longer in the catalog still succeeds; the root is selected
    // instead. The RevealAndSelect action reports an error for the same key.
    QTest::newRow("a folder that has gone")
        << sampleTree << u"gone"_s << rootLevel << u" Catalog"_s;
}

void tst_MyOutline::rebuildRoot()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, reveal);
    QFETCH(QStringList, rows);
    QFETCH(QString, selected);
    Outline outline(tree);
    // A key that no stored folder has. An empty reveal name is not in the table at all and gives
    // key 0, so nothing is revealed.
    outline.keys.insert(u"gone"_s, 999999);
    QVERIFY(outline.rebuild(outline.key(reveal)));
    QCOMPARE(shown(outline.model), rows);
    QCOMPARE(outline.selected(), selected);
    QCOMPARE(outline.model.folderKey(0), RootFolderID);
    QCOMPARE(dbLoginDepth(), 0);
}

// The three rows at the start are the root, L2 and Wide. The counts that follow are written as 3
// plus what the steps open, so a folder read without being asked for makes the count too high.
void tst_MyOutline::lazyExpandAndCollapse_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("last");     // the last row as it shows
    QTest::addColumn<QString>("lastPath"); // and its path

    QTest::newRow("the root level only")
        << QStringList() << 3 << u"  Wide+"_s << u" Catalog\\Wide"_s;
    QTest::newRow("a folder of 500 subfolders") << QStringList{u"expand Wide"_s} << 3 + WideCount
                                                << u"    S499+"_s << u" Catalog\\Wide\\S499"_s;
    // S499 has eight subfolders: G499, G999, G1499 and so on up to G3999. They are sorted as text,
    // so G999 comes last, after G3999 and G499.
    QTest::newRow("one of the 500 subfolders")
        << QStringList{u"expand Wide"_s, u"expand S499"_s} << 3 + WideCount + 8 << u"      G999"_s
        << u" Catalog\\Wide\\S499\\G999"_s;
    // Collapsing Wide also takes away the rows of S000 that was open inside it, which brings the
    // count back to 3.
    QTest::newRow("the 500 subfolders collapsed")
        << QStringList{u"expand Wide"_s, u"expand S000"_s, u"collapse Wide"_s} << 3 << u"  Wide+"_s
        << u" Catalog\\Wide"_s;
    // L3 to L32 are 30 more rows. They go in below L2, so Wide remains the last row.
    QTest::newRow("a chain to the deepest level")
        << QStringList{u"reveal L32"_s} << 3 + 30 << u"  Wide+"_s << u" Catalog\\Wide"_s;
    // L16 stays visible and what is below it goes: L3 to L16 are 14 rows, 17 in all.
    QTest::newRow("the chain collapsed half way") << QStringList{u"reveal L32"_s, u"collapse L16"_s}
                                                  << 3 + 14 << u"  Wide+"_s << u" Catalog\\Wide"_s;
    QTest::newRow("the whole chain by Expand Branch")
        << QStringList{u"branch L2"_s} << 3 + 30 << u"  Wide+"_s << u" Catalog\\Wide"_s;
}

void tst_MyOutline::lazyExpandAndCollapse()
{
    QFETCH(QStringList, steps);
    QFETCH(int, rows);
    QFETCH(QString, last);
    QFETCH(QString, lastPath);
    // Starts without folders, since the large tree is stored by its own function. That one returns
    // no keys, so the names used in the steps are entered below by the same sums.
    Outline outline(QStringList{});
    QVERIFY(storeLargeTree());
    // Guards the numbers the data rows are built on. The root has a row of its own in the table,
    // with key -1, and is left out of the count.
    QCOMPARE(outline.catalog.value(u"select count(*) from Tree where tree_id <> -1"_s),
             QString::number(LargeCatalogFolders));
    for (int level = 2; level <= 32; ++level)
        outline.keys.insert(u"L%1"_s.arg(level), 2000 + level);
    outline.keys.insert(u"Wide"_s, WideKey);
    for (int i = 0; i < WideCount; ++i)
        outline.keys.insert(u"S%1"_s.arg(i, 3, 10, QChar(u'0')), 10000 + i);

    QVERIFY(outline.rebuild());
    QCOMPARE(outline.run(steps), QString());
    // Only what was opened is in the outline.
    QCOMPARE(outline.model.outlineRowCount(), rows);
    // Only the last row and its path are compared, as text for all the rows would say little more;
    // the count above already fixes how many there are.
    const int lastRow = rows - 1;
    QCOMPARE(shown(outline.model).last(), last);
    QCOMPARE(outline.model.fullPath(lastRow), lastPath);
    // The chain's rows, as far as they are shown, each one level deeper.
    for (int level = 2; level <= 32; ++level) {
        const int row = outline.row(u"L%1"_s.arg(level));
        // A hidden folder hides all below it, so the first one without a row ends the check.
        if (row < 0)
            break;
        QCOMPARE(outline.model.indent(row), level - 1);
        // The expected picture follows from the next link of the chain: no subfolders for L32,
        // shown if the next folder has a row, hidden otherwise. After "collapse L16" that makes
        // L16 hidden and L15 shown.
        QCOMPARE(outline.model.folderPicture(row), level == 32 ? int(MyOutline::NoSubfolders)
                                                   : outline.row(u"L%1"_s.arg(level + 1)) >= 0
                                                       ? int(MyOutline::SubfoldersShown)
                                                       : int(MyOutline::SubfoldersHidden));
    }
}

void tst_MyOutline::expandAndCollapse_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("rows");
    // Each folder that is really read puts one text on the status line, so the number of texts
    // shows whether a step read the catalog or was already satisfied.
    QTest::addColumn<int>("expansions"); // folders read, as the status line tells

    QTest::newRow("a folder") << QStringList{u"expand A"_s}
                              << QStringList{u" Catalog-"_s, u"  A-"_s, u"    A1+"_s,
                                             u"    A2+"_s,   u"  B+"_s, u"  C"_s}
                              << 1;
    // Expanding a folder that has nothing below it is no error; it changes no row and announces
    // nothing.
    QTest::newRow("a folder without subfolders") << QStringList{u"expand C"_s} << rootLevel << 0;
    // The second step finds B open already and reads nothing, so only one expansion is counted and
    // B1 is not added twice.
    QTest::newRow("an expanded folder again")
        << QStringList{u"expand B"_s, u"expand B"_s}
        << QStringList{u" Catalog-"_s, u"  A+"_s, u"  B-"_s, u"    B1"_s, u"  C"_s} << 1;
    QTest::newRow("a folder with an expanded subfolder, collapsed")
        << QStringList{u"expand A"_s, u"expand A1"_s, u"collapse A"_s} << rootLevel << 2;
    // Collapsing A forgets that A1 was open, so A1 comes back closed. A is read again, which makes
    // three: A, A1, A.
    QTest::newRow("collapsed and expanded again")
        << QStringList{u"expand A"_s, u"expand A1"_s, u"collapse A"_s, u"expand A"_s}
        << QStringList{u" Catalog-"_s, u"  A-"_s, u"    A1+"_s, u"    A2+"_s, u"  B+"_s, u"  C"_s}
        << 3;
    // Only the root's row is left, now with "+". Collapsing is not announced on the status line.
    QTest::newRow("the root collapsed")
        << QStringList{u"collapse root"_s} << QStringList{u" Catalog+"_s} << 0;
    QTest::newRow("a folder without subfolders collapsed")
        << QStringList{u"collapse C"_s} << rootLevel << 0;
    // A, A1, A1x and A2 are read. A1x1 and A2a have no subfolders and do not count.
    QTest::newRow("Expand Branch of a folder")
        << QStringList{u"branch A"_s}
        << QStringList{u" Catalog-"_s,  u"  A-"_s,         u"    A1-"_s,
                       u"      A1x-"_s, u"        A1x1"_s, u"    A2-"_s,
                       u"      A2a"_s,  u"  B+"_s,         u"  C"_s}
        << 4;
    // The root was opened by rebuild already and is not read again, which leaves the four folders
    // of A's branch and B.
    QTest::newRow("Expand Branch of the root")
        << QStringList{u"branch root"_s}
        << QStringList{u" Catalog-"_s,    u"  A-"_s,    u"    A1-"_s,   u"      A1x-"_s,
                       u"        A1x1"_s, u"    A2-"_s, u"      A2a"_s, u"  B-"_s,
                       u"    B1"_s,       u"  C"_s}
        << 5;
}

void tst_MyOutline::expandAndCollapse()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, rows);
    QFETCH(int, expansions);
    Outline outline;
    QVERIFY(outline.rebuild());
    // rebuild announces the root's expansion, which must not be counted among those of the steps.
    outline.window.statuses.clear();
    QCOMPARE(outline.run(steps), QString());
    QCOMPARE(shown(outline.model), rows);
    QCOMPARE(outline.window.statuses.size(), expansions);
    // Whether a row is expanded and which picture it has are asked separately, so the two have to
    // agree for every row after each sequence of steps.
    for (int row = 0; row < outline.model.outlineRowCount(); ++row)
        QCOMPARE(outline.model.isExpanded(row),
                 outline.model.folderPicture(row) == MyOutline::SubfoldersShown);
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_MyOutline::expandShowsThePath()
{
    Outline outline;
    QVERIFY(outline.rebuild());
    // The statuses are not cleared here, so the first of the three texts comes from rebuild. A1x
    // is made visible but not opened, hence no text for it.
    QCOMPARE(outline.run({u"reveal A1x"_s}), QString());
    QCOMPARE(outline.window.statuses,
             (QStringList{u"Expanding ' Catalog'"_s, u"Expanding ' Catalog\\A'"_s,
                          u"Expanding ' Catalog\\A\\A1'"_s}));
}

// Expand Branch logs in to the catalog once for all the folders it reads.
void tst_MyOutline::expandBranchHoldsOneLogin()
{
    Outline outline(QStringList{});
    QVERIFY(storeLargeTree());
    QVERIFY(outline.rebuild());
    // The logins made so far are taken as the base, so that those of rebuild do not count.
    const int logins = dbLoginCount();
    QString error;
    QVERIFY2(outline.model.expandBranch(outline.window, 0, error), qPrintable(error));
    QCOMPARE(dbLoginCount(), logins + 1);
    // All 5,000 folders and the root. One login held over all the reads spares a login per opened
    // folder.
    QCOMPARE(outline.model.outlineRowCount(), LargeCatalogFolders + 1);
}

// The window lets its events run while the status line shows; they may change the outline.
void tst_MyOutline::eventsDuringTheStatusChangeTheOutline()
{
    // The root is collapsed while the status line announces the expansion of A1. The row of A1 is
    // gone when control comes back, so ExpandNode may not go on with the row number it was given.
    Outline outline;
    QVERIFY(outline.rebuild());
    QCOMPARE(outline.run({u"expand A"_s}), QString());
    outline.window.duringStatus = [&outline](const QString &) {
        outline.window.duringStatus = nullptr;
        QString error;
        QVERIFY(outline.model.DBUpdateTree(outline.window, MyOutline::CollapseNode, error, 0));
    };
    QString error;
    // Asks for A1 and still expects success: that the folder vanished on the way is no error, and
    // no rows may be added for it.
    QVERIFY(outline.model.DBUpdateTree(outline.window, MyOutline::ExpandNode, error,
                                       outline.row(u"A1"_s)));
    // The collapse that came in between wins, and the outline shows the root alone.
    QCOMPARE(shown(outline.model), QStringList{u" Catalog+"_s});
}

void tst_MyOutline::outlineRowAt_data()
{
    // The outline with A expanded: " Catalog", A, A1, A2, B, C; rows 240 twips high. With the
    // drag's offset 0.25 the lines begin at 90, 330, 570, ... twips.
    QTest::addColumn<int>("y");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("top");        // the first visible row
    QTest::addColumn<QString>("folder"); // empty: no row
    QTest::addColumn<int>("line");

    // One twip above the first line gives line -1 and no row.
    QTest::newRow("above the first line") << 89 << 0.25 << 0 << QString() << -1;
    QTest::newRow("the first line") << 90 << 0.25 << 0 << u"root"_s << 0;
    // With offset 0.25 a line begins a quarter of a row lower than it is drawn, so a pointer in
    // the top 60 twips still means the row above.
    QTest::newRow("top quarter of a row: the row above") << 329 << 0.25 << 0 << u"root"_s << 0;
    QTest::newRow("below the top quarter: the row itself") << 330 << 0.25 << 0 << u"A"_s << 1;
    QTest::newRow("shown subfolders are counted") << 600 << 0.25 << 0 << u"A1"_s << 2;
    // Without the offset the lines begin at 30, 270, 510 twips, so 270 is already A and 269 still
    // the root.
    QTest::newRow("offset 0: a row from its top on") << 270 << 0.0 << 0 << u"A"_s << 1;
    QTest::newRow("offset 0: just above a row's top") << 269 << 0.0 << 0 << u"root"_s << 0;
    QTest::newRow("scrolled: lines count from the first visible row")
        << 90 << 0.25 << 2 << u"A1"_s << 0;
    QTest::newRow("the last row") << 90 + 5 * 240 << 0.25 << 0 << u"C"_s << 5;
    QTest::newRow("below the last row") << 90 + 6 * 240 << 0.25 << 0 << QString() << 6;
    QTest::newRow("scrolled, below the last row") << 90 + 4 * 240 << 0.25 << 2 << QString() << 4;
}

void tst_MyOutline::outlineRowAt()
{
    QFETCH(int, y);
    QFETCH(double, offset);
    QFETCH(int, top);
    QFETCH(QString, folder);
    QFETCH(int, line);
    Outline outline;
    QVERIFY(outline.rebuild());
    QCOMPARE(outline.run({u"expand A"_s}), QString());
    // Starts at a valid row, so the -1 expected for "no row" has to be written by the call.
    int row = 0;
    int visibleLine = 0;
    QCOMPARE(outline.model.OutlineRowAt(y, row, visibleLine, offset, top, 240), !folder.isEmpty());
    QCOMPARE(row, folder.isEmpty() ? -1 : outline.row(folder));
    QCOMPARE(visibleLine, line);
}

void tst_MyOutline::findParentRow_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("indent");
    QTest::addColumn<QString>("parent"); // empty: none

    QTest::newRow("a folder below the root") << u"A"_s << 1 << u"root"_s;
    QTest::newRow("a first subfolder") << u"A1"_s << 2 << u"A"_s;
    // The rows between A and A2 belong to A1 and are deeper, so the parent is not the row above
    // but the nearest earlier one with a smaller indent.
    QTest::newRow("a subfolder after an expanded one") << u"A2"_s << 2 << u"A"_s;
    QTest::newRow("the deepest shown") << u"A1x1"_s << 4 << u"A1x"_s;
    QTest::newRow("a folder below the root after a branch") << u"B"_s << 1 << u"root"_s;
    QTest::newRow("the root") << u"root"_s << 0 << QString();
}

void tst_MyOutline::findParentRow()
{
    QFETCH(QString, folder);
    QFETCH(int, indent);
    QFETCH(QString, parent);
    Outline outline;
    QVERIFY(outline.rebuild());
    // Gives the rows root, A, A1, A1x, A1x1, A2, B, C, numbered 0 to 7, with the longest distances
    // between a folder and its parent.
    QCOMPARE(outline.run({u"reveal A1x1"_s}), QString());
    // The folder goes in with its row alone; the action fills in the indent and the parent's row
    // and key. The root has no parent and gets row -1 with RootParentID.
    TreeClass node;
    node.OutLineIndex = outline.row(folder);
    QString error;
    QVERIFY(outline.model.DBUpdateTree(outline.window, MyOutline::FindParentRow, error, node));
    QCOMPARE(node.Indent, indent);
    QCOMPARE(node.ParentIndex, parent.isEmpty() ? -1 : outline.row(parent));
    QCOMPARE(node.ParentID, parent.isEmpty() ? RootParentID : outline.key(parent));
}

// The picture has to come from the catalog, since for a collapsed folder the outline holds no rows
// that could tell whether there is anything below it.
void tst_MyOutline::updateFolderPicture_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("otherProgram"); // statements run meanwhile
    QTest::addColumn<int>("picture");

    QTest::newRow("subfolders shown") << u"A"_s << QStringList() << int(MyOutline::SubfoldersShown);
    QTest::newRow("subfolders hidden")
        << u"B"_s << QStringList() << int(MyOutline::SubfoldersHidden);
    QTest::newRow("no subfolders") << u"C"_s << QStringList() << int(MyOutline::NoSubfolders);
    // Puts a new folder below key 1009, which is C; the folder had no sign before and now has
    // hidden subfolders.
    QTest::newRow("a subfolder added meanwhile")
        << u"C"_s
        << QStringList{u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (5000, 1009, "
                       "'New')"_s}
        << int(MyOutline::SubfoldersHidden);
    // Key 1008 is B1, the only folder in B, so B loses its sign without ever having been opened.
    QTest::newRow("the last subfolder deleted meanwhile")
        << u"B"_s << QStringList{u"Delete from Tree where tree_id = 1008"_s}
        << int(MyOutline::NoSubfolders);
}

void tst_MyOutline::updateFolderPicture()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, otherProgram);
    QFETCH(int, picture);
    Outline outline;
    QVERIFY(outline.rebuild());
    QCOMPARE(outline.run({u"expand A"_s}), QString());
    // The statements in the data rows have these two keys written out, so a change to the order of
    // the sample tree is noticed here first.
    QCOMPARE(outline.key(u"C"_s), 1009);
    QCOMPARE(outline.key(u"B1"_s), 1008);
    otherProgramRuns(outline.catalog, otherProgram);
    QString error;
    QVERIFY(outline.model.DBUpdateTree(outline.window, MyOutline::UpdateFolderPicture, error,
                                       outline.row(folder)));
    QCOMPARE(outline.model.folderPicture(outline.row(folder)), picture);
}

void tst_MyOutline::pictureQueryFails_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("fails");  // the action reports the failure
    QTest::addColumn<int>("picture"); // of A afterwards
    // The failed action leaves the picture A had before, with its subfolders shown.
    QTest::newRow("UpdateFolderPicture reports the query's failure")
        << int(MyOutline::UpdateFolderPicture) << true << int(MyOutline::SubfoldersShown);
    // The rows below A are gone by the time the query fails. The picture has to be the hidden one
    // all the same, or nothing would offer to open the folder again.
    QTest::newRow("CollapseNode reports it and leaves the folder to expand again")
        << int(MyOutline::CollapseNode) << true << int(MyOutline::SubfoldersHidden);
}

// The last query of the action fails.
void tst_MyOutline::pictureQueryFails()
{
    QFETCH(int, action);
    QFETCH(bool, fails);
    QFETCH(int, picture);
    // How many statements the action runs, counted by failing each in turn.
    int last = 0;
    // Each round starts over with a fresh outline and makes the action fail one statement later.
    // If an action ran three statements, rounds 1 to 3 would fire and round 4 would still have its
    // failure pending, which ends the loop with last = 3.
    for (int n = 1;; ++n) {
        Outline outline;
        QVERIFY(outline.rebuild());
        QCOMPARE(outline.run({u"expand A"_s}), QString());
        QString error;
        // Armed only after the outline is built and A is open, so that the count begins with the
        // first statement of the action itself.
        sqlFailNthStatement(n);
        outline.model.DBUpdateTree(outline.window, action, error, outline.row(u"A"_s));
        const bool fired = !sqlFailurePending();
        // Disarmed in any case; a failure still pending would otherwise strike the setup of the
        // next round.
        sqlFailNthStatement(0);
        if (!fired)
            break;
        last = n;
        // Stops a loop that would not end if the failure fired in every round.
        QVERIFY(n < 20);
    }
    // An action that ran no statement would leave nothing to fail, and the checks below would mean
    // nothing.
    QVERIFY(last > 0);
    Outline outline;
    QVERIFY(outline.rebuild());
    QCOMPARE(outline.run({u"expand A"_s}), QString());
    QString error;
    sqlFailNthStatement(last);
    const bool ok = outline.model.DBUpdateTree(outline.window, action, error, outline.row(u"A"_s));
    sqlFailNthStatement(0);
    // The message is compared only where a failure is expected, and the login has to be closed
    // either way.
    QCOMPARE(!ok, fails);
    if (fails)
        QCOMPARE(error, u"DBFetch: disk I/O error (injected)"_s);
    QCOMPARE(outline.model.folderPicture(outline.row(u"A"_s)), picture);
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_MyOutline::reveal_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("result"); // the row given back, as the folder's name

    // RevealFolder opens the way to the folder and gives back its row but leaves the selection on
    // the root; RevealAndSelect moves the selection as well.
    QTest::newRow("RevealFolder") << int(MyOutline::RevealFolder) << u"A1x1"_s << QString()
                                  << u" Catalog"_s << u"A1x1"_s;
    QTest::newRow("RevealAndSelect")
        << int(MyOutline::RevealAndSelect) << u"A1x1"_s << QString() << u"A1x1"_s << u"A1x1"_s;
    QTest::newRow("the root") << int(MyOutline::RevealAndSelect) << u"root"_s << QString()
                              << u" Catalog"_s << u"root"_s;
    QTest::newRow("a folder shown already")
        << int(MyOutline::RevealAndSelect) << u"B"_s << QString() << u"B"_s << u"B"_s;
    // Key 0 stands for no folder: the action succeeds and changes nothing, neither the selection
    // nor the row given back.
    QTest::newRow("no folder") << int(MyOutline::RevealAndSelect) << u"none"_s << QString()
                               << u" Catalog"_s << QString();
    // An unknown key, in contrast, is reported, with the message that has no path since the
    // outline can not name a folder it does not hold.
    QTest::newRow("a folder that is not there")
        << int(MyOutline::RevealAndSelect) << u"gone"_s << folderGoneMessage() << u" Catalog"_s
        << QString();
}

void tst_MyOutline::reveal()
{
    QFETCH(int, action);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QFETCH(QString, selected);
    QFETCH(QString, result);
    Outline outline;
    outline.keys.insert(u"none"_s, 0);
    outline.keys.insert(u"gone"_s, 999999);
    QVERIFY(outline.rebuild());
    // No row has the number -7, so it shows whether the action wrote the row or left it alone.
    qint32 row = -7;
    QString error;
    QCOMPARE(outline.model.DBUpdateTree(outline.window, action, error, outline.key(folder), &row),
             message.isEmpty());
    QCOMPARE(error, message);
    QCOMPARE(outline.selected(), selected);
    QCOMPARE(row, result.isEmpty() ? -7 : outline.row(result));
    // The two rows that reveal the deepest folder have to open the same way to it, and nothing
    // beside it: A2 stays closed.
    if (folder == u"A1x1"_s)
        QCOMPARE(shown(outline.model),
                 (QStringList{u" Catalog-"_s, u"  A-"_s, u"    A1-"_s, u"      A1x-"_s,
                              u"        A1x1"_s, u"    A2+"_s, u"  B+"_s, u"  C"_s}));
}

void tst_MyOutline::createFolderNode_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");

    // Before each: A1x revealed (A and A1 expanded), A2 expanded.
    const QStringList before = {u" Catalog-"_s, u"  A-"_s,      u"    A1-"_s, u"      A1x+"_s,
                                u"    A2-"_s,   u"      A2a"_s, u"  B+"_s,    u"  C"_s};
    // B is opened to show the new folder, which brings its older subfolder B1 into the outline as
    // well.
    QTest::newRow("in a collapsed folder")
        << u"B"_s << u"New"_s << QString()
        << QStringList{u" Catalog-"_s, u"  A-"_s, u"    A1-"_s, u"      A1x+"_s, u"    A2-"_s,
                       u"      A2a"_s, u"  B-"_s, u"    B1"_s,  u"    New"_s,    u"  C"_s};
    QTest::newRow("in a folder without subfolders")
        << u"C"_s << u"New"_s << QString()
        << QStringList{u" Catalog-"_s, u"  A-"_s, u"    A1-"_s, u"      A1x+"_s, u"    A2-"_s,
                       u"      A2a"_s, u"  B+"_s, u"  C-"_s,    u"    New"_s};
    // "A0" sorts before "A1", so the new row goes in above rows that are open and must not disturb
    // them.
    QTest::newRow("in a folder with expanded subfolders")
        << u"A"_s << u"A0"_s << QString()
        << QStringList{u" Catalog-"_s, u"  A-"_s,      u"    A0"_s, u"    A1-"_s, u"      A1x+"_s,
                       u"    A2-"_s,   u"      A2a"_s, u"  B+"_s,   u"  C"_s};
    // A digit sorts before the letters, so the folder comes first below the root.
    QTest::newRow("in the root") << u"root"_s << u"0 First"_s << QString()
                                 << QStringList{u" Catalog-"_s, u"  0 First"_s,  u"  A-"_s,
                                                u"    A1-"_s,   u"      A1x+"_s, u"    A2-"_s,
                                                u"      A2a"_s, u"  B+"_s,       u"  C"_s};
    // The blanks are taken off before the name is stored and shown.
    QTest::newRow("a name with blanks around it")
        << u"C"_s << u"  New  "_s << QString()
        << QStringList{u" Catalog-"_s, u"  A-"_s, u"    A1-"_s, u"      A1x+"_s, u"    A2-"_s,
                       u"      A2a"_s, u"  B+"_s, u"  C-"_s,    u"    New"_s};
    // Blanks alone count as no name, and the refusal leaves the outline as it was.
    QTest::newRow("no name") << u"C"_s << u"  "_s << u"A folder must have a name."_s << before;
    QTest::newRow("a backslash") << u"C"_s << u"a\\b"_s
                                 << u"You can not have a backslash in a folder name."_s << before;
    // Siblings' names are compared without regard to letter case, so "a2" clashes with A2.
    QTest::newRow("a sibling's name in other letters")
        << u"A"_s << u"a2"_s << u"Sub folder name already exists in target folder."_s << before;
    // An apostrophe ends a text in SQL, and a bar is stored as another character; both have to
    // come back as they were typed.
    QTest::newRow("an apostrophe and a bar")
        << u"C"_s << u"O'Neil|s"_s << QString()
        << QStringList{u" Catalog-"_s, u"  A-"_s, u"    A1-"_s, u"      A1x+"_s,  u"    A2-"_s,
                       u"      A2a"_s, u"  B+"_s, u"  C-"_s,    u"    O'Neil|s"_s};
}

void tst_MyOutline::createFolderNode()
{
    QFETCH(QString, parent);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    Outline outline;
    QVERIFY(outline.rebuild());
    // C is selected last, so that a refused creation can be seen to leave the selection where it
    // was, and a successful one to move it.
    QCOMPARE(outline.run({u"reveal A1x"_s, u"expand A2"_s, u"select C"_s}), QString());
    const QStringList catalogBefore = outline.catalog.dump();
    // The selection steps before may have updated the list, so counting starts from here.
    outline.window.listUpdates = 0;

    TreeClass folder;
    folder.Name = name;
    folder.ParentID = outline.key(parent);
    // The parent is given twice, by key for the catalog and by row for the outline.
    folder.ParentIndex = outline.row(parent);
    QString error;
    QCOMPARE(outline.model.DBUpdateTree(outline.window, MyOutline::CreateFolderNode, error, folder),
             message.isEmpty());
    QCOMPARE(error, message);
    QCOMPARE(shown(outline.model), rows);
    if (message.isEmpty()) {
        // The action writes the key of the new folder into ID, and the new folder becomes the
        // selected one.
        QCOMPARE(outline.model.folderKey(outline.window.selectedOutlineRow()), folder.ID);
        QString stored;
        // Reads the name back from the catalog with the new key and the parent together, so a
        // folder stored below the wrong parent is not found.
        QVERIFY(DBFetch(u"select tree_name from Tree where tree_id = %1 and tree_parent_id = %2"_s
                            .arg(folder.ID)
                            .arg(outline.key(parent)),
                        error, stored));
        QCOMPARE(stored, name.trimmed());
        // The selection has moved to another folder, so the list of its contents is brought up to
        // date, but just once.
        QCOMPARE(outline.window.listUpdates, 1);
    } else {
        // A refusal has to leave every trace out: the stored catalog, the selection and the list
        // are all as before.
        QCOMPARE(outline.catalog.dump(), catalogBefore);
        QCOMPARE(outline.selected(), u"C"_s);
        QCOMPARE(outline.window.listUpdates, 0);
    }
}

void tst_MyOutline::createFolderBelowTheDeepestLevel()
{
    Outline outline(QStringList{});
    QVERIFY(storeLargeTree());
    // Opens the whole chain and selects L32, which is at level 32, the deepest allowed.
    QVERIFY(outline.rebuild(2032));
    QCOMPARE(outline.selected(), u"L32"_s);
    TreeClass folder;
    folder.Name = u"Deeper"_s;
    folder.ParentID = 2032;
    folder.ParentIndex = outline.window.selectedOutlineRow();
    QString error;
    QVERIFY(
        !outline.model.DBUpdateTree(outline.window, MyOutline::CreateFolderNode, error, folder));
    QCOMPARE(error, u"A folder may not be deeper than 32 levels. Update aborted."_s);
    // The same folder goes beside L32 instead of below it. Its parent L31 is at level 31, so the
    // new one is at level 32, which is still allowed; its indent is one less, 31.
    folder.ParentID = 2031;
    folder.ParentIndex = outline.model.findFolderRow(2031);
    QVERIFY2(outline.model.DBUpdateTree(outline.window, MyOutline::CreateFolderNode, error, folder),
             qPrintable(error));
    QCOMPARE(outline.model.indent(outline.window.selectedOutlineRow()), 31);
    QCOMPARE(outline.selected(), u"Deeper"_s);
}

void tst_MyOutline::renameFolderNode_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("rowGiven"); // how far the row given is off the folder's own
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text"); // the folder's text afterwards

    QTest::newRow("a new name") << u"A1"_s << 0 << u"Renamed"_s << QString() << u"Renamed"_s;
    // The folder must not be taken for a sibling of its own name, or confirming an unchanged name
    // would be refused.
    QTest::newRow("its own name") << u"A1"_s << 0 << u"A1"_s << QString() << u"A1"_s;
    // A change of letter case alone is a real change and has to be stored, although the names
    // count as equal in the search for a sibling's name.
    QTest::newRow("its own name in other letters")
        << u"A1"_s << 0 << u"a1"_s << QString() << u"a1"_s;
    QTest::newRow("blanks around the name")
        << u"A1"_s << 0 << u"  Renamed "_s << QString() << u"Renamed"_s;
    QTest::newRow("a sibling's name")
        << u"A1"_s << 0 << u"A2"_s << u"Sub folder name already exists in target folder."_s
        << u"A1"_s;
    QTest::newRow("no name") << u"A1"_s << 0 << u""_s << u"You must enter a folder name."_s
                             << u"A1"_s;
    QTest::newRow("a backslash") << u"A1"_s << 0 << u"x\\y"_s
                                 << u"You can not have a backslash in a folder name."_s << u"A1"_s;
    // The refusal comes before any change, so the root keeps its text with the leading blank.
    QTest::newRow("the root") << u"root"_s << 0 << u"Top"_s
                              << u"The catalog itself can not be renamed."_s << u" Catalog"_s;
    // The row given is that of A1x, one below A1. The folder has to be found by its key, or the
    // wrong row would get the new name.
    QTest::newRow("a row number that went stale")
        << u"A1"_s << 1 << u"Renamed"_s << QString() << u"Renamed"_s;
}

void tst_MyOutline::renameFolderNode()
{
    QFETCH(QString, folder);
    QFETCH(int, rowGiven);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, text);
    Outline outline;
    QVERIFY(outline.rebuild());
    // Opens the branch below A1, so the check can see that the rows further down survive and show
    // the new name in their paths.
    QCOMPARE(outline.run({u"reveal A1x1"_s}), QString());
    const QStringList before = shown(outline.model);
    const QStringList catalogBefore = outline.catalog.dump();

    TreeClass node;
    node.ID = outline.key(folder);
    node.Name = name;
    node.OutLineIndex = outline.row(folder) + rowGiven;
    QString error;
    QCOMPARE(outline.model.DBUpdateTree(outline.window, MyOutline::RenameFolderNode, error, node),
             message.isEmpty());
    QCOMPARE(error, message);
    // The row is looked up again by key, since a new name may change the order among the siblings.
    QCOMPARE(outline.model.rowText(outline.row(folder)), text);
    if (message.isEmpty()) {
        QCOMPARE(
            outline.catalog.value(u"select tree_name from Tree where tree_id = %1"_s.arg(node.ID)),
            text);
        // The row below it, which the stale row number pointed at, keeps its name.
        QCOMPARE(outline.model.rowText(outline.row(u"A1x"_s)), u"A1x"_s);
        // Paths are put together from the names as they are now: with "a1" this one reads "
        // Catalog\A\a1\A1x\A1x1".
        QCOMPARE(outline.model.fullPath(outline.row(u"A1x1"_s)),
                 u" Catalog\\A\\"_s + text + u"\\A1x\\A1x1"_s);
    } else {
        QCOMPARE(shown(outline.model), before);
        QCOMPARE(outline.catalog.dump(), catalogBefore);
    }
}

void tst_MyOutline::deleteFolderNode_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("rows");

    const int yes = MessageResponse::Yes;
    // Before each: A1x and B revealed.
    const QStringList before = {u" Catalog-"_s, u"  A-"_s, u"    A1-"_s, u"      A1x+"_s,
                                u"    A2+"_s,   u"  B-"_s, u"    B1"_s,  u"  C"_s};
    // The question shows the path with blanks around the backslashes, not in the form in which
    // fullPath gives it.
    const QString askA1 = u"Are you sure you want to delete folder \r\n' Catalog \\ A \\ A1' and "
                          "all of its contents?"_s;
    // The three are A1 itself, A1x and A1x1. The last of them is not in the outline at this point,
    // so the count has to come from the catalog.
    const QString countA1 = u"3 folders and 0 wizards will be deleted by this action. Continue?"_s;
    // The root is passed over without a question, and that is not reported as an error.
    QTest::newRow("the root") << u"root"_s << QList<int>{yes} << QStringList() << before;
    QTest::newRow("answered No") << u"A1"_s << QList<int>{MessageResponse::No} << QStringList{askA1}
                                 << before;
    QTest::newRow("answered Cancel")
        << u"A1"_s << QList<int>{MessageResponse::Cancel} << QStringList{askA1} << before;
    QTest::newRow("a folder with subfolders")
        << u"A1"_s << QList<int>{yes, yes} << QStringList{askA1, countA1}
        << QStringList{u" Catalog-"_s, u"  A-"_s, u"    A2+"_s, u"  B-"_s, u"    B1"_s, u"  C"_s};
    // Nothing may be deleted before the second answer, so declining the count leaves the folder
    // and all below it.
    QTest::newRow("the count declined")
        << u"A1"_s << QList<int>{yes, MessageResponse::No} << QStringList{askA1, countA1} << before;
    // B1 has nothing below it, so the second question with the count is left out. B was open and
    // now has no subfolders, which takes its sign away.
    QTest::newRow("the last subfolder")
        << u"B1"_s << QList<int>{yes}
        << QStringList{u"Are you sure you want to delete folder \r\n' Catalog \\ B \\ B1' and all "
                       "of its contents?"_s}
        << QStringList{u" Catalog-"_s, u"  A-"_s, u"    A1-"_s, u"      A1x+"_s,
                       u"    A2+"_s,   u"  B"_s,  u"  C"_s};
}

void tst_MyOutline::deleteFolderNode()
{
    QFETCH(QString, folder);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, rows);
    Outline outline;
    QVERIFY(outline.rebuild());
    QCOMPARE(outline.run({u"reveal A1x"_s, u"expand B"_s}), QString());
    const QStringList before = shown(outline.model);
    const QStringList catalogBefore = outline.catalog.dump();
    ScriptedMessages messages;
    // The answers are handed out in the order of the questions. A row with one answer and one
    // expected question therefore also says that no second question follows.
    messages.answers = answers;
    outline.window.listUpdates = 0;

    QString error;
    QVERIFY2(outline.model.DBUpdateTree(outline.window, MyOutline::DeleteFolderNode, error,
                                        outline.row(folder)),
             qPrintable(error));
    QStringList asked;
    for (const ScriptedMessages::Asked &question : std::as_const(messages.asked)) {
        asked.append(question.text);
        // The third button of Yes, No and Cancel is Cancel, so pressing Enter without reading
        // deletes nothing.
        QCOMPARE(question.title, u"Confirm Delete"_s);
        QCOMPARE(question.buttons, MessageButtons::YesNoCancel | MessageButtons::DefaultButton3);
    }
    QCOMPARE(asked, questions);
    QCOMPARE(shown(outline.model), rows);
    // The data rows do not say whether the folder goes; that follows from the expected rows being
    // different from those before.
    const bool deleted = rows != before;
    // The stored catalog has to change exactly when the outline does, and the folder's own row is
    // looked for as well.
    QCOMPARE(outline.catalog.dump() == catalogBefore, !deleted);
    QCOMPARE(outline.catalog.value(
                 u"select count(*) from Tree where tree_id = %1"_s.arg(outline.key(folder))),
             deleted ? u"0"_s : u"1"_s);
    QCOMPARE(outline.window.listUpdates, deleted ? 1 : 0);
}

// The input is the indent of each row, and the result is the fewest rows whose reveal opens
// everything again: the last shown subfolder of each open folder that has no open folder inside.
// Revealing it opens all above it, so those need no entry. The root's own folders are left out
// because they are shown anyway.
void tst_MyOutline::expansionRows_data()
{
    QTest::addColumn<QList<int>>("indents");
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("rows");

    QTest::newRow("the root alone") << QList<int>{0} << 0 << QList<int>();
    QTest::newRow("nothing below the root expanded") << QList<int>{0, 1, 1, 1} << 0 << QList<int>();
    QTest::newRow("one folder") << QList<int>{0, 1, 2, 2, 1} << 0 << QList<int>{3};
    QTest::newRow("one folder, last in the outline")
        << QList<int>{0, 1, 1, 2} << 0 << QList<int>{3};
    // Row 4 is the last folder in row 2, and row 8 the only one in row 7. Row 5 is needless: it
    // sits beside row 2, which revealing row 4 brings up already.
    QTest::newRow("nested, then another branch")
        << QList<int>{0, 1, 2, 3, 3, 2, 1, 1, 2} << 0 << QList<int>{4, 8};
    QTest::newRow("a sibling's branch after a deeper one")
        << QList<int>{0, 1, 2, 3, 4, 2, 3, 1} << 0 << QList<int>{4, 6};
    QTest::newRow("an expanded folder beside expanded ones")
        << QList<int>{0, 1, 2, 3, 2, 2, 3} << 0 << QList<int>{3, 6};
    // Starting from row 1 takes in only the deeper rows that follow it, up to row 4. Row 6 belongs
    // to the folder in row 5 and is left out.
    QTest::newRow("the subtree of a folder")
        << QList<int>{0, 1, 2, 3, 2, 1, 2} << 1 << QList<int>{3};
    // Row 1 is followed at once by a row of the same indent, so it shows nothing, and the open
    // folder after it does not count.
    QTest::newRow("the subtree of a folder that shows nothing")
        << QList<int>{0, 1, 1, 2} << 1 << QList<int>();
}

void tst_MyOutline::expansionRows()
{
    QFETCH(QList<int>, indents);
    QFETCH(int, from);
    QFETCH(QList<int>, rows);
    QCOMPARE(::expansionRows(indents, from), rows);
}

void tst_MyOutline::expansionKept_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("anotherOutline"); // a new outline over the same settings, else Refresh

    const QList<QPair<const char *, QStringList>> cases = {
        {"nothing expanded", {}},
        {"one folder", {u"expand B"_s}},
        {"a branch and its sibling's", {u"reveal A1x1"_s, u"expand A2"_s}},
        {"everything", {u"branch root"_s}},
        {"a deep folder selected, the rows scrolled", {u"select A1x1"_s, u"top 3"_s}},
        {"a branch collapsed again",
         {u"reveal A1x1"_s, u"expand B"_s, u"collapse A"_s, u"select B1"_s}},
        {"the root collapsed", {u"collapse root"_s}},
    };
    // Each case makes two rows of data, one for Refresh and one for a new outline, so both ways of
    // restoring have to give the same result.
    for (const auto &[name, steps] : cases) {
        QTest::newRow(qPrintable(u"Refresh: "_s + QLatin1StringView(name))) << steps << false;
        QTest::newRow(qPrintable(u"another outline: "_s + QLatin1StringView(name)))
            << steps << true;
    }
}

void tst_MyOutline::expansionKept()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, anotherOutline);
    Outline outline;
    QVERIFY(outline.rebuild());
    QCOMPARE(outline.run(steps), QString());
    QStringList expected = shown(outline.model);
    // Rebuilding always shows the root's folders.
    if (expected == QStringList{u" Catalog+"_s})
        expected = rootLevel;
    const QString selected = outline.selected();
    // The scroll position is part of what has to come back, besides the open folders and the
    // selection.
    const int top = outline.window.topOutlineRow();

    QString error;
    if (!anotherOutline) {
        QVERIFY2(outline.model.DBUpdateTree(outline.window, MyOutline::RefreshTree, error),
                 qPrintable(error));
        QCOMPARE(shown(outline.model), expected);
        QCOMPARE(outline.selected(), selected);
        QCOMPARE(outline.window.topOutlineRow(), top);
        return;
    }
    // The record is kept in the settings, not in the model: another outline over the catalog
    // reads it back, as the create and move operations do after changing the outline.
    QVERIFY(outline.model.DBUpdateTree(outline.window, MyOutline::SaveExpansion, error, 0));
    // This model has read nothing yet. It needs RebuildRoot first, so that RestoreExpansion has a
    // root level from which to open folders.
    MyOutline next;
    QAbstractItemModelTester tester(&next, QAbstractItemModelTester::FailureReportingMode::Fatal);
    TestOutlineWindow window(next);
    QVERIFY(next.DBUpdateTree(window, MyOutline::RebuildRoot, error, 0));
    QVERIFY2(next.DBUpdateTree(window, MyOutline::RestoreExpansion, error), qPrintable(error));
    QCOMPARE(shown(next), expected);
    QCOMPARE(next.rowText(window.selectedOutlineRow()), selected);
    QCOMPARE(window.topOutlineRow(), top);
}

void tst_MyOutline::listFolderFollowsChangedRows_data()
{
    QTest::addColumn<QStringList>("before");   // steps before the list becomes active
    QTest::addColumn<QStringList>("meantime"); // steps while it is active
    // B moves from row 2 to row 4 when A1 and A2 come in above it.
    QTest::newRow("rows inserted above") << QStringList() << QStringList{u"expand A"_s};
    // Here B starts at row 6, below the open branch of A, and ends at row 2.
    QTest::newRow("rows removed above")
        << QStringList{u"reveal A1x1"_s} << QStringList{u"collapse A"_s};
}

// While the list is active, its folder is the one it was when the list took the focus, though
// rows have come or gone above it: Refresh selects that folder again.
void tst_MyOutline::listFolderFollowsChangedRows()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, meantime);
    Outline outline;
    QVERIFY(outline.rebuild());
    QCOMPARE(outline.run(before), QString());
    // Sets up the window as if the list had taken the focus while B was selected: the row and the
    // key of B are noted, and the outline itself has no selection.
    outline.window.focusOwner = 2;
    outline.window.focusRow = outline.row(u"B"_s);
    outline.window.focusKey = outline.key(u"B"_s);
    outline.window.selectOutlineRow(-1);
    QCOMPARE(outline.run(meantime), QString());
    // Makes sure that the noted row has really gone stale. Only the key still leads to B, so a
    // refresh that went by the row would select another folder.
    QVERIFY(outline.row(u"B"_s) != outline.window.focusRow);
    QCOMPARE(outline.run({u"refresh"_s}), QString());
    QCOMPARE(outline.selected(), u"B"_s);
}

void tst_MyOutline::expansionRecordIgnoresBadValues()
{
    Outline outline;
    const QString section = expansionSection();
    // Written straight into the settings, past the code that saves a record, to get values it
    // would not write itself.
    QVERIFY(saveSettingSection(appKey(), section,
                               {{u"NodeCount"_s, u"99999999999"_s},
                                {u"Node1"_s, u"1004"_s},
                                {u"Node2"_s, u"not a key"_s},
                                {u"Node3"_s, u"123456789012"_s},
                                {u"Node4"_s, u"777777"_s},
                                {u"CurrentNode"_s, u"1008"_s},
                                {u"TopIndex"_s, u"-5"_s}}));
    const ExpansionRecord record = loadExpansionRecord();
    // A text that is no number is dropped, and so is 123456789012, which does not fit into 32
    // bits. 777777 is a proper number and stays in the record; that there is no such folder comes
    // out only on restoring. The huge count does no harm either.
    QCOMPARE(record.nodes, (QList<qint32>{1004, 777777}));
    QVERIFY(outline.rebuild());
    QString error;
    QVERIFY2(outline.model.DBUpdateTree(outline.window, MyOutline::RestoreExpansion, error),
             qPrintable(error));
    // Key 1004 is A1x1, which opens A, A1 and A1x. B is open because the current folder, 1008 or
    // B1, lies in it. The missing folder is passed over without an error.
    QCOMPARE(shown(outline.model),
             (QStringList{u" Catalog-"_s, u"  A-"_s, u"    A1-"_s, u"      A1x-"_s,
                          u"        A1x1"_s, u"    A2+"_s, u"  B-"_s, u"    B1"_s, u"  C"_s}));
    QCOMPARE(outline.selected(), u"B1"_s);
}

void tst_MyOutline::changedByAnotherProgram_data()
{
    QTest::addColumn<QString>("deleted"); // the folder another program deletes meanwhile
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");

    // Before each: A1x, A2 and B revealed; then the folder goes, with the folders below it.
    const QStringList before
        = {u" Catalog-"_s, u"  A-"_s, u"    A1-"_s, u"      A1x+"_s, u"    A2-"_s,
           u"      A2a"_s, u"  B-"_s, u"    B1"_s,  u"  C"_s};
    // Actions on a row name the lost folder by its path, which the outline still knows.
    const QString gone = folderGoneMessage(u" Catalog \\ A \\ A1"_s);
    // The folder is still a row here but has nothing below it in the catalog any more, so
    // expanding adds no rows and takes its "+" away, without an error.
    QTest::newRow("expand it") << u"A1x"_s << u"expand A1x"_s << QString()
                               << QStringList{u" Catalog-"_s, u"  A-"_s,    u"    A1-"_s,
                                              u"      A1x"_s, u"    A2-"_s, u"      A2a"_s,
                                              u"  B-"_s,      u"    B1"_s,  u"  C"_s};
    // Rename, create and delete find out that the folder is gone before they change anything. They
    // report it and leave the outline as it is; only a refresh removes the stale rows.
    QTest::newRow("rename it") << u"A1"_s << u"rename A1"_s << gone << before;
    QTest::newRow("create a folder in it") << u"A1"_s << u"create A1"_s << gone << before;
    QTest::newRow("delete it") << u"A1"_s << u"delete A1"_s << gone << before;
    // A1x1 is hidden and has no row, hence the message without a path.
    QTest::newRow("reveal it") << u"A1x1"_s << u"select A1x1"_s << folderGoneMessage() << before;
    // A keeps its sign because A2 is still in the catalog.
    QTest::newRow("collapse its parent")
        << u"A1"_s << u"collapse A"_s << QString()
        << QStringList{u" Catalog-"_s, u"  A+"_s, u"  B-"_s, u"    B1"_s, u"  C"_s};
    QTest::newRow("Refresh") << u"A1"_s << u"refresh"_s << QString()
                             << QStringList{u" Catalog-"_s, u"  A-"_s, u"    A2-"_s,
                                            u"      A2a"_s, u"  B-"_s, u"    B1"_s,
                                            u"  C"_s};
    // B was open and stays in the outline, but without B1 there is nothing left to show and its
    // sign goes.
    QTest::newRow("Refresh after its only subfolder went")
        << u"B1"_s << u"refresh"_s << QString()
        << QStringList{u" Catalog-"_s, u"  A-"_s,      u"    A1-"_s, u"      A1x+"_s,
                       u"    A2-"_s,   u"      A2a"_s, u"  B"_s,     u"  C"_s};
    // A2 is open already and was read before the new folder came, so revealing has to look into
    // the catalog again instead of trusting the rows it holds.
    QTest::newRow("reveal a folder another program added")
        << QString() << u"select New"_s << QString()
        << QStringList{u" Catalog-"_s, u"  A-"_s,      u"    A1-"_s, u"      A1x+"_s, u"    A2-"_s,
                       u"      A2a"_s, u"      New"_s, u"  B-"_s,    u"    B1"_s,     u"  C"_s};
}

void tst_MyOutline::changedByAnotherProgram()
{
    QFETCH(QString, deleted);
    QFETCH(QString, step);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    Outline outline;
    QVERIFY(outline.rebuild());
    QCOMPARE(outline.run({u"reveal A1x"_s, u"expand A2"_s, u"expand B"_s}), QString());
    if (deleted.isEmpty()) {
        otherProgramRuns(outline.catalog,
                         {u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (5000, "
                          "%1, 'New')"_s.arg(outline.key(u"A2"_s))});
        outline.keys.insert(u"New"_s, 5000);
    } else {
        QStringList statements;
        // The list grows while the loop runs through it: each folder adds its subfolders at the
        // end, so deleting A1 (1002) goes on to 1003 and then 1004. The loop ends when no folder
        // has added any more.
        QList<qint32> below{outline.key(deleted)};
        for (qsizetype i = 0; i < below.size(); ++i) {
            for (const QString &key : outline.catalog.rows(
                     u"select tree_id from Tree where tree_parent_id = %1"_s.arg(below.at(i))))
                below.append(key.toInt());
            statements.append(u"Delete from Tree where tree_id = %1"_s.arg(below.at(i)));
        }
        otherProgramRuns(outline.catalog, statements);
    }
    // Taken after the other program's change, so what is compared at the end is the effect of the
    // step alone. None of the steps may change the catalog.
    const QStringList catalogBefore = outline.catalog.dump();
    ScriptedMessages messages;

    QString error;
    bool ok = true;
    const QString verb = step.section(u' ', 0, 0);
    const QString name = step.section(u' ', 1);
    if (verb == u"rename"_s) {
        TreeClass folder;
        folder.ID = outline.key(name);
        folder.Name = u"Renamed"_s;
        folder.OutLineIndex = outline.row(name);
        ok = outline.model.DBUpdateTree(outline.window, MyOutline::RenameFolderNode, error, folder);
    } else if (verb == u"create"_s) {
        TreeClass folder;
        folder.ParentID = outline.key(name);
        folder.ParentIndex = outline.row(name);
        folder.Name = u"New"_s;
        ok = outline.model.DBUpdateTree(outline.window, MyOutline::CreateFolderNode, error, folder);
    } else if (verb == u"delete"_s) {
        ok = outline.model.DBUpdateTree(outline.window, MyOutline::DeleteFolderNode, error,
                                        outline.row(name));
        // The user is not asked to confirm the deletion of a folder that no longer exists.
        QCOMPARE(messages.asked.size(), 0);
    } else {
        // run gives "step: message"; taking everything after the first ": " leaves the message,
        // even if it has a colon of its own. An empty text, for success, stays empty.
        error = outline.run({step}).section(u": "_s, 1, -1);
        ok = error.isEmpty();
    }
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(error, message);
    QCOMPARE(shown(outline.model), rows);
    QCOMPARE(outline.catalog.dump(), catalogBefore);
}

void tst_MyOutline::failedLogin()
{
    Outline outline;
    QVERIFY(outline.rebuild());
    const QStringList before = shown(outline.model);
    dbSetDatabaseName(outline.catalog.folder() + u"/missing.mdb"_s);
    QString error;
    // Unlike the list of wizards, which empties itself when it can not read, the outline keeps the
    // rows it had.
    QVERIFY(!outline.model.DBUpdateTree(outline.window, MyOutline::RefreshTree, error));
    QVERIFY2(error.startsWith(u"Error occurred in DBLogin: "_s), qPrintable(error));
    QCOMPARE(shown(outline.model), before);
    QCOMPARE(dbLoginDepth(), 0);
}

// These are mistakes of the calling code, not of the user. They have to be reported by number and
// caught before the outline changes.
void tst_MyOutline::badArguments_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<int>("argument");
    QTest::addColumn<QString>("message");

    QTest::newRow("no such action") << 6 << false << 0 << u"DBUpdateTree: There is no action 6."_s;
    // The outline has the rows 0 to 3 after rebuild, so 99, 40, 12 and -1 are all outside it.
    QTest::newRow("a row past the end") << int(MyOutline::ExpandNode) << false << 99
                                        << u"DBUpdateTree: The outline has no row 99."_s;
    QTest::newRow("a row before the start") << int(MyOutline::CollapseNode) << false << -1
                                            << u"DBUpdateTree: The outline has no row -1."_s;
    QTest::newRow("SaveExpansion of no row") << int(MyOutline::SaveExpansion) << false << 40
                                             << u"DBUpdateTree: The outline has no row 40."_s;
    // The actions come in two kinds, those that take a folder and those that take a number, and
    // calling one in the way of the other is refused even if the argument itself would do.
    QTest::newRow("a folder action without a folder")
        << int(MyOutline::CreateFolderNode) << false << 0
        << u"DBUpdateTree: Action 2 takes a folder."_s;
    QTest::newRow("a row action with a folder")
        << int(MyOutline::ExpandNode) << true << 0 << u"DBUpdateTree: Action 4 takes no folder."_s;
    QTest::newRow("FindParentRow of no row") << int(MyOutline::FindParentRow) << true << 12
                                             << u"DBUpdateTree: The outline has no row 12."_s;
}

void tst_MyOutline::badArguments()
{
    QFETCH(int, action);
    QFETCH(bool, withFolder);
    QFETCH(int, argument);
    QFETCH(QString, message);
    Outline outline;
    QVERIFY(outline.rebuild());
    const QStringList before = shown(outline.model);
    QString error;
    TreeClass folder;
    // For the actions that take a folder the row travels inside it; the other call passes the same
    // number directly.
    folder.OutLineIndex = argument;
    QVERIFY(withFolder ? !outline.model.DBUpdateTree(outline.window, action, error, folder)
                       : !outline.model.DBUpdateTree(outline.window, action, error, argument));
    QCOMPARE(error, message);
    QCOMPARE(shown(outline.model), before);
}

void tst_MyOutline::failingStatements_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("Refresh") << u"refresh"_s;
    QTest::newRow("create a folder") << u"create"_s;
    QTest::newRow("delete a folder") << u"delete"_s;
    QTest::newRow("rename a folder") << u"rename"_s;
}

// Whichever statement of an action fails, the action reports it, the outline stays a sound
// model (the model tester checks every change) and the catalog holds all of the change or none
// of it.
void tst_MyOutline::failingStatements()
{
    QFETCH(QString, step);
    // The folders by parent and name: what the catalog holds, whatever keys new folders drew.
    const auto shape = [](const TestCatalog &catalog) {
        return catalog.rows(u"select tree_parent_id, tree_name from Tree order by 1, 2"_s);
    };
    QStringList before, changed;
    // Round 0 runs without a failure and notes what the finished change looks like. Each later
    // round fails one statement further on, until a round comes in which the action ends before
    // its failure is due.
    for (int n = 0;; ++n) {
        Outline outline;
        QVERIFY(outline.rebuild());
        QCOMPARE(outline.run({u"reveal A1x"_s, u"expand B"_s}), QString());
        // Read before the failure is armed, because this query would otherwise count as a
        // statement of the action.
        before = shape(outline.catalog);
        ScriptedMessages messages;
        // Deleting A1 asks twice, for the folder and for the count; the other steps leave the
        // answers unused.
        messages.answers = {MessageResponse::Yes, MessageResponse::Yes};
        TreeClass folder;
        QString error;
        sqlFailNthStatement(n);
        bool ok = false;
        if (step == u"refresh"_s) {
            ok = outline.model.DBUpdateTree(outline.window, MyOutline::RefreshTree, error);
        } else if (step == u"create"_s) {
            folder.ParentID = outline.key(u"A1"_s);
            folder.ParentIndex = outline.row(u"A1"_s);
            folder.Name = u"New"_s;
            ok = outline.model.DBUpdateTree(outline.window, MyOutline::CreateFolderNode, error,
                                            folder);
        } else if (step == u"delete"_s) {
            ok = outline.model.DBUpdateTree(outline.window, MyOutline::DeleteFolderNode, error,
                                            outline.row(u"A1"_s));
        } else {
            folder.ID = outline.key(u"B1"_s);
            folder.OutLineIndex = outline.row(u"B1"_s);
            folder.Name = u"Renamed"_s;
            ok = outline.model.DBUpdateTree(outline.window, MyOutline::RenameFolderNode, error,
                                            folder);
        }
        // In round 0 nothing was armed, so nothing pending does not mean that a failure struck.
        const bool fired = n > 0 && !sqlFailurePending();
        // Disarmed before the catalog is read again, or a failure still pending would hit the
        // queries of the test.
        sqlFailNthStatement(0);
        // Checked in each round: whatever statement fails, the action has to give back the login
        // it holds.
        QCOMPARE(dbLoginDepth(), 0);
        if (n == 0) { // the change itself, without a failure
            QVERIFY2(ok, qPrintable(error));
            changed = shape(outline.catalog);
            continue;
        }
        // The failure was never reached, so this is a complete run and has to give the same result
        // as round 0. It also ends the loop.
        if (!fired) { // the action ran all its statements
            QVERIFY2(ok, qPrintable(error));
            QCOMPARE(shape(outline.catalog), changed);
            break;
        }
        // An action may succeed in spite of a failed statement; if it does not, it has to say why.
        if (!ok)
            QVERIFY2(!error.isEmpty(), qPrintable(u"statement %1"_s.arg(n)));
        const QStringList after = shape(outline.catalog);
        // With A1 to be deleted, for example, either all three folders are still there or none is.
        // A state in between means that the change was not made as a whole.
        QVERIFY2(after == before || after == changed,
                 qPrintable(u"statement %1: %2"_s.arg(n).arg(after.join(u", "_s))));
        // Ends the test if the action still reaches its failure after this many rounds, instead of
        // looping on.
        QVERIFY2(n < 500, "the action never ran to its end");
    }
}

void tst_MyOutline::paths()
{
    Outline outline;
    // Opens the whole way to A1x1, which then has row 4 and indent 4, one level per row from the
    // root.
    QVERIFY(outline.rebuild(outline.key(u"A1x1"_s)));
    const int row = outline.row(u"A1x1"_s);
    QCOMPARE(outline.model.fullPath(row), u" Catalog\\A\\A1\\A1x\\A1x1"_s);
    // The spaced form puts a blank on both sides of each backslash and leaves the rest alone; the
    // root's leading blank is part of its name and stays.
    QCOMPARE(SpacedPath(outline.model.fullPath(row)), u" Catalog \\ A \\ A1 \\ A1x \\ A1x1"_s);
    QCOMPARE(outline.model.fullPath(0), u" Catalog"_s);
    QCOMPARE(SpacedPath(outline.model.fullPath(0)), u" Catalog"_s);
    // A row past the end gives an empty path, not an error.
    QCOMPARE(outline.model.fullPath(99), QString());
    const QModelIndex index = outline.model.indexOfRow(row);
    // Views reach the same facts through the roles of an index, so these have to agree with the
    // calls that take a row.
    QCOMPARE(index.data(MyOutline::FullPathRole).toString(), outline.model.fullPath(row));
    QCOMPARE(index.data(MyOutline::OutlineRowRole).toInt(), row);
    QCOMPARE(index.data(MyOutline::FolderKeyRole).toInt(), outline.key(u"A1x1"_s));
    QCOMPARE(index.data(MyOutline::IndentRole).toInt(), 4);
    QCOMPARE(outline.model.outlineRow(index), row);
    // The invalid index gives -1 and not 0, which would be the root.
    QCOMPARE(outline.model.outlineRow(QModelIndex()), -1);
}

QTEST_GUILESS_MAIN(tst_MyOutline)
#include "tst_myoutline.moc"
