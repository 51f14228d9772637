/*
 * Drives the code block list and the code block editing dialog as a user would, then checks the
 * stored rows, the messages shown and the text a wizard run generates. Most tests build a Blocks,
 * which fills a catalog and answers message boxes, and then a List or a Detail, which shows a
 * dialog without blocking. Answers must be set before a dialog is built, because showing it can
 * already ask a question. Dialogs that the code under test opens are handled inside the onDialog
 * callback, while the call that opened them is still running.
 */
#include "editorwindow.h"

#include "support/dialoganswers.h"
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "core/catalogdb.h"
#include "core/codeblock.h"
#include "core/crlf.h"
#include "core/sqldatabase.h"
#include "core/ui/helpcontext.h"
#include "core/ui/toolbar.h"
#include "editor/developmentmenus.h"
#include "editor/ui/codeblockview.h"
#include "editor/ui/frmcodeblockdtl.h"
#include "editor/ui/frmcodeblocklist.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Finds a control by its object name. A missing one ends the whole run with its name, so callers
// use the pointer without a null check; renaming a control in a dialog breaks these tests here.
template<typename W>
W *childOf(const QWidget &dialog, const QString &name)
{
    W *w = dialog.findChild<W *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

QLineEdit *nameBox(const QWidget &d)
{
    return childOf<QLineEdit>(d, u"txtName"_s);
}
QLineEdit *promptBox(const QWidget &d)
{
    return childOf<QLineEdit>(d, u"txtPrompt"_s);
}
QCheckBox *overrideBox(const QWidget &d)
{
    return childOf<QCheckBox>(d, u"chkPrompt"_s);
}
QPlainTextEdit *textBox(const QWidget &d)
{
    return childOf<QPlainTextEdit>(d, u"txtMacro"_s);
}
QListWidget *listOf(const QWidget &d)
{
    return childOf<QListWidget>(d, u"MyList"_s);
}
// Clicks a button of the cmdAction group. In the editing dialog 0 saves and 1 closes; in the list
// 0 opens the block named in the box and 1 closes.
void press(const QWidget &d, int action)
{
    QTest::mouseClick(childOf<QPushButton>(d, u"cmdAction(%1)"_s.arg(action)), Qt::LeftButton);
}

// Gives the rows from top to bottom, so comparisons cover the order too.
QStringList texts(const QListWidget *list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all.append(list->item(i)->text());
    return all;
}

QString selected(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? u"<none>"_s : items.first()->text();
}

// The catalog's code blocks: name, question, override and text, one row each, by name.
QStringList blocks(const TestCatalog &catalog)
{
    // The columns of a row come joined by bars: a block without a question reads "Header||0|'
    // header". Sorting by name gives the tests fixed positions: Author at 0, Header at 1.
    return catalog.rows(u"select code_name, code_prompt, code_allow_ovr, code_default from "
                        "CodeBlock order by code_name"_s);
}

// A catalog with three code blocks: Author (asked, with a question), Header and Zeta.
struct Blocks
{
    // Declared first so that a catalog is in place before the constructor stores blocks in it.
    TestCatalog catalog;
    ScriptedMessages messages;
    QStringList plainMessages; // the texts shown in the platform's message box
    // The callback keeps `this`, so a Blocks has to stay where it was built; copying or moving it
    // would leave the callback with the old address.
    DialogAnswers answers{[this](QDialog &d) {
        answer(d);
    }};
    // May stay empty: answer() then leaves the dialog alone, which is what the tests that work in
    // a Detail of their own rely on.
    std::function<void(QDialog &)> onDialog; // the test's answer to any other dialog

    Blocks()
    {
        // Stored out of alphabetical order on purpose for the tests: a list that shows Author
        // first must have sorted. Only Author has the override flag and a question.
        storeCodeBlock(u"Header"_s, u"' header"_s);
        storeCodeBlock(u"Author"_s, u"Your Name"_s, true, u"Who wrote it?"_s);
        storeCodeBlock(u"Zeta"_s, u"z"_s);
    }
    void answer(QDialog &d)
    {
        // Message boxes are recorded and accepted at once, because an open one would hold up the
        // save that raised it. They don't reach onDialog.
        if (auto *box = qobject_cast<QMessageBox *>(&d)) {
            plainMessages.append(box->text());
            box->accept();
        } else if (onDialog) {
            onDialog(d);
        }
    }
    // The texts of the questions put through ScriptedMessages, in the order asked. Texts of plain
    // message boxes are kept apart in plainMessages.
    QStringList asked() const
    {
        QStringList all;
        for (const ScriptedMessages::Asked &a : messages.asked)
            all.append(a.text);
        return all;
    }
};

// An editing dialog shown as its callers show it, but not modally, so the test works in it.
struct Detail
{
    frmCodeBlockDtl dialog;
    Detail(const QString &name, bool modeNew)
    {
        // Both fields must be set before show(), since the dialog loads its block while being
        // shown.
        dialog.CodeBlockName = name;
        dialog.ModeNew = modeNew;
        dialog.show();
        QCoreApplication::processEvents(); // a dialog that did not load closes now
    }
    // Fills in everything but the name, which is typed separately because it may be locked.
    void enter(const QString &prompt, bool allowOverride, const QString &text)
    {
        promptBox(dialog)->setText(prompt);
        // A click toggles the box, so it is made only when the state differs. Clicking instead of
        // setting the state goes the way a user's change goes.
        if (overrideBox(dialog)->isChecked() != allowOverride)
            overrideBox(dialog)->click();
        // Tests write line ends as CR LF, as the catalog stores them, while the text box gives
        // back single line feeds; the conversion bridges the two.
        textBox(dialog)->setPlainText(toWidgetText(text));
    }
};

// The list dialog shown without blocking, with helpers that send real mouse events to its rows and
// its toolbar.
struct List
{
    frmCodeBlockList dialog;
    List()
    {
        dialog.show();
        QCoreApplication::processEvents();
    }
    QListWidget *list() const { return listOf(dialog); }
    void click(const QString &name) const
    {
        const QList<QListWidgetItem *> found = list()->findItems(name, Qt::MatchExactly);
        // Exactly one row must carry the name. A failure here leaves only this helper; Qt Test
        // still marks the test as failed.
        QVERIFY2(found.size() == 1, qPrintable(name));
        // Item views take mouse events on their viewport, and visualItemRect gives positions in
        // the viewport's coordinates, so both must be used together.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(found.first()).center());
    }
    void doubleClick(const QString &name) const
    {
        const QList<QListWidgetItem *> found = list()->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        const QPoint at = list()->visualItemRect(found.first()).center();
        // A plain click comes first, as in a user's double click, so the row is selected and its
        // name is in the box when the double click arrives.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    }
    void pressNew() const
    {
        auto *bar = childOf<Toolbar>(dialog, u"Toolbar"_s);
        // The middle of the first toolbar button: half a button to the right of its left edge and
        // half a button down.
        const QPoint at(bar->buttons().at(0).X + ToolbarButtonSize / 2, ToolbarButtonSize / 2);
        // The toolbar can ask for the cursor position apart from the events. This source reports
        // the point being pressed, so the outcome doesn't depend on where the real pointer is.
        bar->setCursorSource([bar, at] { return bar->mapToGlobal(at); });
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    }
};

// The generated text of a wizard that is only `text`, or its message when it fails.
QString runWizard(const QString &text, const QString &answers = QString())
{
    // The run is given no block texts; they come from the catalog, so it shows what a dialog
    // really stored.
    EngineRun run;
    run.text = text;
    run.answers = answers;
    const QJsonObject report = run.run();
    // A successful run gives the generated text and a failed one its message, so a test expecting
    // text shows the engine's reason when it fails.
    return report.value(u"returnCode"_s).toBool() ? report.value(u"result"_s).toString()
                                                  : report.value(u"msg"_s).toString();
}

} // namespace

// Each test makes its own catalog and dialogs, so none depends on rows or answers left by another.
class tst_CodeBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listShowsEveryBlockSorted();
    void newBlockNames_data();
    void newBlockNames();
    void editExisting();
    void storedTextReadsBackAsTyped_data();
    void storedTextReadsBackAsTyped();
    void overrideFlagAsksInTheRun();
    void editedTextRuns();
    void nameOfAnExistingBlockIsLocked();
    void openingAMissingName_data();
    void openingAMissingName();
    void emptyNameFromTheList();
    void closing_data();
    void closing();
    void failedUpdateLeavesTheEmptyRow();
    void newFromTheListSelectsIt();
    void openFromTheList();
    void deleting_data();
    void deleting();
    void deletingABlockInUse();
    void quotesInNames();
    void catalogThatCannotOpen();
    void lengthLimits();
    void resizingKeepsTheMargins();
    void codeBlocksCommand();
    void showCodeBlockOpensTheBlock();
    void helpContexts();
};

void tst_CodeBlocks::listShowsEveryBlockSorted()
{
    Blocks b;
    List l;
    QVERIFY(l.dialog.loaded());
    QCOMPARE(texts(l.list()), (QStringList{u"Author"_s, u"Header"_s, u"Zeta"_s}));
    // Loading selects no row, and the name box follows the selection, so it starts empty. The
    // click below fills it.
    QCOMPARE(selected(l.list()), u"<none>"_s);
    QCOMPARE(nameBox(l.dialog)->text(), QString());
    const QList<ToolbarButton> buttons = childOf<Toolbar>(l.dialog, u"Toolbar"_s)->buttons();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.at(0).PictureID, frmCodeBlockList::NewPicture);
    QCOMPARE(buttons.at(0).Tip, u"New CodeBlock"_s);
    l.click(u"Header"_s);
    QCOMPARE(nameBox(l.dialog)->text(), u"Header"_s);
    QVERIFY(b.messages.asked.isEmpty());
}

void tst_CodeBlocks::newBlockNames_data()
{
    QTest::addColumn<QString>("typed");
    // Decides which half of the test runs: with a message the save must be refused, without one it
    // must succeed.
    QTest::addColumn<QString>("message"); // empty: saved under `saved`
    QTest::addColumn<QString>("saved");

    const QString keyword = u"A code block name can not be a keyword or a numeric."_s;
    QTest::newRow("a name") << u"Footer"_s << QString() << u"Footer"_s;
    // Outer blanks are removed before the name is checked and stored, whereas a blank inside is an
    // error.
    QTest::newRow("blanks around it are dropped") << u"  Footer "_s << QString() << u"Footer"_s;
    QTest::newRow("an apostrophe") << u"O'Neil"_s << QString() << u"O'Neil"_s;
    QTest::newRow("a vertical bar") << u"A|B"_s << QString() << u"A|B"_s;
    QTest::newRow("empty") << QString() << u"A name entry is required."_s << QString();
    QTest::newRow("blanks only") << u"   "_s << u"A name entry is required."_s << QString();
    QTest::newRow("a keyword") << u"IF"_s << keyword << QString();
    // The keyword check covers short forms and ignores letter case.
    QTest::newRow("a keyword's short form, small letters") << u"nln"_s << keyword << QString();
    QTest::newRow("a number") << u"12"_s << keyword << QString();
    QTest::newRow("a signed decimal") << u"-2.5"_s << keyword << QString();
    QTest::newRow("a blank inside")
        << u"My Block"_s << u"A code block name can not contain spaces"_s << QString();
    // "header" collides with the stored Header, so names are compared without regard to case.
    QTest::newRow("a name in use, in other letters")
        << u"header"_s << u"A 'code block' with this name already exists."_s << QString();
}

void tst_CodeBlocks::newBlockNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, saved);
    Blocks b;
    const QStringList before = b.catalog.dump();
    Detail d(QString(), true);
    QVERIFY(d.dialog.loaded());
    QTest::keyClicks(nameBox(d.dialog), typed);
    // Question and text get outer blanks so that the success case can show them being removed.
    d.enter(u"  Which? "_s, true, u"  line 1\r\nline 2  "_s);
    press(d.dialog, 0);
    QVERIFY(b.messages.asked.isEmpty());
    if (!message.isEmpty()) {
        // A refused save leaves everything as it was: the dialog is open, still in new mode with
        // an editable name, and the catalog is identical, so the user can correct the name and try
        // again.
        QCOMPARE(b.plainMessages, QStringList{message});
        QVERIFY(d.dialog.isVisible());
        QVERIFY(d.dialog.ModeNew);
        QVERIFY(!nameBox(d.dialog)->isReadOnly());
        QVERIFY(!d.dialog.RefreshRequired);
        QCOMPARE(b.catalog.dump(), before);
        return;
    }
    QVERIFY(b.plainMessages.isEmpty());
    QVERIFY(!d.dialog.isVisible());
    // Saving turns the new block into an existing one. RefreshRequired and CodeBlockName are what
    // a caller reads afterwards, the first to know that a name was added, the second to know
    // which.
    QVERIFY(!d.dialog.ModeNew);
    QVERIFY(d.dialog.RefreshRequired);
    QCOMPARE(d.dialog.CodeBlockName, saved);
    // The question and the text lose their outer blanks.
    QCOMPARE(b.catalog.rows(u"select code_prompt, code_allow_ovr, code_default from CodeBlock "
                            "where code_name = "_s
                            + DBQuote(saved)),
             QStringList{u"Which?|1|line 1\r\nline 2"_s});
    // Opened again by the stored name in edit mode, which shows that it can be found even with an
    // apostrophe or a bar in it.
    Detail again(saved, false);
    QCOMPARE(nameBox(again.dialog)->text(), saved);
}

void tst_CodeBlocks::editExisting()
{
    Blocks b;
    Detail d(u"Author"_s, false);
    QVERIFY(d.dialog.loaded());
    QCOMPARE(nameBox(d.dialog)->text(), u"Author"_s);
    QCOMPARE(promptBox(d.dialog)->text(), u"Who wrote it?"_s);
    QVERIFY(overrideBox(d.dialog)->isChecked());
    QCOMPARE(textBox(d.dialog)->toPlainText(), u"Your Name"_s);
    d.enter(u"Your name?"_s, false, u"' by\r\n' The Team"_s);
    press(d.dialog, 0);
    QVERIFY(!d.dialog.isVisible());
    // Unlike a new block, an edited one leaves the flag false: its name hasn't changed, so a list
    // of names is still right.
    QVERIFY(!d.dialog.RefreshRequired);
    QVERIFY(b.messages.asked.isEmpty());
    QVERIFY(b.plainMessages.isEmpty());
    // The whole table is compared, so a save that touched a neighbouring block would fail too.
    QCOMPARE(blocks(b.catalog), (QStringList{u"Author|Your name?|0|' by\r\n' The Team"_s,
                                             u"Header||0|' header"_s, u"Zeta||0|z"_s}));
}

void tst_CodeBlocks::storedTextReadsBackAsTyped_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // the text when reopened
    // A bar is ordinary text in questions and texts and must not be taken for a separator when
    // read back.
    QTest::newRow("vertical bars") << u"a | b"_s << u"x = a | b\r\n|"_s << u"x = a | b\n|"_s;
    QTest::newRow("apostrophes") << u"Isn't it?"_s << u"' it's 'quoted'"_s << u"' it's 'quoted'"_s;
    // Trimming takes blanks only at the very ends. Here the ends are line breaks, so these stay
    // and shield the blanks around "body".
    QTest::newRow("blank lines around the text are kept, blanks are not")
        << QString() << u"\r\n  body  \r\n"_s << u"\n  body  \n"_s;
}

void tst_CodeBlocks::storedTextReadsBackAsTyped()
{
    QFETCH(QString, prompt);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Blocks b;
    {
        // The scope destroys the first dialog before the second opens, so the text shown then
        // comes from the catalog and not from a control.
        Detail d(u"Header"_s, false);
        d.enter(prompt, false, text);
        press(d.dialog, 0);
        QVERIFY(!d.dialog.isVisible());
    }
    Detail again(u"Header"_s, false);
    QCOMPARE(promptBox(again.dialog)->text(), prompt);
    QCOMPARE(textBox(again.dialog)->toPlainText(), shown);
}

void tst_CodeBlocks::overrideFlagAsksInTheRun()
{
    Blocks b;
    {
        Detail d(u"Header"_s, false);
        d.enter(u"Header line?"_s, true, u"' header"_s);
        press(d.dialog, 0);
    }
    EngineRun run;
    run.text = u"<Header>\n"_s;
    // The scripted answer supplies "' mine" for the one prompt. That text replaces the stored
    // block, and the result ends with CR LF although the wizard text has a bare line feed.
    run.answers = u"done ' mine\n"_s;
    const QJsonObject report = run.run();
    QVERIFY(report.value(u"returnCode"_s).toBool());
    const QJsonArray prompts = report.value(u"prompts"_s).toArray();
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(prompts.at(0)[u"question"_s].toString(), u"Header line?"_s);
    // The stored text is offered as the default answer, so with the flag on it is a suggestion
    // rather than the final text.
    QCOMPARE(prompts.at(0)[u"preselected"_s].toString(), u"' header"_s);
    QCOMPARE(report.value(u"result"_s).toString(), u"' mine\r\n"_s);

    // Turned off again: the text is taken without asking.
    {
        Detail d(u"Header"_s, false);
        // Only the flag changes and the question stays stored, so it is the flag, not the presence
        // of a question, that makes a run ask.
        overrideBox(d.dialog)->click();
        press(d.dialog, 0);
    }
    QCOMPARE(runWizard(u"<Header>\n"_s), u"' header\r\n"_s);
}

void tst_CodeBlocks::editedTextRuns()
{
    Blocks b;
    // The run before the edit is the baseline. The same wizard run after it gives the new lines,
    // so a block's text is read afresh for each run.
    QCOMPARE(runWizard(u"<Header>\nSub Main\n"_s), u"' header\r\nSub Main\r\n"_s);
    {
        Detail d(u"Header"_s, false);
        // A block of two lines takes the place of the single line <Header>, and Sub Main still
        // starts on its own line.
        d.enter(QString(), false, u"' Module: Main\r\n' Author: me"_s);
        press(d.dialog, 0);
    }
    QCOMPARE(runWizard(u"<Header>\nSub Main\n"_s),
             u"' Module: Main\r\n' Author: me\r\nSub Main\r\n"_s);
}

void tst_CodeBlocks::nameOfAnExistingBlockIsLocked()
{
    Blocks b;
    Detail d(u"  zeta "_s, false);
    // Found whatever its letters and blanks; shown as stored.
    QCOMPARE(nameBox(d.dialog)->text(), u"Zeta"_s);
    QVERIFY(nameBox(d.dialog)->isReadOnly());
    // Typing into the locked box has no effect, so an existing block can't be renamed through this
    // dialog.
    QTest::keyClicks(nameBox(d.dialog), u"Renamed"_s);
    QCOMPARE(nameBox(d.dialog)->text(), u"Zeta"_s);
    d.enter(u"q"_s, false, u"z2"_s);
    press(d.dialog, 0);
    // The save went to the stored Zeta, although the dialog was opened with "  zeta ".
    QCOMPARE(blocks(b.catalog).last(), u"Zeta|q|0|z2"_s);

    // A new block's name is free until its first save, then locked.
    Detail n(QString(), true);
    QTest::keyClicks(nameBox(n.dialog), u"First"_s);
    // First is typed and wiped before the save. The count below is 1, so nothing was stored while
    // typing, only the name present at the save.
    nameBox(n.dialog)->clear();
    QTest::keyClicks(nameBox(n.dialog), u"Second"_s);
    // Called directly instead of pressing the button, which would also close the dialog; this way
    // the lock can be seen.
    QVERIFY(n.dialog.CodeBlockSave());
    QVERIFY(nameBox(n.dialog)->isReadOnly());
    QCOMPARE(b.catalog.value(u"select count(*) from CodeBlock where code_name in ('First', "
                             "'Second')"_s),
             u"1"_s);
    QCOMPARE(b.catalog.value(u"select code_name from CodeBlock where code_name = 'Second'"_s),
             u"Second"_s);
}

void tst_CodeBlocks::openingAMissingName_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes: a new block of that name") << int(MessageResponse::Yes);
    QTest::newRow("No: the dialog closes") << int(MessageResponse::No);
}

void tst_CodeBlocks::openingAMissingName()
{
    QFETCH(int, answer);
    Blocks b;
    // Has to be in place before the next line: showing the dialog asks the question, so building
    // the Detail already uses the answer.
    b.messages.answers = {answer};
    Detail d(u"Footer"_s, false);
    QCOMPARE(b.messages.asked.size(), 1);
    QCOMPARE(b.messages.asked.at(0).text,
             u"Code block does not exist, would you like to create a new code block with this "
             "name?"_s);
    QCOMPARE(b.messages.asked.at(0).buttons, 4);
    QCOMPARE(b.messages.asked.at(0).title, u"Code Block Maintenance"_s);
    if (answer == MessageResponse::No) {
        // Answering No makes loading fail, and the dialog closes by itself once the pending events
        // have run.
        QVERIFY(!d.dialog.loaded());
        QVERIFY(!d.dialog.isVisible());
        return;
    }
    QVERIFY(d.dialog.loaded());
    // The dialog was opened in edit mode; Yes switches it to new mode with the asked name filled
    // in. The name can still be changed, since no row exists yet.
    QVERIFY(d.dialog.ModeNew);
    QCOMPARE(nameBox(d.dialog)->text(), u"Footer"_s);
    QVERIFY(!nameBox(d.dialog)->isReadOnly());
    d.enter(QString(), false, u"' end"_s);
    press(d.dialog, 0);
    QVERIFY(d.dialog.RefreshRequired);
    QCOMPARE(runWizard(u"<Footer>\n"_s), u"' end\r\n"_s);
}

void tst_CodeBlocks::emptyNameFromTheList()
{
    Blocks b;
    b.messages.answers = {MessageResponse::Yes};
    // The checks below run in a callback. This flag proves that it was reached, because a dialog
    // that failed to open would otherwise pass unnoticed.
    bool tried = false;
    b.onDialog = [&](QDialog &d) {
        if (auto *detail = qobject_cast<frmCodeBlockDtl *>(&d)) {
            QVERIFY(detail->ModeNew);
            QCOMPARE(nameBox(*detail)->text(), QString());
            // Yes to creating a block without a name only opens the dialog; the save still refuses
            // the empty name and leaves the dialog open.
            press(*detail, 0);
            QVERIFY(detail->isVisible());
            tried = true;
        }
    };
    List l;
    // The box is empty because no row is selected. Opening it asks the same question as a name
    // that doesn't exist.
    press(l.dialog, 0);
    QVERIFY(tried);
    QCOMPARE(b.asked(), QStringList{u"Code block does not exist, would you like to create a new "
                                    "code block with this name?"_s});
    QCOMPARE(b.plainMessages, QStringList{u"A name entry is required."_s});
    QCOMPARE(texts(l.list()), (QStringList{u"Author"_s, u"Header"_s, u"Zeta"_s}));
}

void tst_CodeBlocks::closing_data()
{
    // Each row changes one thing, so every field is shown to count as a change on its own.
    QTest::addColumn<QString>("change"); // prompt, override, text, name or none
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("stored");

    const QString kept = u"Author|Who wrote it?|1|Your Name"_s;
    // The answer 0 is a filler in the rows that expect no question.
    QTest::newRow("unchanged: no question") << u"none"_s << 0 << false << true << kept;
    QTest::newRow("the question changed, Yes: saved")
        << u"prompt"_s << int(MessageResponse::Yes) << true << true << u"Author|Who?|1|Your Name"_s;
    QTest::newRow("only the override box changed, No: not saved")
        << u"override"_s << int(MessageResponse::No) << true << true << kept;
    QTest::newRow("the text changed, Cancel: the dialog stays")
        << u"text"_s << int(MessageResponse::Cancel) << true << false << kept;
    // The dialog compares values with what was loaded: setting the text to "Your Name" again isn't
    // a change, though the control was written to.
    QTest::newRow("the text typed back as it was: no question")
        << u"same text"_s << 0 << false << true << kept;
}

void tst_CodeBlocks::closing()
{
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(bool, closes);
    QFETCH(QString, stored);
    Blocks b;
    b.messages.answers = {answer};
    Detail d(u"Author"_s, false);
    if (change == u"prompt")
        promptBox(d.dialog)->setText(u"Who?"_s);
    else if (change == u"override")
        overrideBox(d.dialog)->click();
    else if (change == u"text")
        QTest::keyClicks(textBox(d.dialog), u"!"_s);
    else if (change == u"same text")
        textBox(d.dialog)->setPlainText(u"Your Name"_s);
    press(d.dialog, 1);
    if (asks) {
        QCOMPARE(b.messages.asked.size(), 1);
        QCOMPARE(b.messages.asked.at(0).text, u"CodeBlock has not been saved, save changes?"_s);
        QCOMPARE(b.messages.asked.at(0).buttons, 515);
        QCOMPARE(b.messages.asked.at(0).title, u"CodeBlock - Maintenance"_s);
    } else {
        QVERIFY(b.messages.asked.isEmpty());
    }
    // Cancel is the only answer in the table that keeps the dialog open; Yes and No both close it,
    // with and without storing.
    QCOMPARE(!d.dialog.isVisible(), closes);
    // Row 0 is Author. After Yes it reads "Author|Who?|1|Your Name", after No or Cancel it is as
    // it was before.
    QCOMPARE(blocks(b.catalog).at(0), stored);

    // The window's own close asks the same.
    if (!closes) {
        // The change is still unsaved after Cancel, so closing the window must ask a second time.
        // No then lets it close.
        b.messages.answers = {MessageResponse::No};
        d.dialog.close();
        QCOMPARE(b.messages.asked.size(), 2);
        QVERIFY(!d.dialog.isVisible());
    }
}

void tst_CodeBlocks::failedUpdateLeavesTheEmptyRow()
{
    // Each statement of the save fails in turn: the save is refused before the insert with
    // the catalog unchanged, or after it with the empty row left and the name locked.
    bool sawEmptyRow = false;
    bool succeeded = false;
    // n moves the failure one statement further each round. The first n beyond the last statement
    // of the save lets it succeed and ends the loop; 30 is only a bound in case that doesn't
    // happen.
    for (int n = 1; n <= 30 && !succeeded; ++n) {
        // A fresh catalog for each round, because a failed save can leave a row that would make
        // the next one a duplicate.
        Blocks b;
        const QStringList before = b.catalog.dump();
        Detail d(QString(), true);
        QTest::keyClicks(nameBox(d.dialog), u"Footer"_s);
        d.enter(u"End?"_s, true, u"' end"_s);
        // Armed after the dialog has loaded and the fields are filled, so the count starts with
        // the save's own statements.
        sqlFailNthStatement(n);
        succeeded = d.dialog.CodeBlockSave();
        // Switched off before the catalog is read below, or a check's own query could be the one
        // to fail.
        sqlFailNthStatement(0);
        const QByteArray where = "failing statement " + QByteArray::number(n);
        // Whatever statement failed, the save must have closed each login it opened; a depth left
        // above 0 would carry over into later calls.
        QVERIFY2(dbLoginDepth() == 0, where.constData());
        const QString row = b.catalog.value(u"select code_prompt || '/' || code_allow_ovr || "
                                            "'/' || code_default from CodeBlock where code_name "
                                            "= 'Footer'"_s);
        if (succeeded) {
            QCOMPARE(row, u"End?/1/' end"_s);
            break;
        }
        QCOMPARE(b.plainMessages.size(), 1);
        QVERIFY2(b.plainMessages.at(0).contains(u"disk I/O error"_s), where.constData());
        // New mode still on means that the insert didn't take effect, so the dump must be
        // unchanged and the name free.
        if (d.dialog.ModeNew) {
            QCOMPARE(b.catalog.dump(), before);
            QVERIFY(!nameBox(d.dialog)->isReadOnly());
        } else {
            sawEmptyRow = true;
            // Question, flag and text joined by slashes: "/0/" is an empty question, a flag of 0
            // and an empty text. The insert creates such a row, and a later statement fills it.
            QCOMPARE(row, u"/0/"_s);
            QVERIFY(nameBox(d.dialog)->isReadOnly());
            // Set although the save failed, because the catalog now holds a name that a list
            // doesn't show yet.
            QVERIFY(d.dialog.RefreshRequired);
            // Saving again writes the values into the row left behind.
            QVERIFY(d.dialog.CodeBlockSave());
            QCOMPARE(b.catalog.value(u"select code_default from CodeBlock where code_name = "
                                     "'Footer'"_s),
                     u"' end"_s);
        }
    }
    QVERIFY(succeeded);
    // Without this the loop could pass with failures before the insert only, leaving the
    // half-finished save untested.
    QVERIFY(sawEmptyRow);
}

void tst_CodeBlocks::newFromTheListSelectsIt()
{
    Blocks b;
    // Pressing New runs the editing dialog modally, so it has to be filled in and saved from here
    // before pressNew can return.
    b.onDialog = [&](QDialog &d) {
        if (auto *detail = qobject_cast<frmCodeBlockDtl *>(&d)) {
            QVERIFY(detail->ModeNew);
            QTest::keyClicks(nameBox(*detail), u"Footer"_s);
            press(*detail, 0);
        }
    };
    List l;
    l.pressNew();
    QCOMPARE(b.answers.shown, QStringList{u"frmCodeBlockDtl"_s});
    // The list is read again after the save. Footer appears at its sorted place and not at the
    // end, and the selection and the name box move to it.
    QCOMPARE(texts(l.list()), (QStringList{u"Author"_s, u"Footer"_s, u"Header"_s, u"Zeta"_s}));
    QCOMPARE(selected(l.list()), u"Footer"_s);
    QCOMPARE(nameBox(l.dialog)->text(), u"Footer"_s);
    QVERIFY(b.messages.asked.isEmpty());
}

void tst_CodeBlocks::openFromTheList()
{
    Blocks b;
    QString opened;
    b.onDialog = [&](QDialog &d) {
        if (auto *detail = qobject_cast<frmCodeBlockDtl *>(&d)) {
            // Taken from the dialog itself, to check that the double click passed on the name of
            // the row it hit.
            opened = detail->CodeBlockName;
            QVERIFY(!detail->ModeNew);
            textBox(*detail)->setPlainText(u"' new header"_s);
            press(*detail, 0);
        }
    };
    List l;
    l.doubleClick(u"Header"_s);
    QCOMPARE(opened, u"Header"_s);
    QCOMPARE(blocks(b.catalog).at(1), u"Header||0|' new header"_s);
    // The Open button with a typed name, which the list does not hold.
    b.messages.answers = {MessageResponse::No};
    // The box accepts a name that no row has. Open uses the box and not the selected row, which is
    // still Header.
    nameBox(l.dialog)->setText(u"Other"_s);
    press(l.dialog, 0);
    // One question in total: opening Header by double click asked nothing, and the answer No for
    // Other added no row.
    QCOMPARE(b.asked().size(), 1);
    QCOMPARE(texts(l.list()), (QStringList{u"Author"_s, u"Header"_s, u"Zeta"_s}));
}

void tst_CodeBlocks::deleting_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("selected");

    const QStringList three{u"Author"_s, u"Header"_s, u"Zeta"_s};
    // Author leaves position 0 and Header moves up into it, so the selection keeps its position,
    // not its name.
    QTest::newRow("the first: the next one stands in its place")
        << three << u"Author"_s << int(MessageResponse::Yes) << QStringList{u"Header"_s, u"Zeta"_s}
        << u"Header"_s;
    // Position 2 no longer exists after the deletion, so the selection falls back to 1, now the
    // last row.
    QTest::newRow("the last: the new last is selected")
        << three << u"Zeta"_s << int(MessageResponse::Yes) << QStringList{u"Author"_s, u"Header"_s}
        << u"Header"_s;
    QTest::newRow("the only one: nothing selected")
        << QStringList{u"Header"_s} << u"Header"_s << int(MessageResponse::Yes) << QStringList()
        << u"<none>"_s;
    QTest::newRow("answered No: nothing deleted")
        << three << u"Header"_s << int(MessageResponse::No) << three << u"Header"_s;
}

void tst_CodeBlocks::deleting()
{
    QFETCH(QStringList, names);
    QFETCH(QString, deleted);
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    QFETCH(QString, selected);
    Blocks b;
    // Blocks stores three blocks; those a row doesn't name are deleted before the list is built,
    // which is how the single-block case comes about.
    for (const QString &name : {u"Author"_s, u"Header"_s, u"Zeta"_s}) {
        if (!names.contains(name)) {
            QString error;
            QVERIFY(codeBlockDelete(name, error));
        }
    }
    b.messages.answers = {answer};
    List l;
    l.click(deleted);
    // The key goes to the list itself, where the click has just selected the row to delete.
    QTest::keyClick(l.list(), Qt::Key_Delete);
    QCOMPARE(b.messages.asked.size(), 1);
    QCOMPARE(b.messages.asked.at(0).text, u"Delete codeblock '"_s + deleted + u"'"_s);
    QCOMPARE(b.messages.asked.at(0).buttons, 292);
    QCOMPARE(b.messages.asked.at(0).title, u"CodeBlock - Delete"_s);
    QCOMPARE(texts(l.list()), left);
    // The fetched variable hides the helper of the same name; the leading :: reaches the function.
    QCOMPARE(::selected(l.list()), selected);
    QStringList stored;
    // Cuts each row down to its first field, the name, so that catalog and list are held against
    // the same expected names.
    for (const QString &row : blocks(b.catalog))
        stored.append(row.section(u'|', 0, 0));
    QCOMPARE(stored, left);
}

void tst_CodeBlocks::deletingABlockInUse()
{
    Blocks b;
    storeWizard(u"Module"_s, u"<Header>\nSub Main\n"_s);
    // Proves that the block works before it is deleted, so the failure below is due to the
    // deletion.
    QCOMPARE(runWizard(u"<Header>\n"_s), u"' header\r\n"_s);
    b.messages.answers = {MessageResponse::Yes};
    List l;
    l.click(u"Header"_s);
    QTest::keyClick(l.list(), Qt::Key_Delete);
    // Only the question: the wizards that use it are not looked at.
    QCOMPARE(b.asked(), QStringList{u"Delete codeblock 'Header'"_s});
    // The use of a deleted block comes to light when a wizard runs: the run fails and names the
    // block. The wizard Module that refers to it stays in the catalog.
    QCOMPARE(runWizard(u"<Header>\n"_s), u"Unable to find definition for 'Header'"_s);
    QCOMPARE(b.catalog.value(u"select count(*) from Wizard where wzd_name = 'Module'"_s), u"1"_s);
}

void tst_CodeBlocks::quotesInNames()
{
    Blocks b;
    QVERIFY(storeCodeBlock(u"O'Neil's"_s, u"' by O'Neil"_s));
    // Put into a statement without doubling its quotes, this name would end the string early and
    // add a condition that is true for every row, so a delete would empty the table.
    QVERIFY(storeCodeBlock(u"x' or '1'='1"_s, u"never all"_s));
    QString opened;
    b.onDialog = [&](QDialog &d) {
        if (auto *detail = qobject_cast<frmCodeBlockDtl *>(&d)) {
            opened = textBox(*detail)->toPlainText();
            // Closes the dialog unchanged, so there is no question about saving and the double
            // click can return.
            press(*detail, 1);
        }
    };
    List l;
    l.doubleClick(u"O'Neil's"_s);
    QCOMPARE(opened, u"' by O'Neil"_s);
    b.messages.answers = {MessageResponse::Yes};
    l.click(u"x' or '1'='1"_s);
    QTest::keyClick(l.list(), Qt::Key_Delete);
    QCOMPARE(texts(l.list()), (QStringList{u"Author"_s, u"Header"_s, u"O'Neil's"_s, u"Zeta"_s}));
    // Three blocks from the fixture and two added here make five; one deletion leaves four.
    QCOMPARE(b.catalog.value(u"select count(*) from CodeBlock"_s), u"4"_s);
}

void tst_CodeBlocks::catalogThatCannotOpen()
{
    Blocks b;
    const QString gone = b.catalog.folder() + u"/gone.mdb"_s;
    // Set before the dialogs are built, since they read the catalog while being shown. The catalog
    // file itself isn't touched.
    dbSetDatabaseName(gone);
    {
        List l;
        QVERIFY(!l.dialog.loaded());
        QVERIFY(!l.dialog.isVisible());
    }
    {
        Detail d(u"Header"_s, false);
        QVERIFY(!d.dialog.loaded());
        QVERIFY(!d.dialog.isVisible());
    }
    // One message from each dialog: a failed login is reported once and the dialog then gives up
    // loading and closes.
    QCOMPARE(b.messages.asked.size(), 2);
    for (const ScriptedMessages::Asked &a : std::as_const(b.messages.asked))
        QVERIFY2(a.text.startsWith(u"Error occurred in DBLogin: "_s), qPrintable(a.text));
    // The fixture's own catalog is made current again before it is taken down.
    dbSetDatabaseName(b.catalog.path());
}

void tst_CodeBlocks::lengthLimits()
{
    Blocks b;
    Detail d(QString(), true);
    nameBox(d.dialog)->setText(u"n"_s.repeated(70));
    // Longer input is cut to the limit, not refused: 70 characters become 64.
    QCOMPARE(nameBox(d.dialog)->text().size(), 64);
    promptBox(d.dialog)->setText(u"p"_s.repeated(300));
    QCOMPARE(promptBox(d.dialog)->text().size(), 255);
    // A plain text edit has no length limit of its own, unlike a line edit, so the dialog has to
    // do the cutting: 64010 characters become 64000.
    textBox(d.dialog)->setPlainText(u"t"_s.repeated(64010));
    QCOMPARE(textBox(d.dialog)->toPlainText().size(), 64000);
    List l;
    // The list's name box has the same limit as the editing dialog's, so a name that can be stored
    // can also be typed here.
    nameBox(l.dialog)->setText(u"n"_s.repeated(70));
    QCOMPARE(nameBox(l.dialog)->text().size(), 64);
}

void tst_CodeBlocks::resizingKeepsTheMargins()
{
    Blocks b;
    Detail d(u"Header"_s, false);
    QWidget *text = textBox(d.dialog);
    // Distances from the dialog's far edges to the text box. After growing by 150 and 90 they must
    // be the same, so the box itself has taken up the added space.
    const int right = d.dialog.width() - text->geometry().right();
    const int bottom = d.dialog.height() - text->geometry().bottom();
    d.dialog.resize(d.dialog.width() + 150, d.dialog.height() + 90);
    QCOMPARE(d.dialog.width() - text->geometry().right(), right);
    QCOMPARE(d.dialog.height() - text->geometry().bottom(), bottom);
    // Compared with the text box's margin: the question box ends at the same right edge and
    // stretches with it.
    QCOMPARE(d.dialog.width() - promptBox(d.dialog)->geometry().right(), right);
}

void tst_CodeBlocks::codeBlocksCommand()
{
    // Uses a whole editor window instead of a Blocks, because the command and the status line
    // belong to it. It comes first so that the block is stored in its catalog.
    EditorWindow e;
    storeCodeBlock(u"Header"_s, u"' header"_s);
    frmCreateWiz &w = e.open();
    QStringList listed;
    QString status;
    DialogAnswers answers([&](QDialog &d) {
        if (auto *list = qobject_cast<frmCodeBlockList *>(&d)) {
            listed = texts(listOf(*list));
            // Read while the list is open, since the status text belongs to the running command.
            status = e.status()->text();
            // Closes the list so that MenuClick can return.
            press(*list, 1);
        }
    });
    QVERIFY(w.MenuClick(DevCommand::CodeBlocks));
    QCOMPARE(answers.shown, QStringList{u"frmCodeBlockList"_s});
    QCOMPARE(listed, QStringList{u"Header"_s});
    QCOMPARE(status, u"Code Blocks"_s);
    QVERIFY(e.messages.asked.isEmpty());
}

void tst_CodeBlocks::showCodeBlockOpensTheBlock()
{
    Blocks b;
    QWidget owner;
    QString shownText;
    // Starts as true so that the false expected for Header can only come from the callback.
    bool modeNew = true;
    b.onDialog = [&](QDialog &d) {
        if (auto *detail = qobject_cast<frmCodeBlockDtl *>(&d)) {
            shownText = textBox(*detail)->toPlainText();
            modeNew = detail->ModeNew;
            press(*detail, 1);
        }
    };
    // Goes straight to the editing dialog by name, without the list: the dialogs shown contain
    // only frmCodeBlockDtl.
    showCodeBlock(&owner, u"Header"_s);
    QCOMPARE(b.answers.shown, QStringList{u"frmCodeBlockDtl"_s});
    QCOMPARE(shownText, u"' header"_s);
    QVERIFY(!modeNew);
    QVERIFY(b.messages.asked.isEmpty());

    // A missing name is treated as in the list: the question comes first, and Yes continues in new
    // mode.
    b.messages.answers = {MessageResponse::Yes};
    showCodeBlock(&owner, u"Footer"_s);
    QCOMPARE(b.asked(), QStringList{u"Code block does not exist, would you like to create a new "
                                    "code block with this name?"_s});
    QVERIFY(modeNew);
}

void tst_CodeBlocks::helpContexts()
{
    Blocks b;
    List l;
    Detail d(u"Header"_s, false);
    // Asked for a control inside each dialog, not for the dialog, so the context must be found
    // through the control's parents.
    QCOMPARE(helpContextFor(listOf(l.dialog)), frmCodeBlockList::HelpContext);
    QCOMPARE(helpContextFor(textBox(d.dialog)), frmCodeBlockDtl::HelpContext);
    // Both checks above would also hold if the two dialogs shared one context.
    QVERIFY(frmCodeBlockList::HelpContext != frmCodeBlockDtl::HelpContext);
}

// Widgets and mouse events need a full QApplication, which this main creates.
QTEST_MAIN(tst_CodeBlocks)
#include "tst_codeblocks.moc"
