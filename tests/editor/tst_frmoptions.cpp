// The editor's settings dialog on its own (its boxes filled from the settings, each refused
// entry with its message and focus, OK and Cancel) and through the Settings command, which
// sets the text area's tab stops again when the tab width changed and saves the settings
// either way.

#include "editorwindow.h"

#include "core/helptopics.h"
#include "core/ui/helpcontext.h"
#include "core/ui/toolbarlayout.h"
#include "core/ui/twips.h"
#include "editor/developmentmenus.h"
#include "editor/ui/frmoptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A name that is not found is reported before null is returned. The callers use the result at
// once, so the warning is the trace of which name was wrong.
QLineEdit *box(QWidget *dialog, const QString &name)
{
    auto *b = dialog->findChild<QLineEdit *>(name);
    if (!b)
        qWarning("no box %s", qPrintable(name));
    return b;
}

// Boxes 0 to 3 hold the portrait margins and 4 to 7 the landscape ones, each in the order of its
// array, so box 5 is landscapeMargins[1].
QLineEdit *margin(QWidget *dialog, int index)
{
    return box(dialog, u"txtPrintMargin(%1)"_s.arg(index));
}

// Index 0 is the header's box and 1 the footer's, as ok() shows by swapping the two.
QCheckBox *check(QWidget *dialog, int index)
{
    return dialog->findChild<QCheckBox *>(u"chkHdrFtr(%1)"_s.arg(index));
}

// Button 0 is OK and 1 is Cancel. The click runs the dialog's handler before it returns, so the
// tests can check the outcome on the next line.
void press(QWidget *dialog, int index)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"cmdAction(%1)"_s.arg(index)),
                      Qt::LeftButton);
}

// The settings the tests start from, all unlike the defaults.
EditorSettings sampleSettings()
{
    // No two margins are equal, and the header and footer flags differ, so a box wired to the
    // wrong field shows up as a wrong value.
    EditorSettings s;
    s.tabWidth = 3;
    s.portraitMargins = {0.5, 0.75, 1, 1.25};
    s.landscapeMargins = {1.5, 1.75, 2, 2.25};
    s.leftDelimiter = u"[["_s;
    s.rightDelimiter = u"]]"_s;
    s.dateFormat = u"dd/mm/yy"_s;
    s.printHeader = 0;
    s.printFooter = 1;
    return s;
}

using Entry = std::function<void(QWidget *)>;

} // namespace

// Lets a test table carry a function as a column. The macro specializes a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Entry)

class tst_FrmOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loads();
    void refused_data();
    void refused();
    void ok();
    void cancel();
    void settingsCommand_data();
    void settingsCommand();
};

void tst_FrmOptions::loads()
{
    // Declared before the dialog, so it is destroyed after it and covers the dialog's whole life.
    PrivateConfigHome config;
    editorSettings() = sampleSettings();
    frmOptions d;
    d.show();
    QCOMPARE(d.windowTitle(), u"Settings"_s);
    // The size is given in twips, 1440 to the inch. At 96 dots per inch that is 15 to a pixel, or
    // 316 by 248 pixels.
    QCOMPARE(d.size(), QSize(twipsToPixels(4740), twipsToPixels(3720)));
    QCOMPARE(helpContextFor(margin(&d, 3)), frmOptions::HelpContext);
    QVERIFY(!helpPageForContext(frmOptions::HelpContext).isEmpty());
    // Whole numbers appear without a decimal part: 1 reads "1" and not "1.0".
    const QStringList margins
        = {u"0.5"_s, u"0.75"_s, u"1"_s, u"1.25"_s, u"1.5"_s, u"1.75"_s, u"2"_s, u"2.25"_s};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(margin(&d, i)->text(), margins.at(i));
        QVERIFY(margin(&d, i)->alignment() & Qt::AlignRight);
    }
    QCOMPARE(box(&d, u"txtTab"_s)->text(), u"3"_s);
    QCOMPARE(box(&d, u"txtDelimiter(0)"_s)->text(), u"[["_s);
    QCOMPARE(box(&d, u"txtDelimiter(1)"_s)->text(), u"]]"_s);
    QCOMPARE(box(&d, u"txtDelimiter(0)"_s)->maxLength(), 8);
    QCOMPARE(box(&d, u"txtDateFormat"_s)->text(), u"dd/mm/yy"_s);
    QVERIFY(!check(&d, 0)->isChecked());
    QVERIFY(check(&d, 1)->isChecked());
    QVERIFY(d.findChild<QPushButton *>(u"cmdAction(0)"_s)->isDefault());
}

// Every row spoils one box of otherwise correct settings. The focus column names the box that must
// be put right, which for a lone delimiter is the empty one.
void tst_FrmOptions::refused_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("letters in a margin, the rest correct")
        << Entry([](QWidget *d) { margin(d, 5)->setText(u"half"_s); })
        << u"All print margins must be numerics."_s << u"txtPrintMargin(5)"_s;
    QTest::newRow("tab width not a number")
        << Entry([](QWidget *d) { box(d, u"txtTab"_s)->setText(u"four"_s); })
        << u"Tab width must be a numeric."_s << u"txtTab"_s;
    // This is a number but not a whole one, so it gets a message of its own. "4.0" is accepted, as
    // ok() shows.
    QTest::newRow("tab width 4.5")
        << Entry([](QWidget *d) { box(d, u"txtTab"_s)->setText(u"4.5"_s); })
        << u"Tab width must be an integer."_s << u"txtTab"_s;
    // Two spaces count as no delimiter at all, so the left "[[" stands alone.
    QTest::newRow("a left delimiter alone")
        << Entry([](QWidget *d) { box(d, u"txtDelimiter(1)"_s)->setText(u"  "_s); })
        << u"If you enter a left delimiter you must also enter a right delimiter."_s
        << u"txtDelimiter(1)"_s;
    QTest::newRow("a right delimiter alone")
        << Entry([](QWidget *d) { box(d, u"txtDelimiter(0)"_s)->clear(); })
        << u"If you enter a right delimiter you must also enter a left delimiter."_s
        << u"txtDelimiter(0)"_s;
}

void tst_FrmOptions::refused()
{
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    PrivateConfigHome config;
    ScriptedMessages messages;
    editorSettings() = sampleSettings();
    frmOptions d;
    d.show();
    // The entry is made after the dialog has filled its boxes, or the loaded settings would
    // replace it.
    entry(&d);
    press(&d, 0);
    QCOMPARE(messages.asked.size(), 1);
    QCOMPARE(messages.asked.first().text, message);
    QCOMPARE(d.focusWidget(), box(&d, focus));
    QVERIFY(d.isVisible());
    // Rejected is also the result a dialog starts with, so this shows only that it was not
    // accepted. The line before shows that it is still open.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // One refused entry holds back all of the checked settings, also those whose boxes were
    // correct.
    QCOMPARE(editorSettings().tabWidth, qint16(3));
    QCOMPARE(editorSettings().leftDelimiter, u"[["_s);
}

void tst_FrmOptions::ok()
{
    PrivateConfigHome config;
    ScriptedMessages messages;
    editorSettings() = sampleSettings();
    // The test enters nothing for the font. Its name must survive OK, so the dialog may change
    // only its own fields and not replace the whole settings object.
    editorSettings().fontName = u"Courier"_s;
    frmOptions d;
    d.show();
    margin(&d, 0)->setText(u"0.3"_s);
    margin(&d, 7)->setText(u"4"_s);
    // Written with a decimal part but whole in value, so it is taken as 4.
    box(&d, u"txtTab"_s)->setText(u"4.0"_s);
    // No delimiters at all is a permitted entry. The cleared box and the single space both end up
    // as empty strings.
    box(&d, u"txtDelimiter(0)"_s)->clear();
    box(&d, u"txtDelimiter(1)"_s)->setText(u" "_s);
    box(&d, u"txtDateFormat"_s)->setText(u" yyyy-mm-dd "_s);
    check(&d, 0)->setChecked(true);
    check(&d, 1)->setChecked(false);
    press(&d, 0);
    QVERIFY(messages.asked.isEmpty());
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const EditorSettings &s = editorSettings();
    QCOMPARE(s.tabWidth, qint16(4));
    QCOMPARE(s.portraitMargins, (std::array<double, 4>{0.3, 0.75, 1, 1.25}));
    QCOMPARE(s.landscapeMargins, (std::array<double, 4>{1.5, 1.75, 2, 4}));
    QCOMPARE(s.leftDelimiter, QString());
    QCOMPARE(s.rightDelimiter, QString());
    QCOMPARE(s.dateFormat, u"yyyy-mm-dd"_s);
    QCOMPARE(s.printHeader, qint16(1));
    QCOMPARE(s.printFooter, qint16(0));
    QCOMPARE(s.fontName, u"Courier"_s);
}

void tst_FrmOptions::cancel()
{
    PrivateConfigHome config;
    editorSettings() = sampleSettings();
    // The settings are not reset between the passes, so a value leaking from Cancel would also
    // fail the pass that closes the window.
    for (const bool closeBox : {false, true}) {
        frmOptions d;
        d.show();
        box(&d, u"txtTab"_s)->setText(u"9"_s);
        margin(&d, 2)->setText(u"3"_s);
        if (closeBox)
            d.close();
        else
            press(&d, 1);
        QVERIFY(!d.isVisible());
        QCOMPARE(editorSettings().tabWidth, qint16(3));
        QCOMPARE(editorSettings().portraitMargins[2], 1.0);
    }
}

void tst_FrmOptions::settingsCommand_data()
{
    // The tabWidth column is the width expected afterwards. The window starts at 4, so "4" changes
    // nothing and a cancelled 8 leaves 4.
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("tabWidth");
    QTest::newRow("a new tab width") << u"8"_s << true << 8;
    QTest::newRow("the same tab width") << u"4"_s << true << 4;
    QTest::newRow("cancelled") << u"8"_s << false << 4;
}

void tst_FrmOptions::settingsCommand()
{
    QFETCH(QString, tab);
    QFETCH(bool, confirm);
    QFETCH(int, tabWidth);
    EditorWindow e;
    // A text font larger than the window's: the stops are in the window's character widths.
    saveSetting(appKey(), u"Wizard"_s, u"FontSize"_s, 20);
    // The window is opened only after the font size has been stored, because the text box takes
    // its font from the settings on opening.
    frmCreateWiz &w = e.open(e.c.header);
    QCOMPARE(e.box()->font().pointSize(), 20);
    // Nothing is stored yet, so the value found at the end must have been written by the command.
    QCOMPARE(storedSetting(u"Wizard"_s, u"TabWidth"_s), u"<missing>"_s);
    const int average = screenMetrics().CharWidth;
    // Without this difference the tab stop checks could not tell the window's character width from
    // that of the text font.
    QVERIFY(average < QFontMetricsF(e.box()->font()).averageCharWidth());
    QCOMPARE(e.box()->tabStopDistance(), 4 * average);
    e.select(3, 4);
    // The answers are set up before the command runs, since MenuClick returns only when the dialog
    // is done. The cancelled row types the new delimiters too, to show that they are dropped.
    DialogAnswers answers([&](QDialog &d) {
        box(&d, u"txtTab"_s)->setText(tab);
        box(&d, u"txtDelimiter(0)"_s)->setText(u"{"_s);
        box(&d, u"txtDelimiter(1)"_s)->setText(u"}"_s);
        press(&d, confirm ? 0 : 1);
    });
    QVERIFY(w.MenuClick(DevCommand::Settings));
    QCOMPARE(answers.shown, QStringList{u"frmOptions"_s});
    QCOMPARE(e.box()->tabStopDistance(), tabWidth * average);
    QCOMPARE(editorSettings().tabWidth, qint16(tabWidth));
    // A new tab width leaves the caret where the selection began; otherwise the selection
    // stays.
    const QTextCursor cursor = e.box()->textCursor();
    QCOMPARE(cursor.selectionStart(), 3);
    // A width of 4 covers two rows, the unchanged width and the cancelled change. Only the row
    // that ends at 8 loses the selection.
    QCOMPARE(cursor.hasSelection(), tabWidth == 4);
    // The settings are saved, confirmed or not.
    QCOMPARE(storedSetting(u"Wizard"_s, u"TabWidth"_s), QString::number(tabWidth));
    QCOMPARE(storedSetting(u"Wizard"_s, u"LeftDelimiter"_s), confirm ? u"{"_s : u"<"_s);
    // New wizards take the default delimiters.
    e.messages.answers = {MessageResponse::No};
    QVERIFY(w.MenuClick(DevCommand::New));
    QCOMPARE(w.wizard().LeftDelimiter, confirm ? u"{"_s : u"<"_s);
}

QTEST_MAIN(tst_FrmOptions)
#include "tst_frmoptions.moc"
