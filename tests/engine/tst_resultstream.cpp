/*
 * Runs the same wizard text and answers twice, once keeping the result whole and once with a sink
 * that collects pieces, and compares the two outcomes. The whole run is the reference, so no row
 * spells out an expected result; a row only says whether pieces are expected. An answer script
 * stands in for the user, and the sink has to be set before the run starts.
 */
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "engine/answerscript.h"
#include "engine/wizardclass.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Outcome
{
    QString result;   // what Result() holds at the end
    QString streamed; // what the sink received
    int pieces = 0;
    bool returnCode = false;
};

// Faults in the script or the run are only printed as warnings, so that a failing run still
// returns its partial result for comparison.
Outcome runWizard(const QString &text, const QString &answers, bool stream,
                  const QString &left = u"<"_s)
{
    AnswerScript script;
    QString error;
    if (!AnswerScript::parse(answers, script, error))
        qWarning("answers: %s", qPrintable(error));
    WizardClass engine;
    setTextWizard(engine, text);
    engine.setLeftDelimiter(left);
    Outcome outcome;
    ScriptedRun run(engine, script);
    if (stream) {
        run.streamResultWhenAnswered([&outcome](QStringView piece) {
            outcome.streamed += piece;
            ++outcome.pieces;
        });
    }
    if (!run.run(error))
        qWarning("run: %s", qPrintable(error));
    outcome.result = engine.Result();
    outcome.returnCode = engine.ReturnCode();
    return outcome;
}

QString manyLines(const QString &line, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += line.arg(i) + u'\n';
    return text;
}

} // namespace

// A run that hands its result over in pieces: the pieces and what stays in Result() make the
// result a run that keeps it whole gives, and nothing is handed over while an answer can
// still go back.
class tst_ResultStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void piecesMakeTheResult_data();
    void piecesMakeTheResult();
};

void tst_ResultStream::piecesMakeTheResult_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("streams"); // whether any piece goes to the sink

    const QString body = manyLines(u"line %1: <N> and more text to fill the result"_s, 5000);
    const QString declare = u"<PROMPT> FB,N,\"Name?\",\"value\"\n"_s;
    QTest::newRow("defaults from the start") << declare + body << QString() << u"<"_s << true;
    QTest::newRow("sections after the streamed start")
        << declare + u"<SECTION> 3\nthird\n<SECTION> 2\nsecond\n<SECTION> 1\n"_s + body
               + u"<SECTION> 4\nfourth <N>\n"_s
        << QString() << u"<"_s << true;
    QTest::newRow("answers, then defaults")
        << declare + u"<PROMPT> FB,M,\"More?\",\"m\"\n"_s + body + u"<M>\n"_s + body
        << u"next first\nback\nnext again\nnext second\n"_s << u"<"_s << true;
    // The script goes back after the only question has been answered, so an early piece would
    // already hold the answer x that y replaces.
    QTest::newRow("Back at the results keeps it whole")
        << declare + body << u"next x\nback\nnext y\nclose\n"_s << u"<"_s << false;
    QTest::newRow("a failing run keeps what it made")
        << declare + body + u"broken <here\n"_s << QString() << u"<"_s << true;
    QTest::newRow("plain text") << body << QString() << QString() << false;
}

void tst_ResultStream::piecesMakeTheResult()
{
    QFETCH(QString, text);
    QFETCH(QString, answers);
    QFETCH(QString, left);
    QFETCH(bool, streams);
    TestCatalog catalog;
    QVERIFY(catalog.isValid());
    const Outcome whole = runWizard(text, answers, false, left);
    const Outcome pieces = runWizard(text, answers, true, left);
    QCOMPARE(pieces.returnCode, whole.returnCode);
    // The order matters: pieces leave from the front of the result, and Result() keeps what
    // follows them.
    QCOMPARE(pieces.streamed + pieces.result, whole.result);
    QCOMPARE(pieces.pieces > 0, streams);
    // Makes sure the rows work on a large result. With the default answer, the 5000 lines have 45
    // characters each besides their number, and the numbers add 18890 digits: 243890 before line
    // ends.
    QVERIFY(whole.result.size() > 200000);
}

QTEST_GUILESS_MAIN(tst_ResultStream)
#include "tst_resultstream.moc"
