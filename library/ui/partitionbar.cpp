/*
 * A left press records where the drag began, each move places the bar from that record, and the
 * release ends the drag. Positions are taken in the parent's coordinates, because the bar's own
 * shift under the pointer.
 */
#include "partitionbar.h"

#include <QMouseEvent>

#include <algorithm>

PartitionBar::PartitionBar(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setCursor(Qt::CrossCursor);
    setColour(idleColour());
}

QColor PartitionBar::idleColour()
{
    return QColor(0xc0, 0xc0, 0xc0);
}

QColor PartitionBar::pressedColour()
{
    return QColor(0x80, 0x80, 0x80);
}

void PartitionBar::setColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void PartitionBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    setColour(pressedColour());
    m_pressX = mapToParent(event->position().toPoint()).x();
    m_pressLeft = x();
    raise();
}

void PartitionBar::mouseMoveEvent(QMouseEvent *event)
{
    // A move that arrives while the last one is still being handled is dropped.
    if (!m_pressed || m_moving)
        return;
    // Set around the move and the signal, since a slot that processes events could bring the next
    // mouse move in here.
    m_moving = true;
    // Pressed at 203 with the left edge at 200, a pointer now at 253 gives 250.
    int left = m_pressLeft + mapToParent(event->position().toPoint()).x() - m_pressX;
    if (m_limits) {
        const auto [least, greatest] = m_limits();
        // The least edge is applied last, so it wins when the limits cross: 100 and 80 give 100.
        left = std::max(least, std::min(left, greatest));
    }
    move(left, y());
    Q_EMIT moved();
    m_moving = false;
}

void PartitionBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    setColour(idleColour());
    Q_EMIT released();
}
