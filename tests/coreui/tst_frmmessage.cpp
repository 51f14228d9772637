/*
 * Checks the message box in two layers: the layout arithmetic, which works in twips without a
 * window, and the frmMessage window with its buttons, endings and mouse pointer. A layout is made
 * in two steps, the width first and then the height, because the height of the text is known only
 * once the label width is fixed. The window tests set the prompt and the button set, show the box,
 * wait until it is exposed and then read positions or send clicks and keys. The last test goes
 * through ShowMessage and answers from inside its event loop.
 */
#include "core/ui/frmmessage.h"
#include "core/ui/messagelayout.h"
#include "core/ui/twips.h"

#include "core/mousepointer.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

class tst_FrmMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void widths_data();
    void widths();
    void buttonPlaces_data();
    void buttonPlaces();
    void heightFollowsTheText();
    void noWordLeftAlone_data();
    void noWordLeftAlone();
    void buttonSetsOnTheWindow_data();
    void buttonSetsOnTheWindow();
    void everyEndingRestoresThePointer_data();
    void everyEndingRestoresThePointer();
    void showMessageAnswersWithTheButtonPressed();
};

// Screen 1280 pixels wide: 19200 twips; the space for the label (avail) is 18078.
void tst_FrmMessage::widths_data()
{
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<bool>("lineBreak");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("labelTop");

    // The label gets the text width plus 1122, here 2122, unless the buttons need more. Four of
    // them need 5724, which decides the next row.
    QTest::newRow("short text, wider than one button") << 1000 << false << 1 << 2122 << 315;
    QTest::newRow("short text, four buttons are wider") << 100 << false << 4 << 5724 << 315;
    // Longer texts wrap in steps. 15000 is over half of 18078, and the label gets about 52 percent
    // of the space; 40000 is over twice the space and gets about 77 percent; beyond three screen
    // widths, 57600, it gets all of it.
    QTest::newRow("over half the space") << 15000 << false << 1 << 9401 << 180;
    QTest::newRow("over twice the space") << 40000 << false << 1 << 13920 << 180;
    QTest::newRow("over three screens") << 60000 << false << 1 << 18078 << 180;
    // Two buttons need 2986 twips, more than the 2122 of the text, so the buttons set the width
    // here. The line break alone puts the label at 180 instead of 315.
    QTest::newRow("a line break moves the label up") << 1000 << true << 2 << 2986 << 180;
}

void tst_FrmMessage::widths()
{
    QFETCH(int, textWidth);
    QFETCH(bool, lineBreak);
    QFETCH(int, buttons);
    QFETCH(int, labelWidth);
    QFETCH(int, labelTop);
    const MessageLayout layout = layoutMessageWidth(textWidth, lineBreak, buttons, 19200);
    QCOMPARE(layout.labelWidth, labelWidth);
    QCOMPARE(layout.labelTop, labelTop);
    // The window is always 1122 wider than the label: 750 and 372 twips beside it.
    QCOMPARE(layout.windowWidth, labelWidth + 750 + 372);
}

void tst_FrmMessage::buttonPlaces_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QList<int>>("lefts"); // with a window 6846 wide (label 5724)

    // Buttons are 1245 wide with a gap of 124, a step of 1369. For four of them the places are
    // 747, 2116, 3485 and 4854; the last one ends at 6099, which leaves 747 on the right as well.
    const int W = 5724 + 1122;
    QTest::newRow("one, centred") << 1 << QList<int>{(W - 1245) / 2};
    QTest::newRow("two") << 2 << QList<int>{W / 2 - 1245 - 62, W / 2 + 62};
    QTest::newRow("three, the second centred")
        << 3 << QList<int>{(W - 1245) / 2 - 1369, (W - 1245) / 2, (W - 1245) / 2 + 1369};
    QTest::newRow("four") << 4
                          << QList<int>{W / 2 - 1245 - 62 - 1369, W / 2 - 1245 - 62, W / 2 + 62,
                                        W / 2 + 62 + 1369};
}

void tst_FrmMessage::buttonPlaces()
{
    QFETCH(int, buttons);
    QFETCH(QList<int>, lefts);
    const MessageLayout layout = layoutMessageWidth(100, false, 4, 19200);
    const MessageLayout placed = layoutMessageWidth(100, false, buttons, 19200);
    QCOMPARE(layout.windowWidth, 6846);
    // The listed places are meant for a window 6846 wide, which this short text gets only with
    // four buttons. Smaller sets make a narrower window and are checked further down against their
    // own width.
    if (buttons == 4)
        QCOMPARE(placed.buttonLefts, lefts);
    else
        QCOMPARE(placed.buttonLefts.size(), buttons);
    // Whatever the count, buttons do not overlap and stay inside the window.
    for (int i = 0; i < placed.buttonLefts.size(); ++i) {
        QVERIFY(placed.buttonLefts[i] >= 0);
        QVERIFY(placed.buttonLefts[i] + 1245 <= placed.windowWidth);
        // Each button has to start at or after the right edge of the one before it.
        if (i > 0)
            QVERIFY(placed.buttonLefts[i] >= placed.buttonLefts[i - 1] + 1245);
    }
    if (buttons < 4) {
        const MessageLayout wide = layoutMessageWidth(100, false, buttons, 19200);
        const int W = wide.windowWidth;
        if (buttons == 1)
            QCOMPARE(wide.buttonLefts, QList<int>{(W - 1245) / 2});
        if (buttons == 2)
            QCOMPARE(wide.buttonLefts, (QList<int>{W / 2 - 1245 - 62, W / 2 + 62}));
        if (buttons == 3)
            QCOMPARE(wide.buttonLefts.at(1), (W - 1245) / 2);
    }
}

void tst_FrmMessage::heightFollowsTheText()
{
    MessageLayout layout = layoutMessageWidth(1000, false, 1, 19200);
    // Below the text the button would be at 315 + 300 + 124 = 739, above its designed place, so
    // 1035 applies as a minimum. The window then ends 330 + 90 below that, at 1455.
    layoutMessageHeight(layout, 300);
    QCOMPARE(layout.buttonTop, 1035); // a short text keeps the designed place
    QCOMPARE(layout.windowHeight, 1455);
    // The same layout is used again: the height step computes its results anew from labelTop and
    // does not add to the earlier ones. The button now goes to 3439 and the window is 3859 high.
    layoutMessageHeight(layout, 3000);
    QCOMPARE(layout.buttonTop, 315 + 3000 + 124);
    QCOMPARE(layout.windowHeight, layout.buttonTop + 330 + 90);
}

namespace {

// Whether the label shows a paragraph's last word on a line of its own: without that word
// the paragraph takes fewer lines.
bool leavesLastWordAlone(const QLabel *label, const QString &paragraph)
{
    // Measures with the label's own font and width. The rectangle is so high that only its width
    // limits the text, and the height returned follows from the number of lines.
    const QFontMetrics metrics(label->font());
    const auto height = [&](const QString &text) {
        return metrics
            .boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap | Qt::AlignLeft,
                          text)
            .height();
    };
    // Trimming keeps a blank at the end from being taken for the one before the last word. A
    // paragraph of a single word has no blank, gives -1 and never counts as leaving a word alone.
    const int lastBlank = paragraph.trimmed().lastIndexOf(u' ');
    return lastBlank > 0 && height(paragraph.left(lastBlank)) < height(paragraph);
}

} // namespace

void tst_FrmMessage::noWordLeftAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("buttons");

    const QString words = u"Unable to open the catalog file because another program holds it "
                          "open for writing; close the library and the editor in every other "
                          "session of yours, then try again, or choose a copy of the catalog "
                          "in a folder of your own through the settings of the library, and "
                          "the wizards in it will be there as they were when you left them"_s;
    // The text grows word by word, so that line ends fall at many different places, whatever font
    // the test runs with.
    for (int n = 1; n <= 70; ++n) {
        QTest::addRow("%d words", n) << QStringList(words.split(u' ').mid(0, n)).join(u' ') << 0;
    }
    QTest::newRow("stand-alone start")
        << u"When running this application stand-alone you must specify the wizard "
           "to run on the command line."_s
        << 0;
    QTest::newRow("going back")
        << u"Going back will undo any changes that you have made to the wizard result. Is "
           "this OK?"_s
        << 259;
    QTest::newRow("single select")
        << u"You can only have one default for single select (SS) prompts. For multiple "
           "defaults use a multiple select (MS) prompt."_s
        << 0;
    // The two paragraphs wrap independently, so a label width that suits one can still strand the
    // last word of the other.
    QTest::newRow("a line break between two long paragraphs")
        << u"Error occurred in DBLogin: the catalog file could not be opened for writing by "
           "this program.\r\nCheck that the folder that holds it may be written to by you."_s
        << 1;
    QTest::newRow("over three screens")
        << QString(u"A line of an error report. "_s).repeated(120) << 0;
}

void tst_FrmMessage::noWordLeftAlone()
{
    QFETCH(QString, text);
    QFETCH(int, buttons);
    frmMessage box;
    box.setPrompt(text);
    box.setButtons(buttons);
    box.show();
    // The label is measured only after the window is up, when its final width is set.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const auto *label = box.findChild<QLabel *>(u"lPrompt"_s);
    // Split at the same line breaks as in the prompt, since each paragraph has a last line of its
    // own.
    for (const QString &paragraph : text.split(u"\r\n"_s))
        QVERIFY2(!leavesLastWordAlone(label, paragraph), qPrintable(paragraph));
    // Within the width rules: inside the screen, never narrower than the buttons.
    const int screenWidth = pixelsToTwips(box.screen()->availableGeometry().width());
    QVERIFY(box.layoutInTwips().windowWidth <= screenWidth);
    QVERIFY(box.rect().contains(box.findChild<QPushButton *>(u"cmdAction(0)"_s)->geometry()));
}

void tst_FrmMessage::buttonSetsOnTheWindow_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("defaultIndex");

    // One number selects both the captions and the default button: 292 gives two buttons with the
    // second as default, and 515 gives three with the third.
    QTest::newRow("292") << 292 << QStringList{u"&Yes"_s, u"&No"_s} << 1;
    QTest::newRow("515") << 515 << QStringList{u"&Yes"_s, u"&No"_s, u"Cancel"_s} << 2;
    QTest::newRow("774") << 774 << QStringList{u"&Yes"_s, u"&No"_s, u"Yes to &All"_s, u"Cancel"_s}
                         << 3;
    QTest::newRow("0") << 0 << QStringList{u"OK"_s} << 0;
}

void tst_FrmMessage::buttonSetsOnTheWindow()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    QFETCH(int, defaultIndex);
    frmMessage box;
    box.setPrompt(u"Delete the wizard?\r\nIt cannot be undone."_s);
    box.setButtons(buttons);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QStringList shown;
    for (int i = 0; i < captions.size(); ++i) {
        // The buttons are found by object name, which counts from 0 in the order of the captions.
        auto *button = box.findChild<QPushButton *>(u"cmdAction(%1)"_s.arg(i));
        QVERIFY(button);
        shown.append(button->text());
        // Checked for each button, so that exactly one of them reacts to Return as the default.
        QCOMPARE(button->isDefault(), i == defaultIndex);
        QVERIFY(box.rect().contains(button->geometry()));
    }
    QCOMPARE(shown, captions);
    QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(box.layoutInTwips().labelTop, 180); // the line break moved the text up

    // The last button answers with its value.
    auto *last = box.findChild<QPushButton *>(u"cmdAction(%1)"_s.arg(captions.size() - 1));
    // Clicked last, after everything has been read from the visible window, because an answer
    // closes the box.
    QTest::mouseClick(last, Qt::LeftButton);
    QCOMPARE(box.Response(), messageButtonSet(buttons).last().value);
}

// Lists the ways a box can go away. Escape and close answer Cancel where the set has that button,
// and OK where OK stands alone. Sets without either, such as Yes No, refuse both and stay up. A
// box that is hidden has no answer and reports 0.
void tst_FrmMessage::everyEndingRestoresThePointer_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("ending"); // "button N", "Escape", "close", "hide" or "delete"
    QTest::addColumn<int>("response");   // -1: the box stays up
    using namespace MessageResponse;

    QTest::newRow("OK pressed") << 0 << u"button 0"_s << OK;
    QTest::newRow("OK alone, Escape") << 0 << u"Escape"_s << OK;
    QTest::newRow("OK alone, closed") << 0 << u"close"_s << OK;
    QTest::newRow("OK Cancel, closed") << 1 << u"close"_s << Cancel;
    QTest::newRow("Yes No Cancel, No pressed") << 3 << u"button 1"_s << No;
    QTest::newRow("Yes No Cancel, Escape") << 3 << u"Escape"_s << Cancel;
    QTest::newRow("Yes No Cancel, closed") << 515 << u"close"_s << Cancel;
    QTest::newRow("Replace Append Cancel, closed") << 519 << u"close"_s << Cancel;
    QTest::newRow("Yes to All pressed") << 774 << u"button 2"_s << YesToAll;
    QTest::newRow("Yes No, Escape is refused") << 4 << u"Escape"_s << -1;
    QTest::newRow("Yes No, close is refused") << 292 << u"close"_s << -1;
    QTest::newRow("Abort Retry Ignore, close is refused") << 2 << u"close"_s << -1;
    QTest::newRow("hidden as the program ends") << 3 << u"hide"_s << 0;
    QTest::newRow("deleted while up") << 3 << u"delete"_s << 0;
}

void tst_FrmMessage::everyEndingRestoresThePointer()
{
    QFETCH(int, buttons);
    QFETCH(QString, ending);
    QFETCH(int, response);
    // Taken before the depth is read, so the depth to return to includes this guard and the
    // pointer to return to is the hourglass.
    HourglassGuard busy; // the caller was busy when it asked
    const int depth = mousePointerDepth();
    auto box = std::make_unique<frmMessage>();
    box->setPrompt(u"Save the changes?"_s);
    box->setButtons(buttons);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // While the box is up the user needs a normal pointer, although the caller's guard is still in
    // force.
    QCOMPARE(currentMousePointer(), MousePointer::Default);

    if (ending.startsWith(u"button "_s)) {
        // "button " has seven characters, so what follows is the number: "button 2" finds
        // cmdAction(2).
        auto *button = box->findChild<QPushButton *>(u"cmdAction(%1)"_s.arg(ending.mid(7)));
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (ending == u"Escape"_s) {
        QTest::keyClick(box.get(), Qt::Key_Escape);
    } else if (ending == u"close"_s) {
        box->close();
    } else if (ending == u"hide"_s) {
        box->hide();
    } else {
        // Destroys the box while it is shown. No close or answer comes before that, so the
        // destructor must give the pointer back.
        box.reset();
    }
    // After a deletion there is no box left to ask, and only the pointer checks at the end apply.
    if (box) {
        QCOMPARE(box->isVisible(), response < 0);
        // A refused ending leaves the response at 0, so the -1 of the table is raised to 0 for the
        // comparison.
        QCOMPARE(box->Response(), std::max(response, 0));
        if (response < 0) { // a button answers in the end
            // Return presses the default button and ends the box that refused to close, so the
            // pointer checks below hold for these rows too.
            QTest::keyClick(box.get(), Qt::Key_Return);
            QCOMPARE(box->Response(), messageDefaultResponse(buttons));
        }
    }
    // The depth is compared as well as the pointer: one restore too many or too few could still
    // show the right shape at this moment.
    QCOMPARE(mousePointerDepth(), depth);
    QCOMPARE(currentMousePointer(), MousePointer::Hourglass);
}

void tst_FrmMessage::showMessageAnswersWithTheButtonPressed()
{
    MessageBoxPresenter presenter;
    setMessagePresenter(&presenter);
    // Queued before ShowMessage is called, because that call returns only after an answer. The
    // timer fires in the event loop of the box, where it is the active modal widget.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<frmMessage *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Wizard Save"_s);
        QTest::keyClick(box, Qt::Key_Return); // the default button: Cancel
    });
    QCOMPARE(ShowMessage(u"Replace it?"_s, 515, u"Wizard Save"_s), MessageResponse::Cancel);
    // The second call names neither buttons nor a title, so this checks the defaults: a box with
    // the program's own title whose first button answers OK.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<frmMessage *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Quorvane Tesselo 97"_s);
        QTest::mouseClick(box->findChild<QPushButton *>(u"cmdAction(0)"_s), Qt::LeftButton);
    });
    QCOMPARE(ShowMessage(u"Done."_s), MessageResponse::OK);
    setMessagePresenter(nullptr);
}

// The tests show real widgets, which need the QApplication that this macro creates.
QTEST_MAIN(tst_FrmMessage)
#include "tst_frmmessage.moc"
