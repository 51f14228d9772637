// The live check of the development window: the fault it marks is the one a compile-only run
// of the engine reports, it follows typing, and it never holds typing up.

#include "editorwindow.h"
#include "faultywizards.h"

#include "support/dialoganswers.h"
#include "support/enginerun.h"

#include "core/catalogdb.h"
#include "editor/developmentmenus.h"
#include "editor/livecheck.h"
#include "editor/ui/livecheckmark.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// Looks the mark up by its object name among the window's children, so renaming that object makes
// this return null. Only sameFaultAsCompileOnly checks the pointer; the other tests use it
// straight away.
LiveCheckMark *markOf(const EditorWindow &w)
{
    return w.window->findChild<LiveCheckMark *>(u"LiveCheck"_s);
}

// Expects exactly one extra selection: a second highlight in the box would make this false even
// with the wave there. The size test comes first because first() must not be called on an empty
// list.
bool hasWavyMark(const QPlainTextEdit *box)
{
    const QList<QTextEdit::ExtraSelection> selections = box->extraSelections();
    return selections.size() == 1
           && selections.first().format.underlineStyle() == QTextCharFormat::WaveUnderline;
}

// A checker over a text the test changes, with its results.
struct Checker
{
    // Faulty as it stands, since `<Name` is never closed. The callback below copies this field
    // each time it is called, so a test changes the text by assigning to it and then calling
    // changed().
    LiveCheckInput input{u"x <Name\r\n"_s, u"<"_s, u">"_s, u"Test"_s, QString()};
    LiveCheck check{[this] {
        return std::optional<LiveCheckInput>(input);
    }};
    QList<LiveCheckResult> results;

    // Both lambdas capture `this`, so a Checker has to stay where it was built. Even with a pause
    // of 0, results come in only once the event loop runs.
    Checker()
    {
        check.setPause(0);
        QObject::connect(&check, &LiveCheck::checked,
                         [this](const LiveCheckResult &r) { results.append(r); });
    }
};

} // namespace

// Most tests drive the check through a whole editor window; staleResult uses a bare LiveCheck,
// where it can change the input between two calls. No state is kept in the class, so each test
// sets up its own window or checker.
class tst_LiveCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameFaultAsCompileOnly_data();
    void sameFaultAsCompileOnly();
    void markFollowsTyping();
    void markFollowsTheDelimiters_data();
    void markFollowsTheDelimiters();
    void staleResult_data();
    void staleResult();
    void notChecked_data();
    void notChecked();
    void typingNotHeldUp();
};

void tst_LiveCheck::sameFaultAsCompileOnly_data()
{
    addFaultyWizardRows();
}

// Opens a harmless wizard with the row's delimiters, swaps in the faulty text and compares the
// reported fault first with the row, then with a compile-only engine run.
void tst_LiveCheck::sameFaultAsCompileOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, selected);
    QFETCH(qsizetype, start);
    QFETCH(QString, message);
    EditorWindow w;
    QVERIFY(storeFaultyWizardCodeBlocks());
    w.open(::storeWizard(u"Faulty"_s, u"x\n"_s, left, right));
    LiveCheckMark *mark = markOf(w);
    QVERIFY(mark);
    mark->check().setPause(0);
    QSignalSpy shown(mark, &LiveCheckMark::shown);
    w.setText(text);
    QVERIFY(shown.wait());

    const LiveCheckResult &result = mark->lastResult();
    QVERIFY(!result.ok);
    QCOMPARE(result.message, message);
    QCOMPARE(w.status()->text(), message);
    QVERIFY(result.hasSpan);
    // The result counts in the box's text, where a line break is one character; the row counts in
    // stored text, where it is CR LF. In "Hello\r\nx <Name" the `<` is at 9 as stored but at 8 in
    // the box.
    const QString widget = toWidgetText(text);
    QCOMPARE(toStoredPosition(widget, result.start), start);
    QCOMPARE(toStoredText(widget.mid(result.start, result.length)), selected);
    QVERIFY(hasWavyMark(w.box()));
    QCOMPARE(mark->mark().selectedText(), markedText(text, selected, start));

    // The engine's own compile of the text agrees.
    EngineRun run;
    // The engine gets the text as the window captured it, not the row's own, so both compiles work
    // on the same input and their raw offsets can be compared.
    run.text = toWidgetText(w.window->capturedText());
    run.compile = true;
    run.left = left;
    run.right = right;
    const QJsonObject engine = run.run();
    QCOMPARE(engine.value(u"msg"_s).toString(), result.message);
    QCOMPARE(engine.value(u"errorOffset"_s).toInt(), result.errorOffset);
    QCOMPARE(engine.value(u"errorLength"_s).toInt(), result.errorLength);
}

// Keeps the default pause, unlike the tests that set it to 0, because it also checks that nothing
// is shown before the pause ends.
void tst_LiveCheck::markFollowsTyping()
{
    EditorWindow w;
    QVERIFY(storeCodeBlock(u"Name"_s, u"Ann"_s));
    w.open();
    LiveCheckMark *mark = markOf(w);
    QSignalSpy shown(mark, &LiveCheckMark::shown);
    QTextDocument *document = w.box()->document();
    w.type(u"Hello\nx <Name"_s);
    // Taken after the typing and before the mark appears, so that any difference later can come
    // only from the mark.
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

void tst_LiveCheck::markFollowsTheDelimiters_data()
{
    QTest::addColumn<QString>("text"); // stored, unchanged throughout
    QTest::addColumn<QString>("left"); // the delimiters Properties sets
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("message"); // empty: the text compiles, no mark
    QTest::addColumn<QString>("marked");

    const QString text = u"x <Name>\r\ny {{Other\r\n"_s;
    // Under `<` and `>` the text compiles and `{{Other` is plain text. Under the new pair `<Name>`
    // turns plain, and `{{Other` lacks its `}}`.
    QTest::newRow("a fault that only the new delimiters make")
        << text << u"{{"_s << u"}}"_s << u"Unmatched Delimiter"_s << u"{{Other"_s;
    QTest::newRow("a fault that the new delimiters take away")
        << u"x <Name\r\n"_s << u"["_s << u"]"_s << QString() << QString();
    // With `]` as the right delimiter the old `>` closes nothing, so it becomes part of the marked
    // text: `<Name>` and not `<Name`.
    QTest::newRow("the right delimiter alone changed")
        << u"x <Name>\r\n"_s << u"<"_s << u"]"_s << u"Unmatched Delimiter"_s << u"<Name>"_s;
    QTest::newRow("plain text: nothing is interpreted")
        << u"x <Name\r\n"_s << QString() << QString() << QString() << QString();
}

void tst_LiveCheck::markFollowsTheDelimiters()
{
    QFETCH(QString, text);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, message);
    QFETCH(QString, marked);
    EditorWindow w;
    QVERIFY(storeCodeBlock(u"Name"_s, u"Ann"_s));
    w.open(::storeWizard(u"Delimited"_s, toWidgetText(text)));
    LiveCheckMark *mark = markOf(w);
    mark->check().setPause(0);
    QSignalSpy shown(mark, &LiveCheckMark::shown);
    QVERIFY(shown.wait());
    // A copy, so that it keeps the generation of the first result after the delimiters change.
    const LiveCheckResult before = mark->lastResult();

    // Has to exist before MenuClick opens the dialog: the lines right after that call already
    // expect the new delimiters.
    DialogAnswers answers([&](QDialog &d) {
        d.findChild<QLineEdit *>(u"txtDelimiter(0)"_s)->setText(left);
        d.findChild<QLineEdit *>(u"txtDelimiter(1)"_s)->setText(right);
        QTest::mouseClick(d.findChild<QPushButton *>(u"cmdAction(0)"_s), Qt::LeftButton);
    });
    // Cleared before the dialog opens, not after, or a result reported while MenuClick runs would
    // be lost.
    shown.clear();
    QVERIFY(w.window->MenuClick(DevCommand::Properties));
    QCOMPARE(w.window->wizard().LeftDelimiter, left);
    // The text is the same as before, so the new result must come from the delimiters alone.
    QCOMPARE(w.text(), text);
    // A plain-text wizard is known to compile without a compile: that result may already be in.
    QTRY_VERIFY(!shown.isEmpty());
    const LiveCheckResult &after = mark->lastResult();
    QVERIFY(after.generation != before.generation);
    QCOMPARE(after.ok, message.isEmpty());
    QCOMPARE(after.message, message);
    QCOMPARE(hasWavyMark(w.box()), !message.isEmpty());
    QCOMPARE(mark->mark().selectedText(), marked);
    QCOMPARE(w.status()->text(), message.isEmpty() ? idleStatusText() : message);
}

void tst_LiveCheck::staleResult_data()
{
    QTest::addColumn<QString>("during");    // the text put in while the first compile runs
    QTest::addColumn<bool>("stop");         // the check is stopped instead
    QTest::addColumn<QStringList>("shown"); // the messages reported, in order

    // A list with one empty message means one result without a fault; the empty list in the last
    // row means no result at all.
    QTest::newRow("text fixed while compiling") << u"x <Name>\r\n"_s << false << QStringList{u""_s};
    QTest::newRow("text changed and changed back")
        << u"x <Name\r\n"_s << false << QStringList{u"Unmatched Delimiter"_s};
    QTest::newRow("another fault while compiling")
        << u"<ENDIF>\r\n"_s << false
        << QStringList{u"There is no matching 'If' for this 'Endif."_s};
    QTest::newRow("stopped while compiling") << QString() << true << QStringList();
}

// Starts a compile of the faulty text, then overtakes it before its result can be delivered. The
// whole list of messages is compared, so an outdated or repeated report fails the test as well as
// a missing one.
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
        // The detour through another text matters for the row that changes back: its final text
        // equals the one being compiled, yet the fault must be reported once, not twice.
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
    // Set before the text changes, so that neither the change nor checkNow() finds the wizard
    // idle.
    w.window->setExecuting(executing);
    w.setText(u"x <Name\r\n"_s);
    mark->check().checkNow();
    QVERIFY(!mark->check().busy()); // nothing compiles
    // Nothing is waited for here, so the plain-text result must already be reported when
    // checkNow() returns. A wizard being run gives no result.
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
    // Each round adds 48 characters, so 4167 rounds give 200016: enough work for the compile to be
    // still busy when the test types.
    while (big.size() < 200'000)
        big += u"<DEFINE> v = \"value\"\r\nSome text with <v> in it\r\n"_s;
    w.setText(big + u"x <Name"_s);
    mark->check().checkNow();
    // The compile runs elsewhere: the window goes on taking keys meanwhile.
    QVERIFY(mark->check().busy());
    QCOMPARE(shown.size(), 0);
    // The typed text must land right behind the unclosed `<Name` to become part of the fault.
    w.box()->moveCursor(QTextCursor::End);
    w.type(u" typed"_s);
    QVERIFY(w.text().endsWith(u"x <Name typed"_s));
    QCOMPARE(shown.size(), 0);

    // The first result shown must already include the typed text; a mark on `<Name` alone would
    // mean that the overtaken compile was reported. The long timeout allows for compiling the big
    // text again.
    QVERIFY(shown.wait(20000));
    QCOMPARE(mark->lastResult().message, u"Unmatched Delimiter"_s);
    QCOMPARE(mark->mark().selectedText(), u"<Name typed"_s);
}

QTEST_MAIN(tst_LiveCheck)
#include "tst_livecheck.moc"
