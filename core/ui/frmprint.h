#pragma once

#include "pageprinter.h"

#include <QDialog>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPrinter;
class QRadioButton;
class QSpinBox;
class QTextEdit;

// What the user chose in the printer dialog.
struct PrinterChoice
{
    QString printer; // empty: the default printer, or none when printing into a PDF file
    int copies = 1;
    bool selectionOnly = false;
    bool toFile = false;
    QPageLayout page; // paper and orientation from Setup; invalid: the printer's own
    QString pdfFile;  // the PDF file that stands for the printer
};

// The printers the dialog offers, and the one it preselects when nothing was chosen before.
struct PrinterList
{
    QStringList names;
    QString defaultName;
    static PrinterList installed(); // the system's
};

// The printer dialog: the printer (or a PDF file), copies, All or Selection, "Print to file",
// and Setup for the paper and orientation.
class frmPrinterDialog : public QDialog
{
    Q_OBJECT

public:
    frmPrinterDialog(bool hasSelection, bool toFile, QWidget *parent = nullptr,
                     const PrinterList &printers = PrinterList::installed());
    ~frmPrinterDialog() override;
    PrinterChoice choice() const;
    // The paper and orientation that Setup starts from (an invalid layout: the printer's own).
    void setPageLayout(const QPageLayout &page);
    // The entry of the printer list chosen (a printer's name or the PDF file), and the one to
    // preselect; an entry the list does not offer (a printer gone since) changes nothing.
    QString printerEntry() const;
    void setPrinterEntry(const QString &entry);

    // OK into a PDF file first asks for the file.
    void accept() override;

private:
    bool printsToPdf() const;
    void choosePrinter();

    QComboBox *m_printer;
    QSpinBox *m_copies;
    QRadioButton *m_all;
    QRadioButton *m_selection;
    QCheckBox *m_toFile;
    // The printer that Setup edits: its page layout goes to the job.
    std::unique_ptr<QPrinter> m_setup;
    QString m_pdfFile;
};

// One print job: a surface that lives until the job ends.
class PrintJob
{
public:
    virtual ~PrintJob() = default;
    virtual PrintSurface &surface() = 0;
    virtual QFont defaultFont() const { return QFont(); }
};

// What a print job prints between its PageHeader and its PageFooter.
using PageBody = std::function<void(PageLayout &layout, PagePrinter &printer)>;

// Printing of texts and text boxes, through the printer dialog to a printer or a text file.
class frmPrint
{
public:
    using DialogRunner = std::function<bool(frmPrinterDialog &dialog)>;
    using JobFactory = std::function<std::unique_ptr<PrintJob>(const PrinterChoice &choice)>;

    frmPrint();

    void PrintTextBox(QPlainTextEdit *box, const QString &title);
    void PrintTextBox(QTextEdit *box, const QString &title);
    // Prints a text (or its selected part) with a title: the printer dialog, then a printer
    // job per copy or a text file.
    void printText(const QString &text, const QString &selection, const QFont &font,
                   const QString &title);
    void TextBoxPrintToFile(const QString &results, const QString &title);
    bool VerifyFileName(QString &fileName);

    // The printer dialog, starting from the PrintToFile setting and from pageLayout; false when
    // the user cancels. Otherwise PrintToFile and pageLayout keep what the user chose.
    bool askPrinter(bool hasSelection, PrinterChoice &choice);
    // One print job per copy of the choice: the font, PageSetup with the title, PageHeader, the
    // body, PageFooter. False with the error's description when a job fails.
    bool printCopies(const PrinterChoice &choice, const QFont &font, const QString &title,
                     const PrintOptions &options, const PageBody &body, QString &errorText);
    // The printer set-up: the paper and orientation of the next print jobs, in pageLayout.
    void printerSetup();

    // The paper and orientation the next printer dialog starts from; invalid: the printer's.
    QPageLayout pageLayout;
    // The printer (or the PDF file) chosen last, which the next printer dialog preselects;
    // empty: the default printer.
    QString printerEntry;

    // The window the dialogs belong to and are centred over: the text box's window.
    QWidget *owner = nullptr;

    // Seams for tests (and for a program that prints elsewhere).
    DialogRunner runDialog;
    JobFactory startJob;
    std::function<PrinterList()> printers = PrinterList::installed;
};

// A job on the printer, or into the PDF file, of a choice, with its paper and orientation.
std::unique_ptr<PrintJob> startPrinterJob(const PrinterChoice &choice);

// What a print to file finds at the path chosen, by opening it for reading.
enum class PrintFileState {
    Missing, // no such file: it is created
    Exists,  // the user is asked whether to replace it or to append to it
    Failed,  // it cannot be read: errorText holds the error's description
};
PrintFileState probePrintFile(const QString &path, QString &errorText);

// Asks for the file a print to file writes (offering the setting PrintFile, and keeping the
// choice there) and probes it. Missing or Exists come with the path chosen; Failed when the
// user cancelled or the file cannot be read, whose error has then been shown.
PrintFileState askPrintFile(QWidget *parent, QString &path);

// Writes the three lines of a print to file. `append` adds them at the end of the file.
bool writePrintFile(const QString &path, const QString &title, const QString &results, bool append,
                    QString &errorText);
