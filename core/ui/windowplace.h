#pragma once

#include <QRect>

class QWidget;

// `place` brought wholly into `area`: a place larger than the area shrinks to its size, then
// it moves the least distance that puts it inside.
QRect fittedWithin(const QRect &place, const QRect &area);

// Gives a top-level window the place it was kept at (the top left of its frame and its own
// size, in pixels), fitted within the available area of the screen the place falls on, or of
// the window's screen when it falls on none: a place kept on a screen or at a scale that has
// changed since opens wholly visible.
void placeWindowOnScreen(QWidget *window, const QRect &place);
