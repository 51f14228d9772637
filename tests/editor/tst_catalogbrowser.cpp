/*
 * Checks three catalog calls against a small tree stored afresh for each test: reading one folder
 * level, finding the folder above, and turning a typed name into a folder, a name and a wizard
 * key. The tables name folders and wizards by text, because their keys exist only once a Fixture
 * has stored them; Fixture::key then translates both inputs and expected values. The calls take no
 * catalog argument and work on the database name currently set, which the last test changes and
 * puts back. A failing call returns false with its reason in `error`.
 */
#include "core/catalogdb.h"
#include "editor/catalogbrowser.h"
#include "support/testcatalog.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Keeps the order of the items, so comparing the result with a list also checks how the catalog
// sorted them.
QStringList names(const QList<CatalogItem> &items)
{
    QStringList all;
    for (const CatalogItem &item : items)
        all.append(item.name);
    return all;
}

// Root: folders Forms and Tools, wizards Readme and O'Brien. Tools: folder Deep, wizards
// Header and Alpha. Forms: wizard Header. Deep: wizard Note.
struct Fixture
{
    // Stands first because members are initialised in declaration order and the store calls below
    // need a catalog to write to. For the same reason `tools` comes before `deep`, which uses it
    // as its parent.
    TestCatalog catalog;
    qint32 tools = storeFolder(-1, u"Tools"_s);
    qint32 forms = storeFolder(-1, u"Forms"_s);
    qint32 deep = storeFolder(tools, u"Deep"_s);
    qint32 readme = storeWizardRow(-1, 11, u"Readme"_s);
    qint32 quoted = storeWizardRow(-1, 12, u"O'Brien"_s);
    qint32 toolsHeader = storeWizardRow(tools, 13, u"Header"_s);
    qint32 alpha = storeWizardRow(tools, 14, u"Alpha"_s);
    qint32 formsHeader = storeWizardRow(forms, 15, u"Header"_s);
    qint32 note = storeWizardRow(deep, 16, u"Note"_s);

    // The folders and wizards of the table rows, by the names the rows give them.
    qint32 key(const QString &name) const
    {
        if (name == u"root")
            return -1;
        // Two wizards are called Header, so their labels carry the folder; a plain "Header" could
        // hold only one key. "none" gives 0, the key expected when the typed name matches no
        // wizard in the chosen folder.
        const QHash<QString, qint32> keys{
            {u"Tools"_s, tools},    {u"Forms"_s, forms},
            {u"Deep"_s, deep},      {u"Readme"_s, readme},
            {u"O'Brien"_s, quoted}, {u"Tools\\Header"_s, toolsHeader},
            {u"Alpha"_s, alpha},    {u"Forms\\Header"_s, formsHeader},
            {u"Note"_s, note},      {u"none"_s, 0},
        };
        // A mistyped label gives -99, which is neither the root's -1 nor the 0 of "none", so it
        // can't pass for either of them.
        return keys.value(name, -99);
    }
};

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row,
// so the two names must be changed together.
class tst_CatalogBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsOneLevelOfAFolder_data();
    void readsOneLevelOfAFolder();
    void theFolderAbove_data();
    void theFolderAbove();
    void aRemovedFolderHasNoFolderAbove();
    void aTypedNameChoosesFolderNameAndKey_data();
    void aTypedNameChoosesFolderNameAndKey();
    void aRefusedNameIsReported_data();
    void aRefusedNameIsReported();
    void browsingAndResolvingWriteNothing();
    void aMissingCatalogIsReported();
};

void tst_CatalogBrowser::readsOneLevelOfAFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<qint32>("asKey"); // used instead of the folder's key when not 1
    // The folder key expected back: 0 stands for the key that was passed in, any other value is
    // compared as it is.
    QTest::addColumn<qint32>("shown");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("subfolders");
    QTest::addColumn<QStringList>("wizards");

    // Forms was stored after Tools and O'Brien after Readme, so these lists hold only if the
    // contents come back sorted by name.
    const QStringList rootFolders{u"Forms"_s, u"Tools"_s};
    const QStringList rootWizards{u"O'Brien"_s, u"Readme"_s};
    QTest::newRow("the root") << u"root"_s << 1 << -1 << u" Catalog"_s << rootFolders
                              << rootWizards;
    // The folder label is empty because asKey replaces it: 0 is passed in and -1 must come back as
    // the folder shown.
    QTest::newRow("key 0 is the root")
        << u""_s << 0 << -1 << u" Catalog"_s << rootFolders << rootWizards;
    QTest::newRow("a negative key is the root")
        << u""_s << -7 << -1 << u" Catalog"_s << rootFolders << rootWizards;
    QTest::newRow("a top-level folder")
        << u"Tools"_s << 1 << 0 << u" Catalog \\ Tools"_s << QStringList{u"Deep"_s}
        << QStringList{u"Alpha"_s, u"Header"_s};
    // Reading must not climb or descend: Alpha and Header of Tools stay out, and a folder without
    // sub-folders gives an empty list, not a failure.
    QTest::newRow("only its own level") << u"Deep"_s << 1 << 0 << u" Catalog \\ Tools \\ Deep"_s
                                        << QStringList{} << QStringList{u"Note"_s};
}

void tst_CatalogBrowser::readsOneLevelOfAFolder()
{
    QFETCH(QString, folder);
    QFETCH(qint32, asKey);
    QFETCH(qint32, shown);
    QFETCH(QString, path);
    QFETCH(QStringList, subfolders);
    QFETCH(QStringList, wizards);
    Fixture f;
    // 1 marks "look the label up". With asKey -7 the call gets -7 itself, and `shown` then expects
    // -1.
    const qint32 id = asKey == 1 ? f.key(folder) : asKey;
    FolderContents contents;
    QString error;
    QVERIFY2(readFolderContents(id, contents, error), qPrintable(error));
    QCOMPARE(contents.folderId, shown == 0 ? id : shown);
    QCOMPARE(contents.path, path);
    QCOMPARE(names(contents.subfolders), subfolders);
    QCOMPARE(names(contents.wizards), wizards);
    // The names already match here, so this proves that each name came with its own key and not a
    // neighbour's.
    for (const CatalogItem &item : std::as_const(contents.subfolders))
        QCOMPARE(item.id, f.key(item.name));
    // Header needs the folder's label in front: read from Tools it becomes "Tools\Header", which
    // is the key of that wizard and not of the one in Forms.
    for (const CatalogItem &item : std::as_const(contents.wizards))
        QCOMPARE(item.id,
                 item.name == u"Header" ? f.key(folder + u"\\Header"_s) : f.key(item.name));
}

void tst_CatalogBrowser::theFolderAbove_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("above");
    // Going up from the root succeeds and gives the root again, so a caller needs no special case
    // at the top.
    QTest::newRow("the root stays") << u"root"_s << u"root"_s;
    QTest::newRow("a top-level folder") << u"Tools"_s << u"root"_s;
    QTest::newRow("a sub-folder") << u"Deep"_s << u"Tools"_s;
}

void tst_CatalogBrowser::theFolderAbove()
{
    QFETCH(QString, folder);
    QFETCH(QString, above);
    Fixture f;
    qint32 parent = 0;
    QString error;
    QVERIFY2(folderAbove(f.key(folder), parent, error), qPrintable(error));
    QCOMPARE(parent, f.key(above));
}

void tst_CatalogBrowser::aRemovedFolderHasNoFolderAbove()
{
    Fixture f;
    StatementList statements;
    // Deletes the folder's row directly, so f.deep still holds a key that no longer leads
    // anywhere, as in a browser whose folder has gone meanwhile.
    statements.add(u"Delete from Tree where tree_id = %1"_s.arg(f.deep));
    QString error;
    QVERIFY2(DBExecute(statements, error), qPrintable(error));
    qint32 parent = 0;
    QVERIFY(!folderAbove(f.deep, parent, error));
    QCOMPARE(error, u"Invalid folder."_s);
    // The result started at 0, so the failing call itself set it to the folder asked about: the
    // caller stays where it was.
    QCOMPARE(parent, f.deep);
}

void tst_CatalogBrowser::aTypedNameChoosesFolderNameAndKey_data()
{
    // `shown` is the folder on display, `folder` the one the typed text leads to, and `wizard` the
    // label of the key expected, "none" for a name still free.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("wizard");

    QTest::newRow("a wizard of the folder shown")
        << u"Header"_s << u"Tools"_s << u"Tools"_s << u"Header"_s << u"Tools\\Header"_s;
    QTest::newRow("the same name in another folder")
        << u"Header"_s << u"Forms"_s << u"Forms"_s << u"Header"_s << u"Forms\\Header"_s;
    QTest::newRow("blanks around the name")
        << u"  Alpha  "_s << u"Tools"_s << u"Tools"_s << u"Alpha"_s << u"Alpha"_s;
    // Case is ignored only in the search: the key is Alpha's, but the name comes back as typed,
    // "ALPHA".
    QTest::newRow("letter case is ignored")
        << u"ALPHA"_s << u"Tools"_s << u"Tools"_s << u"ALPHA"_s << u"Alpha"_s;
    QTest::newRow("an apostrophe")
        << u"O'Brien"_s << u"root"_s << u"root"_s << u"O'Brien"_s << u"O'Brien"_s;
    QTest::newRow("a new name") << u"Fresh"_s << u"Tools"_s << u"Tools"_s << u"Fresh"_s
                                << u"none"_s;
    // Note lies in Deep, below Tools. A bare name is looked up in the shown folder alone, so the
    // call succeeds with key 0, as for a new name.
    QTest::newRow("a wizard of another folder is not looked for")
        << u"Note"_s << u"Tools"_s << u"Tools"_s << u"Note"_s << u"none"_s;
    // A path starts at the root whatever folder is shown; from Forms this still reaches Tools. The
    // leading backslash in a later row changes nothing about that.
    QTest::newRow("a path from a sibling folder")
        << u"Tools\\Header"_s << u"Forms"_s << u"Tools"_s << u"Header"_s << u"Tools\\Header"_s;
    QTest::newRow("a path from below its folder")
        << u"Tools\\Header"_s << u"Deep"_s << u"Tools"_s << u"Header"_s << u"Tools\\Header"_s;
    QTest::newRow("a path two folders deep")
        << u"Tools\\Deep\\Note"_s << u"Forms"_s << u"Deep"_s << u"Note"_s << u"Note"_s;
    QTest::newRow("blanks around path items")
        << u" Tools \\ Deep \\ Note "_s << u"root"_s << u"Deep"_s << u"Note"_s << u"Note"_s;
    QTest::newRow("a leading backslash")
        << u"\\Tools\\Header"_s << u"Deep"_s << u"Tools"_s << u"Header"_s << u"Tools\\Header"_s;
    // The folders of a path must exist, but its last item need not: Forms is chosen and the key is
    // 0.
    QTest::newRow("a path to a new name")
        << u"Forms\\Fresh"_s << u"Deep"_s << u"Forms"_s << u"Fresh"_s << u"none"_s;
    // With nothing between the backslash and the name, the folder is the root. Without the
    // backslash, Readme would be looked for in Deep.
    QTest::newRow("a path to the root")
        << u"\\Readme"_s << u"Deep"_s << u"root"_s << u"Readme"_s << u"Readme"_s;
    // The longest name accepted; the refused rows have its counterpart with 65.
    QTest::newRow("64 characters")
        << QString(64, u'x') << u"Tools"_s << u"Tools"_s << QString(64, u'x') << u"none"_s;
}

void tst_CatalogBrowser::aTypedNameChoosesFolderNameAndKey()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, wizard);
    Fixture f;
    WizardChoice choice;
    QString error;
    QVERIFY2(resolveWizardName(typed, f.key(shown), choice, error), qPrintable(error));
    QCOMPARE(choice.folderId, f.key(folder));
    QCOMPARE(choice.name, name);
    QCOMPARE(choice.wizardId, f.key(wizard));
}

void tst_CatalogBrowser::aRefusedNameIsReported_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << u""_s << u"You must enter a wizard name."_s;
    QTest::newRow("blanks only") << u"   "_s << u"You must enter a wizard name."_s;
    QTest::newRow("65 characters")
        << QString(65, u'x') << u"A wizard name is limited to 64 characters."_s;
    // The limit counts the last item, not the whole text, and is checked for paths as well.
    QTest::newRow("65 characters after a path")
        << u"Tools\\"_s + QString(65, u'x') << u"A wizard name is limited to 64 characters."_s;
    // The literal holds two backslashes in a row, so the middle item is empty.
    QTest::newRow("an empty path item") << u"Tools\\\\Header"_s << u"Invalid wizard name."_s;
    QTest::newRow("a path without a name") << u"Tools\\"_s << u"Invalid wizard name."_s;
    QTest::newRow("a backslash alone") << u"\\"_s << u"Invalid wizard name."_s;
    // 32 items pass the check on the number of items and fail in the lookup, since Tools has no
    // sub-folder Tools. One more item is refused for the count, which the different message shows.
    QStringList parts(32, u"Tools"_s);
    QTest::newRow("32 items: too deep to exist") << parts.join(u'\\') << u"Invalid folder."_s;
    parts.append(u"Header"_s);
    QTest::newRow("33 items") << parts.join(u'\\') << u"Invalid wizard name."_s;
    QTest::newRow("a folder that does not exist") << u"Nowhere\\Header"_s << u"Invalid folder."_s;
    QTest::newRow("a sub-folder named from the top") << u"Deep\\Note"_s << u"Invalid folder."_s;
    // The displayed path begins with Catalog, but a typed path begins below it, so a displayed
    // path can't be typed back whole.
    QTest::newRow("the root's name is not a folder")
        << u"Catalog\\Tools\\Header"_s << u"Invalid folder."_s;
    QTest::newRow("a wizard is not a folder") << u"Readme\\Note"_s << u"Invalid folder."_s;
}

void tst_CatalogBrowser::aRefusedNameIsReported()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fixture f;
    WizardChoice choice;
    QString error;
    QVERIFY(!resolveWizardName(typed, f.tools, choice, error));
    QCOMPARE(error, message);
    QCOMPARE(choice.folderId, f.tools); // the folder shown stays chosen
}

void tst_CatalogBrowser::browsingAndResolvingWriteNothing()
{
    Fixture f;
    // The dump is compared at the end, after reads, a new name, a refused path and a name with an
    // apostrophe, so a write by one of them would show up.
    const QStringList before = f.catalog.dump();
    FolderContents contents;
    WizardChoice choice;
    qint32 parent = 0;
    QString error;
    for (qint32 id : {-1, f.tools, f.forms, f.deep}) {
        QVERIFY(readFolderContents(id, contents, error));
        QVERIFY(folderAbove(id, parent, error));
    }
    // Fresh is new in an existing folder: resolving it succeeds without storing a row for it.
    QVERIFY(resolveWizardName(u"Tools\\Deep\\Fresh"_s, f.forms, choice, error));
    QVERIFY(!resolveWizardName(u"Nowhere\\Fresh"_s, f.forms, choice, error));
    QVERIFY(resolveWizardName(u"O'Brien"_s, -1, choice, error));
    QCOMPARE(f.catalog.dump(), before);
}

void tst_CatalogBrowser::aMissingCatalogIsReported()
{
    Fixture f;
    const QString missing = f.catalog.folder() + u"/gone.kvc"_s;
    // The database name outlives this test's calls, so it is kept here and set again before the
    // fixture goes.
    const QString kept = dbDatabaseName();
    dbSetDatabaseName(missing);
    FolderContents contents;
    WizardChoice choice;
    QString error;
    QVERIFY(!readFolderContents(-1, contents, error));
    QVERIFY(!error.isEmpty());
    // Cleared so that the next check sees the message of the second call, not what the first one
    // left.
    error.clear();
    QVERIFY(!resolveWizardName(u"Readme"_s, -1, choice, error));
    QVERIFY(!error.isEmpty());
    // An empty name is refused for what it is, catalog or none.
    QVERIFY(!resolveWizardName(u"  "_s, -1, choice, error));
    QCOMPARE(error, u"You must enter a wizard name."_s);
    dbSetDatabaseName(kept);
    // The failed attempts to open must not have created an empty catalog file.
    QVERIFY(!QFile::exists(missing));
}

// These tests show no widgets, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_CatalogBrowser)
#include "tst_catalogbrowser.moc"
