/*
 * Checks how the engine evaluates <IF> conditions, in two table-driven tests. One builds a whole
 * wizard around each condition, runs it through EngineRun and reads from the JSON report which
 * branch was written or which error was raised. The other calls compareSelectionToChoice directly,
 * without an engine run. The prompts' defaults are the only input to the conditions, so the
 * expected results in the first table depend on the wizard text in branches().
 */
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "engine/conditions.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Conditions over the defaults of a set of prompts: which branch a run takes.
class tst_Conditions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void branches_data();
    void branches();
    void selectionComparison_data();
    void selectionComparison();
};

void tst_Conditions::branches_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("taken"); // T, F or the error message

    auto row = [](const char *name, const QString &condition, const QString &taken) {
        QTest::newRow(name) << condition << taken;
    };
    // With A yes and B and C no, left to right gives (A OR B) AND C, which is no. If AND bound
    // tighter, the answer would be yes, as in the row with parentheses.
    row("OR and AND bind alike, left first", u"A OR B AND C"_s, u"F"_s);
    row("parentheses", u"A OR (B AND C)"_s, u"T"_s);
    row("NOT of yes", u"NOT A"_s, u"F"_s);
    row("NOT of no", u"NOT B"_s, u"T"_s);
    row("NOT of a group", u"NOT (A AND B)"_s, u"T"_s);
    row("yes/no alone", u"A"_s, u"T"_s);
    row("choice by text, any case and blanks", u"Kind = \"b\""_s, u"T"_s);
    row("choice by number", u"Kind = 2"_s, u"T"_s);
    row("other choice", u"Kind = 1"_s, u"F"_s);
    row("not the choice", u"Kind <> 2"_s, u"F"_s);
    // Parts has 1 and 4 chosen. Equality asks whether the number is among them, < and <= look at
    // the lowest, > and >= at the highest: both Parts < 3 and Parts > 3 hold, while Parts >= 5
    // fails on 4.
    row("chosen among several", u"Parts = 1"_s, u"T"_s);
    row("not among the chosen", u"Parts = 2"_s, u"F"_s);
    row("first chosen below", u"Parts < 3"_s, u"T"_s);
    row("last chosen above", u"Parts > 3"_s, u"T"_s);
    row("first chosen at most", u"Parts <= 1"_s, u"T"_s);
    row("last chosen at least", u"Parts >= 5"_s, u"F"_s);
    row("nothing chosen: less", u"None < 3"_s, u"F"_s);
    row("nothing chosen: less or equal", u"None <= 3"_s, u"F"_s);
    row("nothing chosen: greater", u"None > 0"_s, u"F"_s);
    row("nothing chosen: greater or equal", u"None >= 0"_s, u"F"_s);
    row("nothing chosen: not equal", u"None <> 3"_s, u"T"_s);
    row("text against a name's value", u"Title = Main"_s, u"T"_s);
    row("text against a string", u"Title = \"Main\""_s, u"T"_s);
    row("text comparison minds the case", u"Title = \"main\""_s, u"F"_s);
    // Count holds the text 9. Against the number 10 it is smaller, but against the string "10" it
    // is greater, because the character 9 sorts after 1.
    row("number compares numbers", u"Count >= 10"_s, u"F"_s);
    row("string compares texts", u"Count >= \"10\""_s, u"T"_s);
    row("less than a number", u"Count < 10"_s, u"T"_s);
    row("ISDIMVAR of a dotted name", u"ISDIMVAR Target"_s, u"F"_s);
    row("ISDIMVAR of a plain name", u"IDV Ctl"_s, u"T"_s);
    row("ISVAR of a dotted name", u"ISV Target"_s, u"T"_s);
    row("ISVAR of a number", u"ISVAR Count"_s, u"F"_s);
    row("ISVAR of an empty text", u"ISVAR Empty"_s, u"F"_s);
    row("ISVAR of a quoted text", u"ISVAR Quoted"_s, u"F"_s);
    row("ISDIRECTORY of the project folder", u"ISD ProjDir"_s, u"T"_s);
    row("ISDIRECTORY of a name", u"ISDIRECTORY Ctl"_s, u"F"_s);
    row("numeric text alone", u"Count"_s, u"T"_s);
    row("empty text alone", u"Empty"_s, u"F"_s);
    row("text alone", u"Title"_s, u"T"_s);
    row("a number text in AND", u"Count AND A"_s, u"T"_s);
    row("a word in AND", u"Title AND A"_s, u"Syntax Error"_s);
    row("no blank before <", u"Title<5"_s, u"Syntax Error"_s);
    row("not equal written <>", u"Title <> \"x\""_s, u"T"_s);
    row("both sides of OR are evaluated", u"A OR Kind = \"Z\""_s,
        u"'Z' is not a valid choice for this prompt."_s);
    row("a name that is a keyword", u"File = 1"_s, u"Unexpected KeyWord."_s);
    row("THEN in the middle", u"A THEN B"_s, u"Unexpected KeyWord."_s);
    row("surplus operand", u"A B"_s, u"Syntax Error"_s);
}

void tst_Conditions::branches()
{
    QFETCH(QString, condition);
    QFETCH(QString, taken);
    TestCatalog catalog;
    EngineRun run;
    // The defaults the table relies on: changing one changes the expected results of its rows. The
    // condition is placed between <IF> and THEN, so a run writes a single T or F line.
    run.text = u"<PROMPT> YN,A,\"a\",Yes\n"
               "<PROMPT> YN,B,\"b\",No\n"
               "<PROMPT> YN,C,\"c\",No\n"
               "<PROMPT> SS,Kind,\"k\",\"A\",\" B \",\"C\",2\n"
               "<PROMPT> MS,Parts,\"p\",\"1\",\"2\",\"3\",\"4\",1,4\n"
               "<PROMPT> MS,None,\"n\",\"x\",\"y\",0\n"
               "<PROMPT> FB,Count,\"c\",\"9\"\n"
               "<PROMPT> FB,Title,\"t\",\"Main\"\n"
               "<DEFINE> Main = \"Main\"\n"
               "<PROMPT> FB,Target,\"t\",\"Form1.Text1\"\n"
               "<PROMPT> FB,Ctl,\"c\",\"txtName\"\n"
               "<PROMPT> FB,Empty,\"e\",\"\"\n"
               "<PROMPT> FB,Quoted,\"q\",\"a\"\"b\"\n"
               "<IF> "_s
               + condition + u" THEN\nT\n<ELSE>\nF\n<ENDIF>\n"_s;
    // The same wizard is run normally, then compiled only. An expected error has to come up in
    // both passes.
    for (bool compile : {false, true}) {
        run.compile = compile;
        const QJsonObject report = run.run();
        // One character means a branch, anything longer an error message.
        if (taken.size() == 1) {
            QVERIFY2(report.value(u"returnCode"_s).toBool(),
                     qPrintable(report.value(u"msg"_s).toString()));
            // The branch is compared in the normal run only. Its line end is CRLF although the
            // wizard text above uses LF.
            if (!compile)
                QCOMPARE(report.value(u"result"_s).toString(), taken + u"\r\n"_s);
        } else {
            QCOMPARE(report.value(u"msg"_s).toString(), taken);
        }
    }
}

void tst_Conditions::selectionComparison_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("results"); // = <> < <= > >=

    // A selection lists its numbers between underscores. For "_1_4_" against 3, = fails as 3 is
    // not listed, and the other five hold: 1 is below 3 and 4 above it.
    QTest::newRow("one chosen, same") << u"_2_"_s << 2 << u"TFFTFT"_s;
    QTest::newRow("one chosen, below") << u"_2_"_s << 3 << u"FTTTFF"_s;
    QTest::newRow("several chosen") << u"_1_4_"_s << 3 << u"FTTTTT"_s;
    QTest::newRow("nothing chosen") << u"_"_s << 1 << u"FTFFFF"_s;
    QTest::newRow("no option chosen") << u""_s << 1 << u"FTFFFF"_s;
}

void tst_Conditions::selectionComparison()
{
    QFETCH(QString, selection);
    QFETCH(int, choice);
    QFETCH(QString, results);
    QString actual;
    // Needs the six operators to be numbered consecutively in the order of the results column,
    // since the position of each letter stands for its operator.
    for (qint16 op = Operator::Equal; op <= Operator::GreaterOrEqual; ++op)
        actual += compareSelectionToChoice(selection, choice, op) ? u'T' : u'F';
    QCOMPARE(actual, results);
}

QTEST_GUILESS_MAIN(tst_Conditions)
#include "tst_conditions.moc"
