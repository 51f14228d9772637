/*
 * Tests the wizard properties dialog in its editing and read-only modes. Each test builds a
 * Dialog, which loads the public fields of frmProperties and shows it, then works the widgets by
 * object name, presses a cmdAction button and compares the fields with what should have been kept.
 * Button 0 keeps the changes when editing and closes the dialog when read-only; button 1 is Cancel
 * in the first mode and Print in the second. The dialog is shown without blocking, so one test can
 * act on it and inspect it in turn.
 */
#include "core/insertmode.h"
#include "core/ui/frmproperties.h"
#include "core/ui/helpviewer.h"
#include "support/testcatalog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Members are built in order and destroyed in reverse, so the settings home and the scripted
// messages exist before the dialog and outlast it. The fields are set before show(), and the tests
// then find the widgets filled from them.
struct Dialog
{
    PrivateConfigHome home;
    ScriptedMessages messages;
    frmProperties dialog;
    explicit Dialog(bool readOnly = false)
    {
        dialog.Description = u"A wizard"_s;
        dialog.Help = u"Line one\r\nLine two"_s;
        dialog.LeftDelimiter = u"<"_s;
        dialog.RightDelimiter = u">"_s;
        dialog.AddIn32 = 1;
        dialog.ReadOnly = readOnly;
        dialog.show();
    }
    // Gives null when no child has both this object name and this type, so T must fit the widget.
    template<typename T>
    T *child(const QString &name) const
    {
        return dialog.findChild<T *>(name);
    }
    void click(int button)
    {
        QTest::mouseClick(child<QPushButton>(u"cmdAction(%1)"_s.arg(button)), Qt::LeftButton);
    }
};

} // namespace

class tst_FrmProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row. The insert mode is shared by the whole program, so
    // a test that changed it would otherwise affect the next.
    void init() { setInsertMode(true); }
    void editAndKeep();
    void delimitersGoInPairs_data();
    void delimitersGoInPairs();
    void cancelAsksAboutChangedTexts_data();
    void cancelAsksAboutChangedTexts();
    void readOnly();
    void helpKeyOpensTheTopicOfTheMode_data();
    void helpKeyOpensTheTopicOfTheMode();
};

void tst_FrmProperties::editAndKeep()
{
    Dialog d;
    QCOMPARE(d.child<QLineEdit>(u"txtDescription"_s)->text(), u"A wizard"_s);
    // The field holds \r\n line ends while the text box uses \n; they are converted on loading and
    // back again on keeping, as the check of Help below shows.
    QCOMPARE(d.child<QPlainTextEdit>(u"txtHelp"_s)->toPlainText(), u"Line one\nLine two"_s);
    QVERIFY(d.child<QCheckBox>(u"chkAddIn(1)"_s)->isChecked());
    // Spaces around a delimiter are dropped. The field takes two characters, so " [ " is cut to "
    // [" and kept as "[".
    d.child<QLineEdit>(u"txtDelimiter(0)"_s)->setText(u" [ "_s);
    d.child<QLineEdit>(u"txtDelimiter(1)"_s)->setText(u"]"_s);
    d.child<QCheckBox>(u"chkAddIn(0)"_s)->setChecked(true);
    d.child<QPlainTextEdit>(u"txtHelp"_s)->setPlainText(u"New\nnotes"_s);
    d.click(0);
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(d.dialog.LeftDelimiter, u"["_s);
    QCOMPARE(d.dialog.RightDelimiter, u"]"_s);
    QCOMPARE(d.dialog.AddIn16, 1);
    QCOMPARE(d.dialog.Help, u"New\r\nnotes"_s);
    QVERIFY(!d.dialog.Processing());
    QCOMPARE(d.child<QLineEdit>(u"txtDelimiter(0)"_s)->maxLength(), 2);
}

void tst_FrmProperties::delimitersGoInPairs_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("message");

    // A delimiter of spaces alone counts as empty, so this row is a valid pair of empty delimiters
    // and closes the dialog. An empty message marks that outcome.
    QTest::newRow("both empty") << u""_s << u"  "_s << QString();
    QTest::newRow("left only")
        << u"<"_s << u" "_s
        << u"If you enter a left delimiter you must also enter a right delimiter."_s;
    QTest::newRow("right only")
        << u""_s << u">"_s
        << u"If you enter a right delimiter you must also enter a left delimiter."_s;
}

void tst_FrmProperties::delimitersGoInPairs()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, message);
    Dialog d;
    d.child<QLineEdit>(u"txtDelimiter(0)"_s)->setText(left);
    d.child<QLineEdit>(u"txtDelimiter(1)"_s)->setText(right);
    d.click(0);
    if (message.isEmpty()) {
        QVERIFY(!d.dialog.isVisible());
        QCOMPARE(d.dialog.LeftDelimiter, QString());
        QCOMPARE(d.dialog.RightDelimiter, QString());
    } else {
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.messages.asked.size(), 1);
        QCOMPARE(d.messages.asked[0].text, message);
        // A refused pair leaves the field at its earlier value, and the dialog stays open for a
        // correction.
        QCOMPARE(d.dialog.LeftDelimiter, u"<"_s);
    }
}

void tst_FrmProperties::cancelAsksAboutChangedTexts_data()
{
    QTest::addColumn<bool>("changeNotes");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("help");

    // The 0 is not used, as no question comes up.
    QTest::newRow("nothing changed") << false << 0 << false << u"Line one\r\nLine two"_s;
    QTest::newRow("notes changed, yes")
        << true << int(MessageResponse::Yes) << false << u"Changed"_s;
    QTest::newRow("notes changed, no")
        << true << int(MessageResponse::No) << false << u"Line one\r\nLine two"_s;
    // Cancel at the question returns to the dialog, with Help still holding the old notes.
    QTest::newRow("notes changed, cancel")
        << true << int(MessageResponse::Cancel) << true << u"Line one\r\nLine two"_s;
}

// Only changed notes bring up the question here. Yes stores the notes and closes, No closes
// without storing, and Cancel goes back to editing.
void tst_FrmProperties::cancelAsksAboutChangedTexts()
{
    QFETCH(bool, changeNotes);
    QFETCH(int, answer);
    QFETCH(bool, stays);
    QFETCH(QString, help);
    Dialog d;
    d.messages.answers = {answer};
    // Delimiters and favourites changed before Cancel are dropped without a question.
    d.child<QLineEdit>(u"txtDelimiter(0)"_s)->setText(u"["_s);
    // Changed in each row, so "nothing changed" also shows that these two alone raise no question.
    d.child<QCheckBox>(u"chkAddIn(0)"_s)->setChecked(true);
    if (changeNotes)
        d.child<QPlainTextEdit>(u"txtHelp"_s)->setPlainText(u"Changed"_s);
    d.click(1);
    QCOMPARE(d.messages.asked.size(), changeNotes ? 1 : 0);
    if (changeNotes) {
        QCOMPARE(d.messages.asked[0].text, u"Properties have changed, keep changes?"_s);
        QCOMPARE(d.messages.asked[0].buttons, 515);
        QCOMPARE(d.messages.asked[0].title, u"Wizard Maintenance"_s);
    }
    QCOMPARE(d.dialog.isVisible(), stays);
    QCOMPARE(d.dialog.Help, help);
    // Even Yes keeps only the notes: the delimiter and the add-in flag have their old values in
    // all rows.
    QCOMPARE(d.dialog.LeftDelimiter, u"<"_s);
    QCOMPARE(d.dialog.AddIn16, 0);
}

void tst_FrmProperties::readOnly()
{
    Dialog d(true);
    auto *help = d.child<QPlainTextEdit>(u"txtHelp"_s);
    QVERIFY(help->isReadOnly());
    // isVisible() is false for all children of a hidden dialog, so this check means something only
    // because Dialog has already shown it.
    QVERIFY(!d.child<QGroupBox>(u"grpDelimiter"_s)->isVisible());
    QVERIFY(!d.child<QLineEdit>(u"txtDescription"_s)->isVisible());
    QCOMPARE(d.child<QPushButton>(u"cmdAction(1)"_s)->text(), u"&Print"_s);
    help->setFocus();
    QTest::keyClick(help, Qt::Key_Insert);
    // init() set the mode to true, so a single Insert that reached the mode switch would have made
    // it false.
    QVERIFY(InsertMode()); // the notes' keys are left alone
    QTest::keyClicks(help, u"typed"_s);
    QCOMPARE(help->toPlainText(), u"Line one\nLine two"_s);

    int dialogs = 0;
    // The hook has to be set before Print is clicked, so that the click is counted here instead of
    // opening the printer dialog. Cancelling there leaves the properties dialog open.
    d.dialog.printing().runDialog = [&](frmPrinterDialog &) {
        ++dialogs;
        return false; // the user cancels the printer dialog
    };
    d.click(1);
    QCOMPARE(dialogs, 1);
    QVERIFY(d.dialog.isVisible());
    d.click(0);
    QVERIFY(!d.dialog.isVisible());
}

// The topic depends on the mode and not on the control: 119.html when editing, 261.html when
// read-only. The rows vary the focus to show that F1 gets through from text fields and buttons
// alike.
void tst_FrmProperties::helpKeyOpensTheTopicOfTheMode_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("focus"); // the control F1 is pressed in
    QTest::addColumn<QString>("topic");

    QTest::newRow("edit, description") << false << u"txtDescription"_s << u"119.html"_s;
    QTest::newRow("edit, usage notes") << false << u"txtHelp"_s << u"119.html"_s;
    QTest::newRow("edit, delimiter") << false << u"txtDelimiter(1)"_s << u"119.html"_s;
    QTest::newRow("read-only, usage notes") << true << u"txtHelp"_s << u"261.html"_s;
    QTest::newRow("read-only, a button") << true << u"cmdAction(0)"_s << u"261.html"_s;
}

void tst_FrmProperties::helpKeyOpensTheTopicOfTheMode()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, focus);
    QFETCH(QString, topic);
    // Set before F1 is pressed, as the viewer needs the folder to find its pages.
    HelpViewer::setHelpFolder(QStringLiteral(KVRN_PROGRAM_DIR) + u"/help"_s);
    Dialog d(readOnly);
    // A widget gets the keyboard focus only in an active window, so setFocus() has to wait for
    // this.
    QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
    auto *control = d.child<QWidget>(focus);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_F1);
    HelpViewer *help = nullptr;
    // The viewer is a window of its own and the test holds no pointer to it, so it is searched for
    // among the top-level widgets. Hidden viewers are passed over.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<HelpViewer *>(w); viewer && viewer->isVisible())
            help = viewer;
    }
    QVERIFY(help);
    QCOMPARE(help->browser()->source().fileName(), topic);
    // Closed so that the search in the next row doesn't come upon this viewer still open.
    help->close();
}

QTEST_MAIN(tst_FrmProperties)
#include "tst_frmproperties.moc"
