#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <functional>

class QDBusMessage;

// The properties of another program's objects as they announce them: subscribes to their
// PropertiesChanged and keeps the values, as a caching proxy does. A client waits on it for a
// state (a run's Processing False) instead of polling. It watches one object, or every object
// of the program, so that one subscription serves many objects in turn.
class PropertyWatch : public QObject
{
    Q_OBJECT
public:
    // `path` empty: every object of `service`.
    PropertyWatch(const QString &service, const QString &path, const QString &interface,
                  const QDBusConnection &bus = QDBusConnection::sessionBus(),
                  QObject *parent = nullptr);
    ~PropertyWatch() override;

    // Subscribed to the announcements.
    bool isValid() const { return m_subscribed; }
    // Reads every readable property of the object at `path` once (GetAll), for values that
    // were never announced.
    bool load(const QString &path, QString &errorText);
    QVariantMap values(const QString &path) const { return m_values.value(path); }
    QVariant value(const QString &path, const QString &name) const
    {
        return m_values.value(path).value(name);
    }
    // How many announcements came.
    int announcements() const { return m_announcements; }

    // Lets events run until `ready` holds or `timeoutMs` has passed; whether it holds.
    bool waitFor(const std::function<bool()> &ready, int timeoutMs);

Q_SIGNALS:
    void changed(const QString &path, const QVariantMap &changedValues);

private Q_SLOTS:
    void propertiesChanged(const QString &interface, const QVariantMap &changedValues,
                           const QStringList &invalidated, const QDBusMessage &message);

private:
    QString m_service;
    QString m_path;
    QString m_interface;
    QDBusConnection m_bus;
    QHash<QString, QVariantMap> m_values; // by object path
    int m_announcements = 0;
    bool m_subscribed = false;
};
