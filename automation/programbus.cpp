/*
 * Notes the first use of the session bus, so that checking for its loss never opens it.
 */
#include "programbus.h"

namespace {
bool g_reached = false;
} // namespace

QDBusConnection programBus()
{
    g_reached = true;
    return QDBusConnection::sessionBus();
}

bool programBusGone()
{
    return g_reached && !QDBusConnection::sessionBus().isConnected();
}
