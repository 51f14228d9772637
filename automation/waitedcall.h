#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

// Calls over the bus that wait for their reply while the program's own events, and calls
// coming back from the called program, go on.
//
// QDBusConnection::call with QDBus::BlockWithGui is not used for this: Qt's own wait looks
// whether the reply has come and only then, without the call's lock, installs what is to
// signal its arrival. A reply that the connection's thread takes in between is signalled to
// nobody, and the caller waits forever, whatever its time limit, while the called program
// sits idle. A watcher made under the lock, as here, is told of a reply however early it
// comes.

// Waits for the reply of a call sent without waiting (asyncCall); the reply, or the error
// that ended the call.
QDBusMessage waitForReply(const QDBusPendingCall &call);

// Sends `message` and waits for its reply as waitForReply does, for up to `timeoutMs`
// milliseconds (-1: the D-Bus default of 25 seconds; INT_MAX: as long as it takes).
QDBusMessage waitedCall(const QDBusConnection &bus, const QDBusMessage &message,
                        int timeoutMs = -1);
