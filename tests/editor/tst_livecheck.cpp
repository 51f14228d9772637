// The live check of the development window: the fault it marks is the one a compile-only run
// of the engine reports, it follows typing, and it never holds typing up.

#include "editorwindow.h"

#include "support/enginerun.h"

#include "core/catalogdb.h"
#include "editor/developmentmenus.h"
#include "editor/livecheck.h"
#include "editor/ui/livecheckmark.h"

#include <QJsonObject>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

const QString ynPrompt = u"<PROMPT> YN,A,\"a\",Yes\n"_s;

LiveCheckMark *markOf(const EditorWindow &w)
{
    return w.window->findChild<LiveCheckMark *>(u"LiveCheck"_s);
}

// The widget text of a span of stored text, as a selection of the text area gives it.
QString selectionText(const QString &stored)
{
    return toWidgetText(stored).replace(u'\n', QChar::ParagraphSeparator);
}

bool hasWavyMark(const QPlainTextEdit *box)
{
    const QList<QTextEdit::ExtraSelection> selections = box->extraSelections();
    return selections.size() == 1
           && selections.first().format.underlineStyle() == QTextCharFormat::WaveUnderline;
}

// A checker over a text the test changes, with its results.
struct Checker
{
    LiveCheckInput input{u"x <Name\r\n"_s, u"<"_s, u">"_s, u"Test"_s, QString()};
    LiveCheck check{[this] {
        return std::optional<LiveCheckInput>(input);
    }};
    QList<LiveCheckResult> results;

    Checker()
    {
        check.setPause(0);
        QObject::connect(&check, &LiveCheck::checked,
                         [this](const LiveCheckResult &r) { results.append(r); });
    }
};

} // namespace

class tst_LiveCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameFaultAsCompileOnly_data();
    void sameFaultAsCompileOnly();
    void markFollowsTyping();
    void staleResult_data();
    void staleResult();
    void notChecked_data();
    void notChecked();
    void typingNotHeldUp();
};

void tst_LiveCheck::sameFaultAsCompileOnly_data()
{
    QTest::addColumn<QString>("text"); // line feeds read as CR LF

    QTest::newRow("unmatched delimiter") << u"x <Name\n"_s;
    QTest::newRow("IF without ENDIF") << ynPrompt + u"<IF> A THEN\nx\n"_s;
    QTest::newRow("IF without ENDIF, no break at the end") << ynPrompt + u"<IF> A THEN\nx"_s;
    QTest::newRow("keyword not at the start of a line") << u"x <'> c\n"_s;
    QTest::newRow("fault after multi-byte characters")
        << u"h\u00e9llo \U0001F600 w\u00f6rld\n<ELSE> x <Name\n"_s;
    QTest::newRow("fault on the last line without a line break") << u"a\nb\n<ENDIF>"_s;
    QTest::newRow("faulty condition") << ynPrompt + u"<IF> (A THEN\nx\n<ENDIF>\n"_s;
    QTest::newRow("unknown name") << u"Hi <Who>\n"_s;
    QTest::newRow("code block of the catalog, then a fault") << u"<Greeting>\n<ENDIF>\n"_s;
}

void tst_LiveCheck::sameFaultAsCompileOnly()
{
    QFETCH(QString, text);
    EditorWindow w;
    QVERIFY(storeCodeBlock(u"Greeting"_s, u"Hello"_s));
    w.open();
    LiveCheckMark *mark = markOf(w);
    QVERIFY(mark);
    mark->check().setPause(0);
    QSignalSpy shown(mark, &LiveCheckMark::shown);
    w.setText(toStoredText(text));
    QVERIFY(shown.wait());

    EngineRun run;
    run.text = text;
    run.compile = true;
    const QJsonObject engine = run.run();
    QVERIFY(!engine.value(u"returnCode"_s).toBool());
    const LiveCheckResult &result = mark->lastResult();
    QVERIFY(!result.ok);
    QCOMPARE(result.message, engine.value(u"msg"_s).toString());
    QCOMPARE(result.errorOffset, engine.value(u"errorOffset"_s).toInt());
    QCOMPARE(result.errorLength, engine.value(u"errorLength"_s).toInt());
    QCOMPARE(w.status()->text(), result.message);

    // The mark covers the engine's span of the stored text (a span of no length: the
    // character before it).
    const QString stored = toStoredText(text);
    qsizetype first = qMin<qsizetype>(result.errorOffset - 1, stored.size());
    qsizetype length = qMin<qsizetype>(result.errorLength, stored.size() - first);
    if (length == 0) {
        first = toStoredPosition(toWidgetText(stored), toWidgetPosition(stored, first) - 1);
        length = stored.mid(first, 2) == u"\r\n" ? 2 : 1;
    }
    QVERIFY(hasWavyMark(w.box()));
    QCOMPARE(mark->mark().selectedText(), selectionText(stored.mid(first, length)));
}

void tst_LiveCheck::markFollowsTyping()
{
    EditorWindow w;
    QVERIFY(storeCodeBlock(u"Name"_s, u"Ann"_s));
    w.open();
    LiveCheckMark *mark = markOf(w);
    QSignalSpy shown(mark, &LiveCheckMark::shown);
    QTextDocument *document = w.box()->document();
    w.type(u"Hello\nx <Name"_s);
    const int undoSteps = document->availableUndoSteps();
    const bool modified = document->isModified();
    QCOMPARE(shown.size(), 0); // not before the pause
    QVERIFY(!hasWavyMark(w.box()));

    QVERIFY(shown.wait());
    QVERIFY(hasWavyMark(w.box()));
    QCOMPARE(mark->mark().selectedText(), u"<Name"_s);
    QCOMPARE(w.status()->text(), u"Unmatched Delimiter"_s);
    // The mark is no edit.
    QCOMPARE(document->availableUndoSteps(), undoSteps);
    QCOMPARE(document->isModified(), modified);
    QCOMPARE(w.text(), u"Hello\r\nx <Name"_s);

    w.type(u">\n"_s);
    QVERIFY(shown.wait());
    QVERIFY(mark->lastResult().ok);
    QVERIFY(w.box()->extraSelections().isEmpty());
    QCOMPARE(w.status()->text(), idleStatusText());
}

void tst_LiveCheck::staleResult_data()
{
    QTest::addColumn<QString>("during");    // the text put in while the first compile runs
    QTest::addColumn<bool>("stop");         // the check is stopped instead
    QTest::addColumn<QStringList>("shown"); // the messages reported, in order

    QTest::newRow("text fixed while compiling") << u"x <Name>\r\n"_s << false << QStringList{u""_s};
    QTest::newRow("text changed and changed back")
        << u"x <Name\r\n"_s << false << QStringList{u"Unmatched Delimiter"_s};
    QTest::newRow("another fault while compiling")
        << u"<ENDIF>\r\n"_s << false
        << QStringList{u"There is no matching 'If' for this 'Endif."_s};
    QTest::newRow("stopped while compiling") << QString() << true << QStringList();
}

void tst_LiveCheck::staleResult()
{
    QFETCH(QString, during);
    QFETCH(bool, stop);
    QFETCH(QStringList, shown);
    TestCatalog catalog;
    QVERIFY(storeCodeBlock(u"Name"_s, u"Ann"_s));
    Checker c;
    c.check.checkNow();
    // The result cannot arrive before the event loop runs again.
    if (stop) {
        c.check.stop();
    } else {
        c.input.text = u"something else"_s;
        c.check.changed();
        c.input.text = during;
        c.check.changed();
    }
    QTRY_VERIFY(!c.check.busy());
    QTest::qWait(50); // lets a pause of no length end and its compile start
    QTRY_VERIFY(!c.check.busy());
    QStringList messages;
    for (const LiveCheckResult &r : std::as_const(c.results))
        messages.append(r.message);
    QCOMPARE(messages, shown);
}

void tst_LiveCheck::notChecked_data()
{
    QTest::addColumn<bool>("executing");
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("anyResult");

    QTest::newRow("wizard being run") << true << u"<"_s << false;
    QTest::newRow("plain-text wizard") << false << QString() << true;
}

void tst_LiveCheck::notChecked()
{
    QFETCH(bool, executing);
    QFETCH(QString, left);
    QFETCH(bool, anyResult);
    EditorWindow w;
    w.open(::storeWizard(u"Checked"_s, u"Hi\n"_s, left));
    LiveCheckMark *mark = markOf(w);
    QSignalSpy shown(mark, &LiveCheckMark::shown);
    w.window->setExecuting(executing);
    w.setText(u"x <Name\r\n"_s);
    mark->check().checkNow();
    QVERIFY(!mark->check().busy()); // nothing compiles
    QCOMPARE(shown.size(), anyResult ? 1 : 0);
    QVERIFY(!hasWavyMark(w.box()));
    QVERIFY(w.status()->text() != u"Unmatched Delimiter"_s);
}

void tst_LiveCheck::typingNotHeldUp()
{
    EditorWindow w;
    w.open();
    LiveCheckMark *mark = markOf(w);
    QSignalSpy shown(mark, &LiveCheckMark::shown);
    QString big;
    while (big.size() < 200'000)
        big += u"<DEFINE> v = \"value\"\r\nSome text with <v> in it\r\n"_s;
    w.setText(big + u"x <Name"_s);
    mark->check().checkNow();
    // The compile runs elsewhere: the window goes on taking keys meanwhile.
    QVERIFY(mark->check().busy());
    QCOMPARE(shown.size(), 0);
    w.box()->moveCursor(QTextCursor::End);
    w.type(u" typed"_s);
    QVERIFY(w.text().endsWith(u"x <Name typed"_s));
    QCOMPARE(shown.size(), 0);

    QVERIFY(shown.wait(20000));
    QCOMPARE(mark->lastResult().message, u"Unmatched Delimiter"_s);
    QCOMPARE(mark->mark().selectedText(), u"<Name typed"_s);
}

QTEST_MAIN(tst_LiveCheck)
#include "tst_livecheck.moc"
