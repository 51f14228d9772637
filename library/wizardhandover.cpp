/*
 * Passes a wizard to the editor or the engine, then brings the shared library process and the
 * error text into line with the outcome.
 */
#include "wizardhandover.h"

#include "library/libraryprocess.h"

using namespace Qt::StringLiterals;

bool handOverWizard(WizardHandOver *handOver, bool editor, qint32 wizardId, QString &errorText)
{
    LibraryProcess &process = libraryProcess();
    // Set beforehand, so that it stands when `handOver` is null.
    errorText = editor ? u"No wizard editor is installed."_s : u"No wizard engine is installed."_s;
    bool refused = false;
    const bool ok = handOver
                    && (editor ? handOver->openInEditor(wizardId, process.VBInstance,
                                                        process.VBVersion, refused, errorText)
                               : handOver->runInEngine(wizardId, process.VBInstance,
                                                       process.VBVersion, refused, errorText));
    // A refusal counts even when the wizard was taken, so the environment can go on a success too.
    if (refused || !ok)
        process.VBInstance = nullptr;
    if (ok)
        errorText.clear();
    return ok;
}
