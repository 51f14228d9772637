// SqlDatabase::forEachRow over a real SQLite file: bound values, rows handed over one at a
// time, stopping early, and failures.

#include "core/sqldatabase.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

// QtTest calls init and cleanup around every test function and every table row, so each starts
// with the same six rows in T.
class tst_SqlRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void rows_data();
    void rows();
    void stoppedStatementStartsAgain();

private:
    // Lives as long as the test object, so rows.db outlasts a single test. Declared before m_db,
    // it is destroyed after it, when the database is already closed.
    QTemporaryDir m_dir;
    std::unique_ptr<SqlDatabase> m_db;
};

void tst_SqlRows::init()
{
    DbError error;
    m_db = SqlDatabase::open(m_dir.filePath(u"rows.db"_s), error, true);
    QVERIFY2(m_db, qPrintable(error.description));
    // The file still holds the table of the previous test.
    QVERIFY(m_db->execute(u"Drop table if exists T"_s, error));
    QVERIFY(m_db->execute(u"Create table T (id integer, name text)"_s, error));
    QVERIFY(m_db->execute(u"Insert into T values (1, 'a'), (2, 'b'), (3, 'c'), (4, 'it''s'), "
                          "(5, '100%'), (6, NULL)"_s,
                          error));
}

void tst_SqlRows::cleanup()
{
    // Closes the database before the next init opens the same file.
    m_db.reset();
}

void tst_SqlRows::rows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("stopAfter"); // rows taken before the visitor stops; -1 all
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("an integer bound")
        << u"Select name from T where id between ?1 and 3"_s << QVariantList{2} << -1 << true
        << QStringList{u"b"_s, u"c"_s};
    QTest::newRow("a 64-bit integer bound")
        << u"Select name from T where id = ?1"_s << QVariantList{qint64(1)} << -1 << true
        << QStringList{u"a"_s};
    // init stores it''s, which SQL reads as it's. The bound value needs no doubling.
    QTest::newRow("a text with an apostrophe bound as it is")
        << u"Select id from T where name = ?1"_s << QVariantList{u"it's"_s} << -1 << true
        << QStringList{u"4"_s};
    // The value is compared as one string with the names and matches none; put into the SQL text,
    // it would have matched every row.
    QTest::newRow("a text that would be SQL stays a text")
        << u"Select id from T where name = ?1"_s << QVariantList{u"a' or '1'='1"_s} << -1 << true
        << QStringList{};
    QTest::newRow("several columns, Null as no value")
        << u"Select id, name from T where id >= ?1 order by id"_s << QVariantList{5} << -1 << true
        << QStringList{u"5|100%"_s, u"6|<null>"_s};
    // Stopping early is not a failure: ok stays true and the error empty.
    QTest::newRow("stopped after two rows") << u"Select name from T order by id"_s << QVariantList{}
                                            << 2 << true << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("an empty text runs nothing")
        << QString() << QVariantList{} << -1 << true << QStringList{};
    QTest::newRow("an unknown column fails")
        << u"Select nothing from T"_s << QVariantList{} << -1 << false << QStringList{};
    // Only a single statement is accepted, and not even the first one's row may be handed over.
    QTest::newRow("two statements fail")
        << u"Select 1; Select 2"_s << QVariantList{} << -1 << false << QStringList{};
}

void tst_SqlRows::rows()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(int, stopAfter);
    QFETCH(bool, ok);
    QFETCH(QStringList, rows);
    QStringList seen;
    DbError error;
    const bool ran = m_db->forEachRow(
        sql, values,
        [&](const QVariantList &row) {
            // Makes one string of a row: id 6 with its NULL name becomes "6|<null>", which keeps
            // NULL apart from an empty text.
            QStringList columns;
            for (const QVariant &value : row)
                columns.append(value.isValid() ? value.toString() : u"<null>"_s);
            seen.append(columns.join(u'|'));
            // True asks for the next row. With stopAfter 2 the first row gives 1 < 2 and goes on,
            // the second gives 2 < 2 and stops, so exactly two are seen.
            return stopAfter < 0 || seen.size() < stopAfter;
        },
        error);
    QCOMPARE(ran, ok);
    // The error text has to be filled exactly when the call fails.
    QCOMPARE(error.description.isEmpty(), ok);
    QCOMPARE(seen, rows);
}

void tst_SqlRows::stoppedStatementStartsAgain()
{
    const QString sql = u"Select id from T where id <= ?1 order by id"_s;
    DbError error;
    int taken = 0;
    // Stops at the first row, while ids 2 and 3 are still to come.
    QVERIFY(m_db->forEachRow(
        sql, {3}, [&](const QVariantList &) { return ++taken < 1; }, error));
    QCOMPARE(taken, 1);
    // The same prepared statement, reset and bound anew.
    QList<qint64> ids;
    // The same SQL with another bound value must begin at the first row. Going on from the stopped
    // run would miss id 1, and keeping the old value would let id 3 in.
    QVERIFY(m_db->forEachRow(
        sql, {2},
        [&](const QVariantList &row) {
            ids.append(row.at(0).toLongLong());
            return true;
        },
        error));
    QCOMPARE(ids, (QList<qint64>{1, 2}));
}

QTEST_GUILESS_MAIN(tst_SqlRows)
#include "tst_sqlrows.moc"
