#pragma once

#include "objectref.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <functional>

// The properties of another program's object as it announces them: subscribes to its
// PropertiesChanged and keeps the values, as a caching proxy does. A client waits on it for a
// state (a run's Processing False) instead of polling.
class PropertyWatch : public QObject
{
    Q_OBJECT
public:
    PropertyWatch(const ObjectRef &object, const QString &interface,
                  const QDBusConnection &bus = QDBusConnection::sessionBus(),
                  QObject *parent = nullptr);
    ~PropertyWatch() override;

    // Subscribed to the object's announcements.
    bool isValid() const { return m_subscribed; }
    // Reads every readable property once (GetAll), the starting values.
    bool load(QString &errorText);
    QVariantMap values() const { return m_values; }
    QVariant value(const QString &name) const { return m_values.value(name); }
    // How many announcements came.
    int announcements() const { return m_announcements; }

    // Lets events run until `ready` holds or `timeoutMs` has passed; whether it holds.
    bool waitFor(const std::function<bool(const PropertyWatch &)> &ready, int timeoutMs);

Q_SIGNALS:
    void changed(const QVariantMap &changedValues);

private Q_SLOTS:
    void propertiesChanged(const QString &interface, const QVariantMap &changedValues,
                           const QStringList &invalidated);

private:
    ObjectRef m_object;
    QString m_interface;
    QDBusConnection m_bus;
    QVariantMap m_values;
    int m_announcements = 0;
    bool m_subscribed = false;
};
