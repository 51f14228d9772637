#pragma once

// Asks the session bus to read its configuration and service folders again, so that a bus that
// does not watch those folders (dbus-broker does not) can start a class whose activation file
// was just written. Only a bus that is running is asked: one named by DBUS_SESSION_BUS_ADDRESS,
// else the one at $XDG_RUNTIME_DIR/bus; none is started for it. Without a bus, or when the bus
// refuses, nothing happens.
void reloadSessionBusConfig();
