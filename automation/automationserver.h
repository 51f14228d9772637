#pragma once

#include "automationclass.h"
#include "objectref.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPointer>

#include <functional>

class QDBusServiceWatcher;

namespace Automation {
// The interface of the factory's CreateObject (at the root path) and of every object's
// Release.
inline const QString Interface = QStringLiteral("QuorvaneTesselo.Automation");
inline const QString FactoryPath = QStringLiteral("/");
inline const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace Automation

// The automation objects of one program on one bus connection: the factory of its public
// class (registered under the class's name) and every object it serves, created for clients
// or handed out by reference. Calls reach an object's members through its class's member
// table, which checks each call's argument types and access.
//
// An object created for a client lives while a client holds it (CreateObject makes a hold,
// Release or the client leaving the bus drops it), while it is busy (one of its windows is
// open) and while one of its members is running.
//
// The readable properties of every object are announced with PropertiesChanged when their
// values change: after each call that may change them, and after the object's own signal
// that its class names (AutomationClassBuilder::announcesChangesAfter).
class AutomationServer : public QDBusVirtualObject
{
    Q_OBJECT
public:
    using Factory = std::function<QObject *()>;

    explicit AutomationServer(const QDBusConnection &connection, QObject *parent = nullptr);
    ~AutomationServer() override;

    // Registers the objects' paths on the connection; with a class, also its factory and its
    // bus name. The class must outlive the server.
    bool start(QString &errorText);
    bool serveClass(const AutomationClass &cls, Factory factory, QString &errorText);

    // Exports an object the program keeps (a handler, a sub-object): it is served until the
    // program deletes it.
    ObjectRef exportObject(QObject *object, const AutomationClass &cls);
    // A new object of the served class, held by `holder` (a unique bus name).
    ObjectRef createObject(const QString &holder);

    QObject *localObject(const ObjectRef &ref) const;
    ObjectRef reference(const QObject *object) const;
    QDBusConnection connection() const { return m_connection; }
    int createdObjectCount() const;
    // The holds clients have on an object.
    int holdCount(const QObject *object) const;
    bool hasCreatedObjects() const { return m_everCreated; }

    // Gives up the class's bus name: new clients start a new program, while calls already on
    // their way here are still served.
    void withdraw();

    // A created object also lives while busy.
    void setBusy(QObject *object, bool busy);

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
    // Introspect calls are answered in handleMessage, with the whole document of a path.
    QString introspect(const QString &path) const override;
    QString introspectionDocument(const QString &path) const;

Q_SIGNALS:
    // The last object created for a client is gone.
    void idle();

private:
    struct Entry
    {
        QPointer<QObject> object;
        const AutomationClass *cls = nullptr;
        bool created = false;
        bool busy = false;
        int calls = 0;             // members running now
        QHash<QString, int> holds; // by holder
        QVariantMap announced;     // the readable properties' values as last announced
    };

    QString newPath(const AutomationClass &cls);
    ObjectRef add(QObject *object, const AutomationClass &cls, bool created);
    void collect(const QString &path);
    void dropHolder(const QString &holder);
    void release(const QString &path, const QString &holder);
    QDBusMessage dispatch(const QDBusMessage &message, Entry &entry);
    QDBusMessage properties(const QDBusMessage &message, Entry &entry);
    QDBusMessage factoryCall(const QDBusMessage &message);
    static QVariantMap readableValues(QObject &object, const AutomationClass &cls);
    // Sends PropertiesChanged with the properties of the object at `path` that changed since
    // they were last announced.
    void announceChanges(const QString &path);

    QDBusConnection m_connection;
    QDBusServiceWatcher *m_watcher;
    const AutomationClass *m_class = nullptr;
    Factory m_factory;
    QHash<QString, Entry> m_objects; // by path
    quint64 m_counter = 0;
    bool m_started = false;
    bool m_everCreated = false;
};
