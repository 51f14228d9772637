// The delimited name under the caret, as CodeBlockView takes it from the wizard text.

#include "editor/delimitedname.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Each row puts a caret mark into a text, and the test removes it again to get the offset it
// passes to delimitedNameAt.
class tst_DelimitedName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nameAtTheCaret_data();
    void nameAtTheCaret();
};

void tst_DelimitedName::nameAtTheCaret_data()
{
    QTest::addColumn<QString>("text"); // stored, CR LF; "|" marks the caret and is dropped
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");
    const QString lt = u"<"_s, gt = u">"_s;
    QTest::newRow("caret inside the name")
        << u"Dim <Fo|rm> As\r\n"_s << lt << gt << true << u"Form"_s;
    QTest::newRow("caret at the line's start takes the first name")
        << u"a\r\n|x <One> <Two>\r\n"_s << lt << gt << true << u"One"_s;
    // The caret is at 5, just past the ">" at 4, and still belongs to One; in the next row the
    // caret at 6 already gives Two.
    QTest::newRow("caret just after the right delimiter")
        << u"<One>| <Two>"_s << lt << gt << true << u"One"_s;
    QTest::newRow("caret past the first name takes the second")
        << u"<One> |<Two>"_s << lt << gt << true << u"Two"_s;
    QTest::newRow("caret after the last name") << u"<One> x|"_s << lt << gt << false << QString();
    QTest::newRow("a name of the next line is not taken")
        << u"x|\r\n<One>"_s << lt << gt << false << QString();
    QTest::newRow("a name of the line before is not taken")
        << u"<One>\r\n|x"_s << lt << gt << false << QString();
    QTest::newRow("caret at the end of a line, before its line break")
        << u"<One>|\r\n<Two>"_s << lt << gt << true << u"One"_s;
    QTest::newRow("no right delimiter after the left")
        << u"<One|"_s << lt << gt << false << QString();
    QTest::newRow("right delimiter only on the next line")
        << u"<On|e\r\n>"_s << lt << gt << false << QString();
    // Found with an empty name is a different result from not found, so the two are separate
    // columns.
    QTest::newRow("an empty name") << u"<|>"_s << lt << gt << true << QString();
    QTest::newRow("two-character delimiters")
        << u"x [[Code|Block]] y"_s << u"[["_s << u"]]"_s << true << u"CodeBlock"_s;
    // The signs stand at 0, 2, 4 and 6 and pair up from the line's start; pairing 2 with 4 would
    // wrongly give a blank as a name.
    QTest::newRow("the same character on both sides")
        << u"%A% %B|%"_s << u"%"_s << u"%"_s << true << u"B"_s;
    QTest::newRow("a plain-text wizard has no delimiter")
        << u"<Na|me>"_s << QString() << QString() << false << QString();
    QTest::newRow("empty text") << u"|"_s << lt << gt << false << QString();
}

void tst_DelimitedName::nameAtTheCaret()
{
    QFETCH(QString, text);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, found);
    QFETCH(QString, name);
    // Only the first mark is removed, and what precedes it does not move, so its index is also the
    // caret's offset in the cleaned text.
    const qsizetype caret = text.indexOf(u'|');
    text.remove(caret, 1);
    // Starting from a non-empty value shows that the function really writes the name: with an
    // empty one, the row for "<|>" would pass without it.
    QString taken = u"unchanged"_s;
    QCOMPARE(delimitedNameAt(text, caret, left, right, taken), found);
    if (found)
        QCOMPARE(taken, name);
}

QTEST_GUILESS_MAIN(tst_DelimitedName)

#include "tst_delimitedname.moc"
