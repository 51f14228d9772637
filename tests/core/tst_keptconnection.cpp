// The connection an outermost logout keeps for the next login: what the next login sees when
// the catalog file changed meanwhile, and that a save that returned survives the sudden end of
// its process while its changes are still only in SQLite's write-ahead log.

#include "core/catalogdb.h"
#include "core/catalogschema.h"
#include "core/sqldatabase.h"
#include "core/treeclass.h"
#include "core/wizardrecord.h"
#include "support/testcatalog.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// How the catalog file changes between two logins.
enum class Change {
    Nothing,
    AnotherProgramWrites,
    // The old file is removed first and another one copied to its path.
    ReplacedByCopy,
    // Another file takes over the path in a single rename, so the path is at no moment without a
    // file.
    ReplacedByRename,
    // Only the modification time changes; the contents stay the same.
    Touched,
    Deleted,
    MovedAway,
    // The file stays as it is, but the program is pointed at another catalog.
    NameChanged,
};

// Runs SQL on a connection of its own, outside the layer.
bool rawExecute(const QString &path, const QStringList &sql)
{
    DbError error;
    auto db = SqlDatabase::open(path, error);
    for (const QString &s : sql) {
        // A failed open is reported here too, with the first statement, since error still holds
        // the reason.
        if (!db || !db->execute(s, error)) {
            qWarning("%s: %s", qPrintable(s), qPrintable(error.description));
            return false;
        }
    }
    return true;
}

// The names of the catalog's folders below the root, read through the layer, or the login's
// error.
QString folderNames()
{
    // Logs in for the length of this function. Leaving it is the outermost logout again, so the
    // connection goes back to being kept.
    const DBLoginScope login;
    // Handing back the error as the result lets the test compare names and failures in one column.
    if (!login.ok())
        return login.error();
    Recordset rs;
    DbError error;
    if (!dbConnection()->openRecordset(
            u"Select tree_name from Tree where tree_id <> -1 order by tree_name"_s, rs, error))
        return error.description;
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        names.append(rs.field(0).toString());
    return names.join(u',');
}

// Gives the child's exit code, or -1 if it did not end normally within 60 seconds, so a crash is
// never taken for success.
int runChild(const QStringList &args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList{u"--child"_s} + args);
    return child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit
               ? child.exitCode()
               : -1;
}

// Builds the same text for the same length each time, so parent and child agree on it without
// passing it along. The lines are numbered, so a lost or swapped piece changes the text; the last
// line is cut to get the exact length.
QString wizardText(int length)
{
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += u"<PROMPT> FB,Name%1,\"Name %1?\",\"|value|\"\r\n"_s.arg(i);
    return text.left(length);
}

// Child process: saves a wizard into the catalog at `path` as `how` says, prints "saved" and
// its key, and waits to be killed without ever logging in again or ending.
int saveAndWait(const QString &path, const QString &how)
{
    dbReset();
    QString error;
    DBInit(error);
    dbSetDatabaseName(path);
    WizardRecord w;
    w.Name = u"Kept"_s;
    // Two full pieces and 17 characters need a third piece. The lengths here must match those in
    // saveSurvivesKill_data.
    w.Text = wizardText(how == u"pieces"_s ? 2 * WizardPieceLength + 17 : 4096);
    bool cancelled = false;
    if (!WizardSave(w, 0, cancelled, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (how == u"replace"_s) {
        // Lower case and another length tell this text from the first one, so a leftover of the
        // first save cannot pass for the second.
        w.Text = wizardText(6000).toLower();
        w.Description = u"second"_s;
        if (!WizardSave(w, w.ID, cancelled, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("saved %d\n", int(w.ID));
    // Standard output is a pipe here and therefore buffered; without the flush the parent would
    // wait for a line that never leaves this process.
    std::fflush(stdout);
    // Blocks on input the parent never sends. Ending normally could close the kept connection and
    // fold the log into the file, which is just what the test has to avoid. End of input lets the
    // child finish if the parent goes away.
    while (std::getchar() != EOF) {
    }
    return 0;
}

// Child process: adds a folder to the catalog at `path`, as another program would.
int addFolder(const QString &path, const QString &name)
{
    // The exit code is what nextLogin checks through runChild: 0 if the row went in, 1 if not.
    return rawExecute(path, {u"Insert into Tree (tree_id, tree_parent_id, tree_name) values "
                             "(4242, -1, '"_s
                             + name + u"')"_s})
               ? 0
               : 1;
}

} // namespace

// Whether a connection is still kept is judged from outside: SQLite removes the -wal file when the
// last connection to a database closes properly, so its presence means one is open or was cut off.
class tst_KeptConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextLogin_data();
    void nextLogin();
    void closingFoldsTheLogIntoTheFile();
    void idleProgramLetsTheCatalogGo();
    void saveSurvivesKill_data();
    void saveSurvivesKill();
};

void tst_KeptConnection::nextLogin_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("seen"); // folder names, or the login's error (%1: the path)
    QTest::addColumn<int>("opens");    // files the next login opens

    QTest::newRow("nothing changed: the kept connection serves")
        << int(Change::Nothing) << u"Mine"_s << 0;
    QTest::newRow("another program's write is seen on the kept connection")
        << int(Change::AnotherProgramWrites) << u"Mine,Theirs"_s << 0;
    QTest::newRow("a file copied in its place is opened")
        << int(Change::ReplacedByCopy) << u"Other"_s << 1;
    QTest::newRow("a file renamed over it is opened")
        << int(Change::ReplacedByRename) << u"Other"_s << 1;
    // The time stamp alone is enough to give up the kept connection, although the folders are the
    // same.
    QTest::newRow("a file written around SQLite is opened again")
        << int(Change::Touched) << u"Mine"_s << 1;
    // A missing file must be noticed before a connection is opened, hence 0 opens.
    QTest::newRow("a deleted file fails the login")
        << int(Change::Deleted)
        << u"Error occurred in DBLogin: The catalog file '%1' does not exist."_s << 0;
    QTest::newRow("a file moved away fails the login")
        << int(Change::MovedAway)
        << u"Error occurred in DBLogin: The catalog file '%1' does not exist."_s << 0;
    QTest::newRow("another catalog chosen is opened")
        << int(Change::NameChanged) << u"Other"_s << 1;
}

// Stores one folder to leave a kept connection behind, changes the file as the row says, then logs
// in once more. The folder names tell which file was read, and the open count whether the kept
// connection was used again.
void tst_KeptConnection::nextLogin()
{
    QFETCH(int, change);
    QFETCH(QString, seen);
    QFETCH(int, opens);
    TestCatalog catalog;
    QTemporaryDir otherDir;
    const QString other = otherDir.filePath(u"other.mdb"_s);
    QString error;
    QVERIFY2(catalogCreate(other, error), qPrintable(error));
    QVERIFY(rawExecute(other, {u"Insert into Tree (tree_id, tree_parent_id, tree_name) values "
                               "(77, -1, 'Other')"_s}));
    QVERIFY(storeFolder(RootFolderID, u"Mine"_s));
    // Depth 0 means the outermost logout is done; what remains open after it is the kept
    // connection.
    QCOMPARE(dbLoginDepth(), 0);
    QVERIFY(QFile::exists(catalog.path() + u"-wal"_s)); // the connection is kept

    const QString path = catalog.path();
    switch (Change(change)) {
    case Change::Nothing:
        break;
    case Change::AnotherProgramWrites:
        // Made by a process of its own, so nothing in this one's memory can tell of the write.
        QCOMPARE(runChild({u"folder"_s, path, u"Theirs"_s}), 0);
        break;
    case Change::ReplacedByCopy:
        // QFile::copy does not overwrite, so the old file has to go first.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(other, path));
        break;
    case Change::ReplacedByRename:
        QVERIFY(QFile::copy(other, path + u".new"_s));
        // std::rename replaces an existing target, which QFile::rename refuses to do.
        QCOMPARE(std::rename(QFile::encodeName(path + u".new"_s).constData(),
                             QFile::encodeName(path).constData()),
                 0);
        break;
    case Change::Touched: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // A full minute back makes the time differ however coarsely the file system stores it, and
        // without waiting.
        const QDateTime changed = file.fileTime(QFileDevice::FileModificationTime).addSecs(-60);
        QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
        break;
    }
    case Change::Deleted:
        QVERIFY(QFile::remove(path));
        break;
    case Change::MovedAway:
        // The data still exists under the new name, yet the login must go by the path and fail.
        QVERIFY(QFile::rename(path, path + u".moved"_s));
        break;
    case Change::NameChanged:
        dbSetDatabaseName(other);
        break;
    }
    // Taken after the setup and the change, so only opens made by the next login count.
    const int opened = SqlDatabase::openCount();
    QCOMPARE(folderNames(), QString(seen).replace(u"%1"_s, path));
    QCOMPARE(SqlDatabase::openCount() - opened, opens);
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_KeptConnection::closingFoldsTheLogIntoTheFile()
{
    TestCatalog catalog;
    const qint32 id = storeWizard(RootFolderID, u"Folded"_s, wizardText(5000));
    QVERIFY(id);
    QVERIFY(QFile::exists(catalog.path() + u"-wal"_s));
    // Closing the last connection makes SQLite move the log into the main file and delete both
    // side files.
    dbCloseKeptConnection();
    QVERIFY(!QFile::exists(catalog.path() + u"-wal"_s));
    QVERIFY(!QFile::exists(catalog.path() + u"-shm"_s));

    // The file alone holds the wizard: a copy of it without its side files has it.
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copy.mdb"_s);
    QVERIFY(QFile::copy(catalog.path(), copy));
    // From here on the copy is the catalog, so the load below cannot fall back on the original's
    // side files.
    dbSetDatabaseName(copy);
    WizardRecord back;
    back.ID = id;
    QString error;
    QVERIFY2(WizardLoad(back, error), qPrintable(error));
    QCOMPARE(back.Text, wizardText(5000));
}

void tst_KeptConnection::idleProgramLetsTheCatalogGo()
{
    TestCatalog catalog;
    QVERIFY(storeFolder(RootFolderID, u"Mine"_s));
    QVERIFY(QFile::exists(catalog.path() + u"-wal"_s));
    // With its event loop running and no catalog work, the program closes the catalog.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(catalog.path() + u"-wal"_s), 30000);
    // Letting go must cost nothing but a new open: the next login finds the folder as before.
    QCOMPARE(folderNames(), u"Mine"_s);
}

void tst_KeptConnection::saveSurvivesKill_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("description");

    QTest::newRow("a new wizard of 4 KB") << u"new"_s << 4096 << QString();
    QTest::newRow("a new wizard of three pieces")
        << u"pieces"_s << 2 * WizardPieceLength + 17 << QString();
    // Length and description are those of the second save in saveAndWait.
    QTest::newRow("a wizard saved over") << u"replace"_s << 6000 << u"second"_s;
}

void tst_KeptConnection::saveSurvivesKill()
{
    QFETCH(QString, how);
    QFETCH(int, length);
    QFETCH(QString, description);
    TestCatalog catalog;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--child"_s, u"save"_s, catalog.path(), how});
    QVERIFY(child.waitForStarted(30000));
    QByteArray line;
    // The line may arrive in parts, so it is gathered up to its line break. If the child ends
    // early, the loop stops and the check below shows what came.
    while (!line.endsWith('\n') && child.state() == QProcess::Running) {
        if (child.waitForReadyRead(60000))
            line += child.readAllStandardOutput();
    }
    QVERIFY2(line.startsWith("saved "), line.constData());
    child.kill(); // SIGKILL, right after the save returned
    QVERIFY(child.waitForFinished(30000));
    // Proves that the child was killed and had not ended by itself, which could have closed the
    // catalog properly.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // The save was still only in the write-ahead log when the process died.
    QVERIFY(QFile::exists(catalog.path() + u"-wal"_s));

    // Skips the six characters of "saved ", so "saved 12" gives 12.
    const qint32 id = line.mid(6).trimmed().toInt();
    const QString expected
        = how == u"replace"_s ? wizardText(length).toLower() : wizardText(length);
    // The first look into the catalog since the kill. It has to come after the check for the -wal
    // file, because a connection opened and closed here could fold the log and remove it.
    QCOMPARE(catalog.value(u"pragma integrity_check"_s), u"ok"_s);
    // One row also for the wizard saved twice: the second save replaces the first.
    QCOMPARE(catalog.value(u"select count(*) from Wizard"_s), u"1"_s);
    WizardRecord back;
    back.ID = id;
    QString error;
    QVERIFY2(WizardLoad(back, error), qPrintable(error));
    QCOMPARE(back.Name, u"Kept"_s);
    QCOMPARE(back.Description, description);
    QCOMPARE(back.Text, expected);
    // Rounds up to whole pieces: two full pieces plus 17 characters give 3, while an exact
    // multiple gets no extra one.
    QCOMPARE(catalog.value(u"select wzd_dtl_count from Wizard"_s),
             QString::number((length + WizardPieceLength - 1) / WizardPieceLength));
}

int main(int argc, char **argv)
{
    // What follows --child is a command and two arguments: save with path and kind, or folder with
    // path and name. Anything else ends with exit code 2.
    return testMainWithChild<tst_KeptConnection>(argc, argv, u"--child"_s,
                                                 [](const QStringList &a) {
                                                     if (a.size() == 3 && a.at(0) == u"save"_s)
                                                         return saveAndWait(a.at(1), a.at(2));
                                                     if (a.size() == 3 && a.at(0) == u"folder"_s)
                                                         return addFolder(a.at(1), a.at(2));
                                                     return 2;
                                                 });
}

#include "tst_keptconnection.moc"
