/*
 * Fits a kept window rectangle onto a screen. placeWindowOnScreen grows the kept size by the frame
 * margins, has fittedWithin shrink and shift that outer rectangle, then takes the margins off
 * again, because resize excludes the frame while move includes it.
 */
#include "windowplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QRect fittedWithin(const QRect &place, const QRect &area)
{
    // The size is bounded first, so that the upper limits below cannot fall under the lower ones,
    // which std::clamp requires.
    const QSize size = place.size().boundedTo(area.size());
    const int left
        = std::clamp(place.left(), area.left(), area.left() + area.width() - size.width());
    const int top = std::clamp(place.top(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(left, top), size);
}

void placeWindowOnScreen(QWidget *window, const QRect &place)
{
    // What the frame adds to the window's size, where the platform knows it before the window
    // is shown: the window is made first.
    window->winId();
    const QMargins margins
        = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QRect outer(place.topLeft(), place.size() + frame);
    const QScreen *screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect fitted = screen ? fittedWithin(outer, screen->availableGeometry()) : outer;
    window->resize(fitted.size() - frame);
    window->move(fitted.topLeft());
}
