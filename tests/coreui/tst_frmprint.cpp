/*
 * Drives the printing code through its dialogs and hooks: text goes to a text file, to a recorded
 * job or to a real PDF, and the settings are read back afterwards. DialogAnswers callbacks answer
 * the dialogs that open during a call, ScriptedMessages supplies replies to message boxes, and the
 * runDialog, startJob and printers hooks of frmPrint replace the printer dialog, the job and the
 * list of printers. These have to be in place before the call under test, since they act while it
 * runs. What they see lands in local variables captured by reference, which the test compares once
 * the call has returned.
 */
#include "core/appinit.h"
#include "core/settings.h"
#include "core/ui/frmprint.h"
#include "support/dialoganswers.h"
#include "support/recordedjob.h"
#include "support/testcatalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// An unreadable file and an empty one both give an empty string. The callers compare with text
// that is not empty, so a file that was never written fails the comparison.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The path of a file in `dir`, written with `content` first when `exists`.
QString fileIn(const QTemporaryDir &dir, const QString &name, bool exists,
               const QByteArray &content = QByteArray())
{
    // Without `exists` the file is never opened, so only a path comes back and nothing is created.
    // With it, even empty content leaves a file of zero bytes, which is enough for tests that only
    // need the path to be taken.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (exists && file.open(QIODevice::WriteOnly))
        file.write(content);
    // The QFile closes as it goes out of scope, so the content is on disk before the caller uses
    // the path.
    return path;
}

// The dialog must hold a QDialogButtonBox with an Ok button, as neither lookup is checked. click()
// runs the connected slots before it returns, so a file dialog opened by OK has been answered by
// the time the caller goes on.
void pressOK(QDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// The size of a PDF's first page, in points.
QSizeF pdfPageSize(const QString &path)
{
    // A file that can't be opened, or has no readable MediaBox, gives the invalid QSizeF of -1 by
    // -1, which no expected page size matches.
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly))
        return QSizeF();
    // The four groups are the left, bottom, right and top of the page, and the size is the
    // difference of opposite edges: [0 0 595 420] gives 595 by 420. Only the first match counts,
    // hence the first page.
    static const QRegularExpression mediaBox(
        u"/MediaBox \\[\\s*([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+)\\s*\\]"_s);
    // Latin-1 turns each byte into one character, so the binary parts of the PDF can't upset the
    // decoding of the text around them.
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf.readAll()));
    if (!box.hasMatch())
        return QSizeF();
    return QSizeF(box.captured(3).toDouble() - box.captured(1).toDouble(),
                  box.captured(4).toDouble() - box.captured(2).toDouble());
}

} // namespace

// QtTest finds the tests as private slots and runs them in the order of declaration. A slot ending
// in _data fills the table for the test of the same name, which then runs once for each row.
class tst_FrmPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test. Qt's own file dialogs are made of widgets that the
    // callbacks can find and operate; the platform's native ones are not.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void printToFile_data();
    void printToFile();
    void copiesAreJobsOfTheirOwn();
    void selectionOnly();
    void dialogStartsFromTheSettings();
    void pdfFileStandsForAMissingPrinter_data();
    void pdfFileStandsForAMissingPrinter();
    void setupChoicesReachTheJob();
    void verifyFileName();
    void printerErrorIsShown();
    void chosenPrinterIsKept_data();
    void chosenPrinterIsKept();
    void probePrintFile_data();
    void probePrintFile();
};

void tst_FrmPrint::printToFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("content");

    // What one print writes: the title line, the wizard text line, left blank here, and the text
    // itself. The text is passed without a line end, so the last \r\n is added by the printing.
    const QString lines = u"Name: Title\r\nWizard Text: \r\nthe results\r\n"_s;
    // The 0 is never used as an answer, because a new file brings up no question.
    QTest::newRow("a new file") << false << 0 << lines;
    QTest::newRow("replace") << true << int(MessageResponse::Replace) << lines;
    QTest::newRow("append") << true << int(MessageResponse::Append) << u"old\r\n"_s + lines;
    // Cancel leaves the old content exactly as it was.
    QTest::newRow("cancel") << true << int(MessageResponse::Cancel) << u"old\r\n"_s;
}

void tst_FrmPrint::printToFile()
{
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(QString, content);
    PrivateConfigHome home;
    ScriptedMessages messages;
    messages.answers = {answer};
    QTemporaryDir dir;
    // The old content ends in a line break, so appended output starts on a line of its own. For a
    // new file this content is ignored.
    const QString path = fileIn(dir, u"out.txt"_s, exists, "old\r\n");
    frmPrint print;
    QString caption;
    // Runs while TextBoxPrintToFile waits in its file dialog. The title is read first, before the
    // choice of a file ends the dialog.
    DialogAnswers answers([&](QDialog &dialog) {
        caption = dialog.windowTitle();
        chooseFile(dialog, path);
    });
    print.TextBoxPrintToFile(u"the results"_s, u"Title"_s);
    QCOMPARE(caption, u"Print To File"_s);
    QCOMPARE(answers.shown, QStringList{u"QFileDialog"_s}); // the file dialog asks nothing more
    QCOMPARE(readAll(path), content);
    // A failing QCOMPARE returns from the test, so asked[0] below is reached only when there is
    // one message.
    QCOMPARE(messages.asked.size(), exists ? 1 : 0);
    if (exists) {
        QCOMPARE(messages.asked[0].text, u"File already exists. Would you like to overwrite this "
                                         "file or append to it."_s);
        QCOMPARE(messages.asked[0].buttons, 519);
    }
    // Holds for each row, Cancel included: the path is remembered from the file dialog, whatever
    // the later answer about overwriting.
    QCOMPARE(getSetting(appKey(), u"Wizard"_s, u"PrintFile"_s, QString()), path);
}

// The number of copies is met by starting that many jobs, each printing the whole text. Both jobs
// write into the same list, so with two copies the title and the first line are each found twice.
void tst_FrmPrint::copiesAreJobsOfTheirOwn()
{
    PrivateConfigHome home;
    frmPrint print;
    // Stands in for showing the dialog: it gets the dialog ready built, changes it as a user
    // would, and returns true for OK or false for Cancel.
    print.runDialog = [](frmPrinterDialog &dialog) {
        dialog.findChild<QSpinBox *>(u"txtCopies"_s)->setValue(2);
        return true;
    };
    int jobs = 0;
    QStringList lines;
    print.startJob = [&](const PrinterChoice &) -> std::unique_ptr<PrintJob> {
        ++jobs;
        return std::make_unique<RecordedJob>(lines);
    };
    print.printText(u"line one\r\nline two"_s, QString(), QFont(), u"Results"_s);
    QCOMPARE(jobs, 2);
    QCOMPARE(lines.count(u"line one"_s), 2);
    QCOMPARE(lines.count(u"Results"_s), 2);
    QCOMPARE(getSetting(appKey(), u"Wizard"_s, u"PrintToFile"_s, QString()), u"False"_s);
}

void tst_FrmPrint::selectionOnly()
{
    PrivateConfigHome home;
    QPlainTextEdit box;
    box.setPlainText(u"first\nsecond\nthird"_s);
    // textCursor() returns a copy, so the selection only takes effect with setTextCursor() below.
    // "first" fills positions 0 to 4 and its line break 5, so "second" runs from 6 up to 12. The
    // first setPosition() places the anchor and the second moves only the position.
    QTextCursor c = box.textCursor();
    c.setPosition(6);
    c.setPosition(12, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
    frmPrint print;
    bool selectionChosen = false;
    print.runDialog = [&](frmPrinterDialog &dialog) {
        // Nothing here clicks the option: it must arrive checked because the text box has a
        // selection. The state is stored and checked after the print, since a failed check in the
        // lambda would not end the test itself.
        selectionChosen = dialog.findChild<QRadioButton *>(u"optSelection"_s)->isChecked();
        return true;
    };
    QStringList lines;
    print.startJob = [&](const PrinterChoice &) -> std::unique_ptr<PrintJob> {
        return std::make_unique<RecordedJob>(lines);
    };
    print.PrintTextBox(&box, u"T"_s);
    QVERIFY(selectionChosen);
    QVERIFY(lines.contains(u"second"_s));
    QVERIFY(!lines.contains(u"first"_s));
}

// The first constructor argument tells whether there is a selection to print, the second whether
// printing to a file is preset. choice() can be read without the dialog being shown, and gives one
// copy unless changed.
void tst_FrmPrint::dialogStartsFromTheSettings()
{
    frmPrinterDialog without(false, true);
    QVERIFY(!without.findChild<QRadioButton *>(u"optSelection"_s)->isEnabled());
    QVERIFY(without.findChild<QRadioButton *>(u"optAll"_s)->isChecked());
    QVERIFY(without.findChild<QCheckBox *>(u"chkPrintToFile"_s)->isChecked());
    QCOMPARE(without.choice().copies, 1);
    frmPrinterDialog with(true, false);
    QVERIFY(with.choice().selectionOnly);
    QVERIFY(!with.choice().toFile);
}

void tst_FrmPrint::pdfFileStandsForAMissingPrinter_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("cancelFile");
    QTest::addColumn<int>("replace"); // the answer to the suite's question, 0 when not asked
    QTest::addColumn<bool>("accepted");

    QTest::newRow("a new file") << false << false << 0 << true;
    QTest::newRow("the file question cancelled") << false << true << 0 << false;
    QTest::newRow("an existing file replaced")
        << true << false << int(MessageResponse::Yes) << true;
    QTest::newRow("an existing file kept") << true << false << int(MessageResponse::No) << false;
}

// With "PDF file" chosen, OK first asks for a file, then asks about replacing it if it exists. The
// printer dialog closes only when both steps succeed; cancelling the file dialog or answering No
// leaves it open.
void tst_FrmPrint::pdfFileStandsForAMissingPrinter()
{
    QFETCH(bool, exists);
    QFETCH(bool, cancelFile);
    QFETCH(int, replace);
    QFETCH(bool, accepted);
    PrivateConfigHome home;
    ScriptedMessages messages;
    messages.answers = {replace};
    QTemporaryDir dir;
    const QString pdf = fileIn(dir, u"out.pdf"_s, exists);
    frmPrinterDialog dialog(false, false);
    auto *printer = dialog.findChild<QComboBox *>(u"cboPrinter"_s);
    // With printers installed the dialog may start on one of them, so the starting choice is
    // checked only where there are none. The next line selects the PDF file in both cases.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        QCOMPARE(printer->currentText(), u"PDF file"_s); // the choice without a printer
    printer->setCurrentText(u"PDF file"_s);
    QVERIFY(!dialog.findChild<QSpinBox *>(u"txtCopies"_s)->isEnabled());
    DialogAnswers answers([&](QDialog &files) {
        if (cancelFile)
            files.reject();
        else
            chooseFile(files, pdf);
    });
    // show() returns at once, unlike exec(), which leaves the test free to press OK and look at
    // the dialog afterwards.
    dialog.show();
    pressOK(dialog);
    QCOMPARE(answers.shown, QStringList{u"QFileDialog"_s});
    QCOMPARE(messages.asked.size(), replace ? 1 : 0);
    if (replace) {
        QCOMPARE(messages.asked[0].text,
                 u"File '"_s + pdf + u"' already exists. Would you like to replace it?"_s);
        QCOMPARE(messages.asked[0].buttons,
                 MessageButtons::YesNo | MessageButtons::Question | MessageButtons::DefaultButton2);
    }
    QCOMPARE(dialog.isVisible(), !accepted); // else the dialog stays for another choice
    // A PDF choice carries the file's path and an empty printer name.
    if (accepted) {
        QCOMPARE(dialog.choice().pdfFile, pdf);
        QVERIFY(dialog.choice().printer.isEmpty());
    }
}

// Follows one print through the real printer dialog, its Setup, the file dialog and a real PDF,
// and checks that paper, orientation and margins all arrive.
void tst_FrmPrint::setupChoicesReachTheJob()
{
    PrivateConfigHome home;
    const QString wizard = u"Wizard"_s;
    for (int i = 0; i < 4; ++i) {
        // The two sets differ so that a mix-up shows. Portrait margins are all 0.25, while the
        // landscape ones run 1.0, 1.5, 2.0 and 2.5 for i from 0 to 3. The positions checked below
        // use number 0 for the left and number 2 for the top.
        saveSetting(appKey(), wizard, u"PortraitMargin%1"_s.arg(i), 0.25);
        saveSetting(appKey(), wizard, u"LandScapeMargin%1"_s.arg(i), 1.0 + i / 2.0);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"landscape.pdf"_s);
    // Landscape on A5 in Setup, then OK into a PDF file.
    DialogAnswers answers([&](QDialog &dialog) {
        if (auto *setup = qobject_cast<QPageSetupDialog *>(&dialog)) {
            auto *paper = setup->findChild<QComboBox *>(u"pageSizeCombo"_s);
            // Matching the start is enough, whatever else the entry says after "A5".
            paper->setCurrentIndex(paper->findText(u"A5"_s, Qt::MatchStartsWith));
            setup->findChild<QRadioButton *>(u"landscape"_s)->click();
            setup->accept();
        } else if (dialog.objectName() == u"frmPrinterDialog"_s) {
            dialog.findChild<QComboBox *>(u"cboPrinter"_s)->setCurrentText(u"PDF file"_s);
            dialog.findChild<QPushButton *>(u"cmdSetup"_s)->click();
            pressOK(dialog);
        } else {
            chooseFile(dialog, pdf);
        }
    });
    QList<WatchedJob::Line> lines;
    frmPrint print;
    // The WatchedJob wraps the job that startPrinterJob makes, so the PDF is really written while
    // the lines and their positions are recorded.
    print.startJob = [&](const PrinterChoice &choice) -> std::unique_ptr<PrintJob> {
        return std::make_unique<WatchedJob>(startPrinterJob(choice), lines);
    };
    print.printText(u"body"_s, QString(), QFont(u"Sans"_s, 10), u"Title"_s);
    QCOMPARE(answers.shown,
             QStringList({u"frmPrinterDialog"_s, u"QPageSetupDialog"_s, u"QFileDialog"_s}));
    const QSizeF page = pdfPageSize(pdf);
    QCOMPARE(qRound(page.width()), 595); // A5 on its side, in points
    QCOMPARE(qRound(page.height()), 420);
    // The title at the top margin for landscape, the body at its left margin.
    QCOMPARE(lines.value(0).text, u"Title"_s);
    // Margins are scaled by 1440: the title stands at 2880 and the body at 1440, where the
    // portrait margin of 0.25 would have given 360.
    QCOMPARE(lines.value(0).y, 2.0 * 1440);
    QCOMPARE(lines.value(1).text, u"body"_s);
    QCOMPARE(lines.value(1).x, 1.0 * 1440);
}

// VerifyFileName takes the name as a proposal and returns the choice in the same variable. Cancel
// returns false and leaves the variable alone. Neither file is created here, so the chosen one
// need not exist.
void tst_FrmPrint::verifyFileName()
{
    PrivateConfigHome home;
    QTemporaryDir dir;
    const QString proposed = dir.filePath(u"Form1.bas"_s);
    const QString chosen = dir.filePath(u"chosen.bas"_s);
    frmPrint print;
    QString caption;
    QString shownName;
    bool cancel = false;
    DialogAnswers answers([&](QDialog &dialog) {
        caption = dialog.windowTitle();
        shownName = shownFile(dialog);
        // `cancel` is captured by reference and read at each dialog, so one callback accepts the
        // first call and rejects the second.
        if (cancel)
            dialog.reject();
        else
            chooseFile(dialog, chosen);
    });
    QString name = proposed;
    QVERIFY(print.VerifyFileName(name));
    QCOMPARE(caption, u"File Name"_s);
    QCOMPARE(shownName, proposed);
    QCOMPARE(name, chosen);
    cancel = true;
    QVERIFY(!print.VerifyFileName(name));
    QCOMPARE(name, chosen);
}

// An exception thrown while starting the job must end inside printText and become a single
// message: a fixed first line, then the exception's text.
void tst_FrmPrint::printerErrorIsShown()
{
    PrivateConfigHome home;
    ScriptedMessages messages;
    frmPrint print;
    print.runDialog = [](frmPrinterDialog &) {
        return true;
    };
    // The return type has to be written out: a body that only throws would be deduced as void.
    print.startJob = [](const PrinterChoice &) -> std::unique_ptr<PrintJob> {
        throw std::runtime_error("The printer could not be opened.");
    };
    print.printText(u"text"_s, QString(), QFont(), u"T"_s);
    QCOMPARE(messages.asked.size(), 1);
    QCOMPARE(messages.asked[0].text,
             u"Error occured while printing:\r\nThe printer could not be opened."_s);
}

void tst_FrmPrint::chosenPrinterIsKept_data()
{
    QTest::addColumn<QStringList>("later"); // the printers offered at the second print
    QTest::addColumn<QString>("chosen");    // in the first printer dialog
    QTest::addColumn<bool>("landscape");    // chosen in its Setup
    QTest::addColumn<QString>("preselected");

    const QStringList both{u"Office"_s, u"Lab"_s};
    QTest::newRow("a printer other than the default") << both << u"Lab"_s << false << u"Lab"_s;
    QTest::newRow("the PDF file, in landscape") << both << u"PDF file"_s << true << u"PDF file"_s;
    // "Lab" is chosen first but missing from the second list, so the dialog falls back to the
    // default, "Office".
    QTest::newRow("a printer gone since: the default")
        << QStringList{u"Office"_s} << u"Lab"_s << false << u"Office"_s;
}

// The printer chosen for one job, with its paper and orientation, is where the next printer
// dialog starts.
void tst_FrmPrint::chosenPrinterIsKept()
{
    QFETCH(QStringList, later);
    QFETCH(QString, chosen);
    QFETCH(bool, landscape);
    QFETCH(QString, preselected);
    PrivateConfigHome home;
    frmPrint print;
    PrinterList offered{{u"Office"_s, u"Lab"_s}, u"Office"_s};
    // Returns a copy of `offered` as it stands at each call, so changing its names between the two
    // prints is enough to make a printer disappear.
    print.printers = [&] {
        return offered;
    };
    // runDialog is replaced and the printer dialog never shown, so the only dialog to answer is
    // the page setup opened by cmdSetup, in the landscape row.
    DialogAnswers setup([](QDialog &dialog) {
        dialog.findChild<QRadioButton *>(u"landscape"_s)->click();
        dialog.accept();
    });
    QString shown;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    print.runDialog = [&](frmPrinterDialog &dialog) {
        // The starting printer and orientation are read before the choice is made; afterwards they
        // would only show what the test itself had set.
        shown = dialog.findChild<QComboBox *>(u"cboPrinter"_s)->currentText();
        orientation = dialog.choice().page.orientation();
        dialog.findChild<QComboBox *>(u"cboPrinter"_s)->setCurrentText(chosen);
        if (landscape)
            dialog.findChild<QPushButton *>(u"cmdSetup"_s)->click();
        return true;
    };
    QStringList lines;
    print.startJob = [&](const PrinterChoice &) -> std::unique_ptr<PrintJob> {
        return std::make_unique<RecordedJob>(lines);
    };
    print.printText(u"first"_s, QString(), QFont(), u"T"_s);
    QCOMPARE(shown, u"Office"_s); // the default at first
    offered.names = later;
    // The second dialog only records where it starts and then cancels, so no second job is
    // printed.
    print.runDialog = [&](frmPrinterDialog &dialog) {
        shown = dialog.findChild<QComboBox *>(u"cboPrinter"_s)->currentText();
        orientation = dialog.choice().page.orientation();
        return false;
    };
    print.printText(u"second"_s, QString(), QFont(), u"T"_s);
    QCOMPARE(shown, preselected);
    QCOMPARE(orientation, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void tst_FrmPrint::probePrintFile_data()
{
    QTest::addColumn<QString>("kind"); // what stands at the path
    QTest::addColumn<int>("state");
    QTest::newRow("nothing: it is made") << u"none"_s << int(PrintFileState::Missing);
    QTest::newRow("a file: the question") << u"file"_s << int(PrintFileState::Exists);
    QTest::newRow("a folder: the error's description")
        << u"folder"_s << int(PrintFileState::Failed);
}

// The error text is filled only for a path that exists but can't be opened as a file; for a
// missing or ordinary file it stays empty.
void tst_FrmPrint::probePrintFile()
{
    QFETCH(QString, kind);
    QFETCH(int, state);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.txt"_s);
    if (kind == u"file")
        fileIn(dir, u"out.txt"_s, true, "old");
    else if (kind == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(u"out.txt"_s));
    QString error;
    // The :: is needed because inside the class the plain name means this test slot, which hides
    // the free function.
    QCOMPARE(int(::probePrintFile(path, error)), state);
    if (state == int(PrintFileState::Failed)) {
        // What the system says of the file, not a sentence of our own.
        QFile same(path);
        // Opening the same path here fails for the same reason, which supplies the expected
        // wording on whatever system the test runs.
        QVERIFY(!same.open(QIODevice::ReadOnly));
        QVERIFY(!error.isEmpty());
        QCOMPARE(error, same.errorString());
    } else {
        QVERIFY(error.isEmpty());
    }
}

// The Q_OBJECT class is defined in a .cpp file, so the output of moc has to be included after it.
QTEST_MAIN(tst_FrmPrint)
#include "tst_frmprint.moc"
