#include "helpplacement.h"

#include <QtGlobal>

QRect helpWindowPlace(const QRect &caller, const QSize &size, const QRect &available)
{
    const QSize fitted = size.boundedTo(available.size());
    const int rightOfCaller = caller.x() + caller.width();
    int x = caller.x();
    if (rightOfCaller + fitted.width() <= available.x() + available.width())
        x = rightOfCaller;
    else if (caller.x() - fitted.width() >= available.x())
        x = caller.x() - fitted.width();
    x = qBound(available.x(), x, available.x() + available.width() - fitted.width());
    const int y
        = qBound(available.y(), caller.y(), available.y() + available.height() - fitted.height());
    return QRect(QPoint(x, y), fitted);
}
