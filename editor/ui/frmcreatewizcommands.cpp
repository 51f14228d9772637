// The development window's dispatcher, MenuClick, and the commands that work on the text area,
// the view and the help.

#include "frmcreatewiz.h"

#include "frmprompt.h"
#include "storedtext.h"

#include "core/aboutprogram.h"
#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/ui/helpviewer.h"
#include "core/ui/textboxes.h"
#include "core/ui/toolbar.h"
#include "editor/developmentmenus.h"
#include "editor/edittext.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The help topics of the Help menu.
constexpr int ContentsContext = 1;
constexpr int CommandLinesContext = 250;
constexpr int SupportContext = 26;
constexpr int TutorialContext = 271;

} // namespace

// Checked first by MenuClick, and it costs nothing while m_executing is false. Otherwise the whole
// refusal happens here, message included, so a caller that gets true must return without reporting
// anything itself.
bool frmCreateWiz::refusedWhileExecuting()
{
    if (!m_executing)
        return false;
    QCoreApplication::processEvents();
    QApplication::beep();
    ShowMessage(u"This function can't be performed until you close the associated "
                "executing wizard."_s);
    bringEngineForward();
    return true;
}

// Runs a command and then whatever command its Outcome names next, and shows the message of a
// failure here, so the command methods only return one. The result is false when the command was
// refused, when another one is still in progress, or when it failed; a command the user cancelled
// counts as completed and gives true.
bool frmCreateWiz::MenuClick(qint16 MenuID)
{
    if (refusedWhileExecuting())
        return false;
    // Commands open dialogs that run their own event loop, so a second MenuClick can arrive before
    // the first has returned. It is dropped without a message.
    if (m_busy)
        return false;
    // The window can be destroyed while a command's nested event loop runs. After runCommand,
    // members may be touched only where self still holds.
    const QPointer<frmCreateWiz> self(this);
    m_busy = true;
    Outcome outcome;
    {
        HourglassGuard hourglass;
        m_toolbar->timer()->stop();
        m_toolbar->balloon()->hide();
        // One pass for each command in a chain. Insert Yes/No without a left delimiter, for
        // example, returns handOver(Properties): the second pass runs Properties, whose Outcome
        // names no successor, and the loop ends. A failure ends it at once.
        for (qint16 next = MenuID; next != DevCommand::None && outcome.ok && self;) {
            const qint16 command = next;
            const QString status = commandStatusText(command);
            if (!status.isEmpty())
                m_status->setText(status);
            // An exception derived from std::exception becomes an ordinary failed Outcome. Without
            // this it would leave MenuClick with m_busy still set, and every later command would
            // be dropped.
            try {
                outcome = runCommand(command);
            } catch (const std::exception &e) {
                outcome = failed(QString::fromLocal8Bit(e.what()));
            }
            next = outcome.next;
        }
    }
    // Set after the guard's scope has closed and before the message box, so that the user does not
    // answer it under an hourglass.
    setMousePointer(MousePointer::Default);
    if (!outcome.ok)
        ShowMessage(outcome.message);
    if (self)
        m_status->setText(idleStatusText());
    // Events that piled up during the command are delivered while m_busy is still true, so a
    // command they trigger is dropped instead of starting late. Clearing the flag first would let
    // it run.
    QCoreApplication::processEvents();
    // Tested again because the events just processed may have destroyed the window.
    if (self)
        m_busy = false;
    return outcome.ok;
}

// Maps a command number to its method. Numbers that share a method are passed on where it has to
// tell them apart, or reduced to a flag, as with Save and Save As. A number without a case counts
// as completed, with nothing done.
frmCreateWiz::Outcome frmCreateWiz::runCommand(qint16 menuId)
{
    using namespace DevCommand;
    switch (menuId) {
    case New:
        return fileNew();
    case Open:
        return fileOpen();
    case Recent1:
    case Recent1 + 1:
    case Recent1 + 2:
    case Recent1 + 3:
        return openRecent(menuId);
    case Save:
    case SaveAs:
        return save(menuId == SaveAs);
    case Properties:
        return editProperties();
    case Print:
        return printWizard();
    case PrintSetup:
        return printerSetup();
    case Exit:
        close(); // the unload may be refused by OKToClear
        return {};
    case Undo:
    case Cut:
    case Copy:
    case Append:
    case Paste:
    case SelectAll:
        return editCommand(menuId);
    case Clear:
        return clearText();
    case ViewToolbar:
    case ViewStatusBar:
        return viewCommand(menuId);
    case CodeBlockDefinition:
        CodeBlockView();
        return {};
    case Font:
        return chooseFont();
    case Start:
    case StartFullCompile:
    case CompileOnly:
        return runWizard(menuId);
    case InsertYesNo:
    case InsertSingleSelect:
    case InsertMultipleSelect:
    case InsertFillIn:
        return insertPrompt(menuId);
    case HelpContents:
    case HelpSearch:
    case HelpCommandLines:
    case HelpSupport:
    case HelpTutorial:
    case About:
        return helpCommand(menuId);
    case CodeBlocks:
        return codeBlocks();
    case Find:
    case Replace:
        return openFindWindow(menuId == Replace);
    case FindNext:
        return findNext();
    case Settings:
        return editOptions();
    default:
        return {};
    }
}

frmCreateWiz::Outcome frmCreateWiz::editCommand(qint16 menuId)
{
    QClipboard *clipboard = QApplication::clipboard();
    switch (menuId) {
    case DevCommand::Undo:
        m_text->undo();
        break;
    case DevCommand::Cut:
        m_text->cut();
        break;
    case DevCommand::Copy:
        m_text->copy();
        break;
    case DevCommand::Append:
        // Joins without a separator: with "ab" on the clipboard and "cd" selected, the clipboard
        // then holds "abcd". setText replaces the whole clipboard content, so formats other than
        // plain text are lost.
        clipboard->setText(clipboard->text() + selectedWidgetText(m_text->textCursor()));
        break;
    // Goes through insertBoxText instead of the widget's own paste, so clipboard text enters the
    // document the same way as an inserted prompt. textCursor() returns a copy, which is why the
    // moved cursor has to be set back.
    case DevCommand::Paste: {
        QTextCursor cursor = m_text->textCursor();
        insertBoxText(cursor, clipboard->text());
        m_text->setTextCursor(cursor);
        m_text->ensureCursorVisible();
        break;
    }
    case DevCommand::SelectAll:
        m_text->selectAll();
        break;
    default:
        break;
    }
    return {};
}

// With a selection this deletes the selection; without one it first selects what follows the
// caret. Both cases end in the same replacement by an empty string.
frmCreateWiz::Outcome frmCreateWiz::clearText()
{
    QTextCursor cursor = m_text->textCursor();
    if (!cursor.hasSelection()) {
        // One character after the caret, or the whole line break that starts there.
        const StoredText text(m_text->document());
        // clearRange counts in the stored text, whose positions need not equal those of the
        // document. The caret is converted on the way in, and both ends of the range on the way
        // out.
        const TextRange range = clearRange(text.stored, text.at(cursor.position()));
        // The first setPosition places anchor and caret together, the second moves only the caret.
        // A range of length 0 therefore selects nothing and the text stays as it is.
        cursor.setPosition(text.documentPosition(range.start));
        cursor.setPosition(text.documentPosition(range.start + range.length),
                           QTextCursor::KeepAnchor);
    }
    insertBoxText(cursor, QString());
    m_text->setTextCursor(cursor);
    return {};
}

frmCreateWiz::Outcome frmCreateWiz::viewCommand(qint16 menuId)
{
    if (menuId == DevCommand::ViewToolbar) {
        m_windowSettings.showToolBar = !m_windowSettings.showToolBar;
        m_frame->setVisible(m_windowSettings.showToolBar);
    } else {
        m_windowSettings.showStatusBar = !m_windowSettings.showStatusBar;
        m_status->setVisible(m_windowSettings.showStatusBar);
        m_insOvr->setVisible(m_windowSettings.showStatusBar);
    }
    // Comes after the visibility has been switched, so that the layout is worked out for the parts
    // now shown.
    arrange();
    return {};
}

frmCreateWiz::Outcome frmCreateWiz::insertPrompt(qint16 menuId)
{
    // The prompt is not resumed after the Properties dialog that this hands over to; the user has
    // to choose the insert command again.
    if (m_wizard.LeftDelimiter.isEmpty()) {
        ShowMessage(u"To utilize a prompt you must have a delimiter defined."_s);
        return handOver(DevCommand::Properties);
    }
    frmPrompt prompt(this);
    // InsertYesNo gives mode 1, and a command number two above it gives 3. The numbers of the
    // insert commands must therefore stay in the order of the modes.
    prompt.PromptMode = qint16(menuId - DevCommand::InsertYesNo + 1);
    prompt.LeftDelimiter = m_wizard.LeftDelimiter;
    prompt.RightDelimiter = m_wizard.RightDelimiter;
    CenterForm(this, &prompt);
    setMousePointer(MousePointer::Default); // the dialog is the user's to work in
    prompt.exec();
    if (!prompt.RC)
        return {};
    // At the start of the caret's line, followed by a line break.
    QTextCursor cursor = m_text->textCursor();
    // Collapses a selection to its start. Otherwise inserting the prompt would replace the
    // selected text.
    cursor.setPosition(cursor.selectionStart());
    m_text->setFocus();
    const StoredText text(m_text->document());
    cursor.setPosition(text.documentPosition(lineStart(text.stored, text.at(cursor.position()))));
    // The line break pushes the caret's old line down intact, so the prompt gets a line of its own
    // even when the caret stood in the middle of that line.
    insertBoxText(cursor, prompt.Result + u"\r\n"_s);
    m_text->setTextCursor(cursor);
    m_text->ensureCursorVisible();
    return {};
}

frmCreateWiz::Outcome frmCreateWiz::helpCommand(qint16 menuId)
{
    switch (menuId) {
    case DevCommand::HelpContents:
        showHelp(ContentsContext, this);
        break;
    case DevCommand::HelpSearch:
        showHelpSearch(this);
        break;
    case DevCommand::HelpCommandLines:
        showHelp(CommandLinesContext, this);
        break;
    case DevCommand::HelpSupport:
        showHelp(SupportContext, this);
        break;
    case DevCommand::HelpTutorial:
        showHelp(TutorialContext, this);
        break;
    // The only help command that can report a failure through its Outcome.
    case DevCommand::About: {
        QString error;
        if (!startAboutProgram(error))
            return failed(error);
        break;
    }
    default:
        break;
    }
    return {};
}
