// kvrncat use as scripts use it, on real catalogs: the switch to another catalog file, and the
// favourites lists of the add-ins, which become those of the catalog switched to.

#include "support/favoritelists.h"
#include "support/testcatalog.h"

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "core/wizardrecord.h"

#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// exitCode stays at -1 for a process that crashed. The rows expect 0 or 1, so a crash cannot pass
// for either.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome kvrncat(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KVRN_PROGRAM_DIR) + u"/kvrncat"_s, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Hands on the result of storeWizardRecord, which the test takes as a failed save when it is zero.
qint32 saveFavourite(qint32 folder, const QString &name, bool fav16, bool fav32)
{
    return storeWizardRecord(favoriteWizard(folder, name, fav16, fav32));
}

QStringList list16()
{
    return sectionLines(iniFilePath(iniFileName()), u"AddIn16"_s);
}

QStringList list32()
{
    return sectionLines(settingsFile(appKey()), u"AddIn32"_s);
}

// What the seeded sections read back as, line by line. It has to match the pairs in `old` of
// switchesAndLists, in the same order, or the row that expects no change fails.
const QStringList Old = {u"Wizard1=Old"_s, u"Folder1= Catalog"_s, u"Count=1"_s};
const QString Elsewhere = u"/elsewhere/KVRN97.MDB"_s;

} // namespace

class tst_KvrncatUse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the _data slot first, then runs the test once for each row.
    void switchesAndLists_data();
    void switchesAndLists();
};

void tst_KvrncatUse::switchesAndLists_data()
{
    QTest::addColumn<QString>("catalog"); // "favourites", "none" (no favourites), "foreign"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("databaseName"); // %C: the catalog's path
    QTest::addColumn<QStringList>("expected16");
    QTest::addColumn<QStringList>("expected32");
    QTest::addColumn<QString>("err");

    // About is saved for AddIn32 alone, Both for the two lists and Plain for neither. So Both is
    // Wizard1 of one in AddIn16, but Wizard2 of two in AddIn32. The folder Forms under the root
    // reads " Catalog\Forms", leading space included.
    QTest::newRow("the new catalog's favourites replace the old lists")
        << u"favourites"_s << 0 << u"%C"_s
        << QStringList{u"Wizard1=Both"_s, u"Folder1= Catalog\\Forms"_s, u"Count=1"_s}
        << QStringList{u"Wizard1=About"_s, u"Folder1= Catalog"_s, u"Wizard2=Both"_s,
                       u"Folder2= Catalog\\Forms"_s, u"Count=2"_s}
        << QString();
    // An empty list is still written: the section keeps a Count=0 line, and the old Wizard1 and
    // Folder1 are gone.
    QTest::newRow("a catalog without favourites empties the lists")
        << u"none"_s << 0 << u"%C"_s << QStringList{u"Count=0"_s} << QStringList{u"Count=0"_s}
        << QString();
    // DatabaseName must still be Elsewhere here: a switch that stored the new path before the
    // login had succeeded would fail this row.
    QTest::newRow("a file that is no catalog changes nothing")
        << u"foreign"_s << 1 << Elsewhere << Old << Old << u"kvrncat: Error occurred in DBLogin"_s;
}

void tst_KvrncatUse::switchesAndLists()
{
    QFETCH(QString, catalog);
    QFETCH(int, status);
    QFETCH(QString, databaseName);
    QFETCH(QStringList, expected16);
    QFETCH(QStringList, expected32);
    QFETCH(QString, err);

    TestCatalog db;
    QVERIFY(db.isValid());
    if (catalog == u"favourites"_s) {
        const qint32 forms = storeFolder(RootFolderID, u"Forms"_s);
        QVERIFY(saveFavourite(RootFolderID, u"About"_s, false, true));
        QVERIFY(saveFavourite(forms, u"Both"_s, true, true));
        QVERIFY(saveFavourite(forms, u"Plain"_s, false, false));
    }
    // The stores above ran in this process. Their connection is closed before the file is
    // overwritten or kvrncat opens it.
    dbCloseKeptConnection();
    if (catalog == u"foreign"_s)
        QVERIFY(spoilCatalogFile(db.path(), u"replaced"_s));
    // What an earlier catalog left.
    QVERIFY(saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, Elsewhere));
    // Both lists start from the same pairs, so a list the switch left alone shows up as Old.
    const QList<QPair<QString, QString>> old
        = {{u"Wizard1"_s, u"Old"_s}, {u"Folder1"_s, u" Catalog"_s}, {u"Count"_s, u"1"_s}};
    QVERIFY(IniFile::replaceSection(iniFilePath(iniFileName()), u"AddIn16"_s, old));
    QVERIFY(saveSettingSection(appKey(), u"AddIn32"_s, old));

    const Outcome o = kvrncat({u"use"_s, db.path()});
    QCOMPARE(o.exitCode, status);
    // Only the start of the message is compared; what follows DBLogin is left open.
    QVERIFY2(o.err.startsWith(err), qPrintable(o.err));
    QCOMPARE(getSetting(appKey(), u"General"_s, u"DatabaseName"_s, QString()),
             QString(databaseName).replace(u"%C"_s, db.path()));
    QCOMPARE(list16(), expected16);
    QCOMPARE(list32(), expected32);
}

QTEST_GUILESS_MAIN(tst_KvrncatUse)
#include "tst_kvrncatuse.moc"
