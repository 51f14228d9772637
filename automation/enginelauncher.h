#pragma once

#include "refusedwrite.h"

#include "core/devenvironment.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

// Runs a catalog wizard in the engine program through automation: creates WizardClass, sets ID,
// VBVersion and VBInstance (Nothing when the engine refuses the environment), calls Execute with
// the object's own reference and releases it. The engine's windows keep its run alive. An engine
// that refuses the wizard's key or name is not asked to run, unless the launcher goes on after
// refused writes: then each property is set in turn, whatever the engine refuses, and Execute is
// called.
class AutomationEngineLauncher
{
public:
    // On the program's bus (programBus), reached only when the engine is asked for.
    AutomationEngineLauncher() = default;
    explicit AutomationEngineLauncher(const QDBusConnection &bus,
                                      RefusedWrite refusedWrite = RefusedWrite::Stop);

    // False, with the reason as one short line, when no engine could be made or Execute failed.
    // `environmentRefused` tells whether setting VBVersion or VBInstance failed, so that the
    // caller drops the environment too.
    bool runWizard(qint32 id, const DevEnvironmentRef &environment, qint16 vbVersion,
                   bool &environmentRefused, QString &errorText);
    // The same for the wizard a catalog path names: sets Name instead of ID, which the engine
    // resolves (and reports itself when it does not resolve).
    bool runWizard(const QString &path, const DevEnvironmentRef &environment, qint16 vbVersion,
                   bool &environmentRefused, QString &errorText);

private:
    // Runs the wizard that `property` (ID or Name) set to `wizard` names.
    bool run(const QString &property, const QVariant &wizard, const DevEnvironmentRef &environment,
             qint16 vbVersion, bool &environmentRefused, QString &errorText);

    std::optional<QDBusConnection> m_bus;
    RefusedWrite m_refusedWrite = RefusedWrite::Stop;
};
