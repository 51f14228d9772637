/*
 * Works out the help window's place by plain arithmetic on rectangles.
 */
#include "helpplacement.h"

#include "windowplace.h"

// In an area from 0 to 1000 with a caller from 300 to 700, a width of 400 fits neither right
// (1100) nor left (-100), so x stays 300.
QRect helpWindowPlace(const QRect &caller, const QSize &size, const QRect &available)
{
    const QSize fitted = size.boundedTo(available.size());
    const int rightOfCaller = caller.x() + caller.width();
    int x = caller.x();
    if (rightOfCaller + fitted.width() <= available.x() + available.width())
        x = rightOfCaller;
    else if (caller.x() - fitted.width() >= available.x())
        x = caller.x() - fitted.width();
    return fittedWithin(QRect(QPoint(x, caller.y()), fitted), available);
}
