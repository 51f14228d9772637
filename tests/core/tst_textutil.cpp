/*
 * Checks the trimming functions and splitList from the text utilities against tables of inputs and
 * results. Each table row feeds one text to the functions under test: trims runs four trimming
 * variants on it, and splitsAList compares both the success flag and the resulting list. The
 * variants differ in the side they trim and in whether tabs count, and line breaks have to survive
 * them all.
 */
#include "core/textutil.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_TextUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trims_data();
    void trims();
    void splitsAList_data();
    void splitsAList();
};

void tst_TextUtil::trims_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("blanks");
    QTest::addColumn<QString>("blanksTabs");
    QTest::addColumn<QString>("leftBlanksTabs");
    QTest::addColumn<QString>("rightBlanks");

    QTest::newRow("empty") << u""_s << u""_s << u""_s << u""_s << u""_s;
    QTest::newRow("blanks only") << u"   "_s << u""_s << u""_s << u""_s << u""_s;
    QTest::newRow("blanks around")
        << u"  a b  "_s << u"a b"_s << u"a b"_s << u"a b  "_s << u"  a b"_s;
    // Tabs at both ends tell the variants apart: the two that trim blanks only return the text
    // unchanged, because a tab shields the blank behind it.
    QTest::newRow("tabs are not blanks")
        << u"\t a \t"_s << u"\t a \t"_s << u"a"_s << u"a \t"_s << u"\t a \t"_s;
    QTest::newRow("line breaks stay") << u" \r\na\r\n "_s << u"\r\na\r\n"_s << u"\r\na\r\n"_s
                                      << u"\r\na\r\n "_s << u" \r\na\r\n"_s;
}

void tst_TextUtil::trims()
{
    QFETCH(QString, text);
    QFETCH(QString, blanks);
    QFETCH(QString, blanksTabs);
    QFETCH(QString, leftBlanksTabs);
    QFETCH(QString, rightBlanks);
    QCOMPARE(trimBlanks(text), blanks);
    QCOMPARE(trimBlanksTabs(text), blanksTabs);
    QCOMPARE(leftTrimBlanksTabs(text), leftBlanksTabs);
    QCOMPARE(rightTrimBlanks(text), rightBlanks);
}

void tst_TextUtil::splitsAList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("items");

    const QChar bs = u'\\';
    const QChar nul = QChar(0);
    QTest::newRow("one item") << u"A"_s << bs << 33 << true << QStringList{u"A"_s};
    QTest::newRow("blanks around items")
        << u"  A \\ B  "_s << bs << 33 << true << QStringList{u"A"_s, u"B"_s};
    // One separator at the very start is dropped, so \A\B gives A and B. With two, the second one
    // closes an empty first item and the split fails.
    QTest::newRow("one leading separator skipped")
        << u"\\A\\B"_s << bs << 33 << true << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("two leading separators") << u"\\\\A"_s << bs << 33 << false << QStringList{};
    QTest::newRow("empty item inside") << u"\\A\\B\\\\C"_s << bs << 33 << false << QStringList{};
    QTest::newRow("trailing separator") << u"A\\B\\"_s << bs << 33 << false << QStringList{};
    QTest::newRow("blank item") << u"A\\  \\B"_s << bs << 33 << false << QStringList{};
    QTest::newRow("empty text") << u""_s << bs << 33 << false << QStringList{};
    // The limit is inclusive: three items pass with a maximum of 3, and a fourth makes the whole
    // split fail instead of being cut off.
    QTest::newRow("exactly max") << u"a\\b\\c"_s << bs << 3 << true
                                 << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("one over max") << u"a\\b\\c\\d"_s << bs << 3 << false << QStringList{};
    // The text is built by concatenation because its separator is the character with code 0, which
    // would end an ordinary C string.
    QTest::newRow("choices at code 0") << (QString(nul) + u"Public"_s + nul + u" Private "_s) << nul
                                       << 256 << true << QStringList{u"Public"_s, u"Private"_s};
    QTest::newRow("tabs are part of items")
        << u"\tA\\B"_s << bs << 33 << true << QStringList{u"\tA"_s, u"B"_s};
}

void tst_TextUtil::splitsAList()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(int, maxCount);
    QFETCH(bool, ok);
    QFETCH(QStringList, items);
    // The list starts with an old entry, so the comparison below also proves that splitList clears
    // it, on failure as well as on success.
    QStringList result{u"stale"_s};
    QCOMPARE(splitList(text, separator, maxCount, result), ok);
    QCOMPARE(result, items);
}

QTEST_APPLESS_MAIN(tst_TextUtil)
#include "tst_textutil.moc"
