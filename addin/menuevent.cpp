#include "menuevent.h"

#include "application.h"
#include "menuactions.h"

#include "core/mousepointer.h"

MenuEvent::MenuEvent(const QDBusConnection &bus, qint16 vbVersion, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_vbVersion(vbVersion)
{}

void MenuEvent::AfterClick()
{
    HourglassGuard hourglass;
    // The calls below let other calls in while they wait, and one of them may drop this
    // handler (a refresh, the environment unloading the add-in): what the command needs is
    // taken first.
    const QDBusConnection bus = m_bus;
    const ObjectRef environment = VbInstance;
    const qint16 vbVersion = m_vbVersion;
    const QString fileName = FileName;
    const QPointer<Application> parent = Parent;
    switch (ClassType) {
    case OpenLibrary:
        MenuActions::openLibrary(bus, environment, vbVersion);
        break;
    case OpenEditor:
        MenuActions::openEditor(bus, environment, vbVersion);
        break;
    case RefreshFavorites:
        if (parent) {
            parent->setBusy(true);
            parent->DisconnectQuickPicks();
            parent->ConnectQuickPicks();
            parent->setBusy(false);
        }
        break;
    case RunWizard:
        MenuActions::runWizard(bus, environment, vbVersion, fileName);
        break;
    default:
        break;
    }
}
