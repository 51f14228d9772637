#pragma once

#include "windowplaces.h"

#include <QObject>
#include <QPointer>

class WizardClass;
class frmExecute;

// Keeps the prompt dialog that a run has unloaded, hidden, for the next run of the program
// to show: building the dialog's controls is most of the time from a run's first question
// to the dialog shown, once the program is running. A dialog taken is loaded as a new one is
// (place, caption, Notes), and present() sets every control the question shows.
//
// The keeper owns the dialog it holds, and deletes it as it goes: it must go before the
// QApplication.
class PromptKeeper : public QObject
{
    Q_OBJECT
public:
    explicit PromptKeeper(QObject *parent = nullptr);
    ~PromptKeeper() override;

    // Keeps an unloaded dialog, hidden; a keeper that holds one already deletes the other.
    void keep(frmExecute *dialog);
    // The kept dialog loaded for `engine`, opening where the last one of `places` closed; or
    // none when the keeper holds none that is free: one of another program's places, or one
    // whose button is still on the stack (a message its run showed as it ended).
    frmExecute *take(WizardClass &engine, const WindowPlacesRef &places);

private:
    QPointer<frmExecute> m_dialog;
};
