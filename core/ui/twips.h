#pragma once

#include <QRect>
#include <QString>

// The system's geometry is in twips: 1440 to the inch, 15 to a device-independent pixel at
// 96 dpi. Layout rules work in twips and convert at the end.
constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    return (twips + (twips >= 0 ? TwipsPerPixel / 2 : -TwipsPerPixel / 2)) / TwipsPerPixel;
}

constexpr int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// A rectangle given in twips, in pixels.
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

// A control named as the system names it (its objectName, by which tests find it) and put at
// its design place (twipsRect).
template<typename W>
W *place(W *widget, const QString &name, QRect where)
{
    widget->setObjectName(name);
    widget->setGeometry(where);
    return widget;
}
