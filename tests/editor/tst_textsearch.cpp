// The find and replace rules over wizard text as stored: literal matching with or without
// letter case, where a search begins and how it ends, and Replace All with its count.

#include "editor/textsearch.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Needed for the columns that hold how a search ended; a test table carries its values by meta
// type.
Q_DECLARE_METATYPE(FindEnd)

class tst_TextSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findText_data();
    void findText();
    void findAfter_data();
    void findAfter();
    void replaceAll_data();
    void replaceAll();
};

// Positions are one-based here and 0 means no match. In "Dim FormName" the name begins at 5, after
// three letters and a blank.
void tst_TextSearch::findText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<qsizetype>("found");
    QTest::newRow("small letters find capitals")
        << u"Dim FormName"_s << u"formname"_s << qsizetype(1) << false << qsizetype(5);
    QTest::newRow("Match Case keeps them apart")
        << u"Dim FormName"_s << u"formname"_s << qsizetype(1) << true << qsizetype(0);
    // The match at 1 differs in case and is passed over, so the answer is 10.
    QTest::newRow("Match Case finds the same letters")
        << u"formname FormName"_s << u"FormName"_s << qsizetype(1) << true << qsizetype(10);
    // Starting at 2 leaves out the match at 1; the next begins at 4.
    QTest::newRow("from the start position on")
        << u"ab ab ab"_s << u"ab"_s << qsizetype(2) << false << qsizetype(4);
    QTest::newRow("a match at the start position")
        << u"ab ab"_s << u"ab"_s << qsizetype(4) << false << qsizetype(4);
    // Read as a pattern, a.c would already match abc at 1. The literal match is at 5.
    QTest::newRow("a dot is a dot")
        << u"abc a.c"_s << u"a.c"_s << qsizetype(1) << false << qsizetype(5);
    QTest::newRow("brackets and a star are themselves")
        << u"xx (x)* x"_s << u"(x)*"_s << qsizetype(1) << false << qsizetype(4);
    // The line break counts as two characters, so the caret stands at 5.
    QTest::newRow("a caret and a dollar are themselves")
        << u"ab\r\n^b$"_s << u"^b$"_s << qsizetype(1) << false << qsizetype(5);
    QTest::newRow("a backslash is itself")
        << u"C:\\Temp \\d"_s << u"\\d"_s << qsizetype(1) << false << qsizetype(9);
    QTest::newRow("across a line break")
        << u"End If\r\nEnd Sub"_s << u"If\r\nEnd"_s << qsizetype(1) << false << qsizetype(5);
    // Position 4 is one past the three characters, which is a plain miss and not an error.
    QTest::newRow("start past the end")
        << u"abc"_s << u"c"_s << qsizetype(4) << false << qsizetype(0);
    QTest::newRow("empty search text")
        << u"abc"_s << QString() << qsizetype(1) << false << qsizetype(0);
}

void tst_TextSearch::findText()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(qsizetype, start);
    QFETCH(bool, matchCase);
    QFETCH(qsizetype, found);
    // The scope operator is needed: inside the class the bare name means the test slot, which
    // hides the function under test. The other two slots do the same.
    QCOMPARE(::findText(text, search, start, matchCase), found);
}

// Selections are zero-based, unlike the positions of findText. Each row gives the selection before
// the step and the one expected after it.
void tst_TextSearch::findAfter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("selStart");
    QTest::addColumn<qsizetype>("selLength");
    QTest::addColumn<FindEnd>("end");
    QTest::addColumn<qsizetype>("afterStart");
    QTest::addColumn<qsizetype>("afterLength");
    // Searching for "x".
    QTest::newRow("the next match after the selection")
        << u"x x x"_s << qsizetype(0) << qsizetype(1) << FindEnd::Found << qsizetype(2)
        << qsizetype(1);
    QTest::newRow("a match right at the caret") << u"ax"_s << qsizetype(1) << qsizetype(0)
                                                << FindEnd::Found << qsizetype(1) << qsizetype(1);
    // The x at 0 lies before the caret and is not looked for. The step ends at the end of the text
    // with the caret at 5, and does not go round by itself.
    QTest::newRow("no match after the caret: it goes to the end")
        << u"x abc"_s << qsizetype(2) << qsizetype(0) << FindEnd::EndOfText << qsizetype(5)
        << qsizetype(0);
    // With the selection starting at 0 the miss is reported as NotFound and the selection is kept;
    // the row above starts at 2 and moves the caret.
    QTest::newRow("no match at all from position 0: the selection stays")
        << u"abc"_s << qsizetype(0) << qsizetype(2) << FindEnd::NotFound << qsizetype(0)
        << qsizetype(2);
    QTest::newRow("an empty text") << QString() << qsizetype(0) << qsizetype(0)
                                   << FindEnd::NothingLeft << qsizetype(0) << qsizetype(0);
    // The caret at 4 is the length of the text, so the selection is reset to the start before the
    // search, which then finds the x at 0.
    QTest::newRow("from the very end, begun again at the start")
        << u"x ab"_s << qsizetype(4) << qsizetype(0) << FindEnd::Found << qsizetype(0)
        << qsizetype(1);
    // What counts is the end of the selection: 2 + 2 reaches the length 4.
    QTest::newRow("a selection up to the end, begun again at the start")
        << u"x ab"_s << qsizetype(2) << qsizetype(2) << FindEnd::Found << qsizetype(0)
        << qsizetype(1);
}

void tst_TextSearch::findAfter()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, selStart);
    QFETCH(qsizetype, selLength);
    QFETCH(FindEnd, end);
    QFETCH(qsizetype, afterStart);
    QFETCH(qsizetype, afterLength);
    // The reset has to come first, since it decides where findAfter begins. The capital X is
    // searched without letter case, so the small ones in the rows match.
    const FindStep step
        = ::findAfter(text, fromStartWhenAtEnd(text, {selStart, selLength}), u"X"_s, false);
    QCOMPARE(step.end, end);
    QCOMPARE(step.selection.start, afterStart);
    QCOMPARE(step.selection.length, afterLength);
}

// The expected caret goes with the way the run ended: at EndOfText it equals the length of the new
// text, such as 11 for "Dim x, x, b", and at NotFound these rows expect 0.
void tst_TextSearch::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("selStart");
    QTest::addColumn<qsizetype>("selLength");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");
    QTest::addColumn<FindEnd>("end");
    QTest::addColumn<qsizetype>("caret");
    QTest::newRow("every match from the start")
        << u"Dim A, a, b"_s << qsizetype(0) << qsizetype(0) << u"a"_s << u"x"_s << false
        << u"Dim x, x, b"_s << 2 << FindEnd::EndOfText << qsizetype(11);
    QTest::newRow("Match Case replaces the same letters only")
        << u"Dim A, a, b"_s << qsizetype(0) << qsizetype(0) << u"a"_s << u"x"_s << true
        << u"Dim A, x, b"_s << 1 << FindEnd::EndOfText << qsizetype(11);
    // Searching goes on behind the inserted aa, so its letters are not matched again. Three
    // replacements lengthen the text from 7 to 10.
    QTest::newRow("a with aa ends, each search after the text put in")
        << u"a a a b"_s << qsizetype(0) << qsizetype(0) << u"a"_s << u"aa"_s << false
        << u"aa aa aa b"_s << 3 << FindEnd::EndOfText << qsizetype(10);
    // The a at 0 lies before the caret at 2 and stays.
    QTest::newRow("from the caret on, not from the start")
        << u"a b a b"_s << qsizetype(2) << qsizetype(0) << u"a"_s << u"x"_s << false << u"a b x b"_s
        << 1 << FindEnd::EndOfText << qsizetype(7);
    QTest::newRow("a selected match is replaced first")
        << u"b a a b"_s << qsizetype(2) << qsizetype(1) << u"a"_s << u"x"_s << false << u"b x x b"_s
        << 2 << FindEnd::EndOfText << qsizetype(7);
    // Replacing the selected a at 4 reaches the end of the text, so the search starts over and
    // replaces the one at 0.
    QTest::newRow("a selected match at the very end: from the start")
        << u"a b a"_s << qsizetype(4) << qsizetype(1) << u"a"_s << u"x"_s << false << u"x b x"_s
        << 2 << FindEnd::NotFound << qsizetype(0);
    // Replaces at 4 and 6, reaches the end, goes round and replaces at 0. Nothing is left to match
    // after that, so the count is 3.
    QTest::newRow("on from the start after a replacement at the end, up to where it began")
        << u"a b a a"_s << qsizetype(4) << qsizetype(0) << u"a"_s << u"x"_s << false << u"x b x x"_s
        << 3 << FindEnd::EndOfText << qsizetype(7);
    // Going round here would find the two letters just put in and never finish; the count stays at
    // 1.
    QTest::newRow("a with aa at the end does not go round again")
        << u"b a"_s << qsizetype(1) << qsizetype(0) << u"a"_s << u"aa"_s << false << u"b aa"_s << 1
        << FindEnd::NotFound << qsizetype(0);
    // The replacement is literal too: $1 is inserted as two characters and does not refer to a
    // group.
    QTest::newRow("regular expression characters are literal")
        << u"x.y xzy x.y"_s << qsizetype(0) << qsizetype(0) << u"x.y"_s << u"[$1]"_s << false
        << u"[$1] xzy [$1]"_s << 2 << FindEnd::NotFound << qsizetype(0);
    QTest::newRow("line breaks in and out")
        << u"If\r\nEnd\r\nIf\r\n"_s << qsizetype(0) << qsizetype(0) << u"\r\n"_s << u" "_s << false
        << u"If End If "_s << 3 << FindEnd::NotFound << qsizetype(0);
    QTest::newRow("no match: the selection stays")
        << u"abc"_s << qsizetype(0) << qsizetype(1) << u"x"_s << u"y"_s << false << u"abc"_s << 0
        << FindEnd::NotFound << qsizetype(0);
    QTest::newRow("replaced by nothing")
        << u"a-b-c"_s << qsizetype(0) << qsizetype(0) << u"-"_s << QString() << false << u"abc"_s
        << 2 << FindEnd::EndOfText << qsizetype(3);
}

void tst_TextSearch::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, selStart);
    QFETCH(qsizetype, selLength);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, matchCase);
    QFETCH(QString, result);
    QFETCH(int, count);
    QFETCH(FindEnd, end);
    QFETCH(qsizetype, caret);
    const ReplaceAllResult r
        = ::replaceAll(text, {selStart, selLength}, search, replacement, matchCase);
    QCOMPARE(r.text, result);
    QCOMPARE(r.replaced.size(), count);
    QCOMPARE(r.end, end);
    QCOMPARE(r.selection.start, caret);
    // The ranges replaced, in the text as it was, rebuild the result.
    QString rebuilt = text;
    // The ranges are positions in the original text, so they are applied from the back. For "a a a
    // b" with aa they begin at 0, 2 and 4; from the front, the first replacement would already
    // move the second a to 3.
    for (auto range = r.replaced.crbegin(); range != r.replaced.crend(); ++range) {
        // Each range must cover a match in the original text, under the same case rule as the
        // search.
        QVERIFY(sameText(text.mid(range->start, range->length), search, matchCase));
        rebuilt.replace(range->start, range->length, replacement);
    }
    QCOMPARE(rebuilt, result);
}

// The functions under test work on strings alone, so no application object is created.
QTEST_APPLESS_MAIN(tst_TextSearch)
#include "tst_textsearch.moc"
