#pragma once

#include "core/editorlauncher.h"

#include <QDBusConnection>

#include <optional>

// Opens a wizard in the editor program through automation: creates EditorClass, sets ID,
// VBInstance and VBVersion (Nothing and 0 when the editor refuses the environment), calls
// Execute and releases it.
class AutomationEditorLauncher : public EditorLauncher
{
public:
    // On the program's bus (programBus), reached only when the editor is asked for.
    AutomationEditorLauncher() = default;
    explicit AutomationEditorLauncher(const QDBusConnection &bus);

    Outcome openWizard(qint32 id, const DevEnvironmentRef &environment, qint16 vbVersion,
                       QString &errorText) override;
    // The same, saying whether the editor refused the environment.
    Outcome openWizard(qint32 id, const DevEnvironmentRef &environment, qint16 vbVersion,
                       bool &environmentRefused, QString &errorText);

private:
    std::optional<QDBusConnection> m_bus;
};
