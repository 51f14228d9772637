#pragma once

#include "automationclass.h"
#include "objectref.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QList>
#include <QString>
#include <QVariant>

#include <limits>
#include <utility>

class QDBusMessage;

// Why a call failed, as one short line for a person: the first line of the error's message,
// without the D-Bus error name.
QString errorReason(const QString &errorMessage);
QString errorReason(const QDBusMessage &reply);

// Lets the program's events run until each call has its reply or its error (at the latest
// when its object's bound on calls runs out).
void waitForReplies(const QList<QDBusPendingCall> &calls);

// A client's reference to an automation object of another program. Calls wait for their
// reply while the program's own events (and calls coming back from the called program) go
// on; they wait as long as the called program takes, since it may be showing a window, and
// end with an error when it leaves the bus. An object attached with a bound on its calls
// (boundedCallTimeout, for calls that wait for no user) also ends them with an error when
// the called program does not answer in time.
class AutomationObject
{
public:
    static constexpr int CallTimeout = std::numeric_limits<int>::max();
    // How long a call that waits for no user may take by default: the D-Bus default.
    static constexpr int DefaultBoundedCallTimeout = 25000;
    // The bound in milliseconds: DefaultBoundedCallTimeout, or the number in the environment
    // variable KVRN_CALL_TIMEOUT_MS when it is set (read once, at the first use).
    static int boundedCallTimeout();

    AutomationObject() = default;
    AutomationObject(const AutomationObject &) = delete;
    AutomationObject &operator=(const AutomationObject &) = delete;
    AutomationObject(AutomationObject &&other) noexcept;
    AutomationObject &operator=(AutomationObject &&other) noexcept;
    ~AutomationObject(); // releases a hold

    // Creates an object of a class by its name; the bus starts its program when needed. The
    // new object is held until release(). On failure `errorText` is the reason (errorReason).
    // The program is waited for up to `timeoutMs` (its start included).
    static bool create(const QString &className, AutomationObject &object, QString &errorText,
                       const QDBusConnection &bus = QDBusConnection::sessionBus(),
                       int timeoutMs = CallTimeout);
    // An object another program handed over; `interface` is the name of its class. Its calls
    // wait up to `timeoutMs` for their reply.
    static AutomationObject attach(const ObjectRef &ref, const QString &interface,
                                   const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                   int timeoutMs = CallTimeout);

    bool isNothing() const { return m_ref.isNothing(); }
    ObjectRef ref() const { return m_ref; }
    QString interface() const { return m_interface; }

    bool get(const QString &name, QVariant &value, QString &errorText) const;
    template<typename T>
    bool get(const QString &name, T &value, QString &errorText) const
    {
        QVariant v;
        if (!get(name, v, errorText))
            return false;
        value = fromAutomationValue<T>(v);
        return true;
    }
    // The value's type is its D-Bus type: qint16 travels as "n", ObjectRef as "(so)".
    bool set(const QString &name, const QVariant &value, QString &errorText) const;
    // Sets each property in turn as set() does, but sends every write before waiting for the
    // answers, so that a client that sets several pays one round trip over the bus instead
    // of one for each. The object takes the writes in their order; the first one it refuses
    // is the one reported (the writes after it have been sent as well).
    bool setAll(const QList<std::pair<QString, QVariant>> &values, QString &errorText) const;
    bool call(const QString &method, const QVariantList &args, QVariant *result,
              QString &errorText) const;
    // An event: sent without waiting for a reply.
    void post(const QString &method, const QVariantList &args) const;
    // A call sent now whose reply is waited for later (waitForReplies): several calls to
    // several programs then run at once, each bounded as this object's calls are.
    QDBusPendingCall startCall(const QString &method, const QVariantList &args) const;

    // Drops the hold that create() made.
    void release();

private:
    AutomationObject(ObjectRef ref, QString interface, QDBusConnection bus, bool held,
                     int timeoutMs = CallTimeout);
    QDBusMessage send(const QDBusMessage &message, QString &errorText) const;
    QDBusMessage setMessage(const QString &name, const QVariant &value) const;

    ObjectRef m_ref;
    QString m_interface;
    QDBusConnection m_bus = QDBusConnection(QString());
    bool m_held = false;
    int m_timeout = CallTimeout;
};
