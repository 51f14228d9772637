#include "busreload.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The bus asks for no more than this when it reloads.
constexpr int ReloadTimeoutMs = 5000;

// The address of the running session bus, or the empty text: the connection is made to that
// address, so that no bus is launched for it as the session bus's own lookup may do.
QString runningSessionBusAddress()
{
    // The session's own list of addresses, less any "autolaunch:" entry, which would start a
    // bus; the bus in the runtime folder only when the session names none.
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        QStringList addresses;
        for (const QString &entry :
             qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").split(u';', Qt::SkipEmptyParts)) {
            if (!entry.startsWith(u"autolaunch:"_s))
                addresses.append(entry);
        }
        return addresses.join(u';');
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString socket = runtime + u"/bus"_s;
    if (runtime.isEmpty() || !QFileInfo(socket).exists())
        return {};
    return u"unix:path="_s + socket;
}

} // namespace

void reloadSessionBusConfig()
{
    const QString address = runningSessionBusAddress();
    if (address.isEmpty())
        return;
    const QString name = u"QuorvaneTesseloBusReload"_s;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        if (bus.isConnected()) {
            bus.call(QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s,
                                                    u"/org/freedesktop/DBus"_s,
                                                    u"org.freedesktop.DBus"_s, u"ReloadConfig"_s),
                     QDBus::Block, ReloadTimeoutMs);
        }
    }
    QDBusConnection::disconnectFromBus(name);
}
