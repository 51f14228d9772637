// Bringing a kept window place onto the screen's available area.

#include "core/ui/windowplace.h"

#include <QtTest>

// Each row of the data function gives a kept place and the place expected after fitting. The
// expected values follow two steps: a size larger than the area is cut to it, then the rectangle
// is moved the least distance that brings it inside.
class tst_WindowPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fittedWithin_data();
    void fittedWithin();
};

void tst_WindowPlace::fittedWithin_data()
{
    // The area: 1000 x 700 from (100, 30), as a screen with a panel at its left and top.
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QRect>("fitted");

    QTest::newRow("already inside") << QRect(300, 200, 400, 300) << QRect(300, 200, 400, 300);
    QTest::newRow("filling the area") << QRect(100, 30, 1000, 700) << QRect(100, 30, 1000, 700);
    // The area ends at x = 1100 and y = 730, so a 400 x 300 window can start no further than (700,
    // 430).
    QTest::newRow("off the right") << QRect(900, 200, 400, 300) << QRect(700, 200, 400, 300);
    QTest::newRow("off the bottom") << QRect(300, 600, 400, 300) << QRect(300, 430, 400, 300);
    QTest::newRow("off the right and bottom")
        << QRect(5000, 4000, 400, 300) << QRect(700, 430, 400, 300);
    QTest::newRow("negative") << QRect(-250, -40, 400, 300) << QRect(100, 30, 400, 300);
    QTest::newRow("wider than the area")
        << QRect(300, 200, 1200, 300) << QRect(100, 200, 1000, 300);
    QTest::newRow("bigger than the area both ways")
        << QRect(-50, 900, 1500, 900) << QRect(100, 30, 1000, 700);
}

void tst_WindowPlace::fittedWithin()
{
    QFETCH(QRect, place);
    // The leading :: is needed because the test slot of the same name hides the free function.
    QTEST(::fittedWithin(place, QRect(100, 30, 1000, 700)), "fitted");
}

QTEST_APPLESS_MAIN(tst_WindowPlace)
#include "tst_windowplace.moc"
