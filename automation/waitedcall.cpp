#include "waitedcall.h"

#include <QDBusPendingCallWatcher>
#include <QEventLoop>

QDBusMessage waitForReply(const QDBusPendingCall &call)
{
    if (!call.isFinished()) {
        QDBusPendingCallWatcher watcher(call);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // The reply may have come while the watcher was made: it is signalled then as well,
        // but the loop need not run for it.
        if (!call.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    return call.reply();
}

QDBusMessage waitedCall(const QDBusConnection &bus, const QDBusMessage &message, int timeoutMs)
{
    return waitForReply(bus.asyncCall(message, timeoutMs));
}
