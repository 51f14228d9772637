#pragma once

#include "refusedwrite.h"

#include "core/editorlauncher.h"

#include <QDBusConnection>

#include <optional>

// Opens a wizard in the editor program through automation: creates EditorClass, sets ID,
// VBInstance and VBVersion (Nothing and 0 when the editor refuses the environment), calls
// Execute and releases it. An editor that refuses the ID is not asked to open anything, unless
// the launcher goes on after refused writes: then each property is set in turn, whatever the
// editor refuses, and Execute is called.
class AutomationEditorLauncher : public EditorLauncher
{
public:
    // On the program's bus (programBus), reached only when the editor is asked for.
    AutomationEditorLauncher() = default;
    explicit AutomationEditorLauncher(const QDBusConnection &bus,
                                      RefusedWrite refusedWrite = RefusedWrite::Stop);

    Outcome openWizard(qint32 id, const DevEnvironmentRef &environment, qint16 vbVersion,
                       QString &errorText) override;
    // The same, saying whether the editor refused the environment.
    Outcome openWizard(qint32 id, const DevEnvironmentRef &environment, qint16 vbVersion,
                       bool &environmentRefused, QString &errorText);

private:
    std::optional<QDBusConnection> m_bus;
    RefusedWrite m_refusedWrite = RefusedWrite::Stop;
};
