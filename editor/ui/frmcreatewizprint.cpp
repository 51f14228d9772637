// The development window's printing: Print, on the printer or into a text file, and Print
// Setup, whose paper and orientation the next Print keeps.

#include "frmcreatewiz.h"

#include "core/appinit.h"
#include "core/catalogfolders.h"
#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "core/ui/inputbox.h"
#include "core/ui/textboxes.h"
#include "editor/wizardprintout.h"

#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

QString wizardSetting(const QString &key, const QString &defaultValue)
{
    return getSetting(appKey(), u"Wizard"_s, key, defaultValue);
}

// The answers to the replace-or-append question as the setting AppendToFile keeps them.
const QString ReplaceAnswer = u"1"_s;
const QString AppendAnswer = u"2"_s;

// The body of a page job: the block that describes the wizard (none for a selection), then the
// text.
void printWizardBody(PageLayout &layout, PagePrinter &printer, const QList<PrintoutLine> &header,
                     const QString &text, const PrintOptions &options)
{
    // Wrapped lines are printed in normal weight through PrintWrapped, all other kinds in bold as
    // single lines. For a selection the list is empty and the loop does nothing.
    for (const PrintoutLine &line : header) {
        printer.Font.setBold(line.kind != PrintoutLine::Wrapped);
        if (line.kind == PrintoutLine::Wrapped) {
            PrintWrapped(layout, printer, line.text, options);
        } else {
            // print() starts at the current position, so each single line is first put back to the
            // left margin.
            printer.CurrentX = layout.Left;
            printer.print(line.text, true);
        }
    }
    // The font setting carries over from the last header line, which may have been bold, to the
    // text.
    printer.Font.setBold(false);
    PrintWrapped(layout, printer, text, options);
}

} // namespace

// Reads the selection before the dialog opens, since whether there is one is passed to askPrinter.
// Leaving the dialog counts as completed.
frmCreateWiz::Outcome frmCreateWiz::printWizard()
{
    const QString selection = toStoredText(selectedWidgetText(m_text->textCursor()));
    m_print.owner = this;
    setMousePointer(MousePointer::Default); // the dialog is the user's to work in
    PrinterChoice choice;
    if (!m_print.askPrinter(!selection.isEmpty(), choice))
        return {};
    // WizardPrintToFile reads the text again and shows its own errors, so nothing is left to
    // report here.
    if (choice.toFile) {
        WizardPrintToFile(choice.selectionOnly);
        return {};
    }
    HourglassGuard hourglass;
    const QString text
        = choice.selectionOnly ? selection : toStoredText(boxText(m_text->document()));
    const QList<PrintoutLine> header = choice.selectionOnly
                                           ? QList<PrintoutLine>()
                                           : wizardPrintoutHeader(m_wizard, printedFolderPath());
    const PrintOptions options = editorPrintOptions(editorSettings());
    QString error;
    // The callback holds text, header and options by reference, so it may only be called before
    // this method returns.
    if (!m_print.printCopies(
            choice, m_text->font(), trimBlanks(m_wizard.Name), options,
            [&](PageLayout &layout, PagePrinter &printer) {
                printWizardBody(layout, printer, header, text, options);
            },
            error)) {
        return failed(error);
    }
    return {};
}

frmCreateWiz::Outcome frmCreateWiz::printerSetup()
{
    m_print.owner = this;
    setMousePointer(MousePointer::Default);
    m_print.printerSetup();
    return {};
}

// The error text is dropped on purpose of the result: a folder that cannot be found leaves the
// path empty, and the printout goes ahead without it.
QString frmCreateWiz::printedFolderPath() const
{
    QString error;
    QString path;
    return DBFolderPath(error, path, m_wizard.TreeID, false) ? path : QString();
}

// Takes the text from the text area, so edits not yet saved are written too. Settles where and how
// to write first and touches the file only at the end; each early return leaves it alone.
void frmCreateWiz::WizardPrintToFile(bool SelectionOnly)
{
    const QString text = SelectionOnly ? toStoredText(selectedWidgetText(m_text->textCursor()))
                                       : toStoredText(boxText(m_text->document()));
    QString path;
    bool append = false;
    switch (askPrintFile(this, path)) {
    case PrintFileState::Failed:
        return;
    // A new file needs no question, and append stays false.
    case PrintFileState::Missing:
        break;
    case PrintFileState::Exists: {
        QString answer;
        setMousePointer(MousePointer::Default); // the question is the user's to answer
        // Offers the answer given last time, or 1 when none has been stored yet.
        if (!InputBox(this,
                      u"File already exists. Select option: \r\n\r\n 1. Replace File\r\n"
                      " 2. Append to File"_s,
                      u"Print To File"_s, wizardSetting(u"AppendToFile"_s, ReplaceAnswer), answer))
            return;
        // The answer is compared as a number, so only exactly 1 or 2 goes on; 1.5 matches neither
        // and ends the command.
        const double chosen = numericValue(answer);
        if (chosen == 1) {
            // Remembered before the file is written, so the choice is offered again next time even
            // if the writing fails.
            saveSetting(appKey(), u"Wizard"_s, u"AppendToFile"_s, ReplaceAnswer);
        } else if (chosen == 2) {
            saveSetting(appKey(), u"Wizard"_s, u"AppendToFile"_s, AppendAnswer);
            append = true;
        } else {
            return; // any other answer leaves the file as it is
        }
        break;
    }
    }
    QString error;
    if (!writeTextFile(path,
                       wizardPrintFileText(m_wizard, printedFolderPath(), text, SelectionOnly),
                       append, error)) {
        ShowMessage(error);
    }
}
