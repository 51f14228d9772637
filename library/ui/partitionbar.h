#pragma once

#include <QWidget>

#include <functional>

// The splitter between the outline and the list: a grey bar that the mouse drags sideways.
// While pressed it shows dark grey; each move puts its left edge at the left edge it had at
// the press plus the pointer's movement, held within the limits the window gives. Its release
// lets the window lay the panes out again.
class PartitionBar : public QWidget
{
    Q_OBJECT

public:
    explicit PartitionBar(QWidget *parent);

    // The least and the greatest left edge, in the parent's pixels, at the time of a move.
    void setLimits(std::function<std::pair<int, int>()> limits) { m_limits = std::move(limits); }
    bool isPressed() const { return m_pressed; }

    static QColor idleColour();    // &H00C0C0C0
    static QColor pressedColour(); // &H00808080

Q_SIGNALS:
    void moved();
    void released();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setColour(const QColor &colour);

    std::function<std::pair<int, int>()> m_limits;
    bool m_pressed = false;
    bool m_moving = false;
    int m_pressX = 0;    // the pointer's x in the parent at the press
    int m_pressLeft = 0; // the bar's left edge at the press
};
