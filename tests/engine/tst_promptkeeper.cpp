// The prompt dialog kept from one run for the next run of the program: the next run shows the
// same dialog, looking as a new one does.

#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "engine/ui/enginewindows.h"
#include "engine/ui/frmexecute.h"
#include "engine/ui/promptkeeper.h"
#include "engine/wizardclass.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One run with an engine of its own. Execute() returns while the question is still open, so a test
// carries on by clicking buttons; when the scope ends the engine is destroyed, while a keeper
// declared earlier lives on.
struct Run
{
    WizardClass engine;
    EngineWindows *windows;

    // The windows are attached in the initialiser list, before Execute() can ask its first
    // question. The engine has to stay the first member, because attach() already uses it.
    Run(const QString &name, const QString &text, const QString &notes,
        const WindowPlacesRef &places, PromptKeeper &keeper)
        : windows(EngineWindows::attach(engine, nullptr, places, &keeper))
    {
        setTextWizard(engine, text);
        engine.setName(name);
        engine.setUsageNotes(notes);
        engine.Execute(&engine);
    }
    frmExecute *prompt() const { return windows->prompt(); }
    QPushButton *button(frmExecute::Button b) const
    {
        // Buttons are found by object name, which carries the number of the enum value;
        // findChild() gives null when the dialog has no such child.
        return prompt()->findChild<QPushButton *>(u"MyCommand(%1)"_s.arg(int(b)));
    }
    void click(frmExecute::Button b) const { QTest::mouseClick(button(b), Qt::LeftButton); }
};

const QString TwoLines
    = u"<PROMPT> FB,A,\"First?\",\"a\"\n<PROMPT> FB,B,\"Second?\",\"b\"\n<A><B>\n"_s;
// A multiple select, so that the first dialog has check boxes which the next run, asking for a
// line of text, must not show.
const QString Checks = u"<PROMPT> MS,M,\"M?\",\"x\",\"y\",\"z\",1\n<M>\n"_s;
const QString Line = u"<PROMPT> FB,N,\"Name?\",\"Form1\"\n<N>\n"_s;

} // namespace

class tst_PromptKeeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextRunShowsTheKeptDialogAsNew_data();
    void nextRunShowsTheKeptDialogAsNew();
    void dialogOfOtherPlacesIsNotTaken();
    void keeperDeletesTheDialogItHolds();

private:
    // Shared by the tests of this class: it exists before the first one starts and goes after the
    // last one ends.
    TestCatalog m_catalog;
};

void tst_PromptKeeper::nextRunShowsTheKeptDialogAsNew_data()
{
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<bool>("firstNotes");
    QTest::addColumn<bool>("stepOnce"); // the first run answers one question before it ends
    QTest::addColumn<bool>("minimise"); // the first run's dialog is minimised when it ends
    QTest::addColumn<int>("end");       // the button that ends the first run

    QTest::newRow("cancelled at its second question, with notes")
        << TwoLines << true << true << false << int(frmExecute::Cancel);
    QTest::newRow("check boxes answered with Done")
        << Checks << false << false << false << int(frmExecute::Done);
    QTest::newRow("cancelled while minimised")
        << Checks << true << false << true << int(frmExecute::Cancel);
}

void tst_PromptKeeper::nextRunShowsTheKeptDialogAsNew()
{
    QFETCH(QString, firstText);
    QFETCH(bool, firstNotes);
    QFETCH(bool, stepOnce);
    QFETCH(bool, minimise);
    QFETCH(int, end);

    const auto places = std::make_shared<WindowPlaces>();
    PromptKeeper keeper;
    // Turns null when the dialog is deleted, which lets the checks after the block tell a hidden
    // dialog from a deleted one.
    QPointer<frmExecute> first;
    QPoint closedAt;
    {
        Run run(u"First"_s, firstText, firstNotes ? u"Read me"_s : QString(), places, keeper);
        first = run.prompt();
        QVERIFY(first);
        first->move(140, 90);
        if (stepOnce)
            run.click(frmExecute::Next);
        if (minimise)
            first->showMinimized();
        // Read before the click that ends the run and, in the minimised row, after
        // showMinimized(), so it is the position the dialog has as it closes.
        closedAt = first->pos();
        run.click(frmExecute::Button(end));
        QVERIFY(!run.engine.Processing());
    }
    // The first engine is destroyed by now, and the dialog must have outlived it.
    QVERIFY(first);
    QVERIFY(first->isHidden());

    Run second(u"Second"_s, Line, QString(), places, keeper);
    QCOMPARE(second.prompt(), first.data());
    frmExecute *dialog = second.prompt();
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isMinimized());
    QCOMPARE(dialog->pos(), closedAt);
    QCOMPARE(dialog->windowTitle(), u"Executing 'Second'"_s);
    QVERIFY(dialog->Parent == &second.engine);
    // Two of the rows give the first run notes and the second run has none, so a button left over
    // from before would show up here.
    QVERIFY(second.button(frmExecute::Notes)->isHidden());
    QVERIFY(!second.button(frmExecute::Back)->isEnabled());
    QVERIFY(!second.button(frmExecute::Start)->isEnabled());
    QCOMPARE(dialog->findChild<QLabel *>(u"MyLabel"_s)->text(), u"\nName?"_s);
    auto *box = dialog->findChild<QLineEdit *>(u"MyText"_s);
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), u"Form1"_s);
    QVERIFY(!dialog->findChild<QPlainTextEdit *>(u"MyMLText"_s)->isVisible());
    for (const QCheckBox *check : dialog->findChildren<QCheckBox *>())
        QVERIFY(!check->isVisible());
    // Its buttons answer the second run.
    box->setText(u"Form2"_s);
    second.click(frmExecute::Done);
    QCOMPARE(second.engine.Result(), u"Form2\r\n"_s);
}

void tst_PromptKeeper::dialogOfOtherPlacesIsNotTaken()
{
    PromptKeeper keeper;
    QPointer<frmExecute> first;
    {
        Run run(u"First"_s, Line, QString(), std::make_shared<WindowPlaces>(), keeper);
        first = run.prompt();
        run.click(frmExecute::Cancel);
    }
    Run second(u"Second"_s, Line, QString(), std::make_shared<WindowPlaces>(), keeper);
    // Checked first, because a missing second dialog would also differ from the first one and let
    // the comparison below pass.
    QVERIFY(second.prompt());
    QVERIFY(second.prompt() != first.data());
}

void tst_PromptKeeper::keeperDeletesTheDialogItHolds()
{
    QPointer<frmExecute> kept;
    {
        // Declared before the run and therefore destroyed after it: the engine goes first, then
        // the keeper with the dialog.
        PromptKeeper keeper;
        Run run(u"First"_s, Line, QString(), std::make_shared<WindowPlaces>(), keeper);
        kept = run.prompt();
        run.click(frmExecute::Cancel);
        QVERIFY(kept);
    }
    QVERIFY(!kept);
}

// The dialogs are widgets and need a QApplication, so the guiless main of the neighbouring tests
// will not do.
QTEST_MAIN(tst_PromptKeeper)
#include "tst_promptkeeper.moc"
