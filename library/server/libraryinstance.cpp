#include "libraryinstance.h"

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

LibraryInstance::LibraryInstance(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{}

LibraryInstance::~LibraryInstance()
{
    withdraw();
}

bool LibraryInstance::otherRunning() const
{
    if (!m_bus.isConnected())
        return false;
    QDBusConnectionInterface *bus = m_bus.interface();
    const QDBusReply<QString> owner = bus->serviceOwner(busName());
    return owner.isValid() && !owner.value().isEmpty() && owner.value() != m_bus.baseService();
}

bool LibraryInstance::activateOther() const
{
    if (!m_bus.isConnected())
        return false;
    QDBusMessage call
        = QDBusMessage::createMethodCall(busName(), objectPath(), busName(), u"Activate"_s);
    call.setAutoStartService(false);
    const QDBusMessage reply = m_bus.call(call, QDBus::BlockWithGui, ActivateTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void LibraryInstance::claim(std::function<void()> activate)
{
    m_activate = std::move(activate);
    if (m_claimed || !m_bus.isConnected())
        return;
    m_claimed = m_bus.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots);
    if (m_claimed)
        m_bus.interface()->registerService(busName(), QDBusConnectionInterface::QueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
}

void LibraryInstance::withdraw()
{
    m_activate = nullptr;
    if (!m_claimed)
        return;
    m_claimed = false;
    if (m_bus.isConnected()) {
        m_bus.interface()->unregisterService(busName());
        m_bus.unregisterObject(objectPath());
    }
}

void LibraryInstance::Activate()
{
    if (m_activate)
        m_activate();
}
