/*
 * Checks how SqlShape::of takes an SQL statement apart into a shape, where literals give way to
 * the placeholders ?1, ?2 and so on, and a list of the values taken out, in the same order.
 * shapes_data pairs statements with both expected halves, and shapes splits each one and compares.
 * A statement that is not taken apart has to come back unchanged with an empty list.
 */
#include "core/sqlshape.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_SqlShape : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shapes_data();
    void shapes();
};

void tst_SqlShape::shapes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QVariantList>("values");

    // Spacing and letter case survive in the shape. The doubled apostrophe in 'A''s' is undone in
    // the value, which is A's.
    QTest::newRow("update")
        << u"Update Wizard  set wzd_name = 'A''s', wzd_addin16 = 0 where wzd_ID = 1234"_s
        << u"Update Wizard  set wzd_name = ?1, wzd_addin16 = ?2 where wzd_ID = ?3"_s
        << QVariantList{u"A's"_s, qint64(0), qint64(1234)};
    // The minus sign stays in the shape and the value is the bare number: -1 turns into -?2 with 1
    // as the second value.
    QTest::newRow("insert with a negative key")
        << u"Insert into tree (tree_id, tree_parent_id, tree_name) values (1001,-1,'F')"_s
        << u"Insert into tree (tree_id, tree_parent_id, tree_name) values (?1,-?2,?3)"_s
        << QVariantList{qint64(1001), qint64(1), u"F"_s};
    // A plain number after order by names a result column; as a parameter it would be a constant
    // and no longer choose one.
    QTest::newRow("order by keeps its column numbers")
        << u"select * from Tree where tree_id > 0 order by 1, 2"_s
        << u"select * from Tree where tree_id > ?1 order by 1, 2"_s << QVariantList{qint64(0)};
    QTest::newRow("select list is left alone")
        << u"Select 'x', 5, count(*) from Tree where tree_name = 'a--b;'"_s
        << u"Select 'x', 5, count(*) from Tree where tree_name = ?1"_s << QVariantList{u"a--b;"_s};
    QTest::newRow("hostile text stays one value")
        << u"Delete from Tree where tree_name = '''); drop table Tree; --'"_s
        << u"Delete from Tree where tree_name = ?1"_s << QVariantList{u"'); drop table Tree; --"_s};
    QTest::newRow("empty string") << u"Update t set a = ''"_s << u"Update t set a = ?1"_s
                                  << QVariantList{u""_s};
    QTest::newRow("names and decimals are not values")
        << u"Select * from t1 where c2 = 1.5 and \"x 3\" = 3"_s
        << u"Select * from t1 where c2 = 1.5 and \"x 3\" = ?1"_s << QVariantList{qint64(3)};
    QTest::newRow("booleans stay words")
        << u"Update CodeBlock set code_allow_ovr = True"_s
        << u"Update CodeBlock set code_allow_ovr = True"_s << QVariantList{};
    QTest::newRow("blob literal: whole")
        << u"Update t set b = X'00ff'"_s << u"Update t set b = X'00ff'"_s << QVariantList{};
    QTest::newRow("own parameters: whole")
        << u"Update t set a = ? where b = 'x'"_s << u"Update t set a = ? where b = 'x'"_s
        << QVariantList{};
    QTest::newRow("unclosed quote: whole")
        << u"Update t set a = 'x"_s << u"Update t set a = 'x"_s << QVariantList{};
    QTest::newRow("pragma: whole")
        << u"PRAGMA busy_timeout = 5"_s << u"PRAGMA busy_timeout = 5"_s << QVariantList{};
    QTest::newRow("create: whole")
        << u"CREATE TABLE t (a INTEGER DEFAULT 0, b TEXT DEFAULT 'x')"_s
        << u"CREATE TABLE t (a INTEGER DEFAULT 0, b TEXT DEFAULT 'x')"_s << QVariantList{};
    // Twenty nines exceed the largest qint64, 9223372036854775807, so the number could not be
    // carried as a value without loss.
    QTest::newRow("huge number stays literal")
        << u"Select * from t where a = 99999999999999999999"_s
        << u"Select * from t where a = 99999999999999999999"_s << QVariantList{};
}

void tst_SqlShape::shapes()
{
    QFETCH(QString, sql);
    QFETCH(QString, shape);
    QFETCH(QVariantList, values);
    const SqlShape split = SqlShape::of(sql);
    QCOMPARE(split.shape, shape);
    QCOMPARE(split.values, values);
}

QTEST_APPLESS_MAIN(tst_SqlShape)
#include "tst_sqlshape.moc"
