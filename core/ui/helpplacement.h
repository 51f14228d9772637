#pragma once

#include <QRect>
#include <QSize>

// Where the help window goes beside the window that asked for it, all in screen pixels of
// frame geometry: to the caller's right when it fits on the available part of the caller's
// screen, else to its left, else over it, level with the caller's top; then moved (and, when
// larger than the screen, shrunk) so that it lies wholly within `available`.
QRect helpWindowPlace(const QRect &caller, const QSize &size, const QRect &available);
