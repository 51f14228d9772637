/*
 * Supplies the two ways the engine starts: one wizard run to its end from the command line, or
 * wizard objects created on request for an automation server. engineProgram bundles both with the
 * automation description, and the served objects share window places and a prompt keeper.
 */
#include "engineprogram.h"

#include "wizardclassautomation.h"

#include "automation/automationserver.h"
#include "automation/editorlauncher.h"
#include "automation/program/serverprogram.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "engine/ui/enginewindows.h"
#include "engine/ui/promptkeeper.h"
#include "engine/wizardclass.h"

#include <QApplication>

using namespace Qt::StringLiterals;

// The arguments are joined with blanks, so a path split at its blanks is whole again: "My" and
// "Wizard" give "My Wizard". The result is 0 even after a failure, which only the message box
// shows.
int standAloneStart(const QStringList &arguments)
{
    setMousePointer(MousePointer::Hourglass);
    const QString path = arguments.join(u' ');
    if (path.trimmed().isEmpty()) {
        ShowMessage(u"When running this application stand-alone you must specify the wizard "
                    "path and the wizard name on the command line."_s);
        return 0;
    }
    auto *engine = new WizardClass;
    EngineWindows::attach(*engine, std::make_shared<AutomationEditorLauncher>());
    engine->setName(path);
    engine->Execute(engine);
    // The run can outlast Execute, so events are handled until it ends; waiting for events keeps
    // the loop from spinning.
    while (engine->Processing())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!engine->ReturnCode())
        ShowMessage(engine->Msg());
    delete engine;
    return 0;
}

QObject *createServedWizard(AutomationServer &server, const WindowPlacesRef &places)
{
    auto *engine = new WizardClass;
    engine->setStartedByAutomation(true);
    // The objects of one server share the prompt dialog that the last run unloaded; the
    // keeper goes with the server, before the QApplication.
    auto *keeper = server.findChild<PromptKeeper *>(QString(), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new PromptKeeper(&server);
    EngineWindows::attach(*engine, std::make_shared<AutomationEditorLauncher>(server.connection()),
                          places, keeper);
    // With the server as context object, the connection ends when either side is destroyed, so the
    // captured reference is not used after the server is gone.
    QObject::connect(engine, &WizardClass::processingChanged, &server,
                     [&server, engine](bool processing) { server.setBusy(engine, processing); });
    return engine;
}

ServerProgram engineProgram()
{
    // The factory holds its own copy of this pointer, so the places live as long as it does.
    const auto places = std::make_shared<WindowPlaces>();
    return {wizardClassAutomation(),
            [places](AutomationServer &server) { return createServedWizard(server, places); },
            standAloneStart};
}
