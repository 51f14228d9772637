/*
 * Prints texts and text boxes to a printer, a PDF file or a plain text file. frmPrint asks through
 * frmPrinterDialog, whose choice then decides the path: "Print to file" leads to
 * TextBoxPrintToFile, anything else to printCopies, which starts a PrintJob per copy and lays the
 * pages out on its surface. The page layout and printer entry are kept in frmPrint between
 * dialogs, while the print-to-file tick and the file names go to the settings store. A job reports
 * failure by throwing, which printCopies turns into an error text.
 */
#include "frmprint.h"

#include "core/textfile.h"

#include "filedialogs.h"
#include "textboxes.h"

#include "core/appinit.h"
#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QString setting(const QString &key, const QString &defaultValue)
{
    return getSetting(appKey(), u"Wizard"_s, key, defaultValue);
}

// The printer choice that prints into a PDF file.
const QString PdfFileChoice = u"PDF file"_s;

// A print job on a real printer or into a PDF file.
class PrinterJob : public PrintJob
{
public:
    // A PDF file takes precedence over a printer name; with neither, QPrinter's default stays.
    // Format or printer is chosen before the page layout, since choosing can bring another layout,
    // and all of it must be set before the painter begins.
    explicit PrinterJob(const PrinterChoice &choice)
    {
        if (!choice.pdfFile.isEmpty()) {
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            m_printer.setOutputFileName(choice.pdfFile);
        } else if (!choice.printer.isEmpty()) {
            m_printer.setPrinterName(choice.printer);
        }
        if (choice.page.isValid())
            m_printer.setPageLayout(choice.page);
        // Throwing here skips the destructor body, but the members already made are still
        // destroyed. printCopies catches the exception and hands its text on.
        if (!m_painter.begin(&m_printer)) {
            throw std::runtime_error(choice.pdfFile.isEmpty()
                                         ? std::string("The printer could not be opened.")
                                         : "The file '" + choice.pdfFile.toStdString()
                                               + "' could not be written.");
        }
        m_surface = std::make_unique<PainterSurface>(m_printer, m_painter);
    }
    ~PrinterJob() override
    {
        // Ending the painter finishes the document, so the output is complete only when the job is
        // destroyed.
        if (m_painter.isActive())
            m_painter.end();
    }
    PrintSurface &surface() override { return *m_surface; }

private:
    // The order of these members matters: they are destroyed from the last to the first, so the
    // surface goes before the painter it was given, and the painter before the printer it paints
    // on.
    QPrinter m_printer{QPrinter::HighResolution};
    QPainter m_painter;
    std::unique_ptr<PainterSurface> m_surface;
};

// A template because QPlainTextEdit and QTextEdit each have their own textCursor, with no common
// base class that declares it.
template<typename Box>
QString selectedText(Box *box)
{
    return toStoredText(selectedWidgetText(box->textCursor()));
}

} // namespace

PrinterList PrinterList::installed()
{
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

frmPrinterDialog::frmPrinterDialog(bool hasSelection, bool toFile, QWidget *parent,
                                   const PrinterList &printers)
    : QDialog(parent)
    , m_printer(new QComboBox(this))
    , m_copies(new QSpinBox(this))
    , m_all(new QRadioButton(u"&All"_s, this))
    , m_selection(new QRadioButton(u"&Selection"_s, this))
    , m_toFile(new QCheckBox(u"Print to &file"_s, this))
    , m_setup(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(u"frmPrinterDialog"_s);
    setWindowTitle(u"Print"_s);
    m_printer->setObjectName(u"cboPrinter"_s);
    m_printer->addItems(printers.names);
    // The item data true marks the PDF entry. Printer names are added without data, which reads as
    // false in printsToPdf, so even a printer with the same name as this entry is told apart.
    m_printer->addItem(PdfFileChoice, true);
    if (!printers.defaultName.isEmpty())
        m_printer->setCurrentText(printers.defaultName);
    else if (printers.names.isEmpty())
        m_printer->setCurrentText(PdfFileChoice);
    m_copies->setObjectName(u"txtCopies"_s);
    m_copies->setRange(1, 99);
    m_copies->setValue(1);
    m_all->setObjectName(u"optAll"_s);
    m_selection->setObjectName(u"optSelection"_s);
    m_toFile->setObjectName(u"chkPrintToFile"_s);
    m_selection->setEnabled(hasSelection);
    (hasSelection ? m_selection : m_all)->setChecked(true);
    m_toFile->setChecked(toFile);

    auto *form = new QFormLayout(this);
    form->addRow(u"&Printer:"_s, m_printer);
    form->addRow(u"&Copies:"_s, m_copies);
    form->addRow(u"Print range:"_s, m_all);
    form->addRow(QString(), m_selection);
    form->addRow(QString(), m_toFile);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *setup = buttons->addButton(u"Set&up..."_s, QDialogButtonBox::ActionRole);
    setup->setObjectName(u"cmdSetup"_s);
    // The page setup dialog edits m_setup itself, which is where choice() later reads the layout
    // from.
    connect(setup, &QPushButton::clicked, this,
            [this] { QPageSetupDialog(m_setup.get(), this).exec(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &frmPrinterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // The preselection above was made before the signal is connected, so the first call is made by
    // hand to bring m_setup and the copies box in line with it.
    choosePrinter();
    connect(m_printer, &QComboBox::currentIndexChanged, this, &frmPrinterDialog::choosePrinter);
}

// Defined here because the header only forward-declares QPrinter, and the unique_ptr needs the
// complete type to delete it.
frmPrinterDialog::~frmPrinterDialog() = default;

bool frmPrinterDialog::printsToPdf() const
{
    return m_printer->currentData().toBool();
}

void frmPrinterDialog::choosePrinter()
{
    // The paper and orientation chosen in Setup stay with the next printer.
    const QPageLayout page = m_setup->pageLayout();
    // Naming a valid printer also puts QPrinter back to native output, so leaving the PDF entry
    // needs no format change of its own.
    const bool pdf = printsToPdf();
    if (pdf)
        m_setup->setOutputFormat(QPrinter::PdfFormat);
    else
        m_setup->setPrinterName(m_printer->currentText());
    m_setup->setPageLayout(page);
    // One file takes one copy.
    if (pdf)
        m_copies->setValue(1);
    m_copies->setEnabled(!pdf);
}

void frmPrinterDialog::accept()
{
    // Cleared first so that a path from an earlier attempt cannot survive into this one. With
    // "Print to file" ticked no PDF is asked for, since the text goes to a text file. Each early
    // return below leaves the dialog open for another choice.
    m_pdfFile.clear();
    if (printsToPdf() && !m_toFile->isChecked()) {
        const FilePurpose purpose{u"FileDialogs"_s, u"PrintToPdf"_s};
        const QString path = askFileName(
            this, FileQuestion{u"Print To PDF File"_s,
                               {u"PDF (*.pdf)"_s, allFilesFilter()},
                               getSetting(appKey(), purpose.section, purpose.key, QString()),
                               purpose});
        // Past this point askFileName has already stored the path in the settings, so it is
        // proposed again next time even if the user now declines to replace the file.
        if (path.isEmpty())
            return;
        if (QFileInfo::exists(path)
            && ShowMessage(u"File '"_s + path
                               + u"' already exists. Would you like to replace it?"_s,
                           MessageButtons::YesNo | MessageButtons::Question
                               | MessageButtons::DefaultButton2)
                   != MessageResponse::Yes) {
            return;
        }
        m_pdfFile = path;
    }
    QDialog::accept();
}

QString frmPrinterDialog::printerEntry() const
{
    return m_printer->currentText();
}

void frmPrinterDialog::setPrinterEntry(const QString &entry)
{
    // Selecting another index emits currentIndexChanged, and choosePrinter then updates m_setup
    // and the copies box.
    const int index = m_printer->findText(entry, Qt::MatchExactly);
    if (!entry.isEmpty() && index >= 0)
        m_printer->setCurrentIndex(index);
}

void frmPrinterDialog::setPageLayout(const QPageLayout &page)
{
    if (page.isValid())
        m_setup->setPageLayout(page);
}

// With the PDF entry and "Print to file" together, both printer and pdfFile are empty, so toFile
// has to be tested before a job is started, as printText does.
PrinterChoice frmPrinterDialog::choice() const
{
    const bool pdf = printsToPdf();
    return PrinterChoice{pdf ? QString() : m_printer->currentText(),
                         m_copies->value(),
                         m_selection->isEnabled() && m_selection->isChecked(),
                         m_toFile->isChecked(),
                         m_setup->pageLayout(),
                         pdf ? m_pdfFile : QString()};
}

std::unique_ptr<PrintJob> startPrinterJob(const PrinterChoice &choice)
{
    return std::make_unique<PrinterJob>(choice);
}

// Installs the real dialog and the real job factory. The lambda reads owner when it is called, not
// now, and it holds this object's address, so a copy of the object would still centre over the
// original's owner.
frmPrint::frmPrint()
    : runDialog([this](frmPrinterDialog &dialog) {
        dialog.adjustSize(); // centred at the size it shows with
        CenterForm(owner, &dialog);
        return dialog.exec() == QDialog::Accepted;
    })
    , startJob(startPrinterJob)
{}

void frmPrint::PrintTextBox(QPlainTextEdit *box, const QString &title)
{
    // Set before printing starts, because the dialogs opened on the way take their parent from
    // owner.
    owner = box->window();
    printText(toStoredText(boxText(box->document())), selectedText(box), box->font(), title);
}

void frmPrint::PrintTextBox(QTextEdit *box, const QString &title)
{
    owner = box->window();
    printText(toStoredText(box->toPlainText()), selectedText(box), box->font(), title);
}

void frmPrint::printText(const QString &text, const QString &selection, const QFont &font,
                         const QString &title)
{
    PrinterChoice choice;
    // An empty selection counts as none and disables the Selection choice, so selectionOnly can be
    // true only when there is selected text to print.
    if (!askPrinter(!selection.isEmpty(), choice))
        return;
    const QString printed = choice.selectionOnly ? selection : text;
    // The text file path ends here: the copies, printer, font and page layout of the choice play
    // no part in it.
    if (choice.toFile) {
        TextBoxPrintToFile(printed, title);
        return;
    }
    const PrintOptions options = PrintOptions::read();
    QString error;
    if (!printCopies(
            choice, font, title, options,
            [&](PageLayout &layout, PagePrinter &printer) {
                PrintWrapped(layout, printer, printed, options);
            },
            error)) {
        ShowMessage(u"Error occured while printing:"_s + u"\r\n"_s + error);
    }
}

bool frmPrint::askPrinter(bool hasSelection, PrinterChoice &choice)
{
    bool toFile = false;
    settingToBool(setting(u"PrintToFile"_s, u"False"_s), toFile);
    frmPrinterDialog dialog(hasSelection, toFile, owner, printers());
    dialog.setPrinterEntry(printerEntry);
    dialog.setPageLayout(pageLayout);
    // A cancel leaves choice, pageLayout, printerEntry and the stored setting as they were.
    if (!runDialog(dialog))
        return false;
    choice = dialog.choice();
    pageLayout = choice.page;
    // Taken from the dialog rather than from choice.printer, which is empty for the PDF entry and
    // so could not preselect it next time.
    printerEntry = dialog.printerEntry();
    saveSetting(appKey(), u"Wizard"_s, u"PrintToFile"_s, choice.toFile);
    return true;
}

bool frmPrint::printCopies(const PrinterChoice &choice, const QFont &font, const QString &title,
                           const PrintOptions &options, const PageBody &body, QString &errorText)
{
    try {
        for (int copy = 0; copy < choice.copies; ++copy) { // each copy a job of its own
            // The job is declared before the PagePrinter that draws on its surface, so it is
            // destroyed after it, at the end of each round. Each copy is thus finished before the
            // next one opens. When a later copy fails, the earlier ones have already gone out, and
            // false is returned without trying the rest.
            const std::unique_ptr<PrintJob> job = startJob(choice);
            PagePrinter printer(job->surface());
            printer.Font = font;
            PageLayout layout;
            PageSetup(layout, printer, title, options);
            PageHeader(layout, printer, options);
            body(layout, printer);
            PageFooter(layout, printer, options);
        }
    } catch (const std::exception &e) {
        errorText = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

void frmPrint::printerSetup()
{
    // A temporary printer that only carries the layout through the dialog; nothing but pageLayout
    // outlives the call, and only after OK.
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer the page is that of a PDF file.
    if (QPrinterInfo::defaultPrinterName().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    if (pageLayout.isValid())
        printer.setPageLayout(pageLayout);
    QPageSetupDialog dialog(&printer, owner);
    if (dialog.exec() == QDialog::Accepted)
        pageLayout = printer.pageLayout();
}

bool writePrintFile(const QString &path, const QString &title, const QString &results, bool append,
                    QString &errorText)
{
    // The closing line break lets an appended print start on a line of its own. Title "A" and
    // results "x" give the lines "Name: A", "Wizard Text: " and "x".
    const QString lines
        = u"Name: "_s + title + u"\r\n"_s + u"Wizard Text: "_s + u"\r\n"_s + results + u"\r\n"_s;
    return writeTextFile(path, lines, append, errorText);
}

PrintFileState probePrintFile(const QString &path, QString &errorText)
{
    if (!QFileInfo::exists(path))
        return PrintFileState::Missing;
    // Opened for reading only, so the probe does not alter the file, and closed again when the
    // function returns, before anything is written. errorText is set only for Failed.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = file.errorString();
        return PrintFileState::Failed;
    }
    return PrintFileState::Exists;
}

PrintFileState askPrintFile(QWidget *parent, QString &path)
{
    // The name chosen becomes PrintFile.
    path = askFileName(parent, FileQuestion{u"Print To File"_s,
                                            {u"Text (*.txt)"_s, allFilesFilter()},
                                            setting(u"PrintFile"_s, QString()),
                                            {u"Wizard"_s, u"PrintFile"_s}});
    // A cancel shares the Failed result but shows no message, so callers can simply stop on Failed
    // without reporting anything themselves.
    if (path.isEmpty())
        return PrintFileState::Failed;
    QString error;
    const PrintFileState state = probePrintFile(path, error);
    if (state == PrintFileState::Failed)
        ShowMessage(error);
    return state;
}

void frmPrint::TextBoxPrintToFile(const QString &results, const QString &title)
{
    QString path;
    bool append = false;
    switch (askPrintFile(owner, path)) {
    case PrintFileState::Failed:
        return;
    case PrintFileState::Missing:
        break;
    case PrintFileState::Exists:
        switch (ShowMessage(u"File already exists. Would you like to overwrite this file or "
                            "append to it."_s,
                            MessageButtons::ReplaceAppendCancel | MessageButtons::DefaultButton3)) {
        case MessageResponse::Replace:
            break;
        case MessageResponse::Append:
            append = true;
            break;
        // Any answer but Replace or Append stops here with the file untouched.
        default:
            return;
        }
        break;
    }
    QString error;
    if (!writePrintFile(path, title, results, append, error))
        ShowMessage(error);
}

// fileName is both the proposal and the result, and keeps its value on a cancel. An existing file
// is accepted without a question, so asking about replacement is left to the caller.
bool frmPrint::VerifyFileName(QString &fileName)
{
    const QString chosen = askFileName(
        owner, FileQuestion{u"File Name"_s, {}, fileName, {u"FileDialogs"_s, u"SaveResults"_s}});
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}
