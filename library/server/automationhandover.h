#pragma once

#include "library/wizardhandover.h"

#include <QDBusConnection>

#include <optional>

// The hand-over through automation: EditorClass of the editor program, WizardClass of the
// engine program, on the given bus (by default the program's bus, reached when first used).
class AutomationHandOver : public WizardHandOver
{
public:
    AutomationHandOver() = default;
    explicit AutomationHandOver(const QDBusConnection &bus);

    bool openInEditor(qint32 wizardId, const DevEnvironmentRef &environment, qint16 vbVersion,
                      bool &environmentRefused, QString &errorText) override;
    bool runInEngine(qint32 wizardId, const DevEnvironmentRef &environment, qint16 vbVersion,
                     bool &environmentRefused, QString &errorText) override;

private:
    std::optional<QDBusConnection> m_bus;
};
