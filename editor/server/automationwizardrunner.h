#pragma once

#include "editor/wizardrunner.h"

#include <QDBusConnection>

#include <optional>

// Runs the development window's wizards in the engine program through automation: each run is
// a new WizardClass object, followed by its announcements (PropertiesChanged) and by its
// program's name on the bus, so that the end of a run and the end of the engine are both seen.
class AutomationWizardRunner : public WizardRunner
{
public:
    // On the program's bus (programBus), reached only when a run is asked for.
    AutomationWizardRunner() = default;
    explicit AutomationWizardRunner(const QDBusConnection &bus);

    std::shared_ptr<WizardRun> create(QString &errorText) override;

private:
    std::optional<QDBusConnection> m_bus;
};
