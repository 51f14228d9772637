// devenv: the development environment the add-ins are loaded into.
//
//   devenv [--16] [PROJECT-FILE]
//
// Opens the project file (without one, a new project), serves the environment's object model
// on the session bus, records its own place in "VB.INI" (vb32location, or vb16location with
// --16) as the environment whose add-ins the setup program registers, loads the add-ins
// listed in section Add-Ins32 of "VB.INI" (Add-Ins16 with --16) and unloads them when its
// window closes, or when it is asked to end (SIGTERM, SIGINT, SIGHUP): then every window
// closes, a message box open or not, and changes are not asked about.

#include "automation/automationserver.h"
#include "automation/objectref.h"
#include "automation/program/serverprogram.h"
#include "automation/programbus.h"
#include "core/appinit.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/ui/appicon.h"
#include "core/ui/frmmessage.h"
#include "core/ui/textboxes.h"
#include "devenv/addinlist.h"
#include "devenv/addinmenu.h"
#include "devenv/devproject.h"
#include "devenv/server/addinhost.h"
#include "devenv/server/devenvobjects.h"
#include "devenv/ui/frmdevenv.h"
#include "endrequest.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setSuiteWindowIcon();
    registerAutomationTypes();
    MessageBoxPresenter messages;
    setMessagePresenter(&messages);
    CursorPointerDisplay pointer;
    setPointerDisplay(&pointer);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool sixteenBit = arguments.removeAll(u"--16"_s) > 0;
    if (arguments.size() > 1 || (!arguments.isEmpty() && arguments.first().startsWith(u'-'))) {
        std::fprintf(stderr, "usage: devenv [--16] [PROJECT-FILE]\n");
        return 2;
    }
    // Ended as by its bus going away: every event loop is left (a message box's too), every
    // window closes; the add-ins are unloaded after the main loop.
    onEndRequest([] { endServerProgram(0); });

    QDBusConnection bus = programBus();
    QString error;
    AutomationServer server(bus);
    if (!server.start(error) || !DevEnvObjects::claimBusName(bus, error)) {
        std::fprintf(stderr, "devenv: %s\n", qPrintable(error));
        // Started from a menu, the user sees no standard error.
        ShowMessage(u"The development environment cannot start: %1"_s.arg(error));
        return 1;
    }
    recordEnvironmentLocation(sixteenBit, QCoreApplication::applicationFilePath());
    DevProject project;
    AddInMenu menu;
    DevEnvObjects objects(server, project, menu);
    AddInHost addIns(objects);
    frmDevEnv window(project, menu, sixteenBit);
    QObject::connect(&addIns, &AddInHost::status, &window, &frmDevEnv::showStatus);
    window.show();
    // In the main loop, so that an end request while a message shows leaves it too. The
    // add-ins come once the project is open (a new one when the file could not be opened),
    // while the message saying why shows.
    QTimer::singleShot(0, &window, [&] {
        if (!arguments.isEmpty())
            project.open(arguments.first(), error);
        if (!project.isOpen())
            project.newProject();
        QTimer::singleShot(0, &addIns, [&] { addIns.connectAll(addInsToLoad(sixteenBit)); });
        if (!error.isEmpty())
            ShowMessage(error);
    });
    // The environment goes with its bus.
    endWithProgramBus(&app);
    const int status = app.exec();
    addIns.disconnectAll();
    setMessagePresenter(nullptr);
    setPointerDisplay(nullptr);
    return status;
}
