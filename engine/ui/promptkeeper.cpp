/*
 * Holds at most one unloaded dialog between runs; take() gives it up only when idle, hidden and of
 * the same places.
 */
#include "promptkeeper.h"

#include "frmexecute.h"

PromptKeeper::PromptKeeper(QObject *parent)
    : QObject(parent)
{}

PromptKeeper::~PromptKeeper()
{
    delete m_dialog.data();
}

void PromptKeeper::keep(frmExecute *dialog)
{
    if (!dialog || dialog == m_dialog)
        return;
    if (m_dialog) {
        // Deletion waits for the event loop, so dialog code still running can return first.
        dialog->deleteLater();
        return;
    }
    m_dialog = dialog;
}

frmExecute *PromptKeeper::take(WizardClass &engine, const WindowPlacesRef &places)
{
    frmExecute *dialog = m_dialog;
    if (!dialog || dialog->isBusy() || dialog->isVisible() || dialog->places() != places)
        return nullptr;
    m_dialog = nullptr;
    dialog->load(&engine);
    return dialog;
}
