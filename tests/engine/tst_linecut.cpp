#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "engine/conditiontokens.h"
#include "engine/keywords.h"
#include "engine/scanner.h"

#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(SegmentCut::Kind)

// How a line is cut: where its next item stands, what a keyword makes of the rest of its line,
// and where the tokens of a condition stand.
class tst_LineCut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextItem_data();
    void nextItem();
    void restOfLineAsTheEngineReadsIt_data();
    void restOfLineAsTheEngineReadsIt();
    void conditionTokens_data();
    void conditionTokens();
};

void tst_LineCut::nextItem_data()
{
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<SegmentCut::Kind>("kind");
    QTest::addColumn<int>("leftAt");
    QTest::addColumn<int>("rightAt");

    auto row = [](const char *name, const QString &rest, SegmentCut::Kind kind, int leftAt,
                  int rightAt, const QString &left = u"<"_s, const QString &right = u">"_s) {
        QTest::newRow(name) << rest << left << right << kind << leftAt << rightAt;
    };
    row("no delimiter", u"plain text"_s, SegmentCut::Plain, -1, -1);
    row("an item", u"ab <Name> cd"_s, SegmentCut::Item, 3, 8);
    row("the first of two items", u"<A><B>"_s, SegmentCut::Item, 0, 2);
    row("doubled", u"a << b>"_s, SegmentCut::Doubled, 2, -1);
    row("unmatched", u"a <b"_s, SegmentCut::Unmatched, 2, -1);
    row("a right delimiter alone", u"a > b"_s, SegmentCut::Plain, -1, -1);
    row("empty right delimiter", u"a<b"_s, SegmentCut::Item, 1, 2, u"<"_s, QString());
    row("plain-text wizard", u"a <b>"_s, SegmentCut::Plain, -1, -1, QString(), u">"_s);
    row("two characters", u"x <%A%>"_s, SegmentCut::Item, 2, 5, u"<%"_s, u"%>"_s);
    row("two characters doubled", u"[[[[A]]"_s, SegmentCut::Doubled, 0, -1, u"[["_s, u"]]"_s);
    row("half a delimiter is text", u"[A] [[B"_s, SegmentCut::Unmatched, 4, -1, u"[["_s, u"]]"_s);
    row("the right one starts after the left one", u"<>>"_s, SegmentCut::Item, 0, 2, u"<>"_s,
        u">"_s);
    // The search looks at eight characters a step, then hands a long run to Qt's search:
    // delimiters on either side of each boundary, and a right delimiter far off.
    for (const int at : {7, 8, 9, 15, 16, 31, 32, 33, 100}) {
        const QByteArray name = "left delimiter at " + QByteArray::number(at);
        row(name.constData(), QString(at, u'x') + u"<N>"_s, SegmentCut::Item, at, at + 2);
    }
    for (const int at : {7, 8, 31, 32, 100}) {
        const QByteArray name = "right delimiter " + QByteArray::number(at) + " after the left";
        row(name.constData(), u"<"_s + QString(at - 1, u'n') + u">"_s, SegmentCut::Item, 0, at);
    }
    row("characters that differ from the delimiter in their high byte",
        QString(9, QChar(0x013C)) + u"<N>"_s, SegmentCut::Item, 9, 11);
    row("characters with their highest bit set", QString(6, QChar(0xFF1C)) + u"<N>"_s,
        SegmentCut::Item, 6, 8);
    row("delimiters together", u"abcde<<<N>"_s, SegmentCut::Doubled, 5, -1);
    row("no delimiter in a long line", QString(70, u'x'), SegmentCut::Plain, -1, -1);
}

void tst_LineCut::nextItem()
{
    QFETCH(QString, rest);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(SegmentCut::Kind, kind);
    QFETCH(int, leftAt);
    QFETCH(int, rightAt);
    const SegmentCut cut = cutSegment(rest, left, right);
    QCOMPARE(cut.kind, kind);
    if (kind != SegmentCut::Plain)
        QCOMPARE(cut.left, leftAt);
    if (kind == SegmentCut::Item)
        QCOMPARE(cut.right, rightAt);
}

// Every spelling of a keyword that acts at the start of a line, followed by an unmatched left
// delimiter: a compile finds it exactly when the rest of the line is read as line text (for
// DEFINE, only in the value after "=").
void tst_LineCut::restOfLineAsTheEngineReadsIt_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<qint16>("code");
    for (const auto &[spelling, info] : keywordSpellings()) {
        if (info.code < Keyword::If || info.code == Keyword::Then)
            continue; // operators stop the run wherever they stand
        QTest::newRow(spelling.toUtf8().constData()) << spelling << info.code;
    }
}

void tst_LineCut::restOfLineAsTheEngineReadsIt()
{
    QFETCH(QString, spelling);
    QFETCH(qint16, code);
    TestCatalog catalog;
    QVERIFY(catalog.isValid());
    const LineRest rest = lineRestOf(code);
    auto unmatched = [&](const QString &afterKeyword) {
        EngineRun run;
        run.text = u"<"_s + spelling + u">"_s + afterKeyword + u"\n"_s;
        run.compile = true;
        return run.run().value(u"msg"_s).toString() == u"Unmatched Delimiter"_s;
    };
    QCOMPARE(unmatched(u" x<"_s), rest == LineRest::Text);
    if (rest == LineRest::Assignment)
        QVERIFY(unmatched(u" x = <"_s));
}

void tst_LineCut::conditionTokens_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("fault");

    // One character per character of the condition: '.' for none, the kind's letter in upper
    // case where a token starts and in lower case where it goes on. O an operator sign, P a
    // parenthesis, S a string, K a keyword word, N a name, U a number.
    auto row = [](const char *name, const QString &condition, const QString &map,
                  const QString &fault = QString()) {
        QTest::newRow(name) << condition << map << fault;
    };
    row("words", u"A AND NOT Bc THEN"_s, u"N.Kkk.Kkk.Nn.Kkkk"_s);
    row("signs", u"A <= 1 OR B<>2 THEN"_s, u"N.Oo.U.Kk..OoU.Kkkk"_s);
    row("a word before a sign is dropped", u"Name<5 then"_s, u"....OU.Kkkk"_s);
    row("strings", u"A = \"x y\" OR B = \"\" THEN"_s, u"N.O.Sssss.Kk.N.O.Ss.Kkkk"_s);
    row("parentheses and equals", u"(A=1) THEN"_s, u"PNOUP.Kkkk"_s);
    row("a keyword that is no operator", u"File = 1 THEN"_s, u"Kkkk.O.U.Kkkk"_s);
    row("no THEN", u"A = 1"_s, u"N.O.U"_s, u"Missing 'Then' KeyWord"_s);
    row("a sign at the end", u"A <"_s, u"N.O"_s, u"Missing 'Then' KeyWord"_s);
    row("an open string", u"A = \"x THEN"_s, u"N.O.Sssssss"_s, u"Unbalanced quotation marks."_s);
    row("an open parenthesis", u"(A THEN"_s, u"PN.Kkkk"_s, u"Unbalanced parenthesis."_s);
    row("a right parenthesis first, then more faults", u"A) \"x"_s, u"N..Ss"_s,
        u"Right parenthesis has no matching left."_s);
    row("parentheses before quotes", u"(A \"x"_s, u"PN.Ss"_s, u"Unbalanced parenthesis."_s);
    row("empty", QString(), QString(), u"Unexpected end of line."_s);
}

void tst_LineCut::conditionTokens()
{
    QFETCH(QString, condition);
    QFETCH(QString, map);
    QFETCH(QString, fault);
    QList<ConditionToken> tokens;
    QCOMPARE(::conditionTokens(condition, tokens), fault);
    QString shown(condition.size(), u'.');
    for (const ConditionToken &token : std::as_const(tokens)) {
        QChar letter = u'K';
        if (token.kind >= Operator::Equal && token.kind <= Operator::GreaterOrEqual)
            letter = u'O';
        else if (token.kind == OperandKind::OpenParenthesis
                 || token.kind == OperandKind::CloseParenthesis)
            letter = u'P';
        else if (token.kind == OperandKind::StringLiteral)
            letter = u'S';
        else if (token.kind == ConditionNameCode)
            letter = u'N';
        else if (token.kind == Keyword::Number)
            letter = u'U';
        for (qsizetype i = 0; i < token.length; ++i)
            shown[token.start + i] = i == 0 ? letter : letter.toLower();
    }
    QCOMPARE(shown, map);
    if (fault.isEmpty())
        QCOMPARE(tokens.last().kind, qint16(Keyword::Then));
}

QTEST_GUILESS_MAIN(tst_LineCut)
#include "tst_linecut.moc"
