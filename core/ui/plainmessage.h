#pragma once

#include "core/messagebox.h"

class QString;
class QWidget;

// The platform's own message box with an OK button and the suite's title, for the few
// messages that are not shown in the suite's message box.
void showPlainMessage(QWidget *owner, const QString &text);

// Shows ShowMessage's texts in the platform's own message box, with an OK button: for a program
// whose messages are all notices (the setup program).
class PlainMessagePresenter : public MessagePresenter
{
public:
    int present(const QString &text, int buttons, const QString &title) override;
};
