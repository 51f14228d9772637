#include "propertywatch.h"

#include "automationserver.h"

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
const QString PropertiesChanged = u"PropertiesChanged"_s;
}

PropertyWatch::PropertyWatch(const ObjectRef &object, const QString &interface,
                             const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_object(object)
    , m_interface(interface)
    , m_bus(bus)
{
    RegisterAutomationTypes();
    if (!m_object.isNothing()) {
        m_subscribed = m_bus.connect(m_object.service, m_object.path.path(),
                                     Automation::PropertiesInterface, PropertiesChanged, this,
                                     SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    }
}

PropertyWatch::~PropertyWatch()
{
    if (m_subscribed) {
        m_bus.disconnect(m_object.service, m_object.path.path(), Automation::PropertiesInterface,
                         PropertiesChanged, this,
                         SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    }
}

bool PropertyWatch::load(QString &errorText)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_object.service, m_object.path.path(), Automation::PropertiesInterface, u"GetAll"_s);
    call << m_interface;
    const QDBusMessage reply = m_bus.call(call, QDBus::BlockWithGui);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        errorText = reply.errorMessage();
        return false;
    }
    const QVariantMap all = qdbus_cast<QVariantMap>(reply.arguments().at(0));
    // Announcements that came while the call waited are newer.
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (!m_values.contains(it.key()))
            m_values.insert(it.key(), it.value());
    }
    return true;
}

bool PropertyWatch::waitFor(const std::function<bool(const PropertyWatch &)> &ready, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!ready(*this)) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        connect(this, &PropertyWatch::changed, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::max<qint64>(1, deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void PropertyWatch::propertiesChanged(const QString &interface, const QVariantMap &changedValues,
                                      const QStringList &invalidated)
{
    if (interface != m_interface)
        return;
    for (auto it = changedValues.cbegin(); it != changedValues.cend(); ++it)
        m_values.insert(it.key(), it.value());
    for (const QString &name : invalidated)
        m_values.remove(name);
    ++m_announcements;
    Q_EMIT changed(changedValues);
}
