/*
 * Passes a wizard to the editor or engine program through a launcher made for each call. The
 * launcher gets the stored bus, or is built without one when none was given.
 */
#include "automationhandover.h"

#include "automation/editorlauncher.h"
#include "automation/enginelauncher.h"

AutomationHandOver::AutomationHandOver(const QDBusConnection &bus)
    : m_bus(bus)
{}

bool AutomationHandOver::openInEditor(qint32 wizardId, const DevEnvironmentRef &environment,
                                      qint16 vbVersion, bool &environmentRefused,
                                      QString &errorText)
{
    AutomationEditorLauncher editor
        = m_bus ? AutomationEditorLauncher(*m_bus) : AutomationEditorLauncher();
    // Every outcome but Opened becomes false; what else there is to tell comes back in
    // environmentRefused and errorText.
    return editor.openWizard(wizardId, environment, vbVersion, environmentRefused, errorText)
           == EditorLauncher::Outcome::Opened;
}

bool AutomationHandOver::runInEngine(qint32 wizardId, const DevEnvironmentRef &environment,
                                     qint16 vbVersion, bool &environmentRefused, QString &errorText)
{
    AutomationEngineLauncher engine
        = m_bus ? AutomationEngineLauncher(*m_bus) : AutomationEngineLauncher();
    return engine.runWizard(wizardId, environment, vbVersion, environmentRefused, errorText);
}
