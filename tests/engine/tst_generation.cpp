/*
 * Runs short wizard texts through the engine and compares the JSON report of each run with the
 * text, output kind, file name or date expected. A test sets up a TestCatalog, fills in an
 * EngineRun and reads keys such as returnCode, result and outputMode from what run() returns.
 * Wizard texts are written with plain line feeds while generated text comes back with CRLF, so
 * expected results either go through toStoredText or spell out both characters. The test class has
 * no fields: what a run depends on is set up in the test itself.
 */
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "core/appinit.h"
#include "core/crlf.h"
#include "core/datepattern.h"
#include "core/settings.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// What runs generate. Rows run with every question taking its default (Done at the first
// prompt) unless `compile` is set.
class tst_Generation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs these slots by name: the _data slot fills a table, and its namesake then runs
    // once for each row, here with a new catalog each time. Renaming one of a pair means renaming
    // the other.
    void generates_data();
    void generates();
    void outputKindAndFileName_data();
    void outputKindAndFileName();
    void datePatterns_data();
    void datePatterns();
    void dateFormatSetting();
};

void tst_Generation::generates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("compile");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("left");

    // Results are written with \n and converted in this one place, so a row reads like its wizard
    // text. A row that passes no `left` runs with "<".
    auto row = [](const char *name, const QString &text, const QString &result,
                  bool compile = false, const QString &left = u"<"_s) {
        QTest::newRow(name) << text << compile << toStoredText(result) << left;
    };
    row("lines keep their breaks", u"A\nB\n"_s, u"A\nB\n"_s);
    row("last line without a break", u"A\nB"_s, u"A\nB\n"_s);
    // The line of two blanks comes out empty, so blanks alone don't survive as indentation.
    row("empty lines", u"A\n\n  \nB\n"_s, u"A\n\n\nB\n"_s);
    row("NEWLINEOFF joins lines", u"<NLF>\nA\nB\n"_s, u"AB"_s);
    row("keyword lines make no line", u"<REM> x\nA\n<'> y\n"_s, u"A\n"_s);
    row("doubled delimiter", u"a << b\n"_s, u"a < b\n"_s);
    row("indentation follows the source", u"\tx = 1\n    y\n"_s, u"\tx = 1\n    y\n"_s);
    // The tab in front of the value is repeated before its second line. In the next row text comes
    // before the value, and l2 starts at the margin.
    row("multi-line value at the line start", u"\t<Two>\n"_s, u"\tl1\n\tl2\n"_s);
    row("multi-line value after text", u"\tx = <Two>\n"_s, u"\tx = l1\nl2\n"_s);
    row("TAB fixes the indentation", u"<TAB> 4\n        A\n<TAB> -1\n  B\n"_s, u"    A\n  B\n"_s);
    row("TAB 0 removes it", u"<TAB> 0\n    A\n"_s, u"A\n"_s);
    // 2.5 lies halfway between 2 and 3 and goes to the even number, giving two blanks; rounding
    // halves up would give three.
    row("TAB rounds halves to even", u"<TAB> 2.5\nA\n"_s, u"  A\n"_s);
    // 4 + 2 puts six blanks before A. The move by -10 would take the indentation below zero, which
    // must end at the margin and not in an error.
    row("TABMOVE moves it", u"<TAB> 4\n<TBM> 2\nA\n<TBM> -10\nB\n"_s, u"      A\nB\n"_s);
    row("list with prefix, separator and suffix",
        u"<NLF>\n<PREFIX>(\n<SEPARATOR>,\n<SUFFIX>)\nA\nB\nC\n<NLN>\n<CLEAR>\n"_s, u"(A,B,C)\n"_s);
    // Prefix and suffix depend on an item being generated: with the branch not taken the result is
    // empty, not "()". The question is named No and also defaults to No.
    row("list items inside untaken branches",
        u"<PROMPT> YN,No,\"n\",No\n<NLF>\n<PREFIX>(\n<SEPARATOR>,\n<SUFFIX>)\n<IF> No THEN\n"
        "A\nB\nC\n<ENDIF>\n<NLN>\n<CLEAR>\n"_s,
        u""_s);
    // The second item is made of plain text and an inserted answer, yet gets a single ", " in
    // front of it.
    row("an item line takes the separator once",
        u"<PROMPT> FB,Name,\"n\",\"v\"\n<NLF>\n<PRE>[\n<SEP>\", \"\n<SFX>]\nA\nx <Name>\n<NLN>\n"
        "<CLR>\n"_s,
        u"[A, x v]\n"_s);
    row("quoted separator keeps its blank", u"<NLF>\n<SEP>\"; \"\nA\nB\n<NLN>\n<CLR>\n"_s,
        u"A; B\n"_s);
    row("PREFIXADD adds to the prefix", u"<NLF>\n<PRE>a\n<PRA>b\nX\n<NLN>\n<CLR>\n"_s, u"abX\n"_s);
    row("CLEAR after output closes the line", u"<NLF>\nA\n<NLN>\n<CLR>\nB\n"_s, u"A\nB\n"_s);
    row("names inside a prefix",
        u"<PROMPT> FB,N,\"n\",\"Foo\"\n<NLF>\n<PRE>\"<N>(\"\nx\n<NLN>\n<CLR>\n"_s, u"Foo(x\n"_s);
    row("sections", u"<SECTION> 2\nX\n<SECTION> 1\nY\n"_s, u"Y\nX\n"_s);
    // Sections are put out by number, whatever their order in the text.
    row("section 4 before 3", u"<SECTION> 4\nD\n<SECTION> 3\nC\n"_s, u"C\nD\n"_s);
    row("END stops a normal run", u"A\n<END>\nB\n"_s, u"A\n"_s);
    row("END is ignored in a compile", u"A\n<END>\nB\n"_s, u"A\nB\n"_s, true);
    row("a yes/no name in the text", u"<PROMPT> YN,Ow,\"o\",Yes\nOverwrite: <Ow>\n"_s,
        u"Overwrite: -1\n"_s);
    row("a single select in the text",
        u"<PRM> SS,Scope,\"s\",\"Public\",\"Private\",2\n<Scope> Sub\n"_s, u"Private Sub\n"_s);
    row("choices are trimmed", u"<PRM> SS,K,\"k\",\" A \",\"B\",1\n[<K>]\n"_s, u"[A]\n"_s);
    row("fill-in with doubled quotes", u"<PROMPT> FB,T,\"t\",\"say \"\"X\"\"\"\n<T>\n"_s,
        u"say \"X\"\n"_s);
    row("a name used twice", u"<PROMPT> FB,N,\"n\",\"v\"\n<N><N>\n"_s, u"vv\n"_s);
    row("names ignore letter case", u"<PROMPT> FB,Name,\"n\",\"v\"\n<NAME> <name>\n"_s, u"v v\n"_s);
    row("DEFINE from answers", u"<PROMPT> FB,N,\"n\",\"Id\"\n<DEFINE> Full = \"m_<N>\"\n<Full>\n"_s,
        u"m_Id\n"_s);
    row("DEFINE unquoted is trimmed", u"<DEF> X =   a b  \n[<X>]\n"_s, u"[a b]\n"_s);
    row("code block without question", u"<Block>!\n"_s, u"text!\n"_s);
    row("VBVersion without environment", u"<VBVersion>\n"_s, u"0\n"_s);
    // The one row with a `left` of its own. The lone <IF> has neither condition nor end, and the
    // compile must still succeed.
    row("plain text wizard in a compile", u"<IF>\n"_s, u""_s, true, QString());
    row("a compile generates every branch",
        u"<PROMPT> YN,A,\"a\",No\n<IF> A THEN\nT\n<ELSE>\nF\n<ENDIF>\n"_s, u"T\nF\n"_s, true);
    row("blocks nested in an untaken branch",
        u"<PROMPT> YN,A,\"a\",No\n<IF> A THEN\n<IF> A THEN\nx\n<ELSE>\ny\n<ENDIF>\n<ENDIF>\nz\n"_s,
        u"z\n"_s);
    QString twenty;
    for (int i = 0; i < 20; ++i)
        twenty += u"<IF> A THEN\n"_s;
    twenty += u"deep\n"_s + u"<ENDIF>\n"_s.repeated(20);
    row("twenty nested blocks", u"<PROMPT> YN,A,\"a\",Yes\n"_s + twenty, u"deep\n"_s);
    row("empty text", u""_s, u""_s);
}

void tst_Generation::generates()
{
    QFETCH(QString, text);
    QFETCH(bool, compile);
    QFETCH(QString, result);
    QFETCH(QString, left);
    TestCatalog catalog;
    // The rows that use Two expect l2 without the two blanks stored after it.
    QVERIFY(storeCodeBlock(u"Two"_s, u"l1\r\nl2  "_s));
    QVERIFY(storeCodeBlock(u"Block"_s, u"text"_s));
    EngineRun run;
    run.text = text;
    run.compile = compile;
    run.left = left;
    const QJsonObject report = run.run();
    // Checked before the result, so that a failed run shows the engine's message instead of a mere
    // difference in text.
    QVERIFY2(report.value(u"returnCode"_s).toBool(), qPrintable(report.value(u"msg"_s).toString()));
    QCOMPARE(report.value(u"result"_s).toString(), result);
}

void tst_Generation::outputKindAndFileName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<QString>("fileName");

    // The rows pin the numbers of the kinds: 0 without a keyword, 1 for PROCEDURE, 2 for MODULE
    // and 3 for FILE.
    QTest::newRow("text only") << u"A\n"_s << 0 << QString();
    QTest::newRow("procedure") << u"<PROCEDURE> ignored\nA\n"_s << 1 << QString();
    QTest::newRow("file named from an answer")
        << u"<PROMPT> FB,Name,\"n\",\"Form1\"\n<FILE> <Name>.bas\nA\n"_s << 3 << u"Form1.bas"_s;
    QTest::newRow("module, name trimmed") << u"<MODULE> \t m.bas \t\nA\n"_s << 2 << u"m.bas"_s;
    // Kind and name are kept apart: PROCEDURE turns the kind from 2 to 1, but the name given by
    // MODULE stays.
    QTest::newRow("the last keyword decides")
        << u"<MODULE> a.bas\n<PROCEDURE>\nA\n"_s << 1 << u"a.bas"_s;
}

void tst_Generation::outputKindAndFileName()
{
    QFETCH(QString, text);
    QFETCH(int, outputMode);
    QFETCH(QString, fileName);
    TestCatalog catalog;
    EngineRun run;
    run.text = text;
    const QJsonObject report = run.run();
    QCOMPARE(report.value(u"outputMode"_s).toInt(), outputMode);
    QCOMPARE(report.value(u"fileName"_s).toString(), fileName);
    // The same for all rows: the keyword lines must leave neither text nor an empty line behind.
    QCOMPARE(report.value(u"result"_s).toString(), u"A\r\n"_s);
}

void tst_Generation::datePatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("default") << u"mm/dd/yyyy"_s << u"03/07/2026"_s;
    QTest::newRow("short forms") << u"m/d/yy"_s << u"3/7/26"_s;
    QTest::newRow("names") << u"dddd d mmmm, mmm ddd"_s << u"Saturday 7 March, Mar Sat"_s;
    QTest::newRow("time") << u"hh:nn:ss h-n-s"_s << u"09:05:04 9-5-4"_s;
    QTest::newRow("letter case and others copied") << u"YYYY-MM-DD [x]"_s << u"2026-03-07 [x]"_s;
    // January has 31 days and February 2026 has 28, so March 7 is day 31 + 28 + 7 = 66.
    QTest::newRow("day of the year") << u"y"_s << u"66"_s;
}

void tst_Generation::datePatterns()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // Day and month names are expected in English, which the C locale gives on a machine set to
    // another language.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(formatDatePattern(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)), pattern), expected);

    // In a wizard, DATE formats the current date with the pattern of DATEFORMAT.
    TestCatalog catalog;
    EngineRun run;
    run.text = u"<DTF>"_s + pattern + u"\nOn <DATE>!\n"_s;
    const QString now = formatDatePattern(QDateTime::currentDateTime(), pattern);
    const QString result = run.run().value(u"result"_s).toString();
    // The expected date is taken before the run, so seconds could move on in between. Rows with an
    // s in the pattern still run but aren't compared; the others show no part smaller than a day.
    if (!pattern.contains(u's'))
        QCOMPARE(result, u"On "_s + now + u"!\r\n"_s);
}

void tst_Generation::dateFormatSetting()
{
    // The text before DATE and the date itself stay text, delimiters and all.
    {
        TestCatalog catalog;
        EngineRun run;
        // In March 2026 this gives "x < y 2026<03!": the doubled delimiter becomes one, and the
        // one inside the date opens no name.
        run.text = u"<DTF>yyyy<mm\nx << y <DATE>!\n"_s;
        const QString year = QString::number(QDate::currentDate().year());
        const QString month = QDate::currentDate().toString(u"MM"_s);
        const QJsonObject report = run.run();
        QVERIFY2(report.value(u"returnCode"_s).toBool(),
                 qPrintable(report.value(u"msg"_s).toString()));
        QCOMPARE(report.value(u"result"_s).toString(),
                 u"x < y "_s + year + u"<"_s + month + u"!\r\n"_s);
    }
    // The first catalog is gone by now, as its block has ended. This wizard has no DATEFORMAT, so
    // the pattern has to come from the stored setting.
    TestCatalog catalog;
    QVERIFY(saveSetting(appKey(), u"wizard"_s, u"dateformat"_s, u"yyyy!"_s));
    EngineRun run;
    run.text = u"<DATE>\n"_s;
    QCOMPARE(run.run().value(u"result"_s).toString(),
             QString::number(QDate::currentDate().year()) + u"!\r\n"_s);
}

// No GUI application is created, so a test added here can't use widgets.
QTEST_GUILESS_MAIN(tst_Generation)
#include "tst_generation.moc"
