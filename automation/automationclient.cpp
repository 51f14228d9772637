/*
 * Calls automation objects of other programs over D-Bus. create() asks a class's factory for an
 * object and holds it, while attach() wraps a reference without a hold. get(), set() and call()
 * build a message and wait for its reply in send(), within the object's time bound; setAll() and
 * startCall() send first and leave the waiting for later. A hold moves with the object and ends
 * with one Release message, sent by release(), the destructor or an assignment over it.
 */
#include "automationclient.h"

#include "automationserver.h"
#include "waitedcall.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QHash>

#include <utility>

using namespace Qt::StringLiterals;

QString errorReason(const QString &errorMessage)
{
    // "Disk full\nat step 2" gives "Disk full". A blank first line gives the stock sentence, even
    // when later lines hold text.
    const QString line = errorMessage.section(u'\n', 0, 0).trimmed();
    return line.isEmpty() ? u"The other program gave no reason."_s : line;
}

QString errorReason(const QDBusMessage &reply)
{
    // The bus's own errors say what went wrong in its terms; say it in the user's.
    static const QHash<QString, QString> plain = {
        {u"org.freedesktop.DBus.Error.ServiceUnknown"_s,
         u"The program is not installed for this session."_s},
        {u"org.freedesktop.DBus.Error.NameHasNoOwner"_s, u"The program is not running."_s},
        {u"org.freedesktop.DBus.Error.Spawn.ExecFailed"_s, u"The program could not be run."_s},
        {u"org.freedesktop.DBus.Error.Spawn.ChildExited"_s, u"The program ended as it started."_s},
        {u"org.freedesktop.DBus.Error.NoReply"_s, u"The program did not answer."_s},
        {u"org.freedesktop.DBus.Error.Timeout"_s, u"The program did not answer."_s},
        {u"org.freedesktop.DBus.Error.Disconnected"_s, u"The session bus is not available."_s},
        {u"org.freedesktop.DBus.Error.NoServer"_s, u"The session bus is not available."_s},
    };
    // An error name outside the table, such as the general Failed that a member's code reports by
    // default, is told by its own message.
    const auto known = plain.constFind(reply.errorName());
    return known != plain.constEnd() ? *known : errorReason(reply.errorMessage());
}

namespace {

QString reasonOf(const QDBusMessage &reply)
{
    // Unlike errorReason(), this keeps the whole message and falls back on the error name, so that
    // a failure does not end up with an empty text.
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

} // namespace

int AutomationObject::boundedCallTimeout()
{
    static const int timeout = [] {
        bool ok = false;
        const int ms = qEnvironmentVariableIntValue("KVRN_CALL_TIMEOUT_MS", &ok);
        // "5000" gives five seconds; zero, a negative number or text that is no number gives the
        // default.
        return ok && ms > 0 ? ms : DefaultBoundedCallTimeout;
    }();
    return timeout;
}

AutomationObject::AutomationObject(ObjectRef ref, QString interface, QDBusConnection bus, bool held,
                                   int timeoutMs)
    : m_ref(std::move(ref))
    , m_interface(std::move(interface))
    , m_bus(std::move(bus))
    , m_held(held)
    , m_timeout(timeoutMs)
{}

// The source is left without a reference or a hold, so its destructor sends no Release for the
// object that now belongs here.
AutomationObject::AutomationObject(AutomationObject &&other) noexcept
    : m_ref(std::exchange(other.m_ref, {}))
    , m_interface(std::move(other.m_interface))
    , m_bus(other.m_bus)
    , m_held(std::exchange(other.m_held, false))
    , m_timeout(other.m_timeout)
{}

AutomationObject &AutomationObject::operator=(AutomationObject &&other) noexcept
{
    if (this != &other) {
        // The old hold must go before m_ref is overwritten, since Release is sent to the address
        // in m_ref. The test above keeps a self-assignment from giving up its own hold.
        release();
        m_ref = std::exchange(other.m_ref, {});
        m_interface = std::move(other.m_interface);
        m_bus = other.m_bus;
        m_held = std::exchange(other.m_held, false);
        m_timeout = other.m_timeout;
    }
    return *this;
}

AutomationObject::~AutomationObject()
{
    release();
}

bool AutomationObject::create(const QString &className, AutomationObject &object,
                              QString &errorText, const QDBusConnection &bus, int timeoutMs)
{
    registerAutomationTypes();
    if (!bus.isConnected()) {
        errorText = u"There is no connection to the session bus."_s;
        return false;
    }
    // The class name serves as the bus name here, which is what lets the bus start the program
    // that provides it.
    QDBusMessage call = QDBusMessage::createMethodCall(className, Automation::FactoryPath,
                                                       Automation::Interface, u"CreateObject"_s);
    const QDBusMessage reply = waitedCall(bus, call, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        errorText = errorReason(reply);
        return false;
    }
    // The reply's sender is the program's unique bus name. Later calls and the Release therefore
    // go to the process that made the object, even if the class name changes hands.
    const ObjectRef ref{reply.service(), reply.arguments().at(0).value<QDBusObjectPath>()};
    // The assignment releases whatever `object` held before. `timeoutMs` covers the creation
    // alone: the new object's own calls have the default bound, CallTimeout.
    object = AutomationObject(ref, className, bus, true);
    return true;
}

AutomationObject AutomationObject::attach(const ObjectRef &ref, const QString &interface,
                                          const QDBusConnection &bus, int timeoutMs)
{
    registerAutomationTypes();
    return AutomationObject(ref, interface, bus, false, timeoutMs);
}

QDBusMessage AutomationObject::send(const QDBusMessage &message, QString &errorText) const
{
    // An empty reference is answered with a local error reply and nothing is sent, so callers test
    // one reply type for both kinds of failure.
    if (isNothing()) {
        errorText = u"Object variable not set."_s;
        return message.createErrorReply(AutomationError::UnknownObject, errorText);
    }
    const QDBusMessage reply = waitedCall(m_bus, message, m_timeout);
    if (reply.type() != QDBusMessage::ReplyMessage)
        errorText = reasonOf(reply);
    return reply;
}

bool AutomationObject::get(const QString &name, QVariant &value, QString &errorText) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        m_ref.service, m_ref.path.path(), Automation::PropertiesInterface, u"Get"_s);
    message << m_interface << name;
    const QDBusMessage reply = send(message, errorText);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    value = reply.arguments().at(0).value<QDBusVariant>().variant();
    return true;
}

QDBusMessage AutomationObject::setMessage(const QString &name, const QVariant &value) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        m_ref.service, m_ref.path.path(), Automation::PropertiesInterface, u"Set"_s);
    // Set takes its value as a D-Bus variant, hence the wrapping. The type inside travels with it,
    // and AutomationServer refuses one that differs from the property's: a qint32 ("i") does not
    // fit an "n" property.
    message << m_interface << name << QVariant::fromValue(QDBusVariant(value));
    return message;
}

bool AutomationObject::set(const QString &name, const QVariant &value, QString &errorText) const
{
    return send(setMessage(name, value), errorText).type() == QDBusMessage::ReplyMessage;
}

bool AutomationObject::setAll(const QList<std::pair<QString, QVariant>> &values,
                              QString &errorText) const
{
    if (isNothing()) {
        errorText = u"Object variable not set."_s;
        return false;
    }
    QList<QDBusPendingCall> pending;
    pending.reserve(values.size());
    for (const auto &[name, value] : values)
        pending.append(m_bus.asyncCall(setMessage(name, value), m_timeout));
    // The replies are read in the order of the writes, so the first error met belongs to the
    // earliest refused write. With the second of three refused, the third reply is not waited for.
    for (const QDBusPendingCall &call : std::as_const(pending)) {
        const QDBusMessage reply = waitForReply(call);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            errorText = reasonOf(reply);
            return false;
        }
    }
    return true;
}

bool AutomationObject::call(const QString &method, const QVariantList &args, QVariant *result,
                            QString &errorText) const
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(m_ref.service, m_ref.path.path(), m_interface, method);
    message.setArguments(args);
    const QDBusMessage reply = send(message, errorText);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return false;
    // value(0) yields an invalid QVariant when the method returns nothing, where at(0) would be
    // out of range.
    if (result)
        *result = reply.arguments().value(0);
    return true;
}

void AutomationObject::post(const QString &method, const QVariantList &args) const
{
    if (isNothing())
        return;
    QDBusMessage message
        = QDBusMessage::createMethodCall(m_ref.service, m_ref.path.path(), m_interface, method);
    message.setArguments(args);
    m_bus.send(message);
}

QDBusPendingCall AutomationObject::startCall(const QString &method, const QVariantList &args) const
{
    // The error comes as a call that is already complete, so waitForReplies() passes over it and
    // the caller reads it like any other reply.
    if (isNothing())
        return QDBusPendingCall::fromCompletedCall(QDBusMessage::createError(
            AutomationError::UnknownObject, u"Object variable not set."_s));
    QDBusMessage message
        = QDBusMessage::createMethodCall(m_ref.service, m_ref.path.path(), m_interface, method);
    message.setArguments(args);
    return m_bus.asyncCall(message, m_timeout);
}

void waitForReplies(const QList<QDBusPendingCall> &calls)
{
    QObject watchers;
    qsizetype waiting = 0;
    for (const QDBusPendingCall &call : calls) {
        if (call.isFinished())
            continue;
        ++waiting;
        // Being children of `watchers`, the watchers are deleted on return. The loop below ends
        // after the last of them has counted down, so the reference to `waiting` stays valid for
        // as long as it is used.
        auto *watcher = new QDBusPendingCallWatcher(call, &watchers);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &watchers,
                         [&waiting] { --waiting; });
    }
    // The events run as they come, so that the calls answering back into this program are
    // served meanwhile; not in an event loop of its own, which a program that is ending (its
    // loops told to quit) would leave at once.
    while (waiting > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void AutomationObject::release()
{
    // The hold is cleared before anything is sent, so a second release(), or the destructor after
    // it, does nothing. Attached objects stop here too, because they have no hold.
    if (!std::exchange(m_held, false) || isNothing())
        return;
    // A release needs no answer; a program that has gone away has released everything.
    QDBusMessage message = QDBusMessage::createMethodCall(m_ref.service, m_ref.path.path(),
                                                          Automation::Interface, u"Release"_s);
    m_bus.send(message);
}
