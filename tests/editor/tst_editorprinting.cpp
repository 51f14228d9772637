// Printing in the development window through MenuClick: Print into a PDF file (the choice that
// stands for a missing printer) with the block that describes the wizard, page numbers and
// footers, in portrait and in the landscape of Print Setup with their margins; the selection
// alone; print to a text file, new, replaced, appended or left alone; copies.

#include "editorwindow.h"

#include "core/wizardrecord.h"
#include "editor/developmentmenus.h"
#include "support/recordedjob.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace {

// Runs Print and Print Setup on a real development window and compares what reaches the page, the
// file and the stored settings. Dialogs are answered in two ways: DialogAnswers handles the ones
// actually shown, while a replaced runDialog stands in for the printer dialog and returns true for
// OK or false for Cancel. A replaced startJob hands out jobs that note their lines, either around
// a real printer job or in place of one. These hooks must be set before MenuClick, since the whole
// print happens inside that call.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeFile(const QString &path, const QByteArray &content)
{
    // A failed write only warns here; the test that needs the file then fails when it compares the
    // content.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qWarning("cannot write %s", qPrintable(path));
}

// Gives the wizard with the key `id` a description and usage notes.
void describe(qint32 id, const QString &description, const QString &notes)
{
    // The record is loaded by its key first, so that saving it changes the two texts and keeps the
    // rest of the wizard as stored.
    WizardRecord wizard;
    wizard.ID = id;
    QString error;
    bool cancelled = false;
    if (!WizardLoad(wizard, error))
        qWarning("load: %s", qPrintable(error));
    wizard.Description = description;
    wizard.Help = notes;
    if (!WizardSave(wizard, id, cancelled, error))
        qWarning("save: %s", qPrintable(error));
}

// The size of a PDF's first page, in points, and its number of pages.
struct PdfFacts
{
    // Stays invalid, with a width and height of -1, when no page box is found.
    QSizeF page;
    int pages = 0;
};

PdfFacts pdfFacts(const QString &path)
{
    // The patterns look for plain ASCII dictionary entries, which survive decoding as UTF-8 even
    // where binary streams in the PDF do not.
    const QString pdf = readAll(path);
    // The four numbers are two opposite corners, so the size is the third minus the first by the
    // fourth minus the second: [0 0 595 842] gives 595 by 842 points.
    static const QRegularExpression mediaBox(
        u"/MediaBox \\[\\s*([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+)\\s*\\]"_s);
    // The character after "Page" must not be an "s", or the page tree's own /Type /Pages would be
    // counted as a page.
    static const QRegularExpression page(u"/Type\\s*/Page[^s]"_s);
    const QRegularExpressionMatch box = mediaBox.match(pdf);
    PdfFacts facts;
    if (box.hasMatch()) {
        facts.page = QSizeF(box.captured(3).toDouble() - box.captured(1).toDouble(),
                            box.captured(4).toDouble() - box.captured(2).toDouble());
    }
    for (QRegularExpressionMatchIterator it = page.globalMatch(pdf); it.hasNext(); it.next())
        ++facts.pages;
    return facts;
}

void pressOK(QDialog &dialog)
{
    // Clicking the button, unlike calling accept(), also runs whatever the dialog has connected to
    // OK.
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

bool isPrinterDialog(const QDialog &dialog)
{
    return dialog.objectName() == u"frmPrinterDialog"_s;
}

// A long text: `count` numbered lines.
QString numberedLines(int count)
{
    QStringList lines;
    // The "' line" prefix is how the tests tell body lines from the rest of a page. No line break
    // follows the last line, so joining the printed lines again gives the same text.
    for (int i = 1; i <= count; ++i)
        lines.append(u"' line %1"_s.arg(i));
    return lines.join(u"\r\n"_s);
}

// Inches, with left at index 0, top at 2 and bottom at 3. Those three differ between the two
// arrays, so a print that takes the margins of the wrong orientation puts its lines in the wrong
// place.
const std::array<double, 4> PortraitMargins{1, 0.5, 0.75, 0.5};
const std::array<double, 4> LandscapeMargins{0.5, 1.25, 0.25, 1};

} // namespace

class tst_EditorPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Native dialogs have no child widgets to find or click, so Qt's own must be chosen before the
    // first dialog opens.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void printsTheWizardWithItsDescription_data();
    void printsTheWizardWithItsDescription();
    void headerAndFooterFollowTheSettings_data();
    void headerAndFooterFollowTheSettings();
    void printsTheSelectionAlone();
    void copiesAreJobsOfTheirOwn();
    void printToFile_data();
    void printToFile();
    void printToFileIsRememberedForTheNextPrint();
    void cancelledPrintDoesNothing();
    void failedJobIsTheCommandsFailure();
};

void tst_EditorPrinting::printsTheWizardWithItsDescription_data()
{
    QTest::addColumn<bool>("landscape"); // chosen in Print Setup before Print

    QTest::newRow("portrait") << false;
    QTest::newRow("landscape from Print Setup") << true;
}

void tst_EditorPrinting::printsTheWizardWithItsDescription()
{
    QFETCH(bool, landscape);
    EditorWindow w;
    describe(w.c.header, u"Makes a header"_s, u"Put it first"_s);
    frmCreateWiz &window = w.open(w.c.header);
    // Long enough to run past one page; the page count below makes sure of it.
    const QString body = numberedLines(90);
    w.setText(body);
    EditorSettings &settings = editorSettings();
    settings.portraitMargins = PortraitMargins;
    settings.landscapeMargins = LandscapeMargins;
    // The pattern that looks for the date in the footers must match this format.
    settings.dateFormat = u"yyyy.mm.dd"_s;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"wizard.pdf"_s);
    // One handler serves both commands: the page setup dialog, the printer dialog and, as the
    // remaining case, the file dialog that follows the PDF choice.
    DialogAnswers answers([&](QDialog &dialog) {
        if (auto *setup = qobject_cast<QPageSetupDialog *>(&dialog)) {
            setup->findChild<QRadioButton *>(u"landscape"_s)->click();
            setup->accept();
        } else if (isPrinterDialog(dialog)) {
            auto *printer = dialog.findChild<QComboBox *>(u"cboPrinter"_s);
            // Without a printer the dialog offers the PDF file at once.
            if (QPrinterInfo::availablePrinterNames().isEmpty())
                QCOMPARE(printer->currentText(), u"PDF file"_s);
            // Chosen by name, so the test runs the same way on a machine with printers and on one
            // without.
            printer->setCurrentText(u"PDF file"_s);
            pressOK(dialog);
        } else {
            chooseFile(dialog, pdf);
        }
    });
    // Print Setup is a command of its own; the orientation chosen there has to last until Print.
    if (landscape)
        QVERIFY(window.MenuClick(DevCommand::PrintSetup));
    QList<WatchedJob::Line> lines;
    // The recorder wraps the real printer job, so the PDF is written while each line's text,
    // position, weight and page are noted. That allows the notes to be compared with the finished
    // file.
    window.printing().startJob = [&](const PrinterChoice &choice) -> std::unique_ptr<PrintJob> {
        return std::make_unique<WatchedJob>(startPrinterJob(choice), lines);
    };
    QVERIFY(window.MenuClick(DevCommand::Print));
    QStringList expectedDialogs{u"frmPrinterDialog"_s, u"QFileDialog"_s};
    if (landscape)
        expectedDialogs.prepend(u"QPageSetupDialog"_s);
    QCOMPARE(answers.shown, expectedDialogs);
    QVERIFY(w.messages.asked.isEmpty());

    const PdfFacts facts = pdfFacts(pdf);
    // Wider than high means landscape, so the comparison must equal the flag in both rows.
    QCOMPARE(facts.page.width() > facts.page.height(), landscape);
    QVERIFY2(facts.pages >= 2, qPrintable(QString::number(facts.pages)));
    const auto &margins = landscape ? LandscapeMargins : PortraitMargins;
    // Line positions are in twips, 1440 to the inch: the portrait left margin of 1 gives 1440 and
    // the top margin of 0.75 gives 1080.
    const double left = margins[0] * 1440;
    const double top = margins[2] * 1440;
    // A point is 20 twips. A portrait page 842 points high ends its print area at 842 * 20 - 0.5 *
    // 1440 = 16120.
    const double bottom = facts.page.height() * 20 - margins[3] * 1440; // points to twips

    // Page 1: the title at the top margin, then the block describing the wizard, then the text.
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first().text, u"Header"_s);
    QCOMPARE(lines.first().y, top);
    // The title starts to the right of the left margin, so it stays out of the list collected at
    // that margin below.
    QVERIFY(lines.first().x > left);
    QStringList atLeft;
    QStringList bold;
    for (const WatchedJob::Line &line : std::as_const(lines)) {
        // Titles and footers are recorded like any other line, so they too must keep within the
        // top and bottom margins.
        QVERIFY2(line.y >= top && line.y < bottom, qPrintable(line.text));
        if (line.x == left && !line.text.startsWith(u"' line"_s))
            atLeft.append(line.text);
        if (line.bold && line.x == left)
            bold.append(line.text);
    }
    const QStringList block{u"Name: "_s,           u" Catalog\\Tools\\Header"_s,
                            u"Delimiters: <  >"_s, u"Description: "_s,
                            u"Makes a header"_s,   u"Usage Notes: "_s,
                            u"Put it first"_s,     u"Wizard Text: "_s};
    // Only the first eight are compared, since other text may stand at the left margin further on.
    QCOMPARE(atLeft.mid(0, block.size()), block);
    // The labels are bold while the folder, the description and the notes are not; the delimiters
    // share the bold of their label because they are printed in one piece with it.
    QCOMPARE(bold.mid(0, 5), (QStringList{u"Name: "_s, u"Delimiters: <  >"_s, u"Description: "_s,
                                          u"Usage Notes: "_s, u"Wizard Text: "_s}));
    // Every line of the text at the left margin, in order, over the pages.
    QStringList printed;
    // Joining the lines again must give the whole text, so a line lost, repeated or swapped at a
    // page break fails the test.
    for (const WatchedJob::Line &line : std::as_const(lines)) {
        if (line.text.startsWith(u"' line"_s)) {
            QCOMPARE(line.x, left);
            printed.append(line.text);
        }
    }
    QCOMPARE(printed.join(u"\r\n"_s), body);

    // Each page: the title and the footer with the date in the editor's format, its number,
    // the time and the product.
    static const QRegularExpression date(u"^\\d{4}\\.\\d\\d\\.\\d\\d$"_s);
    // count() compares whole strings, so "Page# 1" does not match "Page# 10", and a title or
    // footer printed twice on a page fails as well as a missing one.
    for (int page = 1; page <= facts.pages; ++page) {
        QStringList texts;
        for (const WatchedJob::Line &line : std::as_const(lines)) {
            if (line.page == page)
                texts.append(line.text);
        }
        QCOMPARE(texts.count(u"Header"_s), 1);
        QCOMPARE(texts.count(u"Page# %1"_s.arg(page)), 1);
        QCOMPARE(texts.count(u"Quorvane Tesselo 97"_s), 1);
        QCOMPARE(texts.filter(date).size(), 1);
    }
    // The recorder's page count must agree with the number of pages found in the PDF.
    QCOMPARE(lines.last().page, facts.pages);
}

void tst_EditorPrinting::headerAndFooterFollowTheSettings_data()
{
    QTest::addColumn<qint16>("header");
    QTest::addColumn<qint16>("footer");

    QTest::newRow("both") << qint16(1) << qint16(1);
    QTest::newRow("no title") << qint16(0) << qint16(1);
    QTest::newRow("no footer") << qint16(1) << qint16(0);
}

void tst_EditorPrinting::headerAndFooterFollowTheSettings()
{
    QFETCH(qint16, header);
    QFETCH(qint16, footer);
    EditorWindow w;
    frmCreateWiz &window = w.open(w.c.header);
    // Set after the window is open, so the print has to go by the settings as they are at that
    // moment.
    editorSettings().printHeader = header;
    editorSettings().printFooter = footer;
    // Confirms without touching the dialog, so the print uses the choices it starts with.
    window.printing().runDialog = [](frmPrinterDialog &) {
        return true;
    };
    QStringList lines;
    window.printing().startJob = [&](const PrinterChoice &) -> std::unique_ptr<PrintJob> {
        return std::make_unique<RecordedJob>(lines);
    };
    QVERIFY(window.MenuClick(DevCommand::Print));
    // contains() looks for a whole line, so neither the folder line nor the "' Header" of the text
    // can be taken for the title.
    QCOMPARE(lines.contains(u"Header"_s), header == 1); // the title
    QCOMPARE(lines.contains(u"Page# 1"_s), footer == 1);
    QCOMPARE(lines.contains(u"Quorvane Tesselo 97"_s), footer == 1);
    QVERIFY(lines.contains(u"' <Name>"_s));
}

void tst_EditorPrinting::printsTheSelectionAlone()
{
    EditorWindow w;
    frmCreateWiz &window = w.open(w.c.header);
    w.setText(u"first\r\nsecond\r\nthird"_s);
    // Position 7 is just past "first" and its line break, which counts as two characters.
    w.select(7, 14); // "second\r\nthird"
    bool selectionOffered = false;
    window.printing().runDialog = [&](frmPrinterDialog &dialog) {
        // The test does not choose the selection itself; the dialog has to start with it because
        // text is selected.
        selectionOffered = dialog.findChild<QRadioButton *>(u"optSelection"_s)->isChecked();
        return true;
    };
    QStringList lines;
    window.printing().startJob = [&](const PrinterChoice &) -> std::unique_ptr<PrintJob> {
        return std::make_unique<RecordedJob>(lines);
    };
    QVERIFY(window.MenuClick(DevCommand::Print));
    QVERIFY(selectionOffered);
    // Takes out the footer: page number, product, and the texts with a colon or slash, such as
    // time and date. The labels of the description have colons and go too, but its folder line has
    // neither, so a description printed by mistake would still show up below.
    lines.removeIf([](const QString &line) {
        return line.startsWith(u"Page# "_s) || line.contains(u':') || line.contains(u'/')
               || line == u"Quorvane Tesselo 97"_s;
    });
    QCOMPARE(lines, (QStringList{u"Header"_s, u"second"_s, u"third"_s})); // no description
}

void tst_EditorPrinting::copiesAreJobsOfTheirOwn()
{
    EditorWindow w;
    frmCreateWiz &window = w.open(w.c.header);
    window.printing().runDialog = [](frmPrinterDialog &dialog) {
        dialog.findChild<QSpinBox *>(u"txtCopies"_s)->setValue(3);
        return true;
    };
    // Each copy has to ask for a job of its own. All three write into the same list, so every text
    // that is printed once per copy is found three times.
    int jobs = 0;
    QStringList lines;
    window.printing().startJob = [&](const PrinterChoice &) -> std::unique_ptr<PrintJob> {
        ++jobs;
        return std::make_unique<RecordedJob>(lines);
    };
    QVERIFY(window.MenuClick(DevCommand::Print));
    QCOMPARE(jobs, 3);
    QCOMPARE(lines.count(u"Name: "_s), 3);
    QCOMPARE(lines.count(u"' Header"_s), 3);
    // A confirmed print on the printer stores False, whereas a cancelled one stores nothing.
    QCOMPARE(storedSetting(u"Wizard"_s, u"PrintToFile"_s), u"False"_s);
}

void tst_EditorPrinting::printToFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("lastAnswer"); // AppendToFile before the print
    // Null and empty are different answers: QString() presses Cancel, while u""_s confirms the box
    // with no text in it.
    QTest::addColumn<QString>("answer");     // typed into the input box; null: Cancel
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("answerKept");

    // The file's layout is not the printed one: the folder has its own label and leaves out the
    // wizard's name.
    const QString all
        = u"Name: Header\r\nFolder: \r\n Catalog\\Tools\r\nDelimiters: <  >\r\n"
          "Description: \r\nMakes a header\r\nUsage Notes: \r\nPut it first\r\n"
          "Wizard Text: \r\n' Header\r\n' <Name>\r\n\r\n"_s; // the text ends in a line break
    const QString old = u"old\r\n"_s;
    // No input box appears for a new file, so the answer column is not used and the stored answer
    // stays as it was.
    QTest::newRow("a new file: no question")
        << false << u"2"_s << QString() << false << all << u"2"_s;
    QTest::newRow("1 replaces") << true << u"2"_s << u"1"_s << false << all << u"1"_s;
    QTest::newRow("2 appends") << true << u"1"_s << u"2"_s << false << old + all << u"2"_s;
    // The answer is stored without its blanks, so the next print offers a clean "2".
    QTest::newRow("2 with blanks around it appends")
        << true << u"1"_s << u" 2 "_s << false << old + all << u"2"_s;
    // "<offered>" is a marker for printToFile(), which then confirms the box without typing, so
    // the stored answer itself decides.
    QTest::newRow("the answer given last, as offered, appends")
        << true << u"2"_s << u"<offered>"_s << false << old + all << u"2"_s;
    QTest::newRow("an empty answer leaves the file")
        << true << u"2"_s << u""_s << false << old << u"2"_s;
    // An answer that is neither 1 nor 2 is not kept either: the stored one stays 1.
    QTest::newRow("another number leaves the file")
        << true << u"1"_s << u"3"_s << false << old << u"1"_s;
    QTest::newRow("a word leaves the file")
        << true << u"1"_s << u"Append"_s << false << old << u"1"_s;
    QTest::newRow("Cancel leaves the file")
        << true << u"1"_s << QString() << false << old << u"1"_s;
    // A selection gets a shorter heading, with only the name and the label before the text.
    QTest::newRow("the selection alone")
        << false << u"1"_s << QString() << true << u"Name: Header\r\nWizard Text: \r\n<Name>\r\n"_s
        << u"1"_s;
}

void tst_EditorPrinting::printToFile()
{
    QFETCH(bool, exists);
    QFETCH(QString, lastAnswer);
    QFETCH(QString, answer);
    QFETCH(bool, selection);
    QFETCH(QString, content);
    QFETCH(QString, answerKept);
    EditorWindow w;
    describe(w.c.header, u"Makes a header"_s, u"Put it first"_s);
    saveSetting(appKey(), u"Wizard"_s, u"AppendToFile"_s, lastAnswer);
    frmCreateWiz &window = w.open(w.c.header);
    // "' Header" has 8 characters, its line break 2 and "' " another 2, so "<Name>" starts at 12
    // and is 6 long.
    if (selection)
        w.select(12, 6); // "<Name>"
    QTemporaryDir dir;
    const QString path = dir.filePath(u"wizard.txt"_s);
    if (exists)
        writeFile(path, "old\r\n");
    bool selectionOffered = false;
    QString fileCaption;
    // Filled only if the input box is shown, so it is compared only in the rows where the file
    // exists.
    struct
    {
        QString title;
        QString prompt;
        QString offered;
    } box;
    DialogAnswers answers([&](QDialog &dialog) {
        if (isPrinterDialog(dialog)) {
            selectionOffered = dialog.findChild<QRadioButton *>(u"optSelection"_s)->isChecked();
            dialog.findChild<QCheckBox *>(u"chkPrintToFile"_s)->setChecked(true);
            pressOK(dialog);
        } else if (auto *input = qobject_cast<QInputDialog *>(&dialog)) {
            // Read before the answer is typed, since setTextValue would overwrite the text
            // offered.
            box = {input->windowTitle(), input->labelText(), input->textValue()};
            if (answer.isNull()) {
                input->reject();
                return;
            }
            if (answer != u"<offered>"_s)
                input->setTextValue(answer);
            input->accept();
        } else {
            fileCaption = dialog.windowTitle();
            chooseFile(dialog, path);
        }
    });
    QVERIFY(window.MenuClick(DevCommand::Print));
    QStringList dialogs{u"frmPrinterDialog"_s, u"QFileDialog"_s};
    if (exists)
        dialogs.append(u"QInputDialog"_s);
    // This also proves that a new file brings up no input box.
    QCOMPARE(answers.shown, dialogs);
    QCOMPARE(selectionOffered, selection);
    QCOMPARE(fileCaption, u"Print To File"_s);
    QCOMPARE(readAll(path), content);
    // Replacing, appending and leaving the file alone all happen without a further message.
    QVERIFY(w.messages.asked.isEmpty());
    if (exists) {
        QCOMPARE(box.title, u"Print To File"_s);
        QCOMPARE(box.prompt, u"File already exists. Select option: \n\n 1. Replace File\n"
                             " 2. Append to File"_s);
        QCOMPARE(box.offered, lastAnswer); // the answer given last
    }
    QCOMPARE(storedSetting(u"Wizard"_s, u"AppendToFile"_s), answerKept);
    // The path and the tick are stored in every row, even when the answer leaves the file as it
    // was.
    QCOMPARE(storedSetting(u"Wizard"_s, u"PrintFile"_s), path);
    QCOMPARE(storedSetting(u"Wizard"_s, u"PrintToFile"_s), u"True"_s);
}

void tst_EditorPrinting::printToFileIsRememberedForTheNextPrint()
{
    EditorWindow w;
    frmCreateWiz &window = w.open(w.c.header);
    QList<bool> ticked;
    bool tick = true;
    // Notes how the box starts before changing it, so each entry in the list shows what the
    // previous print left behind.
    window.printing().runDialog = [&](frmPrinterDialog &dialog) {
        auto *toFile = dialog.findChild<QCheckBox *>(u"chkPrintToFile"_s);
        ticked.append(toFile->isChecked());
        toFile->setChecked(tick);
        return false; // the file is not the point here
    };
    // The first run ticks the box and cancels, so the second would start ticked if a cancelled
    // dialog were remembered.
    QVERIFY(window.MenuClick(DevCommand::Print));
    tick = false;
    QVERIFY(window.MenuClick(DevCommand::Print));
    QVERIFY(window.MenuClick(DevCommand::Print));
    // Cancelled dialogs keep the setting; only a confirmed one changes it.
    QCOMPARE(ticked, (QList<bool>{false, false, false}));
    window.printing().runDialog = [&](frmPrinterDialog &dialog) {
        auto *toFile = dialog.findChild<QCheckBox *>(u"chkPrintToFile"_s);
        ticked.append(toFile->isChecked());
        toFile->setChecked(tick);
        return true;
    };
    QStringList lines;
    window.printing().startJob = [&](const PrinterChoice &) -> std::unique_ptr<PrintJob> {
        return std::make_unique<RecordedJob>(lines);
    };
    w.messages.answers.clear();
    // The printer dialog is replaced by runDialog, so only the file dialog gets here.
    DialogAnswers cancelFiles([](QDialog &dialog) { dialog.reject(); });
    tick = true;
    QVERIFY(window.MenuClick(DevCommand::Print)); // to a file, whose question is cancelled
    tick = false;
    QVERIFY(window.MenuClick(DevCommand::Print)); // on the printer
    QVERIFY(window.MenuClick(DevCommand::Print));
    // The fourth print starts unticked and ticks the box, the fifth starts ticked and clears it,
    // the sixth starts unticked again. The tick is kept although the file dialog was cancelled,
    // because the printer dialog had been confirmed.
    QCOMPARE(ticked, (QList<bool>{false, false, false, false, true, false}));
    // Exactly one of the three confirmed prints went to a file.
    QCOMPARE(cancelFiles.shown, QStringList{u"QFileDialog"_s});
}

void tst_EditorPrinting::cancelledPrintDoesNothing()
{
    EditorWindow w;
    frmCreateWiz &window = w.open(w.c.header);
    int jobs = 0;
    // Only counts: a job must not even be asked for once the dialog is cancelled.
    window.printing().startJob = [&](const PrinterChoice &) -> std::unique_ptr<PrintJob> {
        ++jobs;
        return nullptr;
    };
    DialogAnswers answers([](QDialog &dialog) { dialog.reject(); });
    // Cancelling is not a failure, so the command still returns true.
    QVERIFY(window.MenuClick(DevCommand::Print));
    QCOMPARE(answers.shown, QStringList{u"frmPrinterDialog"_s});
    QCOMPARE(jobs, 0);
    QVERIFY(w.messages.asked.isEmpty());
    // The setting was not written at all, not even as False.
    QCOMPARE(storedSetting(u"Wizard"_s, u"PrintToFile"_s), u"<missing>"_s);
    QCOMPARE(w.status()->text(), u"Press F1 for help"_s);
}

void tst_EditorPrinting::failedJobIsTheCommandsFailure()
{
    EditorWindow w;
    frmCreateWiz &window = w.open(w.c.header);
    QTemporaryDir dir;
    // The temporary folder exists but its subfolder is never made, so the PDF cannot be opened for
    // writing.
    const QString pdf = dir.filePath(u"missing/wizard.pdf"_s); // in a folder that is not there
    window.printing().runDialog = [](frmPrinterDialog &) {
        return true;
    };
    window.printing().startJob = [&](const PrinterChoice &choice) {
        // The choice arrives as const, so a copy takes the bad path. The real startPrinterJob then
        // meets the error itself, with nothing simulated.
        PrinterChoice intoMissingFolder = choice;
        intoMissingFolder.pdfFile = pdf;
        return startPrinterJob(intoMissingFolder);
    };
    QVERIFY(!window.MenuClick(DevCommand::Print));
    // One message only, naming the full path; the failure must not be reported a second time for
    // the command.
    QCOMPARE(w.messagesAsked(), QStringList{u"The file '"_s + pdf + u"' could not be written."_s});
    QCOMPARE(w.status()->text(), u"Press F1 for help"_s);
}

QTEST_MAIN(tst_EditorPrinting)
#include "tst_editorprinting.moc"
