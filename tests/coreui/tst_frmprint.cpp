#include "core/appinit.h"
#include "core/settings.h"
#include "core/ui/frmprint.h"
#include "support/dialoganswers.h"
#include "support/recordedjob.h"
#include "support/testcatalog.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The path of a file in `dir`, written with `content` first when `exists`.
QString fileIn(const QTemporaryDir &dir, const QString &name, bool exists,
               const QByteArray &content = QByteArray())
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (exists && file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace

class tst_FrmPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void printToFile_data();
    void printToFile();
    void copiesAreJobsOfTheirOwn();
    void selectionOnly();
    void dialogStartsFromTheSettings();
    void verifyFileName();
    void printerErrorIsShown();
};

void tst_FrmPrint::printToFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("content");

    const QString lines = u"Name: Title\r\nWizard Text: \r\nthe results\r\n"_s;
    QTest::newRow("a new file") << false << 0 << lines;
    QTest::newRow("replace") << true << int(MessageResponse::Replace) << lines;
    QTest::newRow("append") << true << int(MessageResponse::Append) << u"old\r\n"_s + lines;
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
    const QString path = fileIn(dir, u"out.txt"_s, exists, "old\r\n");
    frmPrint print;
    QString caption;
    DialogAnswers answers([&](QDialog &dialog) {
        caption = dialog.windowTitle();
        chooseFile(dialog, path);
    });
    print.TextBoxPrintToFile(u"the results"_s, u"Title"_s);
    QCOMPARE(caption, u"Print To File"_s);
    QCOMPARE(answers.shown, QStringList{u"QFileDialog"_s}); // the file dialog asks nothing more
    QCOMPARE(readAll(path), content);
    QCOMPARE(messages.asked.size(), exists ? 1 : 0);
    if (exists) {
        QCOMPARE(messages.asked[0].text, u"File already exists. Would you like to overwrite this "
                                         "file or append to it."_s);
        QCOMPARE(messages.asked[0].buttons, 519);
    }
    QCOMPARE(getSetting(appKey(), u"Wizard"_s, u"PrintFile"_s, QString()), path);
}

void tst_FrmPrint::copiesAreJobsOfTheirOwn()
{
    PrivateConfigHome home;
    frmPrint print;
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
    QTextCursor c = box.textCursor();
    c.setPosition(6);
    c.setPosition(12, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
    frmPrint print;
    bool selectionChosen = false;
    print.runDialog = [&](frmPrinterDialog &dialog) {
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

void tst_FrmPrint::printerErrorIsShown()
{
    PrivateConfigHome home;
    ScriptedMessages messages;
    frmPrint print;
    print.runDialog = [](frmPrinterDialog &) {
        return true;
    };
    print.startJob = [](const PrinterChoice &) -> std::unique_ptr<PrintJob> {
        throw std::runtime_error("The printer could not be opened.");
    };
    print.printText(u"text"_s, QString(), QFont(), u"T"_s);
    QCOMPARE(messages.asked.size(), 1);
    QCOMPARE(messages.asked[0].text,
             u"Error occured while printing:\r\nThe printer could not be opened."_s);
}

QTEST_MAIN(tst_FrmPrint)
#include "tst_frmprint.moc"
