#pragma once

#include "devenvironment.h"

#include <QString>

#include <memory>

// Opens a catalog wizard in the wizard editor (the results window's Source command). The
// editor is another program; how it is reached is the launcher's business.
class EditorLauncher
{
public:
    // How far opening the wizard got.
    enum class Outcome {
        Opened,     // the editor has the wizard
        NotStarted, // no editor could be made; nothing has changed
        Failed,     // an editor was made, but it did not take the wizard
    };

    virtual ~EditorLauncher() = default;
    // Starts the editor on the wizard with catalog key `id` and hands it the development
    // environment (none when null) with its bit size. Unless the wizard was opened, `errorText`
    // holds the reason, one short line.
    virtual Outcome openWizard(qint32 id, const DevEnvironmentRef &environment, qint16 vbVersion,
                               QString &errorText)
        = 0;
};

using EditorLauncherRef = std::shared_ptr<EditorLauncher>;
