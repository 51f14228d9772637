// The prompt dialog on the offscreen platform: its placement rules, its start-up state and
// its buttons, over real runs of the engine.

#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/ui/frmproperties.h"
#include "core/ui/twips.h"
#include "engine/promptdialogmodel.h"
#include "engine/tokenclass.h"
#include "engine/ui/enginewindows.h"
#include "engine/ui/frmexecute.h"
#include "engine/ui/frmresults.h"
#include "engine/ui/promptlayout.h"
#include "engine/wizardclass.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// An engine with its windows, running a text-mode wizard.
struct Run
{
    // Declared before windows because the constructors attach the windows to this engine, which
    // must already exist then.
    WizardClass engine;
    EngineWindows *windows;

    // Execute returns while the first question is still open, so a test goes on with the live
    // dialog. The name "Test" set here is what the window titles are compared with.
    explicit Run(const QString &text, const QString &notes = QString(),
                 WindowPlacesRef places = nullptr)
        : windows(EngineWindows::attach(engine, nullptr, std::move(places)))
    {
        setTextWizard(engine, text);
        engine.setName(u"Test"_s);
        engine.setUsageNotes(notes);
        engine.Execute(&engine);
    }
    // Runs the catalog's wizard of that key.
    explicit Run(qint32 id)
        : windows(EngineWindows::attach(engine))
    {
        engine.setID(id);
        engine.Execute(&engine);
    }
    frmExecute *prompt() const { return windows->prompt(); }
    template<typename T>
    T *child(const QString &name) const
    {
        // Gives null both when no prompt is open and when no child has this type and name, so
        // tests verify the pointer where that is in question.
        return prompt() ? prompt()->findChild<T *>(name) : nullptr;
    }
    QPushButton *button(frmExecute::Button b) const
    {
        // The number of the enum value is part of the object name: a button with the value 2 is
        // looked up as MyCommand(2). Renumbering the enum therefore means renaming the controls.
        return child<QPushButton>(u"MyCommand(%1)"_s.arg(int(b)));
    }
    void click(frmExecute::Button b) const { QTest::mouseClick(button(b), Qt::LeftButton); }
};

// Builds the quoted, comma-separated part of a PROMPT line. choices(2) gives "Choice number
// 1","Choice number 2", numbered from 1 as the defaults in the wizard text are.
QString choices(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(u"\"Choice number %1\""_s.arg(i));
    return list.join(u',');
}

} // namespace

// Most tests write a small wizard, let Run execute it up to its first question, and then work the
// real controls, found by their object names. What follows is read from the next label, from the
// engine's Result or from the results window. Positions are expected in twips and compared in
// pixels after conversion. Questions are asked when the wizard needs their answer, so each wizard
// text also uses the variables whose questions it wants to see.
class tst_FrmExecute : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choicePlacement_data();
    void choicePlacement();
    void sixChoicesUseTheList_data();
    void sixChoicesUseTheList();
    void yesNoDefault_data();
    void yesNoDefault();
    void shortQuestionStartsOnTheSecondLine();
    void longQuestionScrolls_data();
    void longQuestionScrolls();
    void cutCaptionShowsItsTextAsTooltip_data();
    void cutCaptionShowsItsTextAsTooltip();
    void backAndStartFromTheSecondQuestion();
    void notesButtonOnlyWithUsageNotes();
    void enterInTheTextBoxActsAsNext();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void multiLineDefaultOpensTheMultiLineBox();
    void starterReadMeAsksForTheSummaryInSeveralLines();
    void doubleClickInTheListActsAsNext();
    void answersReachTheResult();
    void cancelEndsTheRun();
    void nextDialogOpensWhereTheLastOneClosed();
    void windowsServeTheirEngineWhateverTheCallerPassed();
    void notesShowTheUsageNotes();
    void activateAppBringsTheDialogBack();

private:
    // One catalog serves all tests of the class. A test that switches to another database has to
    // switch back to this one before it ends.
    TestCatalog m_catalog;
};

// Gives the top of the first choice and the distance to the next for one to five choices. With a
// label 1005 and a choice 270 twips high, three choices start at 1005 + 135 + 30 = 1170 and follow
// every 360 twips, at 1530 and 1890.
void tst_FrmExecute::choicePlacement_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstTop"); // twips
    QTest::addColumn<int>("step");
    const int L = PromptLayout::LabelHeight;
    const int h = PromptLayout::ChoiceHeight;
    for (const QString &type : {u"SS"_s, u"MS"_s}) {
        // Returns the row so that the caller can stream the last two columns, firstTop and step,
        // after type and count. The order must match the addColumn calls.
        const auto row = [&](int count) -> QTestData & {
            return QTest::addRow("%s with %d", qPrintable(type), count) << type << count;
        };
        // A single choice has no successor, so its step is never used and stays 0.
        row(1) << L + h + 45 << 0;
        row(2) << L + h + 45 << h + 90;
        row(3) << L + h / 2 + 30 << h + 90;
        row(4) << L + 30 << h + 90;
        // Four and five choices start at the same height. The fifth only finds room through the
        // smaller step: 285 instead of 360 twips puts it at 1035 + 4 * 285 = 2175.
        row(5) << L + 30 << h + 15;
    }
}

void tst_FrmExecute::choicePlacement()
{
    QFETCH(QString, type);
    QFETCH(int, count);
    QFETCH(int, firstTop);
    QFETCH(int, step);
    // The second choice is the default as soon as there are two. With one choice the default is 0,
    // which leaves it unchecked.
    Run run(u"<PROMPT> %1,X,\"Which?\",%2,%3\n<X>\n"_s.arg(type, choices(count))
                .arg(count >= 2 ? 2 : 0));
    QVERIFY(run.prompt() && run.prompt()->isVisible());
    const bool checks = type == u"MS"_s;
    const QString kind = checks ? u"MyCheck(%1)"_s : u"MyOption(%1)"_s;
    // The captions differ only in their number, so the last one stands for the widest. It decides
    // the left edge that all choices share.
    const int widest = pixelsToTwips(
        run.prompt()->fontMetrics().horizontalAdvance(u"Choice number %1"_s.arg(count)));
    // Goes on past count up to the last button, because the unused controls must exist and be
    // hidden as well.
    for (int i = 1; i <= PromptDialogModel::MaxButtons; ++i) {
        QAbstractButton *control = run.child<QAbstractButton>(kind.arg(i));
        QVERIFY(control);
        QCOMPARE(control->isVisible(), i <= count);
        if (i > count)
            continue;
        QCOMPARE(control->text(), u"Choice number %1"_s.arg(i));
        // Tops are added up in twips and converted once, so that rounding doesn't pile up from one
        // choice to the next.
        QCOMPARE(control->y(), twipsToPixels(firstTop + (i - 1) * step));
        // Half of the space beside the widest caption, but at least 30 twips: a remainder of 40
        // would give 20 and is raised to 30.
        QCOMPARE(control->x(),
                 twipsToPixels(std::max(30, qRound((PromptLayout::Width - widest) / 2.0))));
        QCOMPARE(control->isChecked(), i == 2);
        // The other kind stays hidden.
        const QString other = checks ? u"MyOption(%1)"_s : u"MyCheck(%1)"_s;
        QVERIFY(!run.child<QAbstractButton>(other.arg(i))->isVisible());
    }
    QVERIFY(!run.child<QListWidget>(u"MyList"_s)->isVisible());
    QVERIFY(!run.child<QListWidget>(u"MyMSList"_s)->isVisible());
    // Check boxes start with the focus on the first one whatever is checked. Option buttons start
    // on the checked one, here the second, or on the first if none is checked.
    QWidget *focus = run.child<QWidget>(kind.arg(checks || count < 2 ? 1 : 2));
    // The focus widget says nothing while the dialog isn't the active window, so the comparison
    // counts only when it is.
    QCOMPARE(QApplication::focusWidget() == focus || !run.prompt()->isActiveWindow(), true);
}

// Six choices are one more than the buttons can show, so a list takes over. A multiple selection
// may have several defaults, which follow the choices as numbers, such as 2,5.
void tst_FrmExecute::sixChoicesUseTheList_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("single select") << u"SS"_s << u"MyList"_s << QList<int>{3};
    QTest::newRow("multiple select") << u"MS"_s << u"MyMSList"_s << QList<int>{2, 5};
}

void tst_FrmExecute::sixChoicesUseTheList()
{
    QFETCH(QString, type);
    QFETCH(QString, list);
    QFETCH(QList<int>, selected);
    QStringList numbers;
    for (int n : selected)
        numbers.append(QString::number(n));
    Run run(u"<PROMPT> %1,X,\"Which?\",%2,%3\n<X>\n"_s.arg(type, choices(6), numbers.join(u',')));
    auto *box = run.child<QListWidget>(list);
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->count(), 6);
    // Choices count from 1 and rows from 0, hence the i - 1.
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(box->item(i - 1)->isSelected(), selected.contains(i));
    // With several defaults the last one becomes the current row: 2 and 5 are both selected, and
    // row 4 is current.
    QCOMPARE(box->currentRow(), selected.last() - 1);
    for (int i = 1; i <= 5; ++i) {
        QVERIFY(!run.child<QRadioButton>(u"MyOption(%1)"_s.arg(i))->isVisible());
        QVERIFY(!run.child<QCheckBox>(u"MyCheck(%1)"_s.arg(i))->isVisible());
    }
}

void tst_FrmExecute::yesNoDefault_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << u"No"_s << false;
    QTest::newRow("Yes") << u"Yes"_s << true;
}

// A yes/no question borrows the first two option buttons, Yes always above No, and the declared
// default only decides which one is checked.
void tst_FrmExecute::yesNoDefault()
{
    QFETCH(QString, declared);
    QFETCH(bool, yes);
    Run run(u"<PROMPT> YN,X,\"Really?\",%1\n<IF> X THEN\nyes\n<ENDIF>\n"_s.arg(declared));
    auto *optYes = run.child<QRadioButton>(u"MyOption(1)"_s);
    auto *optNo = run.child<QRadioButton>(u"MyOption(2)"_s);
    QCOMPARE(optYes->text(), u"Yes"_s);
    QCOMPARE(optNo->text(), u"No"_s);
    QCOMPARE(optYes->isChecked(), yes);
    QCOMPARE(optNo->isChecked(), !yes);
    const int yesWidth = pixelsToTwips(run.prompt()->fontMetrics().horizontalAdvance(u"Yes"_s));
    const QList<int> tops = PromptLayout::yesNoTops();
    // Written out as numbers, 1320 and 1680, so that a change to the layout constants is noticed
    // here instead of moving both sides of the comparison.
    QCOMPARE(tops, (QList<int>{1005 + 270 + 45, 1005 + 270 + 45 + 270 + 90}));
    QCOMPARE(optYes->y(), twipsToPixels(tops[0]));
    QCOMPARE(optNo->y(), twipsToPixels(tops[1]));
    // Centred by the width of "Yes" alone; "No" takes the same left edge and isn't centred by
    // itself.
    QCOMPARE(optYes->x(), twipsToPixels(qRound((PromptLayout::Width - yesWidth) / 2.0)));
    QCOMPARE(optNo->x(), optYes->x());
    QVERIFY(!run.child<QRadioButton>(u"MyOption(3)"_s)->isVisible());
}

// A question gets an empty line above it while its measured width stays below twice
// PromptLayout::Width. The two calls of labelText pass widths one twip to either side of that
// limit; the limit itself isn't covered.
void tst_FrmExecute::shortQuestionStartsOnTheSecondLine()
{
    Run run(u"<PROMPT> FB,X,\"Name?\",\"a\"\n<X>\n"_s);
    QCOMPARE(run.child<QLabel>(u"MyLabel"_s)->text(), u"\nName?"_s);
    const QString longQuestion = u"word "_s.repeated(400).trimmed();
    QCOMPARE(PromptLayout::labelText(longQuestion, 2 * PromptLayout::Width + 1), longQuestion);
    QCOMPARE(PromptLayout::labelText(u"q"_s, 2 * PromptLayout::Width - 1), u"\nq"_s);
}

void tst_FrmExecute::longQuestionScrolls_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("down"); // a vertical scroll bar
    QTest::addColumn<bool>("across");

    QTest::newRow("short") << u"Name?"_s << false << false;
    QTest::newRow("a few lines") << u"Which name? "_s.repeated(12).trimmed() << false << false;
    QTest::newRow("many lines") << u"Which name does the form take? "_s.repeated(40).trimmed()
                                << true << false;
    // A single word of 300 letters can't be wrapped, so it needs the horizontal bar and still fits
    // in height.
    QTest::newRow("a word wider than the label") << u"x"_s.repeated(300) << false << true;
}

void tst_FrmExecute::longQuestionScrolls()
{
    QFETCH(QString, question);
    QFETCH(bool, down);
    QFETCH(bool, across);
    // The same question twice: the second one starts at the top again.
    Run run(u"<PROMPT> FB,A,\"%1\",\"a\"\n<PROMPT> FB,B,\"%1\",\"b\"\n<A><B>\n"_s.arg(question));
    auto *area = run.prompt()->findChild<QScrollArea *>();
    auto *label = run.child<QLabel>(u"MyLabel"_s);
    // The label has to be a direct child of the viewport, since the mapping further down goes from
    // the one to the other.
    QVERIFY(area && label && label->parentWidget() == area->viewport());
    QCOMPARE(area->geometry(), twipsRect(PromptLayout::LabelLeft, 0, PromptLayout::LabelWidth,
                                         PromptLayout::LabelHeight));
    // Only the end is compared, because a short question has a line break in front.
    QVERIFY(label->text().endsWith(question));
    // Delivers the pending layout and resize events. Without this the scroll bars could still show
    // the state before the question was set.
    QCoreApplication::sendPostedEvents();
    QScrollBar *vertical = area->verticalScrollBar();
    QScrollBar *horizontal = area->horizontalScrollBar();
    QCOMPARE(vertical->isVisible(), down);
    QCOMPARE(horizontal->isVisible(), across);
    QCOMPARE(vertical->maximum() > 0, down);
    QCOMPARE(horizontal->maximum() > 0, across);
    // Tab stops at the question only when there is more of it to see.
    QCOMPARE(area->focusPolicy() == Qt::StrongFocus, down || across);
    // The label is as large as its text, and scrolled to its end it shows its last corner.
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    vertical->setValue(vertical->maximum());
    horizontal->setValue(horizontal->maximum());
    // The visible part of the label in the label's own coordinates. If it contains the bottom
    // right corner after scrolling to both ends, no text is out of reach.
    const QRect shown(label->mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
    QVERIFY(shown.contains(label->rect().bottomRight()));

    run.click(frmExecute::Next);
    // Both questions have the same text and so the same scroll range. A value of 0 therefore comes
    // from a reset and not from a range that shrank.
    QCOMPARE(vertical->value(), 0);
    QCOMPARE(horizontal->value(), 0);
}

void tst_FrmExecute::cutCaptionShowsItsTextAsTooltip_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("cut");

    const QString wide = u"A choice far wider than the dialog "_s.repeated(8).trimmed();
    for (const QString &type : {u"SS"_s, u"MS"_s}) {
        QTest::addRow("%s, short", qPrintable(type)) << type << u"Short"_s << false;
        QTest::addRow("%s, wide", qPrintable(type)) << type << wide << true;
    }
}

// The tooltip appears only where the caption doesn't fit, and then holds the whole caption. A
// caption that fits must leave it empty.
void tst_FrmExecute::cutCaptionShowsItsTextAsTooltip()
{
    QFETCH(QString, type);
    QFETCH(QString, caption);
    QFETCH(bool, cut);
    // The second question reuses the controls with short captions only.
    Run run(
        u"<PROMPT> %1,X,\"Which?\",\"%2\",\"Other\",1\n"
        "<PROMPT> %1,Y,\"Then?\",\"One\",\"Two\",1\n"
        "<IF> X = \"Other\" THEN\n<ENDIF>\n<IF> Y = \"One\" THEN\n<ENDIF>\n"_s.arg(type, caption));
    const QString kind = type == u"MS"_s ? u"MyCheck(%1)"_s : u"MyOption(%1)"_s;
    auto *first = run.child<QAbstractButton>(kind.arg(1));
    QCOMPARE(first->text(), caption);
    QCOMPARE(first->toolTip(), cut ? caption : QString());
    QCOMPARE(run.child<QAbstractButton>(kind.arg(2))->toolTip(), QString());

    run.click(frmExecute::Next);
    QCOMPARE(first->text(), u"One"_s);
    // The same button now has a short caption, so the tooltip of the earlier question must have
    // been cleared.
    QCOMPARE(first->toolTip(), QString());
}

// Back and Start are enabled only once there is an earlier question. From the second question both
// lead to the first; the Enter test below tells them apart from the third.
void tst_FrmExecute::backAndStartFromTheSecondQuestion()
{
    Run run(u"<PROMPT> FB,A,\"First?\",\"a\"\n<PROMPT> FB,B,\"Second?\",\"b\"\n<A><B>\n"_s);
    QVERIFY(!run.button(frmExecute::Back)->isEnabled());
    QVERIFY(!run.button(frmExecute::Start)->isEnabled());
    run.click(frmExecute::Next);
    QCOMPARE(run.child<QLabel>(u"MyLabel"_s)->text(), u"\nSecond?"_s);
    QVERIFY(run.button(frmExecute::Back)->isEnabled());
    QVERIFY(run.button(frmExecute::Start)->isEnabled());
    run.click(frmExecute::Start);
    QCOMPARE(run.child<QLabel>(u"MyLabel"_s)->text(), u"\nFirst?"_s);
    QVERIFY(!run.button(frmExecute::Back)->isEnabled());
}

void tst_FrmExecute::notesButtonOnlyWithUsageNotes()
{
    const QString text = u"<PROMPT> FB,A,\"First?\",\"a\"\n<A>\n"_s;
    {
        // Notes made only of blanks count as none. The block ends this run before the next one
        // begins.
        Run run(text, u"   "_s);
        // isHidden asks for the button's own state, so the answer doesn't depend on whether the
        // dialog around it is shown.
        QVERIFY(run.button(frmExecute::Notes)->isHidden());
        QCOMPARE(run.prompt()->windowTitle(), u"Executing 'Test'"_s);
    }
    Run run(text, u"Read me"_s);
    QVERIFY(!run.button(frmExecute::Notes)->isHidden());
}

void tst_FrmExecute::enterInTheTextBoxActsAsNext()
{
    Run run(u"<PROMPT> FB,A,\"First?\",\"a\"\n<PROMPT> FB,B,\"Second?\",\"b\"\n<A>-<B>\n"_s);
    auto *line = run.child<QLineEdit>(u"MyText"_s);
    QVERIFY(line->isVisible());
    // The default is selected when the question opens, so the first key typed replaces it.
    // Otherwise the result would still contain the "a".
    QCOMPARE(line->selectedText(), u"a"_s);
    QVERIFY(run.button(frmExecute::Next)->isDefault());
    line->setFocus();
    QTest::keyClicks(line, u"typed"_s);
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(run.child<QLabel>(u"MyLabel"_s)->text(), u"\nSecond?"_s);
    run.click(frmExecute::Done);
    // The second answer is the untouched default "b". Lines of the result end in CR LF although
    // the wizard text uses a plain line feed.
    QCOMPARE(run.engine.Result(), u"typed-b\r\n"_s);
}

void tst_FrmExecute::enterPressesTheFocusedButton_data()
{
    // The third of four questions is asked, so that every button is enabled; "third" declares
    // it and uses its answer, "outcome" is the question then shown or what became of the run.
    QTest::addColumn<QString>("third");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("outcome");

    // These texts are inserted after "<PROMPT> ", and the use of C in each of them is what makes
    // the engine ask the question.
    const QString text = u"FB,C,\"Third?\",\"c\"\n<C>"_s;
    // The %1 stays open for the choices of each row: seven of them bring up the list, two the
    // buttons.
    const QString single = u"SS,C,\"Third?\",%1,1\n<C>"_s;
    const QString multiple = u"MS,C,\"Third?\",%1,1\n<IF> C = \"Choice number 1\" THEN\n<ENDIF>"_s;
    QTest::newRow("Next") << text << u"MyCommand(2)"_s << u"Fourth?"_s;
    QTest::newRow("Back") << text << u"MyCommand(1)"_s << u"Second?"_s;
    QTest::newRow("Start") << text << u"MyCommand(5)"_s << u"First?"_s;
    QTest::newRow("Done") << text << u"MyCommand(3)"_s << u"results"_s;
    QTest::newRow("Cancel") << text << u"MyCommand(0)"_s << u"ended"_s;
    QTest::newRow("Notes") << text << u"MyCommand(4)"_s << u"notes"_s;
    QTest::newRow("one-line text box") << text << u"MyText"_s << u"Fourth?"_s;
    QTest::newRow("list") << single.arg(choices(7)) << u"MyList"_s << u"Fourth?"_s;
    QTest::newRow("multiple list") << multiple.arg(choices(7)) << u"MyMSList"_s << u"Fourth?"_s;
    QTest::newRow("option button") << single.arg(choices(2)) << u"MyOption(2)"_s << u"Fourth?"_s;
    QTest::newRow("check box") << multiple.arg(choices(2)) << u"MyCheck(1)"_s << u"Fourth?"_s;
    QTest::newRow("yes/no") << u"YN,C,\"Third?\",Yes\n<IF> C THEN\n<ENDIF>"_s << u"MyOption(1)"_s
                            << u"Fourth?"_s;
}

void tst_FrmExecute::enterPressesTheFocusedButton()
{
    QFETCH(QString, third);
    QFETCH(QString, focus);
    QFETCH(QString, outcome);
    // "Fourth?" is declared before the third question but asked after it, because D is used last.
    // That leaves a question for Next to reach, and gives Back and Start different targets.
    Run run(u"<PROMPT> FB,A,\"First?\",\"a\"\n<PROMPT> FB,B,\"Second?\",\"b\"\n"
            "<PROMPT> FB,D,\"Fourth?\",\"d\"\n<A><B>\n<PROMPT> %1\n<D>\n"_s.arg(third),
            u"Read me"_s);
    run.click(frmExecute::Next);
    run.click(frmExecute::Next);
    auto *label = run.child<QLabel>(u"MyLabel"_s);
    QCOMPARE(label->text(), u"\nThird?"_s);
    run.prompt()->activateWindow();
    // Keyboard focus is only reliable in an active window, so the test waits for it before it
    // moves the focus.
    QVERIFY(QTest::qWaitForWindowActive(run.prompt()));
    auto *target = run.child<QWidget>(focus);
    QVERIFY(target && target->isVisible() && target->isEnabled());
    // The focus comes from Cancel, which hands Enter back to Next when it leaves.
    run.button(frmExecute::Cancel)->setFocus();
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);

    // Closes the notes window that a button may open; ends with this test.
    QString notesTitle;
    // A local timer rather than a static single shot: the handler writes to a local variable, and
    // a timer that never fired must not outlive it.
    QTimer closeNotes;
    closeNotes.setSingleShot(true);
    connect(&closeNotes, &QTimer::timeout, this, [&] {
        if (auto *shown = qobject_cast<frmProperties *>(QApplication::activeModalWidget())) {
            notesTitle = shown->windowTitle();
            shown->close();
        }
    });
    // Started before the key press, because the notes window is modal and the press returns only
    // after it has been closed.
    closeNotes.start(0);
    QTest::keyClick(target, Qt::Key_Return);
    if (outcome == u"results"_s) {
        QVERIFY(run.windows->results());
    } else if (outcome == u"ended"_s) {
        QVERIFY(!run.engine.Processing());
        QVERIFY(!run.windows->results());
    } else if (outcome == u"notes"_s) {
        QCOMPARE(notesTitle, u"'Test' - Notes"_s);
        QCOMPARE(label->text(), u"\nThird?"_s);
    } else {
        // An empty title proves that Enter didn't reach the Notes button on its way to the next
        // question.
        QVERIFY(notesTitle.isEmpty());
        QCOMPARE(label->text(), u"\n"_s + outcome);
    }
}

// Fills the model by hand instead of running a wizard, since the default needs a line break in it.
// The model must hold the question before the dialog presents it.
void tst_FrmExecute::multiLineDefaultOpensTheMultiLineBox()
{
    WizardClass engine;
    setTextWizard(engine, QString());
    PromptDialogModel &model = engine.promptDialog();
    model.load(u"Test"_s, QString());
    model.lightsOut(0);
    model.present(Decision::Text, u"Lines?"_s, {}, u"one\r\ntwo"_s);
    frmExecute dialog(&engine);
    dialog.present();
    auto *box = dialog.findChild<QPlainTextEdit *>(u"MyMLText"_s);
    QVERIFY(box->isVisible());
    QVERIFY(!dialog.findChild<QLineEdit *>(u"MyText"_s)->isVisible());
    QCOMPARE(box->toPlainText(), u"one\ntwo"_s);
    // The whole default is selected: three letters, one separator for the CR LF and three letters
    // make 7.
    QCOMPARE(box->textCursor().selectedText().size(), 7);
}

void tst_FrmExecute::starterReadMeAsksForTheSummaryInSeveralLines()
{
    // The database name applies beyond this test, and a failing QVERIFY leaves the function early,
    // so the guard restores it on every way out. Being declared before the run, it acts only after
    // the engine is gone.
    const auto restore = qScopeGuard([this] { dbSetDatabaseName(m_catalog.path()); });
    dbSetDatabaseName(QStringLiteral(KVRN_PROGRAM_DIR) + u"/KVRN97.MDB"_s);
    qint32 id = 0;
    QString error;
    QVERIFY2(WizardResolve(u"Documents\\Read Me File"_s, id, error), qPrintable(error));
    Run run(id);
    run.click(frmExecute::Next); // the application's name
    run.click(frmExecute::Next); // its version
    auto *box = run.child<QPlainTextEdit>(u"MyMLText"_s);
    QVERIFY(box && box->isVisible());
    QVERIFY(!run.child<QLineEdit>(u"MyText"_s)->isVisible());
    QVERIFY(box->toPlainText().contains(u'\n'));
    run.click(frmExecute::Cancel);
}

void tst_FrmExecute::doubleClickInTheListActsAsNext()
{
    Run run(u"<PROMPT> SS,X,\"Which?\",%1,1\n<X>\n"_s.arg(choices(7)));
    auto *list = run.child<QListWidget>(u"MyList"_s);
    // Row 3 is the fourth choice, different from the default 1, so the result shows that the
    // double click also selected the item.
    const QRect item = list->visualItemRect(list->item(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // Polls, because the results may open only after the double click has returned to the event
    // loop.
    QTRY_VERIFY(run.windows->results());
    QCOMPARE(run.engine.Result(), u"Choice number 4\r\n"_s);
}

// Turning Yes into No skips the block that uses S, so S is never asked and Next leads straight to
// the check boxes. There the click on the first clears the default "x" and the click on the second
// sets "y", which leaves "y chosen" as the only output line.
void tst_FrmExecute::answersReachTheResult()
{
    Run run(u"<PROMPT> YN,Y,\"Y?\",Yes\n<PROMPT> SS,S,\"S?\",\"a\",\"b\",\"c\",1\n"
            "<PROMPT> MS,M,\"M?\",\"x\",\"y\",\"z\",1\n"
            "<IF> Y THEN\n<S>\n<ENDIF>\n<IF> M = \"y\" THEN\ny chosen\n<ENDIF>\n"_s);
    run.child<QRadioButton>(u"MyOption(2)"_s)->click(); // No
    run.click(frmExecute::Next);
    QCOMPARE(run.prompt()->FormType(), Decision::MultipleSelect);
    run.child<QCheckBox>(u"MyCheck(1)"_s)->click();
    run.child<QCheckBox>(u"MyCheck(2)"_s)->click();
    run.click(frmExecute::Done);
    QVERIFY(run.windows->results());
    QCOMPARE(run.engine.Result(), u"y chosen\r\n"_s);
}

void tst_FrmExecute::cancelEndsTheRun()
{
    Run run(u"<PROMPT> FB,A,\"First?\",\"a\"\n<A>\n"_s);
    // Cancelling may delete the dialog. The guarded pointer then turns null, and the test accepts
    // a deleted dialog as well as a hidden one.
    QPointer<frmExecute> prompt = run.prompt();
    run.click(frmExecute::Cancel);
    QVERIFY(!run.engine.Processing());
    QVERIFY(run.engine.ReturnCode());
    QVERIFY(!prompt || !prompt->isVisible());
    QVERIFY(!run.windows->results());
}

void tst_FrmExecute::nextDialogOpensWhereTheLastOneClosed()
{
    const QString text = u"<PROMPT> FB,A,\"First?\",\"a\"\n<A>\n"_s;
    // Shared by both runs, so the place outlives the first engine and its windows.
    const auto places = std::make_shared<WindowPlaces>();
    QPoint place;
    {
        Run run(text, QString(), places);
        run.prompt()->move(123, 77);
        // Reads the position back instead of expecting 123, 77, as the platform may adjust a move.
        place = run.prompt()->pos();
        run.click(frmExecute::Cancel);
    }
    Run again(text, QString(), places);
    QCOMPARE(again.prompt()->pos(), place);
    // Places of a program of their own: centred.
    Run elsewhere(text);
    QVERIFY(elsewhere.prompt()->pos() != place);
}

void tst_FrmExecute::windowsServeTheirEngineWhateverTheCallerPassed()
{
    // A caller that passes Nothing (or another object) to Execute still gets a working run.
    WizardClass engine;
    EngineWindows *windows = EngineWindows::attach(engine);
    setTextWizard(engine, u"<PROMPT> FB,A,\"First?\",\"a\"\n<A>\n"_s);
    engine.Execute(nullptr);
    QVERIFY(windows->prompt());
    windows->prompt()->click(frmExecute::Done);
    QVERIFY(windows->results());
    QCOMPARE(engine.Result(), u"a\r\n"_s);
}

void tst_FrmExecute::notesShowTheUsageNotes()
{
    Run run(u"<PROMPT> FB,A,\"First?\",\"a\"\n<A>\n"_s, u"How to answer"_s);
    QString title;
    QString notes;
    // Has to be set up before the click: the notes window is modal, and only this handler closes
    // it so that the click can return.
    QTimer::singleShot(0, this, [&] {
        if (auto *shown = qobject_cast<frmProperties *>(QApplication::activeModalWidget())) {
            title = shown->windowTitle();
            notes = shown->Help;
            shown->close();
        }
    });
    run.click(frmExecute::Notes);
    QCOMPARE(title, u"'Test' - Notes"_s);
    QCOMPARE(notes, u"How to answer"_s);
    // Reading the notes neither ends the run nor moves it on; the same question is still open.
    QVERIFY(run.engine.Processing());
    QVERIFY(run.prompt()->isVisible());
    QCOMPARE(run.child<QLabel>(u"MyLabel"_s)->text(), u"\nFirst?"_s);
}

void tst_FrmExecute::activateAppBringsTheDialogBack()
{
    Run run(u"<PROMPT> FB,A,\"First?\",\"a\"\n<A>\n"_s);
    run.prompt()->showMinimized();
    // Window states may change with a delay, so both directions are polled. Without waiting here,
    // the check after ActivateApp could pass before the dialog was ever minimized.
    QTRY_VERIFY(run.prompt()->isMinimized());
    run.engine.ActivateApp();
    QTRY_VERIFY(!run.prompt()->isMinimized());
    QVERIFY(run.prompt()->isVisible());
}

QTEST_MAIN(tst_FrmExecute)
#include "tst_frmexecute.moc"
