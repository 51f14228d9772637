/*
 * Tests a toolbar at two levels. The layout functions are called directly with plain numbers and a
 * list of five buttons. The widget tests show a real window but replace the mouse pointer with a
 * variable, and call ToolbarTick themselves instead of waiting for the timer. The cursor therefore
 * has to be set before the tick or mouse event that is to see it.
 */
#include "core/ui/toolbar.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The second field changes from 1 to 2 after the third button, which is where the layout leaves
// its gap. Tip numbers start at 1, like the button numbers that hit testing gives.
QList<ToolbarButton> fiveButtons()
{
    QList<ToolbarButton> buttons;
    for (int i = 0; i < 5; ++i)
        buttons.append(ToolbarButton{qint16(100 + i), qint16(i < 3 ? 1 : 2), 0,
                                     u"Tip number %1"_s.arg(i + 1), QString()});
    return buttons;
}

// A window with a toolbar whose pointer the test moves.
struct Window
{
    QWidget window;
    // The window owns the toolbar as its parent and deletes it. It must stay declared first, since
    // this initializer takes its address.
    Toolbar *toolbar = new Toolbar(&window);
    QPoint cursor; // in toolbar coordinates
    Window()
    {
        window.resize(200, 120);
        toolbar->setButtons(fiveButtons());
        toolbar->setGeometry(0, 0, 200, 24);
        // The lambda reads the cursor member at each call, so a test only assigns a new point. The
        // source gives global coordinates, hence the mapping.
        toolbar->setCursorSource([this] { return toolbar->mapToGlobal(cursor); });
        window.show();
    }
};

} // namespace

class tst_Toolbar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonPlaces();
    void hitTest_data();
    void hitTest();
    void balloonNearTheRightEdge();
    void pressMoveOffAndBack();
    void tipTimerPhases();
    void buttonThatCannotBePressed();
    void screenMetricsFollowFontAndBorder();
};

void tst_Toolbar::buttonPlaces()
{
    QList<ToolbarButton> buttons = fiveButtons();
    // Five buttons of 24 pixels and one gap of 12 make 132; the border of 2 counts on both sides,
    // giving 136.
    QCOMPARE(ToolbarPaint(buttons, 2), 132 + 2 * 2);
    QList<int> xs;
    for (const ToolbarButton &b : buttons)
        xs.append(b.X);
    // The third button ends at 48 + 24 = 72 and the fourth starts 12 further on. The border is not
    // part of X.
    QCOMPARE(xs, QList<int>({0, 24, 48, 84, 108}));
}

void tst_Toolbar::hitTest_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("button");

    QTest::newRow("first pixel") << 0 << 1;
    QTest::newRow("boundary belongs to the left button") << 24 << 1;
    QTest::newRow("just past it") << 25 << 2;
    QTest::newRow("end of the group") << 72 << 3;
    QTest::newRow("in the gap") << 78 << 0;
    QTest::newRow("last button") << 132 << 5;
    QTest::newRow("past the end") << 133 << 0;
}

void tst_Toolbar::hitTest()
{
    QFETCH(int, x);
    QFETCH(int, button);
    QList<ToolbarButton> buttons = fiveButtons();
    // Painting writes the X values that the hit test reads; before it they are all 0.
    ToolbarPaint(buttons, 0);
    QCOMPARE(ToolbarHitTest(buttons, x), button);
}

void tst_Toolbar::balloonNearTheRightEdge()
{
    // The middle is 24 + 12 = 36. In the second case 108 + 12 + 100 would reach 220, so the left
    // edge becomes 200 - 5 - 100 = 95.
    QCOMPARE(balloonLeft(0, 24, 50, 400), 36);   // far from the edge: under the button's middle
    QCOMPARE(balloonLeft(0, 108, 100, 200), 95); // ends 5 pixels inside the window
}

void tst_Toolbar::pressMoveOffAndBack()
{
    Window w;
    QSignalSpy clicked(w.toolbar, &Toolbar::buttonClicked);
    const QPoint onSecond(30, 10);
    w.cursor = onSecond;
    QTest::mousePress(w.toolbar, Qt::LeftButton, Qt::NoModifier, onSecond);
    // The sign tells how the held button is drawn: negative is pressed in, positive is raised, and
    // 0 means none is held.
    QCOMPARE(w.toolbar->pressedButton(), -2);
    w.cursor = QPoint(100, 60); // off the toolbar
    w.toolbar->ToolbarTick();
    QCOMPARE(w.toolbar->pressedButton(), 2); // held, drawn raised
    w.cursor = onSecond;
    w.toolbar->ToolbarTick();
    QCOMPARE(w.toolbar->pressedButton(), -2);
    QTest::mouseRelease(w.toolbar, Qt::LeftButton, Qt::NoModifier, onSecond);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().first().toInt(), 2);

    // Released away from the button: nothing runs, the button is drawn raised.
    QTest::mousePress(w.toolbar, Qt::LeftButton, Qt::NoModifier, onSecond);
    w.cursor = QPoint(100, 60);
    w.toolbar->ToolbarTick();
    QTest::mouseRelease(w.toolbar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
    // Still the one click counted in the first half.
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(w.toolbar->pressedButton(), 0);
}

void tst_Toolbar::tipTimerPhases()
{
    Window w;
    QTimer *timer = w.toolbar->timer();
    QCOMPARE(timer->interval(), 500); // the first tip of the window
    w.cursor = QPoint(30, 10);
    QTest::mouseMove(w.toolbar, w.cursor);
    QVERIFY(timer->isActive());
    // Called by hand, so the 500 milliseconds need not pass.
    w.toolbar->ToolbarTick(); // the timer fires
    QCOMPARE(w.toolbar->tipButton(), 2);
    QVERIFY(w.toolbar->balloon()->isVisible());
    QCOMPARE(w.toolbar->balloon()->text(), u"Tip number 2"_s);
    QCOMPARE(w.toolbar->balloon()->y(), 24 + 6);
    QCOMPARE(timer->interval(), 100); // moving between buttons follows quickly
    w.cursor = QPoint(110, 10);
    w.toolbar->ToolbarTick();
    QCOMPARE(w.toolbar->tipButton(), 5);
    // With a window 200 wide, the balloon's last pixel may be at 195 at most.
    QVERIFY(w.toolbar->balloon()->geometry().right() <= w.window.width() - 5);
    w.cursor = QPoint(100, 80); // leaves the toolbar
    w.toolbar->ToolbarTick();
    QVERIFY(!w.toolbar->balloon()->isVisible());
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 1000); // later first tips wait longer
    QCOMPARE(w.toolbar->tipButton(), 0);
}

void tst_Toolbar::buttonThatCannotBePressed()
{
    Window w;
    QList<ToolbarButton> buttons = fiveButtons();
    buttons[0].PictureID = 10001;
    w.toolbar->setButtons(buttons);
    QSignalSpy clicked(w.toolbar, &Toolbar::buttonClicked);
    w.cursor = QPoint(5, 5);
    QTest::mouseClick(w.toolbar, Qt::LeftButton, Qt::NoModifier, w.cursor);
    QCOMPARE(clicked.size(), 0);
    // The click is refused, yet the button still counts as the one under the pointer for tips.
    QCOMPARE(w.toolbar->tipButton(), 1);
}

void tst_Toolbar::screenMetricsFollowFontAndBorder()
{
    computeScreenMetrics(QApplication::font(), 2);
    const ScreenMetrics &m = screenMetrics();
    // (4 + 22) pixels at 15 twips each is 390.
    QCOMPARE(m.ToolbarHeight, (2 * 2 + 22) * 15);
    QVERIFY(m.CharWidth > 0);
    QCOMPARE(m.RowHeight % (2 * m.TwipsPerPixelY), 0); // whole pairs of pixels
    QVERIFY(m.RowHeight <= m.CharHeight + m.TwipsPerPixelY);
}

QTEST_MAIN(tst_Toolbar)
#include "tst_toolbar.moc"
