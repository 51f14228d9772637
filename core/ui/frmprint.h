#pragma once

#include "pageprinter.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTextEdit;

// What the user chose in the printer dialog.
struct PrinterChoice
{
    QString printer;
    int copies = 1;
    bool selectionOnly = false;
    bool toFile = false;
};

// The printer dialog: the printer, copies, All or Selection, and "Print to file".
class frmPrinterDialog : public QDialog
{
    Q_OBJECT

public:
    frmPrinterDialog(bool hasSelection, bool toFile, QWidget *parent = nullptr);
    PrinterChoice choice() const;

private:
    QComboBox *m_printer;
    QSpinBox *m_copies;
    QRadioButton *m_all;
    QRadioButton *m_selection;
    QCheckBox *m_toFile;
};

// One print job: a surface that lives until the job ends.
class PrintJob
{
public:
    virtual ~PrintJob() = default;
    virtual PrintSurface &surface() = 0;
    virtual QFont defaultFont() const { return QFont(); }
};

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

    // Seams for tests (and for a program that prints elsewhere).
    DialogRunner runDialog;
    JobFactory startJob;
};

// Writes the three lines of a print to file. `append` adds them at the end of the file.
bool writePrintFile(const QString &path, const QString &title, const QString &results, bool append,
                    QString &errorText);
