/*
 * Exercises the folder tree of a catalog: loading a folder, building and resolving paths,
 * measuring depth, creating folders, and walking the tree down and up. Each test opens its own
 * TestCatalog before it stores anything. Rows come from storeFolder where any key will do, and
 * from storeFolderRows or plain SQL where a test needs fixed keys, too great a depth or parents
 * that form a loop. Much of the checking is at limits and on damaged trees, where a walk has to
 * end with an error instead of running on. Several tests finish by requiring a login depth of 0.
 */
#include "core/catalogdb.h"
#include "core/catalogdelete.h"
#include "core/catalogfolders.h"
#include "support/testcatalog.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A chain of folders below the root, `levels` deep counting the root as level 1; returns
// the deepest folder's key.
qint32 chain(int levels)
{
    // The loop starts at 2 because the root already is level 1. chain(3) stores L2 and L3 and
    // returns L3's key; chain(1) stores nothing and returns the root's key.
    qint32 parent = RootFolderID;
    for (int level = 2; level <= levels; ++level)
        parent = storeFolder(parent, u"L%1"_s.arg(level));
    return parent;
}

// Folder rows, each a key and the key of its parent.
using FolderRows = QList<QPair<int, int>>;

} // namespace

class tst_CatalogFolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadTree();
    void folderPaths();
    void depths();
    void createFolderRules_data();
    void createFolderRules();
    void createFolderAtTheDepthLimit();
    void resolve_data();
    void resolve();
    void resolveFailsOnABadCatalog();
    void pathsToTheDeepestFolder_data();
    void pathsToTheDeepestFolder();
    void damagedTreeEndsTheWalk();
    void walkOrder();
    void everyWalkEndsOnALoop_data();
    void everyWalkEndsOnALoop();
    void walkUp_data();
    void walkUp();
};

void tst_CatalogFolders::loadTree()
{
    TestCatalog catalog;
    TreeClass root;
    // The ID is the input; DBLoadTree looks the folder up by it and fills in the name and the
    // parent.
    root.ID = RootFolderID;
    QString error;
    QVERIFY(DBLoadTree(root, error));
    QCOMPARE(root.ParentID, RootParentID);
    TreeClass a;
    a.ID = storeFolder(RootFolderID, u"Forms"_s);
    QVERIFY(DBLoadTree(a, error));
    QCOMPARE(a.Name, u"Forms"_s);
    QCOMPARE(a.ParentID, RootFolderID);
    TreeClass missing;
    // No folder has this key, so the load must fail with a message.
    missing.ID = 4;
    QVERIFY(!DBLoadTree(missing, error));
    QCOMPARE(error, u"Unable to load tree properties."_s);
}

void tst_CatalogFolders::folderPaths()
{
    TestCatalog catalog;
    const qint32 a = storeFolder(RootFolderID, u"Forms"_s);
    const qint32 b = storeFolder(a, u"Dialogs"_s);
    QString error, path;
    QVERIFY(DBFolderPath(error, path, RootFolderID, false));
    // The root's name begins with a blank, and the paths built from it keep that blank.
    QCOMPARE(path, u" Catalog"_s);
    QVERIFY(DBFolderPath(error, path, RootFolderID, true));
    QCOMPARE(path, u" Catalog"_s);
    QVERIFY(DBFolderPath(error, path, b, false));
    QCOMPARE(path, u" Catalog\\Forms\\Dialogs"_s);
    // The last argument puts blanks around each separator; with the root alone there is no
    // separator, so both forms are equal.
    QVERIFY(DBFolderPath(error, path, b, true));
    QCOMPARE(path, u" Catalog \\ Forms \\ Dialogs"_s);
    QVERIFY(!DBFolderPath(error, path, 999, false));
    QCOMPARE(error, u"DBFetch: No current record."_s);
}

void tst_CatalogFolders::depths()
{
    TestCatalog catalog;
    // Stores 31 folders, which with the root make 32 levels.
    const qint32 deepest = chain(32);
    QString error;
    qint16 level = 0;
    QVERIFY(DBFolderDepth(RootFolderID, level, error));
    QCOMPARE(level, 1);
    QVERIFY(DBFolderDepth(deepest, level, error));
    QCOMPARE(level, 32);

    qint16 levels = 0;
    // The start folder counts as level 1 of its own subtree, so the root gives 32 and the deepest
    // folder gives 1.
    QVERIFY(DBSubtreeDepth(RootFolderID, levels, error));
    QCOMPARE(levels, 32);
    QVERIFY(DBSubtreeDepth(deepest, levels, error));
    QCOMPARE(levels, 1);
    // Two subfolders side by side add one level, not two: the longest branch counts, not the
    // number of folders.
    const qint32 side = storeFolder(RootFolderID, u"Side"_s);
    storeFolder(side, u"Child1"_s);
    storeFolder(side, u"Child2"_s);
    QVERIFY(DBSubtreeDepth(side, levels, error));
    QCOMPARE(levels, 2);
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_CatalogFolders::createFolderRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << u""_s << u"A folder must have a name."_s;
    QTest::newRow("blanks only") << u"   "_s << u"A folder must have a name."_s;
    QTest::newRow("backslash") << u"a\\b"_s << u"You can not have a backslash in a folder name."_s;
    // Siblings are compared without regard to case or to blanks at the ends; this row and the next
    // collide with Forms.
    QTest::newRow("sibling in other case")
        << u"FORMS"_s << u"Sub folder name already exists in target folder."_s;
    QTest::newRow("sibling with blanks")
        << u" Forms "_s << u"Sub folder name already exists in target folder."_s;
    QTest::newRow("new name") << u"Classes"_s << QString();
    // The limit of 64 is inclusive; the next row goes one over it.
    QTest::newRow("as long as a name box holds") << QString(64, u'n') << QString();
    QTest::newRow("longer than a name box holds")
        << QString(65, u'n') << u"A folder name is limited to 64 characters."_s;
    QTest::newRow("two lines") << u"a\nb"_s
                               << u"A folder name can not hold a line break or another control "
                                  "character."_s;
}

void tst_CatalogFolders::createFolderRules()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestCatalog catalog;
    storeFolder(RootFolderID, u"Forms"_s);
    // Taken after Forms is stored, so that a refused name can be shown to change nothing in the
    // catalog.
    const QStringList before = catalog.dump();
    TreeClass folder;
    folder.ParentID = RootFolderID;
    folder.Name = name;
    QString error;
    QCOMPARE(DBCreateFolder(error, folder), message.isEmpty());
    if (message.isEmpty()) {
        // The key is set in the caller's record, and a new folder's key has to be 1001 or higher.
        QVERIFY(folder.ID >= 1001);
        QCOMPARE(catalog.value(u"select tree_name from Tree where tree_id = %1"_s.arg(folder.ID)),
                 name);
    } else {
        QCOMPARE(error, message);
        QCOMPARE(catalog.dump(), before);
    }
}

void tst_CatalogFolders::createFolderAtTheDepthLimit()
{
    TestCatalog catalog;
    const qint32 level31 = chain(31);
    // Level 32 is still allowed. Only the folder tried below it, at level 33, is refused.
    const qint32 level32 = storeFolder(level31, u"L32"_s);
    QVERIFY(level32 != 0);
    const QStringList before = catalog.dump();
    TreeClass folder;
    folder.ParentID = level32;
    folder.Name = u"TooDeep"_s;
    QString error;
    QVERIFY(!DBCreateFolder(error, folder));
    QCOMPARE(error, u"A folder may not be deeper than 32 levels. Update aborted."_s);
    QCOMPARE(catalog.dump(), before);
}

void tst_CatalogFolders::resolve_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("wizard"); // 0: fails
    QTest::addColumn<QString>("message");

    QTest::newRow("root wizard by name") << u"Readme"_s << 11 << QString();
    QTest::newRow("root wizard with Catalog") << u" Catalog\\Readme"_s << 11 << QString();
    // The word counts as the root's prefix only when more of the path follows. Alone it is looked
    // up as a wizard in the root, here the one with key 12.
    QTest::newRow("CATALOG alone is a name") << u"CATALOG"_s << 12 << QString();
    QTest::newRow("folder path, DBFolderPath form")
        << u" Catalog\\Forms\\Dialogs\\About box"_s << 13 << QString();
    QTest::newRow("without CATALOG, other case")
        << u"forms\\DIALOGS\\about BOX"_s << 13 << QString();
    // A leading backslash and blanks around each part are dropped before the lookup.
    QTest::newRow("leading backslash, blanks")
        << u"  \\ CATALOG \\ Forms \\ Dialogs \\ About box "_s << 13 << QString();
    // An empty part within the path or at its end makes the path itself invalid, so the message
    // differs from the one for a folder that is not found.
    QTest::newRow("double backslash")
        << u"Forms\\\\About box"_s << 0 << u"Invalid wizard name: Forms\\\\About box"_s;
    QTest::newRow("trailing backslash") << u"Forms\\"_s << 0 << u"Invalid wizard name: Forms\\"_s;
    QTest::newRow("empty") << u""_s << 0 << u"Invalid wizard name: "_s;
    QTest::newRow("no such folder")
        << u"Forms\\Nope\\About box"_s << 0 << u"Invalid folder: Forms\\Nope\\About box"_s;
    QTest::newRow("no such wizard")
        << u"Forms\\Dialogs\\Nope"_s << 0 << u"Wizard not found: Forms\\Dialogs\\Nope"_s;
    // Both names exist, but About box lies in Dialogs; the search does not go down into
    // subfolders.
    QTest::newRow("wizard in other folder")
        << u"Forms\\About box"_s << 0 << u"Wizard not found: Forms\\About box"_s;
    // In an unescaped statement the quotes would make the condition true for any wizard. It must
    // be treated as a plain name that is not found.
    QTest::newRow("hostile name") << u"x' or '1'='1"_s << 0 << u"Wizard not found: x' or '1'='1"_s;

    // 32 folders and the wizard make 33 parts, which is still a valid form, so the path fails only
    // because there is no folder F. With 34 parts it is refused for its form. A Catalog prefix is
    // not counted: pathsToTheDeepestFolder resolves a path of the prefix, 32 folders and a wizard.
    QString parts33 = u"W"_s;
    QString parts34 = u"W"_s;
    for (int i = 0; i < 32; ++i)
        parts33.prepend(u"F\\"_s);
    for (int i = 0; i < 33; ++i)
        parts34.prepend(u"F\\"_s);
    QTest::newRow("33 parts") << parts33 << 0 << u"Invalid folder: "_s + parts33;
    QTest::newRow("34 parts") << parts34 << 0 << u"Invalid wizard name: "_s + parts34;
}

void tst_CatalogFolders::resolve()
{
    QFETCH(QString, path);
    QFETCH(int, wizard);
    QFETCH(QString, message);
    TestCatalog catalog;
    const qint32 forms = storeFolder(RootFolderID, u"Forms"_s);
    const qint32 dialogs = storeFolder(forms, u"Dialogs"_s);
    QVERIFY(storeWizardRow(RootFolderID, 11, u"Readme"_s));
    QVERIFY(storeWizardRow(RootFolderID, 12, u"CATALOG"_s));
    QVERIFY(storeWizardRow(dialogs, 13, u"About box"_s));
    qint32 key = 0;
    QString error;
    QCOMPARE(WizardResolve(path, key, error), wizard != 0);
    if (wizard)
        QCOMPARE(key, wizard);
    else
        QCOMPARE(error, message);
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_CatalogFolders::pathsToTheDeepestFolder_data()
{
    // A chain D1 .. D32 below the root, as a move can make it (outline indent 32), with the
    // wizard W in D32. <chain> stands for the chain's names joined by "\\".
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("wizardPath");
    QTest::addColumn<QString>("message"); // empty: resolves to D32 or to W

    QTest::newRow("folder path with Catalog") << u" Catalog\\<chain>"_s << false << QString();
    QTest::newRow("folder path with CATALOG") << u"CATALOG\\<chain>"_s << false << QString();
    QTest::newRow("folder path without Catalog") << u"<chain>"_s << false << QString();
    // The same missing D33 gives two messages. As a folder path it has 33 names and fails in the
    // lookup; the wizard path below adds W as a 34th name and is refused for its form.
    QTest::newRow("folder path one deeper than any folder")
        << u"CATALOG\\<chain>\\D33"_s << false << u"Invalid folder: CATALOG\\<chain>\\D33"_s;
    QTest::newRow("wizard path with Catalog") << u" Catalog\\<chain>\\W"_s << true << QString();
    QTest::newRow("wizard path without Catalog") << u"<chain>\\W"_s << true << QString();
    QTest::newRow("wizard path one deeper than any folder")
        << u"CATALOG\\<chain>\\D33\\W"_s << true
        << u"Invalid wizard name: CATALOG\\<chain>\\D33\\W"_s;
}

void tst_CatalogFolders::pathsToTheDeepestFolder()
{
    QFETCH(QString, path);
    QFETCH(bool, wizardPath);
    QFETCH(QString, message);
    TestCatalog catalog;
    QList<TreeClass> folders;
    QStringList names;
    for (qint32 i = 1; i <= 32; ++i) {
        TreeClass folder;
        folder.ID = 100 + i;
        // Keys run from 101 to 132, each folder inside the one before it, and D1 in the root. D32
        // therefore has key 132.
        folder.ParentID = i == 1 ? RootFolderID : 100 + i - 1;
        folder.Name = u"D%1"_s.arg(i);
        folders.append(folder);
        names.append(folder.Name);
    }
    // With the root as level 1, D32 is at level 33, which DBCreateFolder refuses, so the rows are
    // stored directly with their keys.
    QVERIFY(storeFolderRows(folders));
    QVERIFY(storeWizardRow(132, 7, u"W"_s));
    // The expected message quotes the path, so the placeholder has to be replaced in both.
    path.replace(u"<chain>"_s, names.join(u'\\'));
    message.replace(u"<chain>"_s, names.join(u'\\'));

    qint32 key = 0;
    QString error;
    const bool ok
        = wizardPath ? WizardResolve(path, key, error) : resolveFolderPath(path, key, error);
    // Also requires an empty error on success. Coming before the check of ok, it prints the
    // message when a path fails unexpectedly.
    QCOMPARE(error, message);
    QCOMPARE(ok, message.isEmpty());
    if (ok)
        QCOMPARE(key, wizardPath ? 7 : 132);
}

void tst_CatalogFolders::resolveFailsOnABadCatalog()
{
    TestCatalog catalog;
    // Points the database name at a file that does not exist, so that the login inside
    // WizardResolve fails.
    dbSetDatabaseName(catalog.folder() + u"/missing.mdb"_s);
    qint32 key = 0;
    QString error;
    QVERIFY(!WizardResolve(u"Readme"_s, key, error));
    // Only the start of the message is compared.
    QVERIFY2(error.startsWith(u"Error occurred in DBLogin: The catalog file"_s), qPrintable(error));
}

void tst_CatalogFolders::damagedTreeEndsTheWalk()
{
    TestCatalog catalog;
    StatementList &list = dbStatementList();
    // The values are key, parent and name: 5 lies in 6 and 6 lies in 5, so neither the way up nor
    // the way down from 5 ever ends by itself.
    list.add(u"Insert into Tree values (5, 6, 'a')"_s);
    list.add(u"Insert into Tree values (6, 5, 'b')"_s);
    QString error;
    QVERIFY(DBExecute(list, error));
    QString path;
    qint16 level = 0;
    QVERIFY(!DBFolderPath(error, path, 5, false));
    QVERIFY(error.contains(u"damaged"_s));
    QVERIFY(!DBFolderDepth(5, level, error));
    QVERIFY(!DBSubtreeDepth(5, level, error));
    QVERIFY(error.contains(u"damaged"_s));
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_CatalogFolders::walkOrder()
{
    TestCatalog catalog;
    const qint32 forms = storeFolder(RootFolderID, u"Forms"_s);
    storeFolder(forms, u"Dialogs"_s);
    // Stored after Dialogs and in lower case. It is still expected before Dialogs, which neither
    // the order of storing nor a case-sensitive sort would give.
    storeFolder(forms, u"controls"_s);
    storeFolder(RootFolderID, u"Other"_s);
    // Lists the folders in the order met, with one dot for each level of Indent. A failed walk
    // gives its error as the only entry, so the comparison shows it.
    const auto walk = [](FolderOrder order) {
        QStringList met;
        QString error;
        const bool ok = walkFolderTree(
            RootFolderID, order,
            [&met](const TreeClass &folder, QString &) {
                met.append(u"%1%2"_s.arg(QString(folder.Indent, u'.'), folder.Name));
                return true;
            },
            error);
        return ok ? met : QStringList{error};
    };
    QCOMPARE(walk(FolderOrder::ParentsFirst),
             QStringList({u""_s, u".Forms"_s, u"..controls"_s, u"..Dialogs"_s, u".Other"_s}));
    // Each folder follows its subfolders and the root comes last, while siblings keep the order
    // they have in the other walk.
    QCOMPARE(walk(FolderOrder::SubfoldersFirst),
             QStringList({u"..controls"_s, u"..Dialogs"_s, u".Forms"_s, u".Other"_s, u""_s}));
    // A visitor's failure ends the walk with its message.
    QString error;
    QVERIFY(!walkFolderTree(
        RootFolderID, FolderOrder::ParentsFirst,
        [](const TreeClass &folder, QString &message) {
            // Set on each visit, also on the root's, which succeeds. The walk must return the text
            // of the visit that failed.
            message = u"stopped at "_s + folder.Name;
            return folder.Name != u"Forms"_s;
        },
        error));
    QCOMPARE(error, u"stopped at Forms"_s);
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_CatalogFolders::everyWalkEndsOnALoop_data()
{
    QTest::addColumn<QStringList>("damage"); // statements run on Forms (5) > Dialogs (6)
    QTest::addColumn<int>("start");

    QTest::newRow("the root inside itself")
        << QStringList{u"Update Tree set tree_parent_id = -1 where tree_id = -1"_s} << -1;
    // One row is enough for a loop: the root's parent key now belongs to a real folder, and that
    // folder lies in the root.
    QTest::newRow("the root and a folder inside each other")
        << QStringList{u"Insert into Tree values (-2, -1, 'Loop')"_s} << -1;
    // The way round is root, Forms (5), Dialogs (6) and back to the root.
    QTest::newRow("the root inside a folder below it")
        << QStringList{u"Update Tree set tree_parent_id = 6 where tree_id = -1"_s} << -1;
    // A walk from the root would never reach these two, so this one starts at 8.
    QTest::newRow("two folders inside each other, apart from the root")
        << QStringList{u"Insert into Tree values (8, 9, 'a')"_s,
                       u"Insert into Tree values (9, 8, 'b')"_s}
        << 8;
    // 200 folders, keys 100 to 299, each inside the one before. There is no loop, yet the same
    // message is expected, so a walk must also stop on depth alone.
    QStringList chain;
    for (int id = 100; id < 300; ++id)
        chain.append(
            u"Insert into Tree values (%1, %2, 'c')"_s.arg(id).arg(id == 100 ? -1 : id - 1));
    QTest::newRow("a chain deeper than any sound tree") << chain << -1;
}

// Each walk down the tree stops at the loop with the same message; a deletion keeps
// everything and asks nothing.
void tst_CatalogFolders::everyWalkEndsOnALoop()
{
    QFETCH(QStringList, damage);
    QFETCH(int, start);
    TestCatalog catalog;
    StatementList &list = dbStatementList();
    // Fixed keys let the damage statements refer to 5 and 6. They are added first, so the damage
    // is applied to a tree that already holds them.
    list.add(u"Insert into Tree values (5, -1, 'Forms')"_s);
    list.add(u"Insert into Tree values (6, 5, 'Dialogs')"_s);
    for (const QString &statement : damage)
        list.add(statement);
    QString error;
    QVERIFY2(DBExecute(list, error), qPrintable(error));
    QVERIFY(storeWizardRow(6, 11, u"About box"_s));
    // Taken after the damage and the wizard are in place, so it is the state a failed deletion
    // must leave untouched.
    const QStringList before = catalog.dump();
    const QString damaged
        = u"The folder tree of the catalog is damaged: a folder lies inside itself."_s;

    for (const FolderOrder order : {FolderOrder::ParentsFirst, FolderOrder::SubfoldersFirst}) {
        int visits = 0;
        QVERIFY(!walkFolderTree(
            start, order, [&visits](const TreeClass &, QString &) { return ++visits, true; },
            error));
        QCOMPARE(error, damaged);
        // The damage must be found before the first visit in both orders. A visitor thus never
        // acts on part of a tree that turns out to be broken.
        QCOMPARE(visits, 0);
    }
    qint16 levels = 0;
    QVERIFY(!DBSubtreeDepth(start, levels, error));
    QCOMPARE(error, damaged);

    ScriptedMessages messages;
    // A Yes is ready, so a deletion that did ask would go ahead and show in the dump.
    messages.answers = {int(MessageResponse::Yes)};
    bool declined = false;
    QVERIFY(!DBDeleteNode(start, error, declined));
    QCOMPARE(error, u"Error occurred in DBDeleteNode: "_s + damaged);
    // Sets a failure apart from a refusal: the result is false in both cases, but declined is true
    // only when the user said no.
    QVERIFY(!declined);
    QCOMPARE(messages.asked.size(), 0);
    QCOMPARE(catalog.dump(), before);
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_CatalogFolders::walkUp_data()
{
    // Forms (5) below the root, Dialogs (6) below Forms; `folders` adds rows (key, parent).
    QTest::addColumn<FolderRows>("folders");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stopAt"); // the visitor returns false for this key
    // In the order met, from the start folder upwards.
    QTest::addColumn<QList<qint32>>("visited");
    QTest::addColumn<int>("outcome");
    const int done = int(ParentWalk::Done);
    const int gone = int(ParentWalk::Gone);
    const int failed = int(ParentWalk::Failed);

    // stopAt is 0 in the rows that never stop early, as no folder here has that key. The start and
    // the root are both visited.
    QTest::newRow("a folder up to the root")
        << FolderRows() << 6 << 0 << QList<qint32>{6, 5, -1} << done;
    QTest::newRow("the root alone") << FolderRows() << -1 << 0 << QList<qint32>{-1} << done;
    // The folder at which the visitor stops is still in the list, and stopping counts as Done, not
    // as a failure.
    QTest::newRow("the visitor stops the walk")
        << FolderRows() << 6 << 5 << QList<qint32>{6, 5} << done;
    // RootParentID marks the end of the way up, so it is not visited itself.
    QTest::newRow("a top folder apart from the root")
        << FolderRows{{7, RootParentID}} << 7 << 0 << QList<qint32>{7} << done;
    // The visitor gets a key before the walk finds that its row is missing, so 999 is met although
    // the result is Gone. In the next row the same holds for parent 50.
    QTest::newRow("a folder that has gone")
        << FolderRows() << 999 << 0 << QList<qint32>{999} << gone;
    QTest::newRow("a parent that has gone")
        << FolderRows{{7, 50}} << 7 << 0 << QList<qint32>{7, 50} << gone;
    // The visited list is left empty because walkUp does not compare it for a failed walk.
    QTest::newRow("two folders inside each other")
        << FolderRows{{8, 9}, {9, 8}} << 8 << 0 << QList<qint32>() << failed;

    // A way up of FolderWalkLimit + 1 folders, the root among them, is the longest one read.
    for (const int extra : {0, 1}) {
        FolderRows rows;
        QList<qint32> visited{RootFolderID};
        // With extra 0 this makes FolderWalkLimit folders, which with the root are FolderWalkLimit
        // + 1 keys; extra 1 adds the one that is too many.
        for (int id = 100; id < 100 + FolderWalkLimit + extra; ++id) {
            rows.append({id, id == 100 ? RootFolderID : id - 1});
            // Prepending puts the deepest folder first and leaves the root last, the order of a
            // walk upwards that starts at the last row.
            visited.prepend(id);
        }
        QTest::newRow(extra == 0 ? "the longest way up that is read" : "one folder deeper")
            << rows << int(rows.last().first) << 0 << (extra == 0 ? visited : QList<qint32>())
            << (extra == 0 ? done : failed);
    }
}

void tst_CatalogFolders::walkUp()
{
    QFETCH(FolderRows, folders);
    QFETCH(int, start);
    QFETCH(int, stopAt);
    QFETCH(QList<qint32>, visited);
    QFETCH(int, outcome);
    TestCatalog catalog;
    QList<TreeClass> rows;
    // Forms and Dialogs are part of each case; the rows of the data set are added behind them.
    for (const auto &[key, parent] : FolderRows{{5, RootFolderID}, {6, 5}} + folders) {
        TreeClass folder;
        folder.ID = key;
        folder.ParentID = parent;
        folder.Name = u"f%1"_s.arg(key);
        rows.append(folder);
    }
    QVERIFY(storeFolderRows(rows));

    QList<qint32> met;
    QString error;
    const ParentWalk walk = walkFolderParents(
        start,
        [&met, stopAt](qint32 key) {
            // The key is noted before the decision to stop, so the stopping folder is in the list
            // too.
            met.append(key);
            return key != stopAt;
        },
        error);
    QCOMPARE(int(walk), outcome);
    // For a failed walk only the message is fixed, not which folders the visitor met before it.
    if (walk == ParentWalk::Failed)
        QCOMPARE(error, damagedTreeMessage());
    else
        QCOMPARE(met, visited);
    QCOMPARE(dbLoginDepth(), 0);
}

QTEST_GUILESS_MAIN(tst_CatalogFolders)
#include "tst_catalogfolders.moc"
