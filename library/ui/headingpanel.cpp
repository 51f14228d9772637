/*
 * Turns left-button presses on a label into pressed(), released() and clicked(), with an inset
 * frame in between when the panel is pressable.
 */
#include "headingpanel.h"

#include <QMouseEvent>

HeadingPanel::HeadingPanel(const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIndent(3);
    setAutoFillBackground(true);
    // A caption wider than the panel is cut, not wrapped or grown into.
    setMinimumWidth(0);
    // Ignored lets a layout make the panel narrower than its caption; Fixed keeps the height of
    // the size hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

bool HeadingPanel::isSunken() const
{
    return frameShadow() == QFrame::Sunken;
}

void HeadingPanel::setSunken(bool sunken)
{
    setFrameShadow(sunken ? QFrame::Sunken : QFrame::Raised);
}

void HeadingPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    m_held = true;
    if (m_pressable)
        setSunken(true);
    Q_EMIT pressed();
}

void HeadingPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_held)
        return QLabel::mouseReleaseEvent(event);
    m_held = false;
    // A release off the panel still emits released() and raises the frame, but gives no clicked().
    const bool over = rect().contains(event->position().toPoint());
    Q_EMIT released();
    if (m_pressable)
        setSunken(false);
    if (over)
        Q_EMIT clicked();
}
