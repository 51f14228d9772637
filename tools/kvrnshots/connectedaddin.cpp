/*
 * Plays both sides of an add-in connection in one process: connect() starts a server for each
 * side, then hands the environment's object to the add-in's Application. The destructor takes this
 * down in reverse.
 */
#include "connectedaddin.h"

#include "addin/addinautomation.h"
#include "addin/addinedition.h"
#include "addin/application.h"
#include "automation/automationserver.h"
#include "devenv/server/devenvobjects.h"

#include <QDBusConnection>

using namespace Qt::StringLiterals;

namespace {

const QString AddInConnection = u"kvrnshots-addin"_s;

} // namespace

struct ConnectedAddIn::Parts
{
    Parts(ProjectAccess &project, AddInMenu &menu)
        : environmentServer(QDBusConnection::sessionBus())
        , addInServer(QDBusConnection::connectToBus(QDBusConnection::SessionBus, AddInConnection))
        , objects(environmentServer, project, menu)
        , application(addInServer, addInEdition32(), menuEventAutomation(addInEdition32()))
    {}

    // The order matters: the servers are built before the objects that take them, and destroyed
    // after them.
    AutomationServer environmentServer;
    AutomationServer addInServer;
    DevEnvObjects objects;
    Application application;
    bool connected = false;
};

ConnectedAddIn::ConnectedAddIn(ProjectAccess &project, AddInMenu &menu)
    : m_project(project)
    , m_menu(menu)
{}

ConnectedAddIn::~ConnectedAddIn()
{
    if (m_parts && m_parts->connected)
        m_parts->application.DisconnectAddIn(0);
    // The servers and objects go before the named connection they use is closed.
    m_parts.reset();
    QDBusConnection::disconnectFromBus(AddInConnection);
}

bool ConnectedAddIn::connect(QString &errorText)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        errorText = u"no session bus (run under dbus-run-session)"_s;
        return false;
    }
    m_parts = std::make_unique<Parts>(m_project, m_menu);
    if (!m_parts->environmentServer.start(errorText) || !m_parts->addInServer.start(errorText))
        return false;
    // Set before the call, so the destructor calls DisconnectAddIn even after a failed
    // ConnectAddIn, but not when a server did not start.
    m_parts->connected = true;
    return m_parts->application.ConnectAddIn(m_parts->objects.applicationRef(), errorText);
}
