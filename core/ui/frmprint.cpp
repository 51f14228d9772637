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

// A print job on a real printer.
class PrinterJob : public PrintJob
{
public:
    explicit PrinterJob(const PrinterChoice &choice)
    {
        if (!choice.printer.isEmpty())
            m_printer.setPrinterName(choice.printer);
        if (!m_painter.begin(&m_printer))
            throw std::runtime_error("The printer could not be opened.");
        m_surface = std::make_unique<PainterSurface>(m_printer, m_painter);
    }
    ~PrinterJob() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }
    PrintSurface &surface() override { return *m_surface; }

private:
    QPrinter m_printer{QPrinter::HighResolution};
    QPainter m_painter;
    std::unique_ptr<PainterSurface> m_surface;
};

template<typename Box>
QString selectedText(Box *box)
{
    return toStoredText(selectedWidgetText(box->textCursor()));
}

} // namespace

frmPrinterDialog::frmPrinterDialog(bool hasSelection, bool toFile, QWidget *parent)
    : QDialog(parent)
    , m_printer(new QComboBox(this))
    , m_copies(new QSpinBox(this))
    , m_all(new QRadioButton(u"&All"_s, this))
    , m_selection(new QRadioButton(u"&Selection"_s, this))
    , m_toFile(new QCheckBox(u"Print to &file"_s, this))
{
    setObjectName(u"frmPrinterDialog"_s);
    setWindowTitle(u"Print"_s);
    m_printer->setObjectName(u"cboPrinter"_s);
    m_printer->addItems(QPrinterInfo::availablePrinterNames());
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    if (!defaultPrinter.isEmpty())
        m_printer->setCurrentText(defaultPrinter);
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
    connect(setup, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        if (!m_printer->currentText().isEmpty())
            printer.setPrinterName(m_printer->currentText());
        QPageSetupDialog(&printer, this).exec();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

PrinterChoice frmPrinterDialog::choice() const
{
    return PrinterChoice{m_printer->currentText(), m_copies->value(),
                         m_selection->isEnabled() && m_selection->isChecked(),
                         m_toFile->isChecked()};
}

frmPrint::frmPrint()
    : runDialog([](frmPrinterDialog &dialog) {
        CenterForm(nullptr, &dialog);
        return dialog.exec() == QDialog::Accepted;
    })
    , startJob([](const PrinterChoice &choice) -> std::unique_ptr<PrintJob> {
        return std::make_unique<PrinterJob>(choice);
    })
{}

void frmPrint::PrintTextBox(QPlainTextEdit *box, const QString &title)
{
    printText(toStoredText(box->toPlainText()), selectedText(box), box->font(), title);
}

void frmPrint::PrintTextBox(QTextEdit *box, const QString &title)
{
    printText(toStoredText(box->toPlainText()), selectedText(box), box->font(), title);
}

void frmPrint::printText(const QString &text, const QString &selection, const QFont &font,
                         const QString &title)
{
    bool toFile = false;
    settingToBool(setting(u"PrintToFile"_s, u"False"_s), toFile);
    frmPrinterDialog dialog(!selection.isEmpty(), toFile);
    if (!runDialog(dialog))
        return;
    const PrinterChoice choice = dialog.choice();
    const QString printed = choice.selectionOnly ? selection : text;
    saveSetting(appKey(), u"Wizard"_s, u"PrintToFile"_s, choice.toFile);
    if (choice.toFile) {
        TextBoxPrintToFile(printed, title);
        return;
    }
    const PrintOptions options = PrintOptions::read();
    try {
        for (int copy = 0; copy < choice.copies; ++copy) { // each copy a job of its own
            const std::unique_ptr<PrintJob> job = startJob(choice);
            PagePrinter printer(job->surface());
            printer.Font = font;
            PageLayout layout;
            PageSetup(layout, printer, title, options);
            PageHeader(layout, printer, options);
            PrintWrapped(layout, printer, printed, options);
            PageFooter(layout, printer, options);
        }
    } catch (const std::exception &e) {
        ShowMessage(u"Error occured while printing:"_s + u"\r\n"_s
                    + QString::fromLocal8Bit(e.what()));
    }
}

bool writePrintFile(const QString &path, const QString &title, const QString &results, bool append,
                    QString &errorText)
{
    const QString lines
        = u"Name: "_s + title + u"\r\n"_s + u"Wizard Text: "_s + u"\r\n"_s + results + u"\r\n"_s;
    return writeTextFile(path, lines, append, errorText);
}

void frmPrint::TextBoxPrintToFile(const QString &results, const QString &title)
{
    // The name chosen becomes PrintFile.
    const QString path = askFileName(nullptr, FileQuestion{u"Print To File"_s,
                                                           {u"Text (*.txt)"_s, allFilesFilter()},
                                                           setting(u"PrintFile"_s, QString()),
                                                           {u"Wizard"_s, u"PrintFile"_s}});
    if (path.isEmpty())
        return;
    bool append = false;
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isFile() || !QFile(path).open(QIODevice::ReadOnly)) {
            ShowMessage(u"Unable to read the file '%1'."_s.arg(path));
            return;
        }
        const int answer
            = ShowMessage(u"File already exists. Would you like to overwrite this "
                          "file or append to it."_s,
                          MessageButtons::ReplaceAppendCancel | MessageButtons::DefaultButton3);
        if (answer == MessageResponse::Cancel)
            return;
        append = answer == MessageResponse::Append;
    }
    QString error;
    if (!writePrintFile(path, title, results, append, error))
        ShowMessage(error);
}

bool frmPrint::VerifyFileName(QString &fileName)
{
    const QString chosen = askFileName(
        nullptr, FileQuestion{u"File Name"_s, {}, fileName, {u"FileDialogs"_s, u"SaveResults"_s}});
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}
