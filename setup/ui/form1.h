#pragma once

#include "setup/registration.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

// The setup window: what to register, Register and Close.
class Form1 : public QDialog
{
    Q_OBJECT

public:
    // `programFolder`: the folder whose programs are registered, by default the program's own.
    explicit Form1(const QString &programFolder = QString(), QWidget *parent = nullptr);

    static QString caption(); // "Quorvane Tesselo 97 Registration"

    void CenterForm(QWidget *Target, QWidget *Myform);

    // The registering behind "Register", for a test to start its programs its own way.
    SuiteRegistration &registration() { return m_registration; }
    RegistrationChoices choices() const;

    // Command1(0) "Register", Command1(1) "Close".
    void Command1_Click(int index);
    // Close, Escape and the window's own closing: while registering, the window closes once
    // the program starting then has finished.
    void reject() override;

private:
    void registerChoices();

    SuiteRegistration m_registration;
    QCheckBox *m_options[3] = {};
    // Registering lets pending events run: a second Register meanwhile is not started, and
    // Close ends the program once the program starting then has finished, with no message.
    bool m_busy = false;
    bool m_closeRequested = false;
};
