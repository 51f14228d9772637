#pragma once

#include <QLabel>

// A 3-D heading panel: a raised caption over a pane or a column. A press can show it inset
// (a column heading that sorts); clicked() is emitted when the left button is released over it.
class HeadingPanel : public QLabel
{
    Q_OBJECT

public:
    HeadingPanel(const QString &caption, QWidget *parent);

    // Whether a press shows the panel inset until the release.
    void setPressable(bool pressable) { m_pressable = pressable; }
    bool isSunken() const;

Q_SIGNALS:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setSunken(bool sunken);

    bool m_pressable = false;
    bool m_held = false;
};
