/*
 * Exercises the catalog layer against real SQLite files: logins, statement lists, transactions,
 * error numbers and texts, new keys and recordsets. A typical test makes a TestCatalog, sends SQL
 * through execute(), which goes by way of the layer's shared statement list, and reads the outcome
 * back with DBFetch or over a separate connection. Login depth, current connection, database name
 * and statement list outlive a call, so tests pair logins with logouts, often check that the depth
 * is 0 again, and call dbReset() before choosing a file by hand. Where a second process is needed,
 * the test starts this same executable with --child, and child() does the work there.
 */
#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/catalogdelete.h"
#include "core/catalogschema.h"
#include "core/catalogtransaction.h"
#include "core/settings.h"
#include "core/sqldatabase.h"
#include "support/testcatalog.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QtTest>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Gives an empty hash when the path cannot be opened, as for a missing file or a folder. Comparing
// two such results shows no more than that the path is still unreadable.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The statements are appended to whatever the shared list already holds, so each call relies on
// DBExecute leaving the list empty again, after a failure too; statementListIsAllOrNothing checks
// that. `number` is handed through and may be left out.
bool execute(const QStringList &sql, QString &error, int *number = nullptr)
{
    StatementList &list = dbStatementList();
    for (const QString &s : sql)
        list.add(s);
    return DBExecute(list, error, number);
}

// Runs SQL on a connection of its own, outside the layer.
void rawExecute(const QString &path, const QStringList &sql, bool create = true)
{
    DbError error;
    auto db = SqlDatabase::open(path, error, create);
    // On failure QVERIFY2 returns from this helper alone: the test is marked as failed, but the
    // calling slot runs on.
    QVERIFY2(db, qPrintable(error.description));
    for (const QString &s : sql)
        QVERIFY2(db->execute(s, error), qPrintable(s + u": "_s + error.description));
}

// Child process: holds the catalog at `path` locked until its standard input closes, as
// another program would: "write" holds a write transaction, which readers pass; "exclusive"
// keeps every other connection out, readers too. Prints "held" once it holds the lock.
int holdLock(const QString &how, const QString &path)
{
    DbError error;
    auto db = SqlDatabase::open(path, error);
    const QStringList sql = how == u"exclusive"_s ? QStringList{u"PRAGMA locking_mode=EXCLUSIVE"_s,
                                                                u"BEGIN EXCLUSIVE"_s}
                                                  : QStringList{u"BEGIN EXCLUSIVE"_s};
    for (const QString &statement : sql) {
        // `error` serves both the open and the statements, so one message covers a failed open and
        // a refused lock. Returning without "held" is what tells the parent that there is no lock.
        if (!db || !db->execute(statement, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.description));
            return 1;
        }
    }
    std::puts("held");
    // Standard output is a pipe here and therefore buffered. Without the flush "held" would stay
    // in this process while it waits below, and the parent would sit out its timeout.
    std::fflush(stdout);
    // Blocks until end of file, which arrives when the parent closes its end of the pipe or dies,
    // so a crashed test run leaves no lock behind.
    while (std::getchar() != EOF) {
    }
    return 0;
}

// Child process: logs in to the catalog at `path` and prints the login's message.
int printLoginMessage(const QString &path)
{
    dbReset();
    QString error;
    // DBInit goes before the name is set because it takes the name from the settings; in the other
    // order it could replace `path`.
    DBInit(error);
    dbSetDatabaseName(path);
    const bool ok = DBLogin(error);
    // Balances the login even if that failed. The same `error` is printed next, and
    // catalogInAReadOnlyFolder compares it with the login's message, so a logout has to leave the
    // text as it is.
    DBLogout(error);
    std::puts(ok ? "logged in" : qPrintable(error));
    // The exit code is 0 for a refused login too: the parent tells the outcomes apart by the
    // printed text, and another code means the login was not reached.
    return 0;
}

// Takes the arguments that follow --child: `login <path>` or `hold <how> <path>`. Anything else
// gives 2, which differs from the 1 that holdLock returns when it gets no lock.
int child(const QStringList &args)
{
    if (args.size() == 2 && args.at(0) == u"login"_s)
        return printLoginMessage(args.at(1));
    if (args.size() == 3 && args.at(0) == u"hold"_s)
        return holdLock(args.at(1), args.at(2));
    return 2;
}

// Another process that holds a catalog locked for the length of a scope.
class LockHolder
{
public:
    // Returns once the child reports its lock, or once it exits or stays silent for 30 seconds. A
    // constructor cannot fail the test by itself, so the caller has to check holds() before
    // relying on the lock.
    LockHolder(const QString &how, const QString &path)
    {
        // The child's error text goes straight to the test's own error output, which leaves
        // standard output for the word "held".
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {u"--child"_s, u"hold"_s, how, path});
        while (m_process.waitForReadyRead(30000)) {
            // Output is collected over several reads because a pipe may deliver the word in
            // pieces, such as "he" and then "ld".
            m_output += m_process.readAllStandardOutput();
            if (m_output.contains("held"))
                break;
        }
    }
    // A second release() after an explicit one does no harm: the channel is closed and the process
    // has ended, so the wait returns at once.
    ~LockHolder() { release(); }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    // Tells whether the lock was obtained at the start; it stays true after release().
    bool holds() const { return m_output.contains("held"); }
    void release()
    {
        // Closing the channel gives the child its end of file. Waiting for its exit matters just
        // as much, because the lock lasts as long as the child's connection, and a statement run
        // too early would still find the catalog busy.
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

// Qt Test runs the slots in the order declared here and calls a slot once for each row that its
// _data partner adds. They run in one process and share the layer's state, so a slot that leaves a
// login open or a statement in the list changes what later slots see.
class tst_CatalogDb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quoteAndFieldText_data();
    void quoteAndFieldText();
    void initReadsTheSettingOnce();
    void nestedLoginsOpenTheFileOnce();
    void loginsInsideAFailedLoginFail();
    void threadScopeWorksApart();
    void fetch();
    void statementListIsAllOrNothing();
    void transactionScope_data();
    void transactionScope();
    void errorNumbers_data();
    void errorNumbers();
    void uniqueIndexesIgnoreCase_data();
    void uniqueIndexesIgnoreCase();
    void hostileValuesChangeOnlyTheirRows();
    void badCatalogFiles_data();
    void badCatalogFiles();
    void foreignCatalogOpens();
    void errorDescriptions_data();
    void errorDescriptions();
    void catalogInUse_data();
    void catalogInUse();
    void catalogInAReadOnlyFolder_data();
    void catalogInAReadOnlyFolder();
    void newKeys();
    void newKeysRunOut();
    void recordsetIsASnapshot();
    void moreThanOneStatementFails();
};

void tst_CatalogDb::quoteAndFieldText_data()
{
    // `literal` is the exact SQL text DBQuote has to produce, and `readBack` is what DBFetch has
    // to return once that literal is stored. `readBack` differs from `text` where quoting trims
    // the value.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("readBack");

    const QString one = QString(QChar(1));
    QTest::newRow("plain") << u"abc"_s << u"'abc'"_s << u"abc"_s;
    QTest::newRow("apostrophe") << u"O'Neil"_s << u"'O''Neil'"_s << u"O'Neil"_s;
    // Outer blanks are dropped for good, while the bar is stored as code 1 and turned back into a
    // bar on reading.
    QTest::newRow("blanks and bar") << u"  a|b  "_s << (u"'a"_s + one + u"b'"_s) << u"a|b"_s;
    QTest::newRow("tabs are kept") << u"\ta\t"_s << u"'\ta\t'"_s << u"\ta\t"_s;
    QTest::newRow("empty") << u""_s << u"''"_s << u""_s;
    const QString two = QString(QChar(2));
    const QString nul = QString(QChar(0));
    // Code 2 is the escape character: 1 is written as 2 1, 2 as 2 2, and 0 as 2 followed by the
    // digit 0. Without it a real code 1 would read back as a bar, and a raw code 0 would end the
    // SQL text early.
    QTest::newRow("codes 0, 1 and 2 survive")
        << (one + two + nul) << (u"'"_s + two + one + two + two + two + u"0'"_s)
        << (one + two + nul);
    // Doubling the apostrophe keeps the whole text inside one literal, so the drop statement is
    // stored as data.
    QTest::newRow("hostile") << u"x'); drop table Tree; --"_s << u"'x''); drop table Tree; --'"_s
                             << u"x'); drop table Tree; --"_s;
}

void tst_CatalogDb::quoteAndFieldText()
{
    QFETCH(QString, text);
    QFETCH(QString, literal);
    QFETCH(QString, readBack);
    QCOMPARE(DBQuote(text), literal);

    TestCatalog catalog;
    QVERIFY(catalog.isValid());
    QString error;
    QVERIFY2(execute({u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (5, -1, "_s
                      + literal + u")"_s},
                     error),
             qPrintable(error));
    QString name;
    QVERIFY(DBFetch(u"Select tree_name from Tree where tree_id = 5"_s, error, name));
    QCOMPARE(name, readBack);
    // A NULL field reads as empty text. QCOMPARE treats a null and an empty QString as equal, so
    // this does not tell the two apart.
    QCOMPARE(DBFieldText(QVariant()), QString());
    QCOMPARE(DBFieldText(QVariant(qint64(-1))), u"-1"_s);
}

void tst_CatalogDb::initReadsTheSettingOnce()
{
    PrivateConfigHome home;
    // Without the reset, a DBInit from an earlier test would count as the first one and the
    // setting saved below would not be read.
    dbReset();
    QVERIFY(saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, u"/first.mdb"_s));
    QString error;
    QVERIFY(DBInit(error));
    QCOMPARE(dbDatabaseName(), u"/first.mdb"_s);
    // The setting changes between the two calls. The name must still be /first.mdb afterwards,
    // which shows that the second DBInit did not read it again.
    QVERIFY(saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, u"/second.mdb"_s));
    QVERIFY(DBInit(error));
    QCOMPARE(dbDatabaseName(), u"/first.mdb"_s);
    // An unused list is not of length 0: it holds one empty element, and elements are numbered
    // from 1. Other tests use count 1 with an empty at(1) as the sign of a cleared list.
    QCOMPARE(dbStatementList().count(), 1);
    QCOMPARE(dbStatementList().at(1), QString());
    dbReset();
}

void tst_CatalogDb::nestedLoginsOpenTheFileOnce()
{
    TestCatalog catalog;
    // The count runs on for the whole process, so the test compares differences and not absolute
    // numbers.
    const int opened = SqlDatabase::openCount();
    QString error;
    QVERIFY(DBLogin(error));
    // Kept to compare identity: the nested login, the fetches and the insert must all leave this
    // same connection current.
    SqlDatabase *outer = dbConnection();
    QVERIFY(outer);
    QVERIFY(DBLogin(error));
    QString value;
    for (int i = 0; i < 10; ++i)
        QVERIFY(DBFetch(u"Select count(*) from Tree"_s, error, value));
    QVERIFY(execute({u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (7,-1,'A')"_s},
                    error));
    QCOMPARE(dbConnection(), outer);
    // This logout takes the depth from 2 to 1, so the connection stays current. The next one
    // reaches 0 and dbConnection() becomes null.
    QVERIFY(DBLogout(error));
    QCOMPARE(dbConnection(), outer);
    QVERIFY(DBLogout(error));
    QCOMPARE(dbConnection(), nullptr);
    // Two logins, ten fetches and an insert together cost one opening of the file.
    QCOMPARE(SqlDatabase::openCount(), opened + 1);

    // An extra logout leaves the depth at 0, and the next login takes the connection the
    // last one kept; once that is closed, the next login opens the file again.
    QVERIFY(DBLogout(error));
    QCOMPARE(dbLoginDepth(), 0);
    QVERIFY(DBFetch(u"Select count(*) from Tree"_s, error, value));
    // The root row that a new catalog starts with, plus the folder 'A' inserted above.
    QCOMPARE(value, u"2"_s);
    QCOMPARE(SqlDatabase::openCount(), opened + 1);
    dbCloseKeptConnection();
    QVERIFY(DBFetch(u"Select count(*) from Tree"_s, error, value));
    QCOMPARE(SqlDatabase::openCount(), opened + 2);
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_CatalogDb::threadScopeWorksApart()
{
    TestCatalog catalog;
    QString error;
    QVERIFY(DBLogin(error));
    SqlDatabase *outer = dbConnection();
    // Left in the main thread's list on purpose of comparison: the worker must not see it, and it
    // must still be there at the end.
    dbStatementList().add(u"Select 1"_s);

    struct Seen
    {
        // The starting values are ones the checks below reject, so a step the worker did not reach
        // shows up as a failure.
        int depthBefore = -1;
        bool fetched = false;
        QString value;
        bool ownConnection = false;
        int statements = -1;
        bool missingFails = false;
    } seen;
    // The worker just records what it sees, because QVERIFY inside the lambda would return from
    // the lambda and not from the test. The database name is captured as the thread is created, so
    // it comes from the main thread's state.
    std::thread worker([&seen, outer, name = dbDatabaseName()] {
        {
            const CatalogThreadScope scope(name);
            seen.depthBefore = dbLoginDepth();
            seen.statements = dbStatementList().count();
            QString error;
            seen.fetched = DBFetch(u"Select count(*) from Tree"_s, error, seen.value);
            // Declared after `scope` and so destroyed before it: the login ends while the thread's
            // own state still exists.
            const DBLoginScope login;
            seen.ownConnection = login.ok() && dbConnection() && dbConnection() != outer;
        }
        // Starts after the block above has ended the first scope, so the thread has one scope at a
        // time. The login must fail with a message that names the missing file.
        const CatalogThreadScope missing(name + u".gone"_s);
        QString error;
        seen.missingFails = !DBLogin(error) && error.contains(u".gone"_s);
        DBLogout(error);
    });
    // `seen` has no lock of its own. Joining first is what makes it valid to read the worker's
    // results below.
    worker.join();

    QCOMPARE(seen.depthBefore, 0);
    QVERIFY(seen.fetched);
    QCOMPARE(seen.value, u"1"_s);
    QVERIFY(seen.ownConnection);
    QCOMPARE(seen.statements, 1); // a list of its own, with the one empty element
    QVERIFY(seen.missingFails);
    // The main thread's login and list are as they were.
    QCOMPARE(dbConnection(), outer);
    QCOMPARE(dbLoginDepth(), 1);
    QCOMPARE(dbStatementList().at(1), u"Select 1"_s);
    QVERIFY(DBLogout(error));
    // Without this, "Select 1" would still be in the list and would run along with the next test's
    // first execute().
    dbStatementList().reset();
}

void tst_CatalogDb::loginsInsideAFailedLoginFail()
{
    TestCatalog catalog;
    dbSetDatabaseName(catalog.folder() + u"/gone.mdb"_s);
    QString outer, inner, value;
    QVERIFY(!DBLogin(outer));
    QVERIFY(!DBLogin(inner)); // nothing is open to share
    QCOMPARE(inner, outer);
    // DBFetch logs in by itself and passes the login's message on unchanged, without the "DBFetch:
    // " that it puts before errors of its own query.
    QVERIFY(!DBFetch(u"Select count(*) from Tree"_s, inner, value));
    QCOMPARE(inner, outer);
    // Failed logins are paired with logouts just like successful ones: two logins above, two
    // logouts here.
    QVERIFY(DBLogout(inner));
    QVERIFY(DBLogout(inner));
    QCOMPARE(dbLoginDepth(), 0);

    // The next operation finds the file once it is there.
    dbSetDatabaseName(catalog.path());
    QVERIFY(DBFetch(u"Select count(*) from Tree"_s, inner, value));
    QCOMPARE(value, u"1"_s);
}

void tst_CatalogDb::fetch()
{
    TestCatalog catalog;
    QString error, a, b, c;
    // The first value comes back by reference and further ones through optional pointers. The row
    // read is the single one a new catalog has in Tree, which is why counts in other tests start
    // from 1.
    QVERIFY(DBFetch(u"Select tree_id, tree_parent_id, tree_name from Tree"_s, error, a, &b, &c));
    QCOMPARE(QStringList({a, b, c}), QStringList({u"-1"_s, u"-2"_s, u"Catalog"_s}));
    // A query that finds no row is a failure with a message of its own, not a success with an
    // empty value.
    QVERIFY(!DBFetch(u"Select tree_id from Tree where tree_id = 99"_s, error, a));
    QCOMPARE(error, u"DBFetch: No current record."_s);
    QVERIFY(!DBFetch(u"Select x from Nowhere"_s, error, a));
    QCOMPARE(error, u"DBFetch: no such table: Nowhere"_s);
    // DBFetch has closed its own login after the two failures as well as after the success.
    QCOMPARE(dbLoginDepth(), 0);
    QCOMPARE(dbConnection(), nullptr);
}

void tst_CatalogDb::statementListIsAllOrNothing()
{
    TestCatalog catalog;
    QString error;
    QVERIFY(execute({u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (10,-1,'A')"_s},
                    error));
    const QStringList before = catalog.dump();
    int number = 0;
    // Statement 11 is valid by itself, and 12 fails because 'a' equals 'A' under the same parent
    // when case is ignored. The unchanged dump then shows that 11 was undone and 13 left no row
    // either.
    QVERIFY(
        !execute({u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (11,-1,'B')"_s,
                  u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (12,-1,'a')"_s,
                  u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (13,-1,'C')"_s},
                 error, &number));
    // 3022 is the number the layer reports for a duplicate in a unique index or primary key, while
    // the text is SQLite's own.
    QCOMPARE(number, 3022);
    QCOMPARE(error, u"UNIQUE constraint failed: Tree.tree_parent_id, Tree.tree_name"_s);
    QCOMPARE(catalog.dump(), before);
    // The list is back to its one empty element even though the run failed, so the next execute()
    // does not repeat these statements.
    QCOMPARE(dbStatementList().count(), 1);
    QCOMPARE(dbStatementList().at(1), QString());
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_CatalogDb::transactionScope_data()
{
    // Within one scope: A is inserted, then B (or a duplicate of A, which fails on its own);
    // then the scope commits or ends without a commit.
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<bool>("commit");
    QTest::addColumn<QStringList>("kept"); // folder names afterwards
    // `kept` leaves out folder C, which is inserted in the same list as B. The test adds it for a
    // commit without a duplicate, so this row really expects A, B and C.
    QTest::newRow("committed: both kept") << false << true << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("not committed: nothing kept") << false << false << QStringList();
    // B's place is taken by 'a', which collides with 'A'. C belongs to the same failing list and
    // is lost with it, while A from the earlier call stays and is committed.
    QTest::newRow("a failing DBExecute undoes only its own statements")
        << true << true << QStringList{u"A"_s};
    QTest::newRow("a failing DBExecute, then no commit") << true << false << QStringList();
}

void tst_CatalogDb::transactionScope()
{
    QFETCH(bool, duplicate);
    QFETCH(bool, commit);
    QFETCH(QStringList, kept);
    TestCatalog catalog;
    const QString names = u"Select tree_name from Tree where tree_id > 0 order by tree_name"_s;
    {
        // The inner block makes the scope end before the final checks, because its destructor is
        // what drops an uncommitted transaction.
        DBTransactionScope transaction;
        QVERIFY2(transaction.ok(), qPrintable(transaction.error()));
        QString error;
        QVERIFY(
            execute({u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (10,-1,'A')"_s},
                    error));
        int number = 0;
        // In the duplicate rows this call fails but must not end the surrounding transaction: a
        // later commit still has to keep A.
        const bool second = execute(
            {u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (11,-1,'%1')"_s.arg(
                 duplicate ? u"a"_s : u"B"_s),
             u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (12,-1,'C')"_s},
            error, &number);
        QCOMPARE(second, !duplicate);
        if (duplicate)
            QCOMPARE(number, 3022);
        QVERIFY(catalog.rows(names).isEmpty()); // another connection sees nothing yet
        if (commit) {
            QVERIFY2(transaction.commit(error), qPrintable(error));
            // The transaction is over: there is nothing more to work in or to commit.
            QVERIFY(!transaction.ok());
            QVERIFY(!transaction.commit(error));
        }
    }
    QStringList expected = kept;
    if (!duplicate && commit)
        expected.append(u"C"_s);
    QCOMPARE(catalog.rows(names), expected);
    QCOMPARE(dbLoginDepth(), 0);
    // The connection is free for the next transaction.
    QString error;
    QVERIFY(execute({u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (20,-1,'Z')"_s},
                    error));
}

void tst_CatalogDb::errorNumbers_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("duplicate");

    // The new catalog's root has parent -2 and the name 'Catalog', so this differs from it just in
    // case and in its unused key 20.
    QTest::newRow("unique index") << u"Insert into Tree (tree_id, tree_parent_id, tree_name) "
                                     "values (20, -2, 'CATALOG')"_s
                                  << true;
    // Key -1 belongs to the root, while parent 5 with name 'x' is unused, so the primary key is
    // the one rule broken.
    QTest::newRow("primary key") << u"Insert into Tree (tree_id, tree_parent_id, tree_name) "
                                    "values (-1, 5, 'x')"_s
                                 << true;
    // Leaves out tree_parent_id. This breaks a constraint too, but must not be reported as a
    // duplicate.
    QTest::newRow("not null") << u"Insert into Tree (tree_id, tree_name) values (21, 'x')"_s
                              << false;
    QTest::newRow("syntax") << u"Insert Tree values"_s << false;
    QTest::newRow("no such column") << u"Update Tree set nope = 1"_s << false;
}

void tst_CatalogDb::errorNumbers()
{
    QFETCH(QString, sql);
    QFETCH(bool, duplicate);
    TestCatalog catalog;
    QString error;
    int number = 0;
    QVERIFY(!execute({sql}, error, &number));
    QVERIFY(!error.isEmpty());
    // Checks both directions: a duplicate must give 3022, and another failure must give some other
    // number that is not 0.
    QCOMPARE(number == 3022, duplicate);
    QVERIFY(number != 0);
}

void tst_CatalogDb::uniqueIndexesIgnoreCase_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("collide");

    const QString tree
        = u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (%1, -1, %2)"_s;
    const QString wizard = u"Insert into Wizard (wzd_id, tree_id, wzd_name) values (%1, -1, %2)"_s;
    const QString block = u"Insert into CodeBlock (code_id, code_name) values (%1, %2)"_s;
    // arg() fills the lowest-numbered marker left, so detail.arg(1) replaces %2 although there is
    // no %1, and gives values (5, 1). In the other templates the first arg() fills the key and the
    // second the name.
    const QString detail = u"Insert into WizardDetail (wzd_id, wzd_dtl_seq) values (5, %2)"_s;

    QTest::newRow("folder, ASCII case")
        << tree.arg(1).arg(u"'Forms'"_s) << tree.arg(2).arg(u"'fORMS'"_s) << true;
    // The blanks go in DBQuote, before the index sees the value: ' FORMS ' is stored as 'FORMS'
    // and then collides by case.
    QTest::newRow("folder, trimmed")
        << tree.arg(1).arg(DBQuote(u"Forms"_s)) << tree.arg(2).arg(DBQuote(u" FORMS "_s)) << true;
    // The index covers parent and name together, so the same name under parent 1 instead of -1 is
    // allowed.
    QTest::newRow("folder, other parent")
        << tree.arg(1).arg(u"'Forms'"_s) << u"Insert into Tree values (2, 1, 'Forms')"_s << false;
    QTest::newRow("wizard, ASCII case")
        << wizard.arg(1).arg(u"'About Box'"_s) << wizard.arg(2).arg(u"'ABOUT box'"_s) << true;
    QTest::newRow("code block, ASCII case")
        << block.arg(1).arg(u"'ErrHandler'"_s) << block.arg(2).arg(u"'ERRHANDLER'"_s) << true;
    QTest::newRow("detail piece") << detail.arg(1) << detail.arg(1) << true;
    // Only the letters A to Z fold: other scripts' capitals are names of their own.
    QTest::newRow("folder, non-ASCII case")
        << tree.arg(1).arg(u"'Übersicht'"_s) << tree.arg(2).arg(u"'übersicht'"_s) << false;
    QTest::newRow("folder, non-ASCII same")
        << tree.arg(1).arg(u"'Übersicht'"_s) << tree.arg(2).arg(u"'Übersicht'"_s) << true;
}

void tst_CatalogDb::uniqueIndexesIgnoreCase()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, collide);
    TestCatalog catalog;
    QString error;
    QVERIFY2(execute({first}, error), qPrintable(error));
    int number = 0;
    QCOMPARE(!execute({second}, error, &number), collide);
    // Also requires that a successful run leaves the number at 0.
    QCOMPARE(number, collide ? 3022 : 0);
}

void tst_CatalogDb::hostileValuesChangeOnlyTheirRows()
{
    TestCatalog catalog;
    // Each name contains text that would change the statement if it were pasted in without
    // quoting; together they cover apostrophes, semicolons, comments, double quotes and
    // backslashes.
    const QStringList names = {u"O'Brien"_s,    u"a; delete from Tree"_s,       u"x -- y"_s,
                               u"\"quoted\""_s, u"'); drop table Wizard; --"_s, u"back\\slash"_s,
                               u"1 or 1=1"_s};
    QString error;
    int id = 100;
    for (const QString &name : names) {
        // The key is filled in before the name, so a place marker inside a name would stay as it
        // is instead of being replaced.
        QVERIFY2(execute({u"Insert into Wizard (wzd_id, tree_id, wzd_name) values (%1, -1, %2)"_s
                              .arg(id++)
                              .arg(DBQuote(name))},
                         error),
                 qPrintable(error));
    }
    // Change one row by a hostile name; only that row changes.
    QVERIFY(execute({u"Update Wizard set wzd_desc = "_s + DBQuote(u"it's; --"_s)
                     + u" where wzd_name = "_s + DBQuote(u"1 or 1=1"_s)},
                    error));
    // rows() joins the columns with a bar and shows NULL as <null>, so each untouched row must
    // still have no description.
    QCOMPARE(catalog.rows(u"select wzd_name, wzd_desc from Wizard order by wzd_id"_s),
             QStringList({u"O'Brien|<null>"_s, u"a; delete from Tree|<null>"_s, u"x -- y|<null>"_s,
                          u"\"quoted\"|<null>"_s, u"'); drop table Wizard; --|<null>"_s,
                          u"back\\slash|<null>"_s, u"1 or 1=1|it's; --"_s}));
    QCOMPARE(catalog.value(u"select count(*) from Tree"_s), u"1"_s);
}

void tst_CatalogDb::badCatalogFiles_data()
{
    // `kind` selects the file that badCatalogFiles builds, and %1 in the message stands for its
    // absolute path.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // after "Error occurred in DBLogin: "

    QTest::newRow("no name") << u"none"_s << u"No catalog file has been chosen."_s;
    QTest::newRow("missing") << u"missing"_s << u"The catalog file '%1' does not exist."_s;
    QTest::newRow("folder") << u"folder"_s << u"'%1' is not a catalog file."_s;
    QTest::newRow("empty") << u"empty"_s
                           << u"The file '%1' is not a catalog: it has no table Tree."_s;
    QTest::newRow("text") << u"text"_s
                          << u"The file '%1' is not a catalog: file is not a database"_s;
    QTest::newRow("read-only") << u"readonly"_s << u"The catalog file '%1' is read-only."_s;
    QTest::newRow("table missing")
        << u"notable"_s << u"The file '%1' is not a catalog: it has no table CodeBlock."_s;
    QTest::newRow("column missing")
        << u"nocolumn"_s
        << u"The file '%1' is not a catalog: table Wizard has no column wzd_help."_s;
}

void tst_CatalogDb::badCatalogFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    PrivateConfigHome home;
    const QString path = dir.filePath(u"bad.mdb"_s);
    // Three of the four tables used here. The "notable" case creates just these, so CodeBlock is
    // the one table to report.
    const QStringList fullLayout
        = {u"create table Tree (tree_id, tree_parent_id, tree_name)"_s,
           u"create table Wizard (wzd_id, tree_id, wzd_name, wzd_desc, wzd_help, wzd_dtl_count, "
           "wzd_addin16, wzd_addin32, wzd_delim_left, wzd_delim_right)"_s,
           u"create table WizardDetail (wzd_id, wzd_dtl_seq, wzd_dtl_macro)"_s};
    if (kind == u"folder"_s) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"empty"_s || kind == u"text"_s) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 36 bytes repeated 200 times make 7200, far more than SQLite's 100-byte header, so the
        // file is refused for its content and not for being too short.
        if (kind == u"text"_s)
            f.write(QByteArray("This is a text file, not a catalog.\n").repeated(200));
    } else if (kind == u"readonly"_s) {
        QString error;
        QVERIFY(catalogCreate(path, error));
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (kind == u"notable"_s) {
        rawExecute(path, fullLayout);
    } else if (kind == u"nocolumn"_s) {
        // WizardDetail and CodeBlock are absent here as well, yet the message must name the column
        // wzd_help: Wizard's columns are checked before those tables are missed.
        rawExecute(path, {fullLayout.at(0),
                          u"create table Wizard (wzd_id, tree_id, wzd_name, wzd_desc)"_s});
    }
    // For the kinds without a readable file both hashes are empty, and the folder listing is what
    // shows that a failed login created nothing.
    const QByteArray before = fileHash(path);
    const QStringList filesBefore
        = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    dbReset();
    QString error;
    QVERIFY(DBInit(error));
    dbSetDatabaseName(kind == u"none"_s ? QString() : path);
    // The message for a missing name has no %1, and calling arg() on it would make Qt print a
    // warning.
    const QString expected
        = u"Error occurred in DBLogin: "_s
          + (message.contains(u"%1"_s) ? message.arg(QFileInfo(path).absoluteFilePath()) : message);
    QVERIFY(!DBLogin(error));
    QCOMPARE(error, expected);
    QVERIFY(DBLogout(error));
    QString value;
    // Fetching and executing log in by themselves and must report the same login error, not one
    // about the query.
    QVERIFY(!DBFetch(u"Select count(*) from Tree"_s, error, value));
    QCOMPARE(error, expected);
    QVERIFY(!execute({u"Insert into Tree values (1, -1, 'x')"_s}, error));
    QCOMPARE(error, expected);
    QCOMPARE(dbLoginDepth(), 0);

    // Nothing was written: same bytes, no journal beside it.
    QCOMPARE(fileHash(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    dbReset();
}

void tst_CatalogDb::foreignCatalogOpens()
{
    // Written by another tool: other column types and letter case, no indexes, no collation.
    QTemporaryDir dir;
    PrivateConfigHome home;
    const QString path = dir.filePath(u"foreign.db"_s);
    // Tree's names are in capitals, Wizard's table name is in small letters and it has a column
    // `extra`: the login's check has to ignore case and accept columns it does not know.
    rawExecute(path,
               {u"CREATE TABLE TREE (TREE_ID int, TREE_PARENT_ID int, TREE_NAME varchar(50))"_s,
                u"CREATE TABLE wizard (wzd_id int, tree_id int, wzd_name text, wzd_desc text, "
                "wzd_help text, wzd_dtl_count smallint, wzd_addin16 smallint, wzd_addin32 "
                "smallint, wzd_delim_left text, wzd_delim_right text, extra text)"_s,
                u"CREATE TABLE WizardDetail (wzd_id, wzd_dtl_seq, wzd_dtl_macro)"_s,
                u"CREATE TABLE CodeBlock (code_id, code_name, code_prompt, code_default, "
                "code_allow_ovr)"_s,
                u"INSERT INTO TREE VALUES (-1, -2, 'root')"_s,
                u"INSERT INTO TREE VALUES (5, -1, 'Forms')"_s});
    dbReset();
    QString error;
    DBInit(error);
    dbSetDatabaseName(path);
    QString value;
    QVERIFY2(DBFetch(u"Select tree_name from tree where tree_id = 5"_s, error, value),
             qPrintable(error));
    QCOMPARE(value, u"Forms"_s);
    dbReset();
}

void tst_CatalogDb::errorDescriptions_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QString>("expected"); // %1 is the catalog, %2 its folder

    const QString inUse = u"The catalog '%1' is in use by another program; try again."_s;
    const QString folder = u"The catalog '%1' cannot be written: its folder '%2' is read-only."_s;
    const QString readonly = u"attempt to write a readonly database"_s;
    QTest::newRow("busy") << SQLITE_BUSY << u"database is locked"_s << true << inUse;
    // An extended SQLite code keeps the primary code in its low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, which is SQLITE_BUSY. It must therefore give the same message.
    QTest::newRow("busy, extended")
        << SQLITE_BUSY_SNAPSHOT << u"database is locked"_s << true << inUse;
    QTest::newRow("locked") << SQLITE_LOCKED << u"database table is locked"_s << true << inUse;
    // This code names the folder as the cause by itself, so the folder message is expected
    // although `folderWritable` is true.
    QTest::newRow("read-only folder, as SQLite says")
        << SQLITE_READONLY_DIRECTORY << readonly << true << folder;
    // The plain read-only code does not say what is read-only. Here `folderWritable` decides
    // between the folder message and, in the next row, SQLite's own text.
    QTest::newRow("read-only, folder not writable")
        << SQLITE_READONLY << readonly << false << folder;
    QTest::newRow("read-only, folder writable")
        << SQLITE_READONLY << readonly << true
        << u"The catalog '%1' cannot be written: attempt to write a readonly database"_s;
    // A read-only folder must not colour unrelated errors: their text passes through unchanged.
    QTest::newRow("disk I/O error")
        << SQLITE_IOERR_WRITE << u"disk I/O error"_s << false << u"disk I/O error"_s;
    QTest::newRow("duplicate key") << DbError::DuplicateKey << u"UNIQUE constraint failed"_s << true
                                   << u"UNIQUE constraint failed"_s;
    QTest::newRow("no current record")
        << 3021 << u"No current record."_s << true << u"No current record."_s;
}

void tst_CatalogDb::errorDescriptions()
{
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(bool, folderWritable);
    QFETCH(QString, expected);
    DbError error;
    error.number = number;
    error.description = description;
    // The folder put in for %2 is the directory part of the catalog's path.
    QCOMPARE(
        catalogErrorDescription(u"/srv/shelf/KVRN97.MDB"_s, error, folderWritable),
        expected.replace(u"%1"_s, u"/srv/shelf/KVRN97.MDB"_s).replace(u"%2"_s, u"/srv/shelf"_s));
}

void tst_CatalogDb::catalogInUse_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("loginFails");

    // A login reads the catalog, and a writer lets readers pass, so here the login works and the
    // insert is what fails. With "exclusive" the login itself is refused.
    QTest::newRow("another program writes") << u"write"_s << false;
    QTest::newRow("another program keeps everyone out") << u"exclusive"_s << true;
}

void tst_CatalogDb::catalogInUse()
{
    QFETCH(QString, how);
    QFETCH(bool, loginFails);
    TestCatalog catalog;
    // A refused statement waits for the whole timeout before it gives up, so a short one keeps the
    // test quick. The guard restores the usual value even when a check returns early, since the
    // setting would otherwise reach later tests.
    SqlDatabase::setBusyTimeout(50);
    const auto restore
        = qScopeGuard([] { SqlDatabase::setBusyTimeout(SqlDatabase::BusyTimeoutMs); });
    LockHolder holder(how, catalog.path());
    QVERIFY(holder.holds());

    const QString inUse
        = u"The catalog '%1' is in use by another program; try again."_s.arg(catalog.path());
    const QString insert = u"Insert into Tree (tree_id, tree_parent_id, tree_name) "
                           "values (7, -1, 'x')"_s;
    QString error;
    int number = 0;
    QVERIFY(!execute({insert}, error, &number));
    // The prefix shows where the refusal happened: at the login, or, without a prefix, at the
    // insert itself.
    QCOMPARE(error, loginFails ? u"Error occurred in DBLogin: "_s + inUse : inUse);
    // The mask reduces an extended code to its primary one, so each variant of busy is accepted.
    QCOMPARE(number & 0xff, SQLITE_BUSY);
    QString value;
    if (loginFails) {
        QVERIFY(!DBFetch(u"Select count(*) from Tree"_s, error, value));
        QCOMPARE(error, u"Error occurred in DBLogin: "_s + inUse);
    } else {
        QVERIFY2(DBFetch(u"Select count(*) from Tree"_s, error, value), qPrintable(error));
    }
    // Deleting a folder writes too, inside a transaction of its own.
    bool declined = false;
    // The catalog has no folder 1234, but the expected error is still the lock: the write is
    // refused before a missing row could matter.
    QVERIFY(!DBDeleteNode(1234, error, declined));
    QCOMPARE(error, loginFails ? u"Error occurred in DBLogin: "_s + inUse
                               : u"Error occurred in DBDeleteNode: "_s + inUse);
    QCOMPARE(dbLoginDepth(), 0);

    holder.release();
    // The same key and name as in the refused insert: success shows both that the lock is gone and
    // that the first attempt left no row.
    QVERIFY2(execute({insert}, error), qPrintable(error));
}

void tst_CatalogDb::catalogInAReadOnlyFolder_data()
{
    QTest::addColumn<QString>("journal");

    // Both modes make SQLite create files beside the catalog, a log or a journal, which a
    // read-only folder prevents.
    QTest::newRow("write-ahead log") << u"WAL"_s;
    QTest::newRow("rollback journal") << u"DELETE"_s;
}

void tst_CatalogDb::catalogInAReadOnlyFolder()
{
    QFETCH(QString, journal);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"shelf"_s);
    const QString path = folder + u"/KVRN97.MDB"_s;
    QVERIFY(QDir().mkdir(folder));
    QString error;
    QVERIFY2(catalogCreate(path, error), qPrintable(error));
    // Write-ahead logging is recorded in the file itself, so the connection that the child process
    // opens later finds the mode set here.
    rawExecute(path, {u"PRAGMA journal_mode="_s + journal}, false);

    // The catalog file may be written, its folder not, and the folders above may be entered.
    const auto all = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner
                     | QFile::ExeGroup | QFile::ExeOther;
    // QTemporaryDir makes a folder for its owner alone. Another user has to be able to pass
    // through it to reach the catalog.
    QVERIFY(QFile::setPermissions(dir.path(), all | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(folder, all));
    // The file is writable for everyone, so whichever user the child runs as, the folder is the
    // one obstacle left.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                            | QFile::WriteGroup | QFile::ReadOther
                                            | QFile::WriteOther));
    // Without write permission QTemporaryDir could not delete the folder's contents. The guard is
    // declared after `dir` and so runs before its cleanup, on a skip or a failed check too.
    const auto writable
        = qScopeGuard([&] { QFile::setPermissions(folder, all | QFile::WriteOwner); });

    // Folder permissions do not hold for the superuser: the login runs as an ordinary user.
    QString program = QCoreApplication::applicationFilePath();
    QStringList args = {u"--child"_s, u"login"_s, path};
    if (geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
        if (setpriv.isEmpty())
            QSKIP("running as the superuser, and setpriv is missing to log in as another user");
        // The result is setpriv's own options, then this executable, then --child login and the
        // path, so the child starts with the other user's rights and no extra groups.
        args = QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, program}
               + args;
        // Some file systems do not enforce the permissions set above. The condition under test
        // cannot then be produced, so the test is skipped instead of failing.
        program = setpriv;
    } else if (access(QFile::encodeName(folder).constData(), W_OK) == 0) {
        QSKIP("this file system lets the user write into a read-only folder");
    }
    QProcess login;
    login.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    login.start(program, args);
    QVERIFY(login.waitForFinished(30000));
    QCOMPARE(login.exitCode(), 0);
    // trimmed() removes the line end that puts() adds in the child.
    QCOMPARE(QString::fromUtf8(login.readAllStandardOutput()).trimmed(),
             u"Error occurred in DBLogin: The catalog '%1' cannot be written: its folder '%2' "
             "is read-only."_s.arg(path, folder));
}

void tst_CatalogDb::newKeys()
{
    TestCatalog catalog;
    QString error;
    QSet<qint32> seen;
    // Each key is used for a row before the next is drawn, so the draws have to avoid a growing
    // set of taken keys.
    for (int i = 0; i < 300; ++i) {
        qint32 key = 0;
        QVERIFY2(DBGetNewID(key, u"Tree"_s, u"tree_id"_s, error), qPrintable(error));
        QVERIFY(key >= 1001 && key <= 1000000);
        QVERIFY(!seen.contains(key));
        seen.insert(key);
        // A single arg() replaces both markers: key 5000 gives (5000, -1, 'f5000'), which keeps
        // the names under one parent distinct as well.
        QVERIFY(execute({u"Insert into Tree values (%1, -1, 'f%1')"_s.arg(key)}, error));
    }
    qint32 key = 0;
    QVERIFY(!DBGetNewID(key, u"NoTable"_s, u"x"_s, error));
    // The lookup for a taken key goes through DBFetch, whose message is passed on unchanged,
    // prefix included.
    QCOMPARE(error, u"DBFetch: no such table: NoTable"_s);
}

void tst_CatalogDb::newKeysRunOut()
{
    TestCatalog catalog;
    // Every key taken: the draws give up.
    rawExecute(catalog.path(),
               {u"create table Keys (k integer primary key)"_s,
                u"with recursive n(k) as (select 1001 union all select k + 1 from n where k < "
                "1000000) insert into Keys select k from n"_s},
               false);
    QString error;
    qint32 key = 0;
    // Keys holds 1001 to 1000000, that is 999000 rows and the whole range newKeys accepts, so no
    // draw can succeed. The call has to end with an error instead of looping for ever.
    QVERIFY(!DBGetNewID(key, u"Keys"_s, u"k"_s, error));
    QCOMPARE(error, u"Unable to obtain unique key."_s);
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_CatalogDb::recordsetIsASnapshot()
{
    TestCatalog catalog;
    QString error;
    QVERIFY(execute({u"Insert into Tree values (1, -1, 'a')"_s,
                     u"Insert into Tree values (2, -1, 'b')"_s,
                     u"Insert into Tree values (3, -1, 'c')"_s},
                    error));
    // Recordsets are opened on dbConnection(), which is null without a login, so this login spans
    // the whole use of it.
    QVERIFY(DBLogin(error));
    Recordset rs;
    DbError dbError;
    QVERIFY(dbConnection()->openRecordset(
        u"Select tree_id from Tree where tree_id > 0 order by tree_id"_s, rs, dbError));
    QStringList visited;
    for (; !rs.eof(); rs.moveNext()) {
        visited.append(rs.field(0).toString());
        // The first pass already deletes all three rows, and the later ones find nothing to
        // delete, which is no error. The loop must still visit 1, 2 and 3, since the recordset
        // keeps the rows it read when opened.
        QVERIFY(execute({u"Delete from Tree where tree_id > 0"_s}, error));
    }
    QCOMPARE(visited, QStringList({u"1"_s, u"2"_s, u"3"_s}));
    rs.close();
    Recordset empty;
    QVERIFY(
        dbConnection()->openRecordset(u"Select * from Tree where tree_id > 0"_s, empty, dbError));
    // An empty result is at its end from the start, and moving to its first row is an error, so
    // callers test eof() before reading.
    QVERIFY(empty.eof());
    QVERIFY(!empty.moveFirst(dbError));
    QCOMPARE(dbError.description, u"No current record."_s);
    QVERIFY(DBLogout(error));
}

void tst_CatalogDb::moreThanOneStatementFails()
{
    TestCatalog catalog;
    QString error;
    // Both statements are valid by themselves. The entry is refused as a whole, so the insert
    // leaves no row either, and the count below stays at the root alone.
    QVERIFY(!execute({u"Insert into Tree values (1, -1, 'a'); Delete from Tree"_s}, error));
    QCOMPARE(error, u"Only one SQL statement may be run at a time."_s);
    QCOMPARE(catalog.value(u"select count(*) from Tree"_s), u"1"_s);
}

int main(int argc, char **argv)
{
    // Hands child() over for the --child argument, which is how LockHolder and
    // catalogInAReadOnlyFolder can start this program as their helper process.
    return testMainWithChild<tst_CatalogDb>(argc, argv, u"--child"_s, child);
}

#include "tst_catalogdb.moc"
