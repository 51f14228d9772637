#pragma once

#include "messagelayout.h"

#include "core/messagebox.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

// The suite's message box: a text, a fixed picture and one of eight button sets; it sizes
// itself to the text, stays on top and returns the value of the button pressed.
class frmMessage : public QDialog
{
    Q_OBJECT

public:
    explicit frmMessage(QWidget *parent = nullptr);
    ~frmMessage() override;

    int Buttons() const { return m_buttons; }
    void setButtons(int buttons);
    int Response() const { return m_response; }
    QString Prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt);

    const MessageLayout &layoutInTwips() const { return m_layout; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void reject() override; // Escape and the window's close

private:
    void arrange();
    void press(int value);
    void restorePointer();

    QLabel *m_picture;
    QLabel *m_prompt_label;
    QList<QPushButton *> m_actions;
    MessageLayout m_layout;
    QString m_prompt;
    int m_buttons = 0;
    int m_response = 0;
    bool m_busy = false;
    bool m_pointerPushed = false; // the normal arrow is shown while the box is up
};

// Shows messages in frmMessage, modally; the presenter that programs with windows install.
class MessageBoxPresenter : public MessagePresenter
{
public:
    int present(const QString &text, int buttons, const QString &title) override;
};
