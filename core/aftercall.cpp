#include "aftercall.h"

#include <QMetaObject>

void afterCurrentCall(QObject *context, std::function<void()> work)
{
    // A queued call waits behind the reply that the call being handled sends when it returns.
    QMetaObject::invokeMethod(
        context, [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}
