#include "receivelimit.h"

#include <QDBusConnection>
#include <QLibrary>

#include <limits>

using namespace Qt::StringLiterals;

void liftReceiveLimit(const QDBusConnection &connection)
{
    // The setter of the D-Bus library that Qt uses, which Qt does not offer.
    using SetLimit = void (*)(void *connection, long size);
    static const auto setLimit = reinterpret_cast<SetLimit>(
        QLibrary::resolve(u"dbus-1"_s, 3, "dbus_connection_set_max_received_size"));
    void *raw = connection.isConnected() ? connection.internalPointer() : nullptr;
    if (setLimit && raw)
        setLimit(raw, std::numeric_limits<long>::max());
}
