/*
 * Runs the built kvrnrun, kvrncat and kvrnshots as separate processes and checks their exit
 * statuses, what they print and what they leave in the folder they run in. run() starts a program
 * with a settings folder of its own and returns an Outcome. A table of arguments and expected
 * output covers the command lines; the kvrncat tests build small catalogs from sources written on
 * the spot and check what a build keeps or replaces and how a listing copes with a damaged tree.
 * For states that kvrncat is to find but not to make, such as a ring of folders or a catalog in
 * use, the test opens the catalog itself through SqlDatabase.
 */
#include "core/appinit.h"
#include "core/sqldatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Outcome
{
    // A program that crashed is reported as -1, which cannot be mistaken for the statuses 0, 1 and
    // 2 that the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program of the program folder in `folder`, with settings of its own.
Outcome run(const QString &program, const QStringList &args, const QString &folder)
{
    // A new folder for each run, so nothing that one run stores in its settings reaches the next.
    // It is declared before the process and therefore removed after the process object is gone.
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets a program that uses Qt's GUI start on a machine without a display.
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, config.path());
    QProcess p;
    p.setProcessEnvironment(env);
    // Relative arguments such as src and c.mdb are looked up from here, which lets the tests use
    // short names.
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(KVRN_PROGRAM_DIR) + u'/' + program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A file that is already there is replaced, not added to, and missing parent folders are created.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Runs SQL statements on a catalog file, outside the programs under test.
void runSql(const QString &path, const QStringList &statements)
{
    DbError error;
    const auto db = SqlDatabase::open(path, error);
    QVERIFY2(db, qPrintable(error.description));
    for (const QString &statement : statements)
        QVERIFY2(db->execute(statement, error), qPrintable(error.description));
    // Closed before the function returns, so that the next program finds the changes in the file
    // and nobody holding it.
    QVERIFY(db->close(error));
}

// The files (not folders) of a folder with their content.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    // The map is ordered by file name, so two snapshots of a folder can be compared with one
    // QCOMPARE, names and contents together.
    QMap<QString, QByteArray> files;
    // Hidden files are included so that a leftover file with a leading dot would show up as well.
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly))
            files.insert(info.fileName(), f.readAll());
    }
    return files;
}

} // namespace

// The command lines of kvrnrun, kvrncat and kvrnshots: help, version, usage errors (status 2,
// the problem and a hint on standard error) and the statuses of the other failures.
class tst_CommandLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exitStatusAndMessages_data();
    void exitStatusAndMessages();
    void versionIsTheProjects();
    void kvrncatBuildsFromARelativeFolder();
    void kvrncatBuildKeepsWhatIsThere_data();
    void kvrncatBuildKeepsWhatIsThere();
    void kvrncatListEndsOnADamagedTree_data();
    void kvrncatListEndsOnADamagedTree();
};

void tst_CommandLines::exitStatusAndMessages_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // in standard output; empty: nothing there
    QTest::addColumn<QString>("err"); // in standard error
    // The place marker is filled with the program's name in the row that checks the hint.
    const QString hint = u"Try '%1 --help' for more information."_s;

    for (const QString &program : {u"kvrnrun"_s, u"kvrncat"_s, u"kvrnshots"_s}) {
        // Starts a row and fills its first column, so each use below adds the other four. For
        // kvrncat and "-h" the row is called "kvrncat -h".
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::addRow("%s %s", qPrintable(program), what) << program;
        };
        row("--help") << QStringList{u"--help"_s} << 0 << u"Usage: "_s << QString();
        row("-h") << QStringList{u"-h"_s} << 0 << u"-v, --version"_s << QString();
        // VERSION stands for the suite's version, which exitStatusAndMessages() puts in before it
        // compares.
        row("--version") << QStringList{u"--version"_s} << 0 << program + u" VERSION\n"_s
                         << QString();
        row("-v") << QStringList{u"-v"_s} << 0 << program + u" VERSION\n"_s << QString();
        row("unknown option") << QStringList{u"--fast"_s, u"X"_s} << 2 << QString()
                              << program + u": Unknown option 'fast'."_s;
        // The expected part leaves out the program's name, which the row above already checks.
        row("unknown short option")
            << QStringList{u"-x"_s, u"X"_s} << 2 << QString() << u"Unknown option 'x'."_s;
        row("hint") << QStringList{u"--fast"_s} << 2 << QString() << hint.arg(program);
    }

    const auto kvrnrun = [](const char *what) -> QTestData & {
        return QTest::addRow("kvrnrun %s", what) << u"kvrnrun"_s;
    };
    kvrnrun("usage in the help")
        << QStringList{u"--help"_s} << 0
        << u"kvrnrun [--catalog FILE] [--json] [--answers FILE] [--compile]\n"
           "        --text FILE [--left L] [--right R] [--name NAME] [--notes TEXT]\n"_s
        << QString();
    kvrnrun("missing value") << QStringList{u"--catalog"_s} << 2 << QString()
                             << u"Missing value after '--catalog'."_s;
    kvrnrun("missing wizard") << QStringList() << 2 << QString() << u"no wizard"_s;
    kvrnrun("two catalog paths") << QStringList{u"A"_s, u"B"_s} << 2 << QString()
                                 << u"more than one catalog path: B"_s;
    kvrnrun("name without text") << QStringList{u"--name"_s, u"N"_s, u"A"_s} << 2 << QString()
                                 << u"--name and --notes go with --text"_s;

    const auto kvrncat = [](const char *what) -> QTestData & {
        return QTest::addRow("kvrncat %s", what) << u"kvrncat"_s;
    };
    kvrncat("commands in the help")
        << QStringList{u"--help"_s} << 0
        << u"  build [--force] SOURCE-FOLDER CATALOG-FILE\n      Builds a new catalog"_s
        << QString();
    kvrncat("help of a command") << QStringList{u"list"_s, u"--help"_s} << 0
                                 << u"[options] list [CATALOG-FILE]\n"_s << QString();
    kvrncat("missing command") << QStringList() << 2 << QString() << u"no command"_s;
    kvrncat("unknown command") << QStringList{u"frob"_s} << 2 << QString()
                               << u"unknown command 'frob'"_s;
    kvrncat("missing argument") << QStringList{u"build"_s, u"src"_s} << 2 << QString()
                                << u"build: missing CATALOG-FILE"_s;
    kvrncat("missing arguments") << QStringList{u"build"_s} << 2 << QString()
                                 << u"build: missing SOURCE-FOLDER CATALOG-FILE"_s;
    kvrncat("use without a catalog")
        << QStringList{u"use"_s} << 2 << QString() << u"use: missing CATALOG-FILE"_s;
    kvrncat("argument too many") << QStringList{u"list"_s, u"a"_s, u"b"_s} << 2 << QString()
                                 << u"list: unexpected argument b"_s;
    // The option belongs to build, so another command reports it as unknown and not as misplaced.
    kvrncat("--force goes with build")
        << QStringList{u"list"_s, u"--force"_s} << 2 << QString() << u"Unknown option 'force'."_s;
    // The command line itself is in order and the failure comes from the work, so the status is 1;
    // a usage error gives 2.
    kvrncat("build from no source")
        << QStringList{u"build"_s, u"/nonexistent"_s, u"c.mdb"_s} << 1 << QString()
        << u"kvrncat: /nonexistent/wizards: no wizard files (*.wzd)"_s;
    kvrncat("use a missing catalog") << QStringList{u"use"_s, u"/nonexistent/c.mdb"_s} << 1
                                     << QString() << u"/nonexistent/c.mdb does not exist"_s;
    kvrncat("list a missing catalog")
        << QStringList{u"list"_s, u"/nonexistent/c.mdb"_s} << 1 << QString()
        << u"The catalog file '/nonexistent/c.mdb' does not exist."_s;

    const auto kvrnshots = [](const char *what) -> QTestData & {
        return QTest::addRow("kvrnshots %s", what) << u"kvrnshots"_s;
    };
    kvrnshots("folder in the help")
        << QStringList{u"--help"_s} << 0 << u"[options] OUTPUT-FOLDER\n"_s << QString();
    kvrnshots("missing folder") << QStringList() << 2 << QString() << u"no output folder"_s;
    kvrnshots("two folders") << QStringList{u"a"_s, u"b"_s} << 2 << QString()
                             << u"more than one output folder: b"_s;
}

void tst_CommandLines::exitStatusAndMessages()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir folder;
    const Outcome o = run(program, args, folder.path());
    QCOMPARE(o.exitCode, status);
    out.replace(u"VERSION"_s, suiteVersion());
    // An empty `out` is a check of its own: nothing may be printed there. An empty `err`, by
    // contrast, matches whatever standard error holds.
    if (out.isEmpty())
        QVERIFY2(o.out.isEmpty(), qPrintable(o.out));
    else
        QVERIFY2(o.out.contains(out), qPrintable(o.out));
    QVERIFY2(o.err.contains(err), qPrintable(o.err));
    // No option is taken for a file or folder name: nothing is written where it runs.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_CommandLines::versionIsTheProjects()
{
    // The version rows above compare the programs with suiteVersion() itself, so its form is
    // checked here: three numbers with dots, as in 1.20.3, and nothing around them.
    QVERIFY2(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_s).match(suiteVersion()).hasMatch(),
             qPrintable(suiteVersion()));
}

// The folders of the catalog are those below wizards/, however the source folder is named.
void tst_CommandLines::kvrncatBuildsFromARelativeFolder()
{
    QTemporaryDir folder;
    writeFile(folder.filePath(u"src/wizards/Forms/About box.wzd"_s), "== Text\nx\n");
    const Outcome built = run(u"kvrncat"_s, {u"build"_s, u"src"_s, u"c.mdb"_s}, folder.path());
    QCOMPARE(built.exitCode, 0);
    // The catalog was given as plain c.mdb, but the report names it with its full path.
    QCOMPARE(built.out, folder.filePath(u"c.mdb"_s) + u": 1 wizards, 0 code blocks\n"_s);
    const Outcome listed = run(u"kvrncat"_s, {u"list"_s, u"c.mdb"_s}, folder.path());
    QCOMPARE(listed.exitCode, 0);
    // Each level is indented by two more blanks and folders stand in brackets. The ")" ends the
    // heading line, so the match also shows that Forms comes first and that no folder such as src
    // or wizards lies above it.
    QVERIFY2(listed.out.contains(u")\n  [Forms]\n    About box\nCode blocks:\n"_s),
             qPrintable(listed.out));
}

// What SQLite keeps beside the catalog c.mdb while the build runs.
enum Beside {
    NothingBeside,
    ChangesLeft, // the -wal and -shm of a program that ended without closing the catalog
    OpenHere,    // the catalog open in this test, with changes in its -wal
};

void tst_CommandLines::kvrncatBuildKeepsWhatIsThere_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("source"); // files below src/
    QTest::addColumn<bool>("catalogThere");  // c.mdb beforehand, built from other wizards
    // Holds a value of Beside as a plain int.
    QTest::addColumn<int>("beside");
    QTest::addColumn<QString>("stray"); // a file there beforehand, not the build's
    QTest::addColumn<int>("status");
    // DIR stands for the test's folder, which is known only once the test runs.
    QTest::addColumn<QString>("err");

    const QStringList good{u"wizards/New.wzd"_s};
    const QStringList force{u"--force"_s};
    QTest::newRow("an existing catalog is refused")
        << QStringList() << good << true << int(NothingBeside) << QString() << 1
        << u"kvrncat: DIR/c.mdb already exists; --force replaces it\n"_s;
    QTest::newRow("--force replaces it")
        << force << good << true << int(NothingBeside) << QString() << 0 << QString();
    QTest::newRow("--force on a new catalog")
        << force << good << false << int(NothingBeside) << QString() << 0 << QString();
    // The name decides the content: the test writes an unknown key into a file whose name ends in
    // Bad.wzd.
    QTest::newRow("a bad wizard file keeps the catalog")
        << force << QStringList{u"wizards/Bad.wzd"_s} << true << int(NothingBeside) << QString()
        << 1 << u"Bad.wzd:1: expected one of"_s;
    // The two code block files differ only in case. They are two files where file names are
    // case-sensitive, but their names clash in the catalog. The expected text stops after the S
    // because it fits whichever of the two is named.
    QTest::newRow("a build failing in the catalog keeps the old one")
        << force
        << QStringList{u"wizards/New.wzd"_s, u"codeblocks/Sig.blk"_s, u"codeblocks/SIG.blk"_s}
        << true << int(NothingBeside) << QString() << 1 << u"kvrncat: code block S"_s;
    QTest::newRow("a name no catalog path can reach keeps the catalog")
        << force << QStringList{u"wizards/Forms/a\\b.wzd"_s} << true << int(NothingBeside)
        << QString() << 1
        << u"kvrncat: DIR/src/wizards/Forms/a\\b.wzd: You can not have a backslash in a wizard "
           "name.\n"_s;
    QTest::newRow("changes left beside the old catalog go with it")
        << force << good << true << int(ChangesLeft) << QString() << 0 << QString();
    QTest::newRow("a catalog open in another program is kept")
        << force << good << true << int(OpenHere) << QString() << 1
        << u"kvrncat: The catalog 'DIR/c.mdb' is in use by another program; try again.\n"_s;
    // The build may not use or remove a file just because its name looks like a temporary one. The
    // content "kept" has to be there afterwards.
    QTest::newRow("a file named c.mdb.building is not the build's")
        << QStringList() << good << false << int(NothingBeside) << u"c.mdb.building"_s << 0
        << QString();
    // SQLite pairs a -wal file with a database by its name alone, so a new c.mdb beside this file
    // would be taken to belong to it. The build refuses and leaves the file where it is.
    QTest::newRow("a c.mdb-wal without its catalog is not taken")
        << QStringList() << good << false << int(NothingBeside) << u"c.mdb-wal"_s << 1
        << u"kvrncat: DIR/c.mdb-wal is left from an earlier catalog of that name; remove it "
           "first\n"_s;
}

// A catalog that is there is replaced only with --force, and only by a whole new one; no
// other file of the folder is touched, and a failed build leaves nothing behind.
void tst_CommandLines::kvrncatBuildKeepsWhatIsThere()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, source);
    QFETCH(bool, catalogThere);
    QFETCH(int, beside);
    QFETCH(QString, stray);
    QFETCH(int, status);
    QFETCH(QString, err);
    QTemporaryDir folder;
    const QString catalog = folder.filePath(u"c.mdb"_s);
    // The old catalog holds the wizard Old and the new one New, so the listing at the end tells
    // which of them is in place.
    if (catalogThere) {
        writeFile(folder.filePath(u"old/wizards/Old.wzd"_s), "== Text\nx\n");
        QCOMPARE(run(u"kvrncat"_s, {u"build"_s, u"old"_s, u"c.mdb"_s}, folder.path()).exitCode, 0);
    }
    if (!stray.isEmpty())
        writeFile(folder.filePath(stray), "kept");
    for (const QString &file : source) {
        writeFile(folder.filePath(u"src/"_s + file),
                  file.endsWith(u"Bad.wzd"_s) ? "Colour: red\n== Text\nx\n" : "== Text\nx\n");
    }
    // A change of the old catalog, left in its -wal.
    const auto changeOpen = [&catalog] {
        // The connection is returned open on purpose. Closing the last connection to a catalog
        // makes SQLite move the log into the main file and delete the side files, and the state
        // the test needs would be gone.
        DbError error;
        std::unique_ptr<SqlDatabase> db = SqlDatabase::open(catalog, error);
        // The log has to be switched on before the insert, or the change would not go through the
        // -wal. A failure is only printed here.
        if (!db || !db->useWriteAheadLog(error)
            || !db->execute(u"Insert into Tree values (5, -1, 'Changed')"_s, error))
            qWarning("%s", qPrintable(error.description));
        return db;
    };
    // The side files are read while the connection is open, because the close deletes them, and
    // are then written back. What remains looks like the folder of a program that ended without
    // closing the catalog.
    if (beside == ChangesLeft) {
        std::unique_ptr<SqlDatabase> db = changeOpen();
        const QMap<QString, QByteArray> left = filesIn(folder.path());
        DbError error;
        // Closed before the build starts, so that nobody has the catalog open and only the files
        // are left over.
        QVERIFY(db && db->close(error));
        for (const QString &name : {u"c.mdb-wal"_s, u"c.mdb-shm"_s}) {
            QVERIFY(left.contains(name));
            writeFile(folder.filePath(name), left.value(name));
        }
    }
    QMap<QString, QByteArray> before = filesIn(folder.path());
    // Taken after the files are read: closing a file that this process has open drops the
    // locks that tell other programs the catalog is in use.
    std::unique_ptr<SqlDatabase> open;
    // The connection stays open to the end of the test, and so throughout the build, which must
    // find the catalog in use.
    if (beside == OpenHere)
        QVERIFY(open = changeOpen());

    const Outcome built
        = run(u"kvrncat"_s, QStringList{u"build"_s} + options + QStringList{u"src"_s, u"c.mdb"_s},
              folder.path());
    QCOMPARE(built.exitCode, status);
    // The replacement is made in a copy, so `err` keeps its DIR.
    QVERIFY2(built.err.contains(QString(err).replace(u"DIR"_s, folder.path())),
             qPrintable(built.err));
    QMap<QString, QByteArray> after = filesIn(folder.path());
    if (beside == OpenHere) { // the side files of this test's own connection
        after.remove(u"c.mdb-wal"_s);
        after.remove(u"c.mdb-shm"_s);
    }
    // After a failed build the folder must match byte for byte: the old catalog is unchanged, or
    // still absent if there was none, and no half-built file lies about.
    if (status != 0) {
        QCOMPARE(after, before);
        return;
    }
    // The new catalog in the old one's place, its side files gone with it, the rest as it was.
    QVERIFY(after.contains(u"c.mdb"_s));
    // With the catalog and its side files taken out of both maps, what is left has to be equal.
    // That finds a stray file that was changed or removed as well as a temporary file that was
    // left behind.
    for (const QString &name : {u"c.mdb"_s, u"c.mdb-wal"_s, u"c.mdb-shm"_s}) {
        before.remove(name);
        after.remove(name);
    }
    QCOMPARE(after, before);
    // An old log left here would be taken by SQLite for the log of the new catalog.
    QVERIFY(!QFile::exists(catalog + u"-wal"_s));
    const Outcome listed = run(u"kvrncat"_s, {u"list"_s, u"c.mdb"_s}, folder.path());
    // New has to be the only entry between the heading and the code blocks, so a wizard Old or a
    // folder Changed from the old catalog would break the match.
    QVERIFY2(listed.out.contains(u")\n  New\nCode blocks:\n"_s),
             qPrintable(listed.out + listed.err));
}

void tst_CommandLines::kvrncatListEndsOnADamagedTree_data()
{
    QTest::addColumn<QStringList>("damage");
    QTest::addColumn<int>("status");

    // The root has the key -1, so this row becomes its own parent.
    QTest::newRow("the root inside itself")
        << QStringList{u"Update Tree set tree_parent_id = -1 where tree_id = -1"_s} << 1;
    // The new folder has the key -2 and lies in the root. Together with the root row's own parent
    // that makes a ring of two.
    QTest::newRow("the root and a folder inside each other")
        << QStringList{u"Insert into Tree values (-2, -1, 'Loop')"_s} << 1;
    // A longer ring, which a look at a folder's direct parent would not find: the root lies in
    // Dialogs, Dialogs in Forms and Forms in the root.
    QTest::newRow("the root inside a folder below it")
        << QStringList{u"Update Tree set tree_parent_id = "
                       "(Select tree_id from Tree where tree_name = 'Dialogs') where tree_id = -1"_s}
        << 1;
    // Out of the walk's reach, so the rest of the catalog lists as it is.
    QTest::newRow("a folder whose parent is missing")
        << QStringList{u"Insert into Tree values (5, 6, 'Lost')"_s} << 0;
}

void tst_CommandLines::kvrncatListEndsOnADamagedTree()
{
    QFETCH(QStringList, damage);
    QFETCH(int, status);
    QTemporaryDir folder;
    writeFile(folder.filePath(u"src/wizards/Forms/Dialogs/About box.wzd"_s), "== Text\nx\n");
    QCOMPARE(run(u"kvrncat"_s, {u"build"_s, u"src"_s, u"c.mdb"_s}, folder.path()).exitCode, 0);
    // The damage is done with plain SQL after a good build, since a source folder cannot describe
    // such a tree.
    runSql(folder.filePath(u"c.mdb"_s), damage);
    // run() waits for a minute at most, so a walk that went round for ever would fail the test and
    // not hang it.
    const Outcome listed = run(u"kvrncat"_s, {u"list"_s, u"c.mdb"_s}, folder.path());
    QCOMPARE(listed.exitCode, status);
    if (status == 0) {
        QVERIFY2(listed.out.contains(u"  [Forms]\n    [Dialogs]\n      About box\n"_s),
                 qPrintable(listed.out));
        QVERIFY2(!listed.out.contains(u"Lost"_s), qPrintable(listed.out));
    } else {
        // Standard error is compared as a whole: the message appears once, with the catalog's full
        // path, and nothing follows it.
        QCOMPARE(listed.err, u"kvrncat: %1: The folder tree of the catalog is damaged: a folder "
                             "lies inside itself.\n"_s.arg(folder.filePath(u"c.mdb"_s)));
    }
}

// This process needs no GUI itself; the programs it starts get their platform from run().
QTEST_GUILESS_MAIN(tst_CommandLines)
#include "tst_commandlines.moc"
