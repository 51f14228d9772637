#pragma once

#include "toolbarlayout.h"

#include <QHash>
#include <QIcon>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

// A strip of 24-pixel picture buttons in groups, drawn by the program: a button shows
// pressed while held (and raised when the pointer leaves it), and a yellow balloon shows the
// tip of the button the pointer rests on. Each window fills it with its own button table and
// runs its command when buttonClicked is emitted.
class Toolbar : public QWidget
{
    Q_OBJECT

public:
    explicit Toolbar(QWidget *window);

    void setButtons(QList<ToolbarButton> buttons);
    const QList<ToolbarButton> &buttons() const { return m_buttons; }
    // The window's own pictures by picture id; a button with one shows it before the theme's
    // icon.
    void setPictures(QHash<qint16, QIcon> pictures);
    // 0 none; -i button i is held and drawn pressed; +i held but drawn raised.
    int pressedButton() const { return m_pressed; }
    int tipButton() const { return m_tip; }
    QLabel *balloon() const { return m_balloon; }
    QTimer *timer() { return &m_timer; }

    // One step of the tip and press tracking; with an index, only the tip button is set.
    void ToolbarTick(int index = -1);
    // Where the pointer is, on the screen; tests give their own.
    void setCursorSource(std::function<QPoint()> source) { m_cursor = std::move(source); }

    QSize sizeHint() const override;

Q_SIGNALS:
    void buttonClicked(int index); // from 1

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool cursorOver(QPoint &offset) const;
    void showTip(int index);
    void hideTip();
    QPixmap face(const ToolbarButton &button, bool pressed) const;

    QList<ToolbarButton> m_buttons;
    QHash<qint16, QIcon> m_pictures;
    QLabel *m_balloon;
    QTimer m_timer;
    std::function<QPoint()> m_cursor;
    int m_width = 0;
    int m_pressed = 0;
    int m_tip = 0;
};
