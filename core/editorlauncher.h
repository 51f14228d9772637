#pragma once

#include "devenvironment.h"

#include <QString>

#include <memory>

// Opens a catalog wizard in the wizard editor (the results window's Source command). The
// editor is another program; how it is reached is the launcher's business.
class EditorLauncher
{
public:
    virtual ~EditorLauncher() = default;
    // Starts the editor on the wizard with catalog key `id` and hands it the development
    // environment (none when null) with its bit size. False with the reason when the editor
    // could not be started.
    virtual bool openWizard(qint32 id, const DevEnvironmentRef &environment, qint16 vbVersion,
                            QString &errorText)
        = 0;
};

using EditorLauncherRef = std::shared_ptr<EditorLauncher>;
