#pragma once

#include <QDBusConnection>

// The session bus as a program's own code reaches it. A program started by the user joins the
// bus only when it first calls another program, and from then on ends when the bus goes away,
// as a program started by automation does: its code reaches the bus through programBus().
QDBusConnection programBus();

// The program reached its bus and has lost it since.
bool programBusGone();
