/*
 * Tests the publishing of favourite wizards from the catalog into two lists: the 16-bit one in the
 * INI file and the 32-bit one in the settings store. Most tests fill a catalog, write old lists to
 * both files, publish, then compare the sections or whole files with what is expected. Publishing
 * finishes the 16-bit list before it goes on to the 32-bit one, and the failure tests rely on that
 * order: an error can leave the first list new and the second old, but neither half written.
 * Messages are captured, so an empty list of them stands for success.
 */
#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/favorites.h"
#include "core/inifile.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/sqldatabase.h"
#include "core/wizardrecord.h"
#include "support/favoritelists.h"
#include "support/testcatalog.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// One wizard of a catalog: its folder below the root ("" for the root, "A\B" for B inside A),
// its name and whether it is a favourite of the 16-bit and of the 32-bit add-in.
struct Stored
{
    QString folder;
    QString name;
    bool fav16 = false;
    bool fav32 = false;
};

// The leading blank is part of the root's name. In the files it forces quotes around the value,
// which would otherwise lose the blank when read.
const QString Root = u" Catalog"_s;

QString iniPath()
{
    return iniFilePath(iniFileName());
}

QString storePath()
{
    return settingsFile(appKey());
}

QStringList list16()
{
    // The lines are expected with their values unquoted: Folder1=" Catalog" in the file compares
    // as the bare name with its blank.
    return sectionLines(iniPath(), u"AddIn16"_s);
}

QStringList list32()
{
    return sectionLines(storePath(), u"AddIn32"_s);
}

// The list of these favourites, given as name and folder path in the order they are listed.
QStringList favourites(const QList<QPair<QString, QString>> &namesAndFolders)
{
    QStringList lines;
    int i = 0;
    for (const auto &[name, folder] : namesAndFolders) {
        // Numbering starts at 1 and the final number is also the count. One favourite Alpha in the
        // root gives Wizard1=Alpha, its Folder1 line and Count=1; no favourites give Count=0
        // alone.
        ++i;
        lines << u"Wizard%1=%2"_s.arg(i).arg(name) << u"Folder%1=%2"_s.arg(i).arg(folder);
    }
    return lines << u"Count=%1"_s.arg(i);
}

QString readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look the same to the caller.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool writeAll(const QString &path, const QString &text)
{
    // The folder may not exist yet, and opening a file for writing does not create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Opened without text mode, so CR LF and LF reach the file exactly as given. Writing an empty
    // text returns 0, which counts as success.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// Lists left by an earlier publishing over another catalog, with a stray key beyond Count.
const QString Stale16 = u"[AddIn16]\nWizard1=Old\nFolder1=\" Catalog\"\nWizard2=Older\n"
                        "Folder2=\" Catalog\"\nCount=2\nWizard9=Stray\n"_s;
const QString Stale32 = u"[AddIn32]\nWizard1=Old\nFolder1=\" Catalog\"\nCount=1\n"_s;

bool writeStaleLists()
{
    return writeAll(iniPath(), Stale16) && writeAll(storePath(), Stale32);
}

// The key of the folder at `path` below the root, made with its parents when missing.
qint32 folderAt(const QString &path, QHash<QString, qint32> &made)
{
    // An empty path gives no names to walk, so the result is the root itself.
    qint32 id = RootFolderID;
    QString walked;
    for (const QString &name : path.split(u'\\', Qt::SkipEmptyParts)) {
        // The key is the whole path so far, not the bare name, so "A\B" and "C\B" stay separate
        // folders. "Forms\Dialogs" is looked up as "\Forms" and then "\Forms\Dialogs".
        walked += u'\\' + name;
        if (!made.contains(walked))
            made.insert(walked, storeFolder(id, name));
        id = made.value(walked);
    }
    return id;
}

qint32 saveWizard(const QString &name, qint32 folderId, bool fav16, bool fav32)
{
    WizardRecord w = favoriteWizard(folderId, name, fav16, fav32);
    bool cancelled = false;
    QString error;
    if (!WizardSave(w, 0, cancelled, error)) {
        qWarning("WizardSave: %s", qPrintable(error));
        return 0;
    }
    // The save fills in the new key. Callers take 0 as failure.
    return w.ID;
}

bool storeWizards(const QList<Stored> &wizards)
{
    // Shared by all wizards of one call, so that two wizards in the same folder do not create it
    // twice.
    QHash<QString, qint32> folders;
    for (const Stored &w : wizards) {
        if (!saveWizard(w.name, folderAt(w.folder, folders), w.fav16, w.fav32))
            return false;
    }
    return true;
}

bool run(const QString &sql)
{
    StatementList &statements = dbStatementList();
    statements.add(sql);
    QString error;
    if (!DBExecute(statements, error)) {
        qWarning("DBExecute: %s", qPrintable(error));
        return false;
    }
    return true;
}

// Publishes and returns the messages it showed.
QList<ScriptedMessages::Asked> publish()
{
    // Must exist before the call, since it collects what is shown during publishing.
    ScriptedMessages messages;
    PublishFavorites();
    return messages.asked;
}

} // namespace

// Lets a list of these records serve as a test column.
Q_DECLARE_METATYPE(Stored)

class tst_Favorites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsHoldTheFavourites_data();
    void listsHoldTheFavourites();
    void republishedAfterSaves();
    void otherLinesOfTheFilesStay();
    void onlyTheListsNamedArePublished_data();
    void onlyTheListsNamedArePublished();
    void publishedListsHoldACount_data();
    void publishedListsHoldACount();
    void catalogFailure_data();
    void catalogFailure();
    void failedStatementLeavesEachListWhole();
    void unwritableIniFile();
};

void tst_Favorites::listsHoldTheFavourites_data()
{
    QTest::addColumn<QList<Stored>>("wizards");
    QTest::addColumn<QStringList>("expected16");
    QTest::addColumn<QStringList>("expected32");

    const QStringList none = favourites({});
    QTest::newRow("no favourites")
        << QList<Stored>{{u""_s, u"Plain"_s}, {u"Forms"_s, u"Other"_s}} << none << none;
    // Plain character order would put Beta before alpha, as capitals come first; the expected list
    // has alpha first.
    QTest::newRow("16-bit only, by name with letter case ignored")
        << QList<Stored>{{u""_s, u"Beta"_s, true, false},
                         {u""_s, u"alpha"_s, true, false},
                         {u""_s, u"Plain"_s}}
        << favourites({{u"alpha"_s, Root}, {u"Beta"_s, Root}}) << none;
    QTest::newRow("32-bit only, by name with letter case ignored")
        << QList<Stored>{{u""_s, u"Charlie"_s, false, true},
                         {u""_s, u"bravo"_s, false, true},
                         {u""_s, u"Plain"_s}}
        << none << favourites({{u"bravo"_s, Root}, {u"Charlie"_s, Root}});
    // Gamma and Beta2 carry both flags, Alpha only the 16-bit one and beta only the 32-bit one, so
    // a list built from the wrong flag gains or loses an entry. "beta" precedes "Beta2" because it
    // is the shorter of two names that otherwise match.
    QTest::newRow("both, each list by its own flag")
        << QList<Stored>{{u""_s, u"Gamma"_s, true, true},
                         {u""_s, u"beta"_s, false, true},
                         {u""_s, u"Alpha"_s, true, false},
                         {u""_s, u"Beta2"_s, true, true}}
        << favourites({{u"Alpha"_s, Root}, {u"Beta2"_s, Root}, {u"Gamma"_s, Root}})
        << favourites({{u"beta"_s, Root}, {u"Beta2"_s, Root}, {u"Gamma"_s, Root}});
    // Entries are ordered by wizard name, not by folder, and each folder is written as its full
    // path from the root. "Deep down" therefore comes first although it lies deepest.
    QTest::newRow("nested folders")
        << QList<Stored>{{u""_s, u"Root one"_s, true, true},
                         {u"Forms"_s, u"In forms"_s, true, false},
                         {u"Forms\\Dialogs\\Deep"_s, u"Deep down"_s, true, true},
                         {u"Reports"_s, u"Report"_s, false, true},
                         {u"Forms\\Dialogs"_s, u"Not a favourite"_s}}
        << favourites({{u"Deep down"_s, u" Catalog\\Forms\\Dialogs\\Deep"_s},
                       {u"In forms"_s, u" Catalog\\Forms"_s},
                       {u"Root one"_s, Root}})
        << favourites({{u"Deep down"_s, u" Catalog\\Forms\\Dialogs\\Deep"_s},
                       {u"Report"_s, u" Catalog\\Reports"_s},
                       {u"Root one"_s, Root}});
    const QString quoted = u"O'Neil's \"form\""_s;
    const QString quotedFolder = u" Catalog\\Don't \"touch\""_s;
    // The order of "[" and "a" depends on how letter case is ignored: the bracket comes before
    // small a but after capital A. The expected list has the bracket first, so names compare as
    // small letters.
    QTest::newRow("quotes and special characters")
        << QList<Stored>{{u"Don't \"touch\""_s, quoted, true, true},
                         {u""_s, u"a|b = c; d"_s, true, false},
                         {u""_s, u"\"Leading quote"_s, false, true},
                         {u""_s, u"Größe ∑"_s, true, true},
                         {u""_s, u"[Bracketed]"_s, true, false}}
        << favourites({{u"[Bracketed]"_s, Root},
                       {u"a|b = c; d"_s, Root},
                       {u"Größe ∑"_s, Root},
                       {quoted, quotedFolder}})
        << favourites({{u"\"Leading quote"_s, Root}, {u"Größe ∑"_s, Root}, {quoted, quotedFolder}});
}

void tst_Favorites::listsHoldTheFavourites()
{
    QFETCH(QList<Stored>, wizards);
    QFETCH(QStringList, expected16);
    QFETCH(QStringList, expected32);
    TestCatalog catalog;
    QVERIFY(storeWizards(wizards));
    // Old lists are present before publishing, so the comparisons also show that former entries,
    // the extra second one and the stray Wizard9 are gone.
    QVERIFY(writeStaleLists());

    const auto asked = publish();
    // value(0) gives an empty record when nothing was shown, so building the failure text does not
    // read past the end.
    QVERIFY2(asked.isEmpty(), qPrintable(asked.value(0).text));
    QCOMPARE(list16(), expected16);
    QCOMPARE(list32(), expected32);
}

void tst_Favorites::republishedAfterSaves()
{
    TestCatalog catalog;
    const qint32 forms = storeFolder(RootFolderID, u"Forms"_s);
    const qint32 alpha = saveWizard(u"Alpha"_s, RootFolderID, true, true);
    // The key is tested first, so nothing is published if the save failed.
    QVERIFY(alpha && publish().isEmpty());
    QVERIFY(saveWizard(u"Beta"_s, forms, true, false) && publish().isEmpty());
    QCOMPARE(list16(), favourites({{u"Alpha"_s, Root}, {u"Beta"_s, u" Catalog\\Forms"_s}}));
    QCOMPARE(list32(), favourites({{u"Alpha"_s, Root}}));

    // Alpha, renamed Zulu, is no longer a 16-bit favourite: that list shrinks to one entry (its
    // old second entry goes), and the 32-bit list has the new name.
    WizardRecord w;
    w.ID = alpha;
    QString error;
    QVERIFY2(WizardLoad(w, error), qPrintable(error));
    w.AddIn16 = 0;
    w.Name = u"Zulu"_s;
    bool cancelled = false;
    QVERIFY2(WizardSave(w, w.ID, cancelled, error), qPrintable(error));
    QVERIFY(publish().isEmpty());
    // Beta moves from entry 2 to entry 1. Every line of the section is compared, so a leftover
    // Wizard2 or Folder2 would fail here.
    QCOMPARE(list16(), favourites({{u"Beta"_s, u" Catalog\\Forms"_s}}));
    QCOMPARE(list32(), favourites({{u"Zulu"_s, Root}}));
}

void tst_Favorites::otherLinesOfTheFilesStay()
{
    TestCatalog catalog;
    QVERIFY(storeWizards({{u""_s, u"Mine"_s, true, true}, {u"Forms"_s, u"Form"_s, true, false}}));
    // Written by hand: CRLF line breaks, comments, the list between other sections and spelled
    // in other letters' case, with a comment of its own.
    QVERIFY(writeAll(iniPath(), u"; Favourites\r\n[Other]\r\nKey = value\r\n\r\n[addin16]\r\n"
                                "Count=5\r\nWizard1=Gone\r\n; about the list\r\n\r\n"
                                "[Last]\r\nx=1\r\n"_s));
    QVERIFY(writeAll(storePath(), u"[General]\nDatabaseName=/x/KVRN97.MDB\n\n[AddIn32]\n"
                                  "Count=0\n\n[Wizard]\nTabWidth=8\n"_s));

    QVERIFY(publish().isEmpty());
    // Only the body of the section is replaced: its comment and old keys go, while the header
    // keeps its spelling, the blank line before the next section stays and new lines take the
    // file's CR LF. A backslash inside the quoted value is doubled.
    QCOMPARE(readAll(iniPath()), u"; Favourites\r\n[Other]\r\nKey = value\r\n\r\n[addin16]\r\n"
                                 "Wizard1=Form\r\nFolder1=\" Catalog\\\\Forms\"\r\n"
                                 "Wizard2=Mine\r\nFolder2=\" Catalog\"\r\nCount=2\r\n\r\n"
                                 "[Last]\r\nx=1\r\n"_s);
    // The same replacement in a file with LF line breaks, which must not gain any CR.
    QCOMPARE(readAll(storePath()), u"[General]\nDatabaseName=/x/KVRN97.MDB\n\n[AddIn32]\n"
                                   "Wizard1=Mine\nFolder1=\" Catalog\"\nCount=1\n\n"
                                   "[Wizard]\nTabWidth=8\n"_s);
}

void tst_Favorites::onlyTheListsNamedArePublished_data()
{
    QTest::addColumn<bool>("addIn16");
    QTest::addColumn<bool>("addIn32");
    QTest::newRow("the 16-bit list alone") << true << false;
    QTest::newRow("the 32-bit list alone") << false << true;
    QTest::newRow("both") << true << true;
    QTest::newRow("neither") << false << false;
}

// A list not named keeps what an earlier publishing left, stray keys and all.
void tst_Favorites::onlyTheListsNamedArePublished()
{
    QFETCH(bool, addIn16);
    QFETCH(bool, addIn32);
    TestCatalog catalog;
    QVERIFY(storeWizards({{u""_s, u"Mine"_s, true, true}}));
    QVERIFY(writeStaleLists());
    // Read back through the same function as the later result, so both sides of the comparison
    // have the same form.
    const QStringList stale16 = list16();
    const QStringList stale32 = list32();

    QString error;
    // With both flags false the call must still succeed and leave both files alone.
    QVERIFY2(publishFavoriteLists({addIn16, addIn32}, error), qPrintable(error));
    const QStringList mine = favourites({{u"Mine"_s, Root}});
    QCOMPARE(list16(), addIn16 ? mine : stale16);
    QCOMPARE(list32(), addIn32 ? mine : stale32);
}

void tst_Favorites::publishedListsHoldACount_data()
{
    QTest::addColumn<QString>("ini");   // KVRN97.INI
    QTest::addColumn<QString>("store"); // the settings store
    QTest::addColumn<bool>("published16");
    QTest::addColumn<bool>("published32");

    QTest::newRow("no files") << QString() << QString() << false << false;
    QTest::newRow("both lists") << Stale16 << Stale32 << true << true;
    QTest::newRow("empty lists count")
        << u"[AddIn16]\nCount=0\n"_s << u"[AddIn32]\nCount=0\n"_s << true << true;
    // Section and key names are both matched without regard to letter case.
    QTest::newRow("Count in any letter case")
        << u"[addin16]\nCOUNT=1\n"_s << u"[addin32]\ncount=1\n"_s << true << true;
    // Count is the mark of a published list. Entries alone do not make one, while Count=0 with no
    // entries does.
    QTest::newRow("entries without their Count are no list")
        << u"[AddIn16]\nWizard1=Left\n"_s << u"[AddIn32]\nWizard1=Left\n"_s << false << false;
    QTest::newRow("a Count in another section is no list")
        << u"[Other]\nCount=1\n[AddIn16]\n"_s << u"[General]\nCount=1\n"_s << false << false;
    QTest::newRow("each list on its own") << QString() << Stale32 << false << true;
}

void tst_Favorites::publishedListsHoldACount()
{
    QFETCH(QString, ini);
    QFETCH(QString, store);
    PrivateConfigHome config;
    // A null text means that the file is not created at all, which is how the rows without a file
    // are made.
    if (!ini.isNull())
        QVERIFY(writeAll(iniPath(), ini));
    if (!store.isNull())
        QVERIFY(writeAll(storePath(), store));
    const FavoriteLists published = publishedFavoriteLists();
    QTEST(published.addIn16, "published16");
    QTEST(published.addIn32, "published32");
}

void tst_Favorites::catalogFailure_data()
{
    QTest::addColumn<QStringList>("damage"); // statements run on the catalog, or "missing"
    QTest::addColumn<QString>("message");    // %1 is the catalog file
    QTest::addColumn<bool>("published16");   // the 16-bit list was published before the failure

    // "missing" is no SQL statement but a mark that makes the test remove the catalog file. The
    // login fails before either list is written.
    QTest::newRow("no catalog file")
        << QStringList{u"missing"_s}
        << u"Error occurred in DBLogin: The catalog file '%1' does not exist."_s << false;
    // Lost was saved without a flag, and the update makes it a favourite. With its folder row
    // deleted, its path cannot be built, and the 16-bit list fails before it is written.
    QTest::newRow("the folder of a 16-bit favourite is gone")
        << QStringList{u"Update Wizard set wzd_addin16 = 1 where wzd_name = 'Lost'"_s,
                       u"Delete from Tree where tree_name = 'Gone'"_s}
        << u"DBFetch: No current record."_s << false;
    // Only the 32-bit flag is set, so the 16-bit list holds just Kept and is published before the
    // lookup for Lost fails.
    QTest::newRow("the folder of a 32-bit favourite is gone")
        << QStringList{u"Update Wizard set wzd_addin32 = 1 where wzd_name = 'Lost'"_s,
                       u"Delete from Tree where tree_name = 'Gone'"_s}
        << u"DBFetch: No current record."_s << true;
    // The folder becomes its own parent, so a walk upwards would not reach the root. Publishing
    // must notice this and report it instead of looping.
    QTest::newRow("a folder inside itself")
        << QStringList{u"Update Wizard set wzd_addin32 = 1 where wzd_name = 'Lost'"_s,
                       u"Update Tree set tree_parent_id = tree_id where tree_name = 'Gone'"_s}
        << damagedTreeMessage() << true;
}

void tst_Favorites::catalogFailure()
{
    QFETCH(QStringList, damage);
    QFETCH(QString, message);
    QFETCH(bool, published16);
    TestCatalog catalog;
    QVERIFY(storeWizards({{u""_s, u"Kept"_s, true, true}, {u"Gone"_s, u"Lost"_s}}));
    for (const QString &sql : std::as_const(damage)) {
        if (sql == u"missing"_s)
            QVERIFY(QFile::remove(catalog.path()));
        else
            QVERIFY(run(sql));
    }
    // Written after the damage, so any later difference in the files comes from the publishing
    // under test.
    QVERIFY(writeStaleLists());

    const auto asked = publish();
    QCOMPARE(asked.size(), 1);
    // replace() leaves messages without %1 as they are, where arg() would warn about the missing
    // place marker.
    QCOMPARE(asked[0].text, QString(message).replace(u"%1"_s, catalog.path()));
    QCOMPARE(asked[0].buttons, MessageButtons::OK);
    QCOMPARE(asked[0].title, defaultMessageTitle());
    // The 16-bit list is either completely new or, compared as raw text, exactly the old file with
    // its stray key.
    if (published16)
        QCOMPARE(list16(), favourites({{u"Kept"_s, Root}}));
    else
        QCOMPARE(readAll(iniPath()), Stale16);
    // In every row the failure comes before the 32-bit list is written, so the settings store must
    // be unchanged.
    QCOMPARE(readAll(storePath()), Stale32);
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_Favorites::failedStatementLeavesEachListWhole()
{
    // Fail the first statement of the publishing, then the second, and so on until it runs to
    // its end: each failure is shown, and each list is either as it was or wholly new.
    TestCatalog catalog;
    QVERIFY(storeWizards({{u"A\\B"_s, u"Deep"_s, true, true},
                          {u"A"_s, u"Shallow"_s, true, false},
                          {u"C"_s, u"Other"_s, false, true}}));
    const QStringList new16
        = favourites({{u"Deep"_s, u" Catalog\\A\\B"_s}, {u"Shallow"_s, u" Catalog\\A"_s}});
    const QStringList new32
        = favourites({{u"Deep"_s, u" Catalog\\A\\B"_s}, {u"Other"_s, u" Catalog\\C"_s}});

    constexpr int MaxStatements = 100; // far more than the publishing runs
    bool succeeded = false;
    bool failedBetweenLists = false;
    int failures = 0;
    for (int n = 1; n <= MaxStatements && !succeeded; ++n) {
        // Written again for each round, because a failure between the lists leaves a new 16-bit
        // list behind, and the next round would then mistake it for its own work.
        QVERIFY(writeStaleLists());
        sqlFailNthStatement(n);
        const auto asked = publish();
        // Disarmed at once, so a fault still pending after the last round cannot strike a later
        // statement.
        sqlFailNthStatement(0);
        const QByteArray where = "failing statement " + QByteArray::number(n);
        QVERIFY2(dbLoginDepth() == 0, where.constData());
        succeeded = asked.isEmpty();
        if (succeeded)
            break;
        ++failures;
        QVERIFY2(asked.size() == 1 && asked[0].text.contains(u"disk I/O error (injected)"_s),
                 (where + ": " + asked.value(0).text.toUtf8()).constData());
        // The 32-bit list is written last, after the statements that can fail, so any failure
        // leaves the store as it was.
        QCOMPARE(readAll(storePath()), Stale32);
        // Any change to the INI file must be the complete new list, which means that the failure
        // came while the 32-bit list was being prepared.
        if (readAll(iniPath()) != Stale16) {
            QCOMPARE(list16(), new16);
            failedBetweenLists = true;
        }
    }
    QVERIFY2(succeeded, "the publishing never ran to its end");
    QVERIFY(failures > 0);
    // At least one round must have failed between the two lists; otherwise the mixed outcome was
    // not tried.
    QVERIFY(failedBetweenLists);
    QCOMPARE(list16(), new16);
    QCOMPARE(list32(), new32);
}

void tst_Favorites::unwritableIniFile()
{
    TestCatalog catalog;
    QVERIFY(storeWizards({{u""_s, u"Kept"_s, true, true}}));
    QVERIFY(writeStaleLists());
    // The file has to go first, as a folder cannot be made under a name that a file already holds.
    QVERIFY(QFile::remove(iniPath()));
    QVERIFY(QDir().mkpath(iniPath())); // a folder in the file's place: it cannot be read

    const auto asked = publish();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, u"Unable to read the file '%1'."_s.arg(iniPath()));
    // The failed publishing must neither remove the folder nor put a file in its place.
    QVERIFY(QFileInfo(iniPath()).isDir());
    // The INI file comes first, so its error stops the publishing before the settings store is
    // touched.
    QCOMPARE(readAll(storePath()), Stale32);
}

QTEST_GUILESS_MAIN(tst_Favorites)
#include "tst_favorites.moc"
