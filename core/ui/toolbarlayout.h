#pragma once

#include <QFont>
#include <QList>
#include <QString>

// Measures of the screen and the window font that every window computes at start.
struct ScreenMetrics
{
    int BorderX = 1;
    int BorderY = 1;
    int TwipsPerPixelX = 15;
    int TwipsPerPixelY = 15;
    int CharWidth = 7;    // average character width, pixels
    int CharHeight = 195; // twips
    int RowHeight = 240;  // list row height, twips
    double WidthFactor = 4.0 / 15;
    int ToolbarHeight = (2 * 1 + 22) * 15; // twips
    int TipDelay = 1000;                   // milliseconds
    int TipPoll = 100;
};

ScreenMetrics &screenMetrics();
// Fills the metrics from a window's font (and the style's frame width as the border).
void computeScreenMetrics(const QFont &font, int border);

// One button of a toolbar: its picture (PictureID + 100 is its pressed picture; above 9999
// it cannot be pressed), its group and tip; X is set by ToolbarPaint.
struct ToolbarButton
{
    qint16 PictureID = 0;
    qint16 Group = 0;
    qint16 X = 0; // pixels
    QString Tip;
    QString iconName; // the desktop theme's icon for the face, if it has one
};

constexpr int ToolbarButtonSize = 24; // pixels
constexpr int ToolbarGroupGap = 12;

// Places the buttons (a gap between groups); returns the toolbar's width in pixels.
int ToolbarPaint(QList<ToolbarButton> &buttons, int borderX);
// The button (from 1) at x pixels, or 0; a boundary belongs to the left button.
int ToolbarHitTest(const QList<ToolbarButton> &buttons, int x);
// The balloon's left edge in window pixels for a tip at button X of a toolbar at toolbarLeft:
// moved left so that it ends 5 pixels inside a window of windowWidth.
int balloonLeft(int toolbarLeft, int buttonX, int balloonWidth, int windowWidth);
