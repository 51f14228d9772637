/*
 * Measures a font and a frame width into one shared set of metrics and does the horizontal
 * arithmetic of a toolbar and its tips. ToolbarPaint has to run before ToolbarHitTest, which
 * compares against the X stored in each button.
 */
#include "toolbarlayout.h"

#include <QFontMetrics>

#include <cmath>

ScreenMetrics &screenMetrics()
{
    static ScreenMetrics metrics;
    return metrics;
}

void computeScreenMetrics(const QFont &font, int border)
{
    ScreenMetrics &m = screenMetrics();
    m.BorderX = border;
    m.BorderY = border;
    m.TwipsPerPixelX = 15;
    m.TwipsPerPixelY = 15;
    const QFontMetrics fm(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m.CharWidth = int(std::lround(fm.horizontalAdvance(letters) * double(m.TwipsPerPixelX) / 52.0
                                  / m.TwipsPerPixelX));
    m.CharHeight = fm.height() * m.TwipsPerPixelY;
    const int d = 2 * m.TwipsPerPixelY;
    // Rounds up to an even number of pixels: a font 13 pixels high gives 195 twips, (195 + 15) /
    // 30 is 7, so the row is 210 twips or 14 pixels.
    m.RowHeight = d * ((m.CharHeight + m.TwipsPerPixelY) / d);
    m.WidthFactor = 4.0 / m.TwipsPerPixelX;
    m.ToolbarHeight = (2 * m.BorderY + 22) * m.TwipsPerPixelY;
}

int ToolbarPaint(QList<ToolbarButton> &buttons, int borderX)
{
    int x = 0;
    qint16 group = buttons.isEmpty() ? 0 : buttons.first().Group;
    for (ToolbarButton &button : buttons) {
        if (button.Group != group) {
            x += ToolbarGroupGap;
            group = button.Group;
        }
        // Two buttons of one group and a third of another get X 0, 24 and 60.
        button.X = qint16(x);
        x += ToolbarButtonSize;
    }
    return x + 2 * borderX;
}

int ToolbarHitTest(const QList<ToolbarButton> &buttons, int x)
{
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i).X <= x && x <= buttons.at(i).X + ToolbarButtonSize)
            return i + 1;
    }
    return 0;
}

int balloonLeft(int toolbarLeft, int buttonX, int balloonWidth, int windowWidth)
{
    int left = toolbarLeft + buttonX + ToolbarButtonSize / 2;
    // With left at 290, a balloon of 100 and a window of 300 the excess is 95, so left becomes
    // 195.
    const int excess = left + balloonWidth + 5 - windowWidth;
    if (excess > 0)
        left -= excess;
    return left;
}
