/*
 * Looks a wizard up by its key and hands its help text to a dialog, which is not created unless
 * the load succeeds.
 */
#include "usagenotes.h"

#include "core/ui/frmproperties.h"
#include "core/ui/textboxes.h"
#include "core/wizardrecord.h"

using namespace Qt::StringLiterals;

bool showUsageNotes(QWidget *over, qint32 wizardId, QString &errorText)
{
    WizardRecord wizard;
    wizard.ID = wizardId;
    if (!WizardLoad(wizard, errorText))
        return false;
    frmProperties properties(over);
    properties.ReadOnly = true;
    properties.Help = wizard.Help;
    properties.setWindowTitle(u"Properties"_s);
    CenterForm(over, &properties);
    // The dialog's result is ignored: however it is closed, the call succeeds.
    properties.exec();
    return true;
}
