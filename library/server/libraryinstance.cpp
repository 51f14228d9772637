/*
 * Tells library programs apart by who owns one bus name. claim() opens a second connection,
 * exports Activate on it and joins the queue for the name; withdraw() undoes this. The two queries
 * go over the program's own connection, so they need no claim.
 */
#include "libraryinstance.h"

#include "automation/waitedcall.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

using namespace Qt::StringLiterals;

namespace {
// Activate waits for no user: a program that does not answer soon is taken as gone.
constexpr int ActivateTimeoutMs = 5000;
} // namespace

QString LibraryInstance::busName()
{
    return u"QuorvaneTesseloLibrary.Window"_s;
}

QString LibraryInstance::objectPath()
{
    return u"/Window"_s;
}

// The object's address in hex keeps the connection name distinct among the instances alive in this
// process.
LibraryInstance::LibraryInstance(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_connectionName(u"QuorvaneTesseloLibrary.Window-%1"_s.arg(quintptr(this), 0, 16))
{}

LibraryInstance::~LibraryInstance()
{
    withdraw();
}

bool LibraryInstance::otherRunning() const
{
    if (!m_bus.isConnected())
        return false;
    const QDBusReply<QString> owner = m_bus.interface()->serviceOwner(busName());
    // Owners are compared by unique name: with :1.42 as this claim's connection, owner :1.42 gives
    // false, while waiting in the queue behind :1.17 gives true.
    const QString own = m_claimed ? QDBusConnection(m_connectionName).baseService() : QString();
    return owner.isValid() && !owner.value().isEmpty() && owner.value() != own;
}

bool LibraryInstance::activateOther() const
{
    if (!m_bus.isConnected())
        return false;
    QDBusMessage call
        = QDBusMessage::createMethodCall(busName(), objectPath(), busName(), u"Activate"_s);
    // Without this the bus could start a program just to bring up its window.
    call.setAutoStartService(false);
    const QDBusMessage reply = waitedCall(m_bus, call, ActivateTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void LibraryInstance::claim(std::function<void()> activate)
{
    // Replaced even when the name is already claimed, so the latest callback counts.
    m_activate = std::move(activate);
    if (m_claimed || !m_bus.isConnected())
        return;
    QDBusConnection own
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    // The object is exported before the name is asked for, so a caller that finds the name can
    // reach Activate.
    m_claimed = own.isConnected()
                && own.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots);
    if (m_claimed)
        own.interface()->registerService(busName(), QDBusConnectionInterface::QueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    else
        QDBusConnection::disconnectFromBus(m_connectionName);
}

void LibraryInstance::withdraw()
{
    // Cleared before the claim is checked, so an Activate that still comes in does nothing.
    m_activate = nullptr;
    if (!m_claimed)
        return;
    m_claimed = false;
    QDBusConnection own(m_connectionName);
    if (own.isConnected()) {
        own.interface()->unregisterService(busName());
        own.unregisterObject(objectPath());
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void LibraryInstance::Activate()
{
    if (m_activate)
        m_activate();
}
