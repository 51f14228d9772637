#include "engine/itemcache.h"

#include <QHash>
#include <QtTest>

using namespace Qt::StringLiterals;

// The item cache hands out one entry per item text, whatever the order of the lookups: the
// entry that followed the last one is tried first, the hash table otherwise.
class tst_ItemCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneEntryPerText_data();
    void oneEntryPerText();
};

void tst_ItemCache::oneEntryPerText_data()
{
    QTest::addColumn<QStringList>("texts");

    const QStringList line = {u"Alpha"_s, u"Beta"_s, u"Gamma"_s};
    QTest::newRow("a line's items, line after line") << line + line + line;
    QTest::newRow("the same items in other orders")
        << QStringList{u"A"_s, u"B"_s, u"C"_s, u"A"_s, u"C"_s, u"B"_s, u"B"_s, u"A"_s, u"C"_s};
    QTest::newRow("texts that differ in their last character")
        << QStringList{u"Alpha"_s, u"Alphb"_s, u"Alpha"_s, u"Alphb"_s, u"Alphb"_s};
    QTest::newRow("a text and its start")
        << QStringList{u"Al"_s, u"Alpha"_s, u"Al"_s, u"Alpha"_s, u"A"_s, u"Al"_s};
    QTest::newRow("the empty text and blanks")
        << QStringList{QString(), u" "_s, QString(), u" IF x"_s, u"IF x"_s, u" "_s};
    QStringList many; // enough texts for the table to grow, each seen twice in turn
    for (int i = 0; i < 300; ++i)
        many << u"Name%1"_s.arg(i) << u"Name%1"_s.arg(i / 2);
    QTest::newRow("texts enough to grow the table") << many;
}

void tst_ItemCache::oneEntryPerText()
{
    QFETCH(QStringList, texts);
    ItemCache cache;
    QHash<QString, ItemCache::Entry *> seen;
    for (const QString &text : texts) {
        ItemCache::Entry &entry = cache.lookup(text);
        QCOMPARE(entry.raw, text);
        QCOMPARE(entry.trimmed, text.trimmed());
        ItemCache::Entry *&first = seen[text];
        if (!first)
            first = &entry;
        QCOMPARE(&entry, first);
    }
    QCOMPARE(QSet<ItemCache::Entry *>(seen.cbegin(), seen.cend()).size(), seen.size());
}

QTEST_GUILESS_MAIN(tst_ItemCache)
#include "tst_itemcache.moc"
