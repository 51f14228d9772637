#include "frmlibrary.h"

#include "core/appinit.h"
#include "core/settings.h"

using namespace Qt::StringLiterals;

QString frmLibrary::newWizardSettingsMessage()
{
    return u"The editor is open, but the settings could not be written: the new wizard goes to "
           "the folder the editor chose before."_s;
}

QString frmLibrary::closingSettingsMessage()
{
    return u"The window closes, but its settings could not be written: the next start shows it "
           "as it was before this run."_s;
}

frmLibrary::CommandResult frmLibrary::newWizard()
{
    // The editor puts the new wizard into the folder the list shows.
    const bool recorded
        = saveSetting(appKey(), librarySettingsSection(), u"TreeID"_s, int(m_settings.TreeID));
    CommandResult result = handOverWizard(true, 0);
    // The editor's own failure says more; without it the user learns where the wizard goes.
    if (result.message.isEmpty() && !recorded)
        result.message = newWizardSettingsMessage();
    return result;
}
