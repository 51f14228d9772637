#pragma once

class QDBusConnection;

// Lets a connection go on reading however large the messages it received and the program
// still holds.
//
// A connection stops reading from its socket while the messages it has received and the
// program has not yet freed pass 63 MiB, and reads again when one of them is freed. Qt reads
// on a thread of its own but frees a call in the thread of the object that served it; reading
// resumed from there is lost, since a socket notifier can be switched on only in its own
// thread, and the connection never reads again: no call is answered and the end of the bus
// goes unnoticed. Without the limit, reading never stops; what a client can queue is bounded
// by the bus's own limits.
void liftReceiveLimit(const QDBusConnection &connection);
