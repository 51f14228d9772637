#include "libraryprogram.h"

#include "automationhandover.h"
#include "libraryclass.h"
#include "libraryclassautomation.h"
#include "libraryhost.h"

#include "automation/automationserver.h"
#include "automation/program/serverprogram.h"
#include "automation/programbus.h"
#include "library/libraryprocess.h"
#include "library/ui/frmlibrary.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Ends the program once the call or event being handled is done.
void endProgramSoon(int status)
{
    QTimer::singleShot(0, qApp, [status] { endServerProgram(status); });
}

} // namespace

QObject *createServedLibrary(LibraryHost &host)
{
    return new LibraryClass(host);
}

int libraryStandAloneStart(const QStringList &)
{
    // The bus, when there is one: another library may show its window on it, and the program
    // ends when it goes away.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus = programBus();
    LibraryHost host(bus, std::make_shared<AutomationHandOver>(), endProgramSoon);
    const LibraryHost::SecondStart start = host.askAboutOtherInstance();
    if (start == LibraryHost::SecondStart::Handed || start == LibraryHost::SecondStart::Stopped)
        return 0;
    libraryProcess().VBInstance = nullptr;
    if (!host.showWindow())
        return QApplication::exec();
    QObject::connect(host.window(), &QObject::destroyed, qApp, [] { QApplication::exit(0); });
    return QApplication::exec();
}

ServerProgram libraryProgram()
{
    // The host is made with the first object, on the bus of the server that serves it, and
    // goes with the server.
    auto host = std::make_shared<QPointer<LibraryHost>>();
    return {libraryClassAutomation(),
            [host](AutomationServer &server) -> QObject * {
                if (!*host) {
                    *host
                        = new LibraryHost(server.connection(),
                                          std::make_shared<AutomationHandOver>(server.connection()),
                                          endProgramSoon, &server);
                }
                return createServedLibrary(**host);
            },
            libraryStandAloneStart};
}
