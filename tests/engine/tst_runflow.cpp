/*
 * Runs small wizard texts through EngineRun together with a script of answers, one action per
 * line, and checks the JSON report that run() returns. The flow, default and misfit tests are
 * table driven: a _data slot fills columns that the slot of the same name fetches by column name,
 * so both must change together. Each test sets up a TestCatalog before it runs the engine. Values
 * are read from the report by key, and a missing key reads as an empty string, false or 0, so a
 * check against such a value also passes when the key is absent.
 */
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "core/crlf.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Gives one entry per showing, in the order shown: a question reached again through back or start
// is listed again, which is how the tests follow the path of a run.
QStringList promptNames(const QJsonObject &report)
{
    QStringList names;
    for (const QJsonValue &p : report.value(u"prompts"_s).toArray())
        names.append(p.toObject().value(u"name"_s).toString());
    return names;
}

// An index past the last prompt gives an empty object, not a crash, because QJsonArray::at()
// returns an undefined value there.
QJsonObject prompt(const QJsonObject &report, int index)
{
    return report.value(u"prompts"_s).toArray().at(index).toObject();
}

// The defaults ad, bd and cd differ from the answers used in the tests, so each line of the result
// shows whether its question got an answer or fell back to its default.
const QString threeQuestions = u"<PROMPT> FB,A,\"a?\",\"ad\"\n<PROMPT> FB,B,\"b?\",\"bd\"\n"
                               "<PROMPT> FB,C,\"c?\",\"cd\"\nA: <A>\nB: <B>\nC: <C>\n"_s;

} // namespace

// Interactive runs: answers, Back, Start, Done and Cancel, in the prompt dialog and the
// results window.
class tst_RunFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flows_data();
    void flows();
    void dialogStartsFromTheDefault_data();
    void dialogStartsFromTheDefault();
    void backAndStartFromTheResults();
    void doneTakesTheDefaults();
    void cancel();
    void codeBlockWithAQuestion();
    void scriptMisfits_data();
    void scriptMisfits();
};

void tst_RunFlow::flows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("prompts");

    // Rows are written with plain \n. Only the expected result goes through toStoredText, to match
    // the line ends of the engine's output; the text and the answers are passed on as written.
    auto row = [](const char *name, const QString &text, const QString &answers,
                  const QString &result, const QStringList &prompts) {
        QTest::newRow(name) << text << answers << toStoredText(result) << prompts;
    };
    row("asked once, used twice", u"<PROMPT> FB,N,\"n?\",\"d\"\n<N> and <N>\n"_s, u"next Bob\n"_s,
        u"Bob and Bob\n"_s, {u"N"_s});
    row("answers in order", threeQuestions, u"next 1\nnext 2\nnext 3\n"_s, u"A: 1\nB: 2\nC: 3\n"_s,
        {u"A"_s, u"B"_s, u"C"_s});
    // C is already showing when back is read, so the run returns to B, and after b2 it has to ask
    // C again. That is why C is listed twice although it is answered once.
    row("back to the previous question", threeQuestions,
        u"next a1\nnext b1\nback\nnext b2\nnext c1\n"_s, u"A: a1\nB: b2\nC: c1\n"_s,
        {u"A"_s, u"B"_s, u"C"_s, u"B"_s, u"C"_s});
    // The script ends while B is showing for the third time. B keeps its earlier b1, and C, which
    // was shown but never answered, takes its default cd without being shown again.
    row("back twice", threeQuestions, u"next a1\nnext b1\nback\nback\nnext a2\n"_s,
        u"A: a2\nB: b1\nC: cd\n"_s, {u"A"_s, u"B"_s, u"C"_s, u"B"_s, u"A"_s, u"B"_s});
    // A next without a value accepts what the dialog proposes. After start that is the previous
    // answer, so A and B stay a1 and b1 instead of returning to ad and bd.
    row("start over", threeQuestions, u"next a1\nnext b1\nstart\nnext\nnext\nnext c\n"_s,
        u"A: a1\nB: b1\nC: c\n"_s, {u"A"_s, u"B"_s, u"C"_s, u"A"_s, u"B"_s, u"C"_s});
    // The first back is read at the results and reopens X, the second reopens Q. Answering no then
    // leads to the ELSE branch, so Y is asked for the first time and xv leaves no trace in the
    // result.
    row("a changed answer changes the branches",
        u"<PROMPT> YN,Q,\"q?\",Yes\n<PROMPT> FB,X,\"x?\",\"x\"\n<PROMPT> FB,Y,\"y?\",\"y\"\n"
        "<IF> Q THEN\nX=<X>\n<ELSE>\nY=<Y>\n<ENDIF>\n"_s,
        u"next yes\nnext xv\nback\nback\nnext no\nnext yv\n"_s, u"Y=yv\n"_s,
        {u"Q"_s, u"X"_s, u"X"_s, u"Q"_s, u"Y"_s});
    // With T = t1 the IF fails, so Q is asked for the ELSEIF. Going back and answering x makes the
    // IF hold, and Q is not asked a second time.
    row("back from an ELSEIF question to one in the text",
        u"<PROMPT> FB,T,\"t?\",\"t\"\n<PROMPT> YN,Q,\"q?\",Yes\nT=<T>\n<IF> T = \"x\" THEN\np\n"
        "<ELSEIF> Q THEN\nq\n<ENDIF>\n"_s,
        u"next t1\nback\nnext x\n"_s, u"T=x\np\n"_s, {u"T"_s, u"Q"_s, u"T"_s});
    row("condition names asked in turn",
        u"<PROMPT> YN,A,\"a?\",Yes\n<PROMPT> YN,B,\"b?\",Yes\n<IF> A AND B THEN\nboth\n<ENDIF>\n"_s,
        u"next yes\nnext yes\n"_s, u"both\n"_s, {u"A"_s, u"B"_s});
    row("ELSEIF not asked when IF holds",
        u"<PROMPT> YN,A,\"a?\",Yes\n<PROMPT> YN,B,\"b?\",Yes\n<IF> A THEN\na\n<ELSEIF> B THEN\nb\n"
        "<ENDIF>\n"_s,
        u"next yes\n"_s, u"a\n"_s, {u"A"_s});
    // The script names the option by its position, counted from 1, while the text receives the
    // option's wording: 2 becomes Private.
    row("a single select by its option",
        u"<PRM> SS,Scope,\"s?\",\"Public\",\"Private\",1\n<Scope>\n"_s, u"next 2\n"_s,
        u"Private\n"_s, {u"Scope"_s});
    // The number has two digits and must be read as a whole: 12 gives l, whereas its first digit
    // alone would give a.
    row("a single select in a list",
        u"<PRM> SS,M,\"m?\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\",\"l\",1\n<M>\n"_s,
        u"next 12\n"_s, u"l\n"_s, {u"M"_s});
    // With options 1 and 3 chosen, P = 3 holds because 3 is among them, and P <> 2 holds because 2
    // is not.
    row("a multiple select in a condition",
        u"<PRM> MS,P,\"p?\",\"x\",\"y\",\"z\",1\n<IF> P = 3 AND P <> 2 THEN\nyes\n<ENDIF>\n"_s,
        u"next 1,3\n"_s, u"yes\n"_s, {u"P"_s});
    row("a yes/no in the text", u"<PROMPT> YN,Ow,\"o?\",Yes\nOverwrite: <Ow>\n"_s, u"next no\n"_s,
        u"Overwrite: 0\n"_s, {u"Ow"_s});
    row("a multi-line answer", u"<PROMPT> FB,N,\"n?\",\"d\"\n\t<N>\n"_s, u"next a\\nb\\\\c\n"_s,
        u"\ta\n\tb\\c\n"_s, {u"N"_s});
    row("an immediate prompt", u"<PRN> FB,N,\"n?\",\"d\"\nText\n<N>\n"_s, u"next v\n"_s,
        u"Text\nv\n"_s, {u"N"_s});
    // Going back must restore the output as it stood at the question: "a < b " appears once, with
    // the doubled delimiter still reduced to one.
    row("back keeps the text before a doubled delimiter",
        u"<PROMPT> FB,X,\"x?\",\"d\"\na << b <X>\n"_s, u"next 1\nback\nnext 2\n"_s, u"a < b 2\n"_s,
        {u"X"_s, u"X"_s});
    row("a DEFINE asks what it needs",
        u"<PROMPT> FB,N,\"n?\",\"Id\"\n<DEF> F = \"m_<N>\"\nx\n<F>\n"_s, u"next Key\n"_s,
        u"x\nm_Key\n"_s, {u"N"_s});
}

void tst_RunFlow::flows()
{
    QFETCH(QString, text);
    QFETCH(QString, answers);
    QFETCH(QString, result);
    QFETCH(QStringList, prompts);
    TestCatalog catalog;
    EngineRun run;
    run.text = text;
    run.answers = answers;
    const QJsonObject report = run.run();
    // Checked first, because a script that does not fit the questions would otherwise show up as a
    // puzzling difference in the prompts or the result.
    QCOMPARE(report.value(u"scriptError"_s).toString(), QString());
    QVERIFY2(report.value(u"returnCode"_s).toBool(), qPrintable(report.value(u"msg"_s).toString()));
    QCOMPARE(promptNames(report), prompts);
    QCOMPARE(report.value(u"result"_s).toString(), result);
    QCOMPARE(report.value(u"cancelled"_s).toBool(), false);
}

void tst_RunFlow::dialogStartsFromTheDefault_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("choices");
    // The form in which the report gives the proposed answer: 0 for No, _2_ for the second option,
    // _1_3_ for the first and third, and the plain text for a fill-in.
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<QString>("use"); // a line that needs Q

    QTest::newRow("yes/no") << u"YN,Q,\"Question?\",No"_s << u"YN"_s << QStringList() << u"0"_s
                            << u"<Q>"_s;
    QTest::newRow("single select") << u"SS,Q,\"Question?\",\"A\",\"B\",2"_s << u"SS"_s
                                   << QStringList{u"A"_s, u"B"_s} << u"_2_"_s << u"<Q>"_s;
    QTest::newRow("multiple select")
        << u"MS,Q,\"Question?\",\"A\",\"B\",\"C\",1,3"_s << u"MS"_s
        << QStringList{u"A"_s, u"B"_s, u"C"_s} << u"_1_3_"_s << u"<IF> Q = 1 THEN\n<ENDIF>"_s;
    QTest::newRow("fill in") << u"FB,Q,\"Question?\",\"text\""_s << u"FB"_s << QStringList()
                             << u"text"_s << u"<Q>"_s;
}

void tst_RunFlow::dialogStartsFromTheDefault()
{
    QFETCH(QString, declaration);
    QFETCH(QString, type);
    QFETCH(QStringList, choices);
    QFETCH(QString, preselected);
    QFETCH(QString, use);
    TestCatalog catalog;
    EngineRun run;
    // Q is used before Next, so it is asked first. The second question is there so that
    // backEnabled can be seen false on the first prompt and true on a later one.
    run.text = u"<PROMPT> "_s + declaration + u"\n<PROMPT> FB,Next,\"n\",\"x\"\n"_s + use
               + u"\n<Next>\n"_s;
    run.answers = u"next\nnext\n"_s;
    const QJsonObject report = run.run();
    const QJsonObject first = prompt(report, 0);
    QCOMPARE(first.value(u"name"_s).toString(), u"Q"_s);
    QCOMPARE(first.value(u"type"_s).toString(), type);
    QCOMPARE(first.value(u"question"_s).toString(), u"Question?"_s);
    // An absent or empty array converts to an empty list, which is what the rows without choices
    // expect.
    QCOMPARE(first.value(u"choices"_s).toVariant().toStringList(), choices);
    QCOMPARE(first.value(u"preselected"_s).toString(), preselected);
    QCOMPARE(first.value(u"backEnabled"_s).toBool(), false);
    QCOMPARE(prompt(report, 1).value(u"backEnabled"_s).toBool(), true);
}

void tst_RunFlow::backAndStartFromTheResults()
{
    TestCatalog catalog;
    EngineRun run;
    run.text = threeQuestions;
    // Trace: a, b and c open the first results; back reopens C and c2 opens the second; start asks
    // A, B and C again and three bare nexts open the third, which close ends. That makes seven
    // prompts and three results.
    run.answers = u"next a\nnext b\nnext c\nback\nnext c2\nstart\nnext\nnext\nnext\nclose\n"_s;
    const QJsonObject report = run.run();
    QCOMPARE(report.value(u"scriptError"_s).toString(), QString());
    QCOMPARE(promptNames(report),
             QStringList({u"A"_s, u"B"_s, u"C"_s, u"C"_s, u"A"_s, u"B"_s, u"C"_s}));
    // Asked again, each question proposes its last answer.
    QCOMPARE(prompt(report, 3).value(u"preselected"_s).toString(), u"c"_s);
    // Index 4 is A after start and index 6 is C. C proposes c2, the later of its two answers, not
    // c.
    QCOMPARE(prompt(report, 4).value(u"preselected"_s).toString(), u"a"_s);
    QCOMPARE(prompt(report, 6).value(u"preselected"_s).toString(), u"c2"_s);
    const QJsonArray results = report.value(u"results"_s).toArray();
    QCOMPARE(results.size(), 3);
    QCOMPARE(results.at(0).toObject().value(u"text"_s).toString(),
             toStoredText(u"A: a\nB: b\nC: c\n"_s));
    QCOMPARE(results.at(1).toObject().value(u"text"_s).toString(),
             toStoredText(u"A: a\nB: b\nC: c2\n"_s));
    QVERIFY(results.at(0).toObject().value(u"allowBack"_s).toBool());
    QCOMPARE(report.value(u"result"_s).toString(), toStoredText(u"A: a\nB: b\nC: c2\n"_s));
}

void tst_RunFlow::doneTakesTheDefaults()
{
    TestCatalog catalog;
    EngineRun run;
    // Later is declared after the other questions have been used. Done at B must still cover it,
    // so it gets ld and does not appear among the prompts.
    run.text = threeQuestions + u"<PRN> FB,Later,\"l?\",\"ld\"\n[<Later>]\n"_s;
    run.answers = u"next a\ndone\n"_s;
    const QJsonObject report = run.run();
    QCOMPARE(promptNames(report), QStringList({u"A"_s, u"B"_s}));
    QCOMPARE(report.value(u"result"_s).toString(), toStoredText(u"A: a\nB: bd\nC: cd\n[ld]\n"_s));

    // After Done, a single select without default that is used in the text fails.
    run.text = u"<PROMPT> FB,A,\"a?\",\"x\"\n<PRM> SS,K,\"k?\",\"P\",\"Q\",0\n<A><K>\n"_s;
    run.answers = u"done\n"_s;
    const QJsonObject failed = run.run();
    QCOMPARE(failed.value(u"returnCode"_s).toBool(), false);
    QCOMPARE(failed.value(u"msg"_s).toString(), u"Invalid default"_s);
}

void tst_RunFlow::cancel()
{
    TestCatalog catalog;
    EngineRun run;
    run.text = threeQuestions;
    run.answers = u"next a\ncancel\n"_s;
    const QJsonObject report = run.run();
    // Cancelling does not count as a failure: returnCode stays true, and only the cancelled flag
    // tells this run from a completed one.
    QCOMPARE(report.value(u"returnCode"_s).toBool(), true);
    QCOMPARE(report.value(u"cancelled"_s).toBool(), true);
    QCOMPARE(report.value(u"results"_s).toArray().size(), 0);
    QCOMPARE(report.value(u"outputMode"_s).toInt(), 0);
}

void tst_RunFlow::codeBlockWithAQuestion()
{
    TestCatalog catalog;
    // The two trailing blanks are deliberate: the dialog has to propose the definition without
    // them.
    QVERIFY(storeCodeBlock(u"Author"_s, u"Your Name  "_s, true, u"Who wrote it?"_s));
    QVERIFY(storeCodeBlock(u"Header"_s, u"' header"_s));
    EngineRun run;
    // <Author> and <author> are the same name in different case, so one question serves both.
    // Header is stored without a question and is inserted without asking.
    run.text = u"<Header>\nBy <Author>, <author>\n"_s;
    run.answers = u"next Me\n"_s;
    const QJsonObject report = run.run();
    QCOMPARE(promptNames(report), QStringList({u"Author"_s}));
    QCOMPARE(prompt(report, 0).value(u"question"_s).toString(), u"Who wrote it?"_s);
    QCOMPARE(prompt(report, 0).value(u"preselected"_s).toString(), u"Your Name"_s);
    QCOMPARE(report.value(u"result"_s).toString(), toStoredText(u"' header\nBy Me, Me\n"_s));

    // A compile looks code blocks up too, and asks nothing.
    run.compile = true;
    run.text = u"<Author> <Missing>\n"_s;
    const QJsonObject compiled = run.run();
    QCOMPARE(compiled.value(u"msg"_s).toString(), u"Unable to find definition for 'Missing'"_s);
    QCOMPARE(compiled.value(u"prompts"_s).toArray().size(), 0);
    // The output stops at the unknown name. It holds the trimmed Your Name and the single space
    // that stands before <Missing>.
    QCOMPARE(compiled.value(u"result"_s).toString(), u"Your Name "_s);
}

void tst_RunFlow::scriptMisfits_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("message");

    QTest::newRow("back at the first question") << u"back\n"_s << u"answers line 1 (back)"_s;
    QTest::newRow("close at a prompt") << u"close\n"_s << u"answers line 1 (close)"_s;
    QTest::newRow("choice out of range") << u"\n\nnext 3\n"_s << u"answers line 3 (next 3)"_s;
    QTest::newRow("yes to a single select") << u"next yes\n"_s << u"answers line 1"_s;
    // The first line answers K, the second accepts the default of F, and the third meets the
    // results window, where next has no meaning.
    QTest::newRow("next at the results") << u"next 1\nnext\nnext\n"_s << u"answers line 3"_s;
}

void tst_RunFlow::scriptMisfits()
{
    QFETCH(QString, answers);
    QFETCH(QString, message);
    TestCatalog catalog;
    EngineRun run;
    run.text = u"<PRM> SS,K,\"k?\",\"A\",\"B\",1\n<PROMPT> FB,F,\"f\",\"x\"\n<K><F>\n"_s;
    run.answers = answers;
    const QJsonObject report = run.run();
    // Compared as a prefix, so a row may give only the line number and leave the rest of the
    // message open.
    QVERIFY2(report.value(u"scriptError"_s).toString().startsWith(message),
             qPrintable(report.value(u"scriptError"_s).toString()));
}

// Runs with a QCoreApplication and thus without a display. The .moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_RunFlow)
#include "tst_runflow.moc"
