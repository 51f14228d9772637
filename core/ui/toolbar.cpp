/*
 * Draws a row of picture buttons and follows the pointer over them, for tips and for the look of a
 * held button. A mouse move or a press starts the timer, and each timeout runs ToolbarTick, which
 * compares the pointer's place with m_tip and m_pressed and updates the balloon or the button.
 * Releasing the mouse ends the tracking and emits buttonClicked if the button was still pressed.
 * Button numbers count from 1, so that 0 can mean none and the sign of m_pressed can tell pressed
 * from raised.
 */
#include "toolbar.h"

#include "textboxes.h"

#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

Toolbar::Toolbar(QWidget *window)
    : QWidget(window)
    , m_balloon(new QLabel(window))
    , m_timer(this)
    , m_cursor([] { return QCursor::pos(); })
{
    setObjectName(u"Toolbar"_s);
    setAutoFillBackground(true);
    // Without tracking, Qt sends no move events while no mouse button is down, and no tip would
    // ever start.
    setMouseTracking(true);
    // The balloon is a child of the window, not of the strip, as it is shown below the strip and
    // would be clipped there.
    m_balloon->setObjectName(u"txtBalloon"_s);
    m_balloon->setFrameShape(QFrame::Box);
    m_balloon->setAutoFillBackground(true);
    QPalette palette = m_balloon->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 225));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_balloon->setPalette(palette);
    m_balloon->hide();
    m_timer.setObjectName(u"Timer1"_s);
    m_timer.setInterval(500); // the first tip of a window
    connect(&m_timer, &QTimer::timeout, this, [this] { ToolbarTick(); });
}

void Toolbar::setButtons(QList<ToolbarButton> buttons)
{
    m_buttons = std::move(buttons);
    m_width = ToolbarPaint(m_buttons, screenMetrics().BorderX);
    updateGeometry();
    update();
}

void Toolbar::setPictures(QHash<qint16, QIcon> pictures)
{
    m_pictures = std::move(pictures);
    update();
}

QSize Toolbar::sizeHint() const
{
    return QSize(m_width, 2 * screenMetrics().BorderY + 22);
}

bool Toolbar::cursorOver(QPoint &offset) const
{
    // `offset` is set even when the result is false.
    offset = mapFromGlobal(m_cursor());
    return rect().contains(offset);
}

void Toolbar::showTip(int index)
{
    const ToolbarButton &button = m_buttons.at(index - 1);
    m_tip = index;
    m_balloon->setText(button.Tip);
    CopyFont(m_balloon, font());
    const QFontMetrics metrics(m_balloon->font());
    // The width of one "X" serves as the margin around the text.
    const int width = metrics.horizontalAdvance(button.Tip) + metrics.horizontalAdvance(u"X"_s)
                      + 2 * m_balloon->frameWidth();
    const QWidget *window = parentWidget();
    const int left = balloonLeft(x(), button.X, width, window ? window->width() : width);
    m_balloon->setGeometry(left, y() + height() + 6, width,
                           metrics.height() + 2 * m_balloon->frameWidth());
    m_balloon->show();
    m_balloon->raise();
}

void Toolbar::hideTip()
{
    // m_tip stays as it is, so the tick does not bring the same tip back while the pointer rests
    // on that button.
    m_balloon->hide();
}

void Toolbar::ToolbarTick(int index)
{
    if (index >= 0) {
        m_tip = index;
        return;
    }
    const int held = qAbs(m_pressed);
    QPoint offset;
    if (cursorOver(offset)) {
        const int d = ToolbarHitTest(m_buttons, offset.x() - screenMetrics().BorderX);
        if (held == 0) {
            if (d != 0 && d != m_tip)
                showTip(d);
            else if (d == 0) {
                m_tip = 0;
                hideTip();
            }
            m_timer.setInterval(screenMetrics().TipPoll);
        } else if (d == held && m_pressed > 0) {
            // If button 2 is held, m_pressed is -2; moving off it makes it 2, drawn raised, and
            // coming back makes it -2 again.
            m_pressed = -held;
            update();
        } else if (d != held && m_pressed < 0) {
            m_pressed = held;
            update();
        }
        return;
    }
    // With no button held, the timer has nothing to follow and stops until the next mouse move.
    // While one is held it runs on, to notice the pointer coming back.
    if (held == 0) {
        hideTip();
        m_timer.stop();
        m_timer.setInterval(screenMetrics().TipDelay);
        m_tip = 0;
    } else if (m_pressed < 0) {
        m_pressed = held;
        update();
    }
}

void Toolbar::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton && event->modifiers() == Qt::NoModifier
        && !m_timer.isActive()) {
        // Clears m_tip, so that the first timeout shows a tip even for the button that had the
        // last one.
        ToolbarTick(0);
        m_timer.start();
    }
}

void Toolbar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = ToolbarHitTest(m_buttons, int(event->position().x()));
    if (index == 0)
        return;
    hideTip();
    // Marks this button's tip as already shown, which keeps the balloon away while the pointer
    // stays on it.
    ToolbarTick(index);
    // Such a button is never held, so its release emits nothing.
    if (m_buttons.at(index - 1).PictureID > 9999)
        return;
    m_timer.setInterval(screenMetrics().TipPoll);
    m_timer.start();
    m_pressed = -index;
    update();
}

void Toolbar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_timer.stop();
    m_timer.setInterval(screenMetrics().TipDelay);
    const int held = m_pressed;
    m_pressed = 0;
    update();
    QPoint offset;
    // The position is tested again, since m_pressed is only as fresh as the last tick. The signal
    // comes last, when the state is already reset, and no member is used after it.
    if (held < 0 && cursorOver(offset)
        && ToolbarHitTest(m_buttons, int(event->position().x())) == -held)
        Q_EMIT buttonClicked(-held);
}

QPixmap Toolbar::face(const ToolbarButton &button, bool pressed) const
{
    const int size = ToolbarButtonSize;
    QPixmap pixmap(size, size);
    pixmap.fill(palette().color(QPalette::Button));
    QPainter p(&pixmap);
    // The window's own picture goes first, then the theme's icon, and with neither the letter.
    const QIcon own = m_pictures.value(button.PictureID);
    const QIcon icon = !own.isNull()               ? own
                       : button.iconName.isEmpty() ? QIcon()
                                                   : QIcon::fromTheme(button.iconName);
    // Three pixels are left free on each side; a pressed face moves one pixel right and down, and
    // its light and dark edges change places.
    const QRect inner
        = QRect(3, 3, size - 6, size - 6).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    if (!icon.isNull()) {
        icon.paint(&p, inner);
    } else { // a face of our own: the tip's first letter
        p.setPen(palette().color(QPalette::ButtonText));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(inner, Qt::AlignCenter, button.Tip.left(1));
    }
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    p.setPen(pressed ? dark : light);
    p.drawLine(0, 0, size - 1, 0);
    p.drawLine(0, 0, 0, size - 1);
    p.setPen(pressed ? light : dark);
    p.drawLine(size - 1, 0, size - 1, size - 1);
    p.drawLine(0, size - 1, size - 1, size - 1);
    return pixmap;
}

void Toolbar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Index i is button i + 1, so only a negative m_pressed draws a button pressed.
    for (int i = 0; i < m_buttons.size(); ++i)
        p.drawPixmap(m_buttons.at(i).X, 0, face(m_buttons.at(i), m_pressed == -(i + 1)));
}
