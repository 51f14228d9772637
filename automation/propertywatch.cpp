/*
 * Caches property values by object path, fed by PropertiesChanged signals and by GetAll in load. A
 * signal updates the cache before changed is emitted, so a waitFor condition that reads the cache
 * sees the new values when it is tested again.
 */
#include "propertywatch.h"

#include "automationserver.h"
#include "waitedcall.h"

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
const QString PropertiesChanged = u"PropertiesChanged"_s;
// The trailing QDBusMessage is filled in by Qt and supplies the sender's object path, which the
// signal's own arguments lack.
const char *const Slot = SLOT(propertiesChanged(QString, QVariantMap, QStringList, QDBusMessage));
} // namespace

PropertyWatch::PropertyWatch(const QString &service, const QString &path, const QString &interface,
                             const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_path(path)
    , m_interface(interface)
    , m_bus(bus)
{
    registerAutomationTypes();
    // An empty service would match every sender, so nothing is subscribed and isValid stays false.
    if (!m_service.isEmpty()) {
        m_subscribed = m_bus.connect(m_service, m_path, Automation::PropertiesInterface,
                                     PropertiesChanged, this, Slot);
    }
}

PropertyWatch::~PropertyWatch()
{
    if (m_subscribed)
        m_bus.disconnect(m_service, m_path, Automation::PropertiesInterface, PropertiesChanged,
                         this, Slot);
}

bool PropertyWatch::load(const QString &path, QString &errorText)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, path, Automation::PropertiesInterface, u"GetAll"_s);
    call << m_interface;
    const QDBusMessage reply = waitedCall(m_bus, call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        errorText = reply.errorMessage();
        return false;
    }
    const QVariantMap all = qdbus_cast<QVariantMap>(reply.arguments().at(0));
    // Taken after the call, because an announcement for another path may grow the hash meanwhile
    // and leave an earlier reference dangling.
    QVariantMap &values = m_values[path];
    // Announcements that came while the call waited are newer.
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (!values.contains(it.key()))
            values.insert(it.key(), it.value());
    }
    return true;
}

bool PropertyWatch::waitFor(const std::function<bool()> &ready, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        connect(this, &PropertyWatch::changed, &loop, &QEventLoop::quit);
        // The deadline may pass after the check above; at least 1 ms keeps the timer valid. Any
        // change wakes the loop, and the condition decides whether to wait on.
        QTimer::singleShot(std::max<qint64>(1, deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void PropertyWatch::propertiesChanged(const QString &interface, const QVariantMap &changedValues,
                                      const QStringList &invalidated, const QDBusMessage &message)
{
    // The signal serves all interfaces of an object; others must not mix into this cache.
    if (interface != m_interface)
        return;
    QVariantMap &values = m_values[message.path()];
    for (auto it = changedValues.cbegin(); it != changedValues.cend(); ++it)
        values.insert(it.key(), it.value());
    // Invalidated names come without a value, so the stale one is dropped and value() is invalid
    // until the next announcement or load.
    for (const QString &name : invalidated)
        values.remove(name);
    ++m_announcements;
    Q_EMIT changed(message.path(), changedValues);
}
