#pragma once

#include "core/devenvironment.h"

#include <QString>

#include <memory>

// Hands a catalog wizard to another program of the suite: opens it in the editor or runs it in
// the engine. How the programs are reached is the hand-over's business.
class WizardHandOver
{
public:
    virtual ~WizardHandOver() = default;

    // Each gives false, with the reason as one short line, when the program could not be made
    // or did not take the wizard. `environmentRefused` tells whether the program refused the
    // development environment (it then got none), so that the caller drops it too.
    // Key 0 opens a new wizard in the editor.
    virtual bool openInEditor(qint32 wizardId, const DevEnvironmentRef &environment,
                              qint16 vbVersion, bool &environmentRefused, QString &errorText)
        = 0;
    virtual bool runInEngine(qint32 wizardId, const DevEnvironmentRef &environment,
                             qint16 vbVersion, bool &environmentRefused, QString &errorText)
        = 0;
};

using WizardHandOverRef = std::shared_ptr<WizardHandOver>;

// Opens the wizard in the editor (`editor`) or runs it in the engine through `handOver`, with
// the development environment and bit size of the library process. When the program refused
// the environment, or the hand-over failed, the process drops the environment. False with the
// reason; without a hand-over, says that no editor or engine is installed.
bool handOverWizard(WizardHandOver *handOver, bool editor, qint32 wizardId, QString &errorText);
