/*
 * Serves QObjects on D-Bus as their AutomationClass tables describe them. handleMessage() receives
 * the calls and answers introspection itself, sends those for the factory path to factoryCall()
 * and the others to dispatch(), which runs the member's function. m_objects maps a path to an
 * entry with the object, its holds by client, its running calls and its busy flag. collect() lets
 * a created object go once none of these keeps it, and idle() follows when no created object is
 * left. createObject() needs the class and factory that serveClass() sets.
 */
#include "automationserver.h"

#include "interfacedescription.h"
#include "receivelimit.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString argumentsText(const QString &signature)
{
    return signature.isEmpty() ? u"no arguments"_s : u"'"_s + signature + u'\'';
}

} // namespace

AutomationServer::AutomationServer(const QDBusConnection &connection, QObject *parent)
    : QDBusVirtualObject(parent)
    , m_connection(connection)
    , m_watcher(new QDBusServiceWatcher(this))
{
    registerAutomationTypes();
    liftReceiveLimit(m_connection);
    m_watcher->setConnection(m_connection);
    // A hold belongs to a client's unique bus name, so the name's leaving the bus is the one event
    // that matters here.
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &AutomationServer::dropHolder);
}

AutomationServer::~AutomationServer()
{
    withdraw();
    if (m_started)
        m_connection.unregisterObject(Automation::FactoryPath, QDBusConnection::UnregisterTree);
    // Deleting an object fires its destroyed handler, which removes its path from m_objects.
    // Emptying the map first and walking a separate copy keeps this loop's iterator valid.
    const auto objects = std::exchange(m_objects, {});
    for (const Entry &entry : objects) {
        // Exported objects are left to their owners. The pointer is tested because deleting one
        // object may already have deleted another, as a parent does with its children.
        if (entry.created && entry.object)
            delete entry.object.data();
    }
}

bool AutomationServer::start(QString &errorText)
{
    // serveClass() starts the server itself, so a start() made earlier must count as success and
    // not register the path twice.
    if (m_started)
        return true;
    if (!m_connection.isConnected()) {
        errorText = u"Not connected to the session bus: "_s + m_connection.lastError().message();
        return false;
    }
    // SubPath brings the calls for all paths below this one to handleMessage(), so add() has only
    // to enter an object in m_objects.
    if (!m_connection.registerVirtualObject(Automation::FactoryPath, this,
                                            QDBusConnection::SubPath)) {
        errorText = u"The automation objects could not be registered on the bus."_s;
        return false;
    }
    m_started = true;
    return true;
}

bool AutomationServer::serveClass(const AutomationClass &cls, Factory factory, QString &errorText)
{
    if (!start(errorText))
        return false;
    // Both are set before the name is requested, because a CreateObject delivered while it is
    // being taken needs them. The server keeps a pointer to the class, so `cls` must outlive it.
    m_class = &cls;
    m_factory = std::move(factory);
    // The first program to take the name serves the class; another keeps out of the way.
    // The objects are registered first: calls queued for the name (an activation's) are
    // delivered the moment it is taken, before the event loop runs.
    const auto reply = m_connection.interface()->registerService(
        cls.name(), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        errorText = u"The automation class '"_s + cls.name()
                    + u"' is served by another program already."_s;
        // Without a class, factoryCall() refuses CreateObject and withdraw() leaves alone a name
        // that this program does not own. The server stays started and can still export objects.
        m_class = nullptr;
        return false;
    }
    return true;
}

QString AutomationServer::newPath(const AutomationClass &cls)
{
    // The last part of the class name and a running number: the first object of a class
    // "Sample.Wizard" gets "/Wizard/1". The number is shared by all classes and goes up with every
    // path, so a path kept by a client does not come to mean a newer object.
    const QString kind = cls.name().section(u'.', -1);
    return u'/' + kind + u'/' + QString::number(++m_counter);
}

ObjectRef AutomationServer::add(QObject *object, const AutomationClass &cls, bool created)
{
    const QString path = newPath(cls);
    Entry entry;
    entry.object = object;
    entry.cls = &cls;
    entry.created = created;
    // The starting values are what announceChanges() compares with, so the first signal carries
    // just what has changed since the object was added.
    entry.announced = readableValues(*object, cls);
    m_objects.insert(path, entry);
    cls.watchChanges(*object, *this, [this, path] { announceChanges(path); });
    // This handles an object deleted by someone else. After collect() the entry is already gone,
    // so the handler finds nothing to remove and idle() is not sent a second time. The created
    // flag is read first because removal discards it.
    connect(object, &QObject::destroyed, this, [this, path] {
        const bool wasCreated = m_objects.value(path).created;
        m_objects.remove(path);
        if (wasCreated && createdObjectCount() == 0)
            Q_EMIT idle();
    });
    return {m_connection.baseService(), QDBusObjectPath(path)};
}

ObjectRef AutomationServer::exportObject(QObject *object, const AutomationClass &cls)
{
    // Exporting an object again returns the reference it already has, and `cls` is then not used.
    // An exported object is not marked as created, so collect() leaves it alone.
    const ObjectRef existing = reference(object);
    return existing.isNothing() ? add(object, cls, false) : existing;
}

ObjectRef AutomationServer::createObject(const QString &holder)
{
    if (!m_class || !m_factory)
        return {};
    // A factory that gives no object leads to an empty reference, which factoryCall() turns into
    // an error reply.
    QObject *object = m_factory();
    if (!object)
        return {};
    const ObjectRef ref = add(object, *m_class, true);
    m_everCreated = true;
    Entry &entry = m_objects[ref.path.path()];
    // An empty holder counts as a hold too, but it has no bus name to watch or to ask about, so
    // that hold does not end by a client's leaving.
    entry.holds[holder] += 1;
    if (!holder.isEmpty() && !m_watcher->watchedServices().contains(holder))
        m_watcher->addWatchedService(holder);
    // A holder that left before its hold was counted is not seen by the watcher. The bus
    // is asked whether it is still there without waiting for the answer, which would hold
    // up the reply to this call by a round trip to the bus; the watch above is in place
    // before the bus answers, so a holder that leaves after the answer is seen by it.
    if (!holder.isEmpty()) {
        auto *check = new QDBusPendingCallWatcher(
            m_connection.interface()->asyncCall(u"NameHasOwner"_s, holder), this);
        connect(check, &QDBusPendingCallWatcher::finished, this,
                [this, holder](QDBusPendingCallWatcher *call) {
                    call->deleteLater();
                    const QDBusPendingReply<bool> registered = *call;
                    // A failed query is treated like a holder that has left: its holds are dropped
                    // and what nobody else keeps is collected.
                    if (registered.isError() || !registered.value())
                        dropHolder(holder);
                });
    }
    return ref;
}

QObject *AutomationServer::localObject(const ObjectRef &ref) const
{
    if (ref.isNothing())
        return nullptr;
    // A reference may name this program by its unique name or by the class name it serves. The
    // same path under another service is another program's object and gives null.
    const bool ours
        = ref.service == m_connection.baseService() || (m_class && ref.service == m_class->name());
    return ours ? m_objects.value(ref.path.path()).object.data() : nullptr;
}

ObjectRef AutomationServer::reference(const QObject *object) const
{
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it) {
        // The test for null matters: without it a null `object` would match an entry whose guarded
        // pointer has been cleared.
        if (object && it->object == object)
            return {m_connection.baseService(), QDBusObjectPath(it.key())};
    }
    return {};
}

void AutomationServer::withdraw()
{
    // Giving up the name ends new creations through it. Objects handed out earlier are referred to
    // by the unique bus name, so they can still be called.
    if (m_class)
        m_connection.unregisterService(m_class->name());
}

int AutomationServer::createdObjectCount() const
{
    int count = 0;
    for (const Entry &entry : m_objects)
        count += entry.created && entry.object ? 1 : 0;
    return count;
}

int AutomationServer::holdCount(const QObject *object) const
{
    int count = 0;
    // An object the server does not know has an empty reference, and with it no entry and a count
    // of 0.
    for (const int holds : m_objects.value(reference(object).path.path()).holds)
        count += holds;
    return count;
}

void AutomationServer::setBusy(QObject *object, bool busy)
{
    const QString path = reference(object).path.path();
    // Checked first because operator[] below would add a blank entry for an unknown object.
    if (!m_objects.contains(path))
        return;
    m_objects[path].busy = busy;
    // The collection waits for the event loop, since the object may be calling this from its own
    // code. collect() tests the flag again, so an object that is busy once more by then stays.
    if (!busy)
        QTimer::singleShot(0, this, [this, path] { collect(path); });
}

// Lets a created object go when it is not busy, runs no call and has no holds. It may be called at
// any time one of these might have ended: if another reason to keep the object remains, or the
// path is unknown, nothing happens.
void AutomationServer::collect(const QString &path)
{
    auto it = m_objects.find(path);
    if (it == m_objects.end() || !it->created || it->busy || it->calls > 0 || !it->holds.isEmpty())
        return;
    // The pointer is copied out because erasing the entry invalidates `it`.
    QPointer<QObject> object = it->object;
    m_objects.erase(it);
    // Deletion is left to the event loop, so code of the object that is still on the stack can
    // finish. With its entry erased the object no longer counts, and idle() may come before it is
    // really deleted.
    if (object)
        object->deleteLater();
    if (createdObjectCount() == 0)
        Q_EMIT idle();
}

void AutomationServer::dropHolder(const QString &holder)
{
    // The paths are gathered first, since collect() erases entries and would upset a loop over
    // m_objects.
    QStringList paths;
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
        if (it->holds.remove(holder))
            paths.append(it.key());
    }
    m_watcher->removeWatchedService(holder);
    for (const QString &path : paths)
        collect(path);
}

void AutomationServer::release(const QString &path, const QString &holder)
{
    auto it = m_objects.find(path);
    // A client can give up its own holds alone; a Release from one that has none changes nothing.
    if (it == m_objects.end() || !it->holds.contains(holder))
        return;
    // The holder is removed at zero because collect() asks whether `holds` is empty, not whether
    // its counts are zero.
    if (--it->holds[holder] <= 0)
        it->holds.remove(holder);
    collect(path);
}

bool AutomationServer::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString path = message.path();
    // Introspection is answered before the path is looked up, so that nodes above the objects,
    // such as "/Wizard", can be browsed though no object lives there.
    const bool introspection = message.interface() == u"org.freedesktop.DBus.Introspectable"_s
                               && message.member() == u"Introspect"_s;
    QDBusMessage reply;
    if (introspection) {
        reply = message.createReply(introspectionDocument(path));
    } else if (path == Automation::FactoryPath) {
        reply = factoryCall(message);
    } else if (!m_objects.contains(path) || !m_objects.value(path).object) {
        reply = message.createErrorReply(AutomationError::UnknownObject,
                                         u"No automation object at "_s + path);
    } else {
        // The member's code may run event loops in which the client leaves or the object
        // goes away: the object is busy while its member runs, and the call works on a copy
        // of the entry with a guarded object.
        ++m_objects[path].calls;
        Entry entry = m_objects.value(path);
        reply = dispatch(message, entry);
        // Get and GetAll are taken to change nothing. After a Set or a method the changes are
        // announced before the reply, so the caller has the signal by the time its call returns.
        const bool readOnly = message.interface() == Automation::PropertiesInterface
                              && message.member() != u"Set"_s;
        if (!readOnly && m_objects.contains(path))
            announceChanges(path);
        if (message.isReplyRequired())
            connection.send(reply);
        // The entry is looked up again because the member may have changed the map. When calls
        // overlap, the last one to end collects.
        if (auto it = m_objects.find(path); it != m_objects.end() && --it->calls == 0)
            collect(path);
        return true;
    }
    if (message.isReplyRequired())
        connection.send(reply);
    return true;
}

QDBusMessage AutomationServer::factoryCall(const QDBusMessage &message)
{
    // D-Bus lets a caller leave out the interface, so an empty one is accepted.
    const bool ours = message.interface().isEmpty() || message.interface() == Automation::Interface;
    if (message.member() != u"CreateObject"_s || !m_class || !ours) {
        return message.createErrorReply(AutomationError::UnknownMethod,
                                        u"No method '"_s + message.member()
                                            + u"' at the root object."_s);
    }
    if (!message.signature().isEmpty()) {
        return message.createErrorReply(AutomationError::InvalidArgs,
                                        u"CreateObject takes no arguments."_s);
    }
    // The caller's unique bus name becomes the first holder of the new object.
    const ObjectRef ref = createObject(message.service());
    if (ref.isNothing())
        return message.createErrorReply(AutomationError::Failed,
                                        u"The object could not be created."_s);
    // The path is enough: AutomationObject::create() takes the service from the sender of this
    // reply.
    return message.createReply(QVariant::fromValue(ref.path));
}

QVariantMap AutomationServer::readableValues(QObject &object, const AutomationClass &cls)
{
    QVariantMap values;
    for (const AutomationMember &m : cls.members()) {
        // Write-only properties are left out. The getters run again after every Set and method
        // call, so a getter with side effects would show them then.
        if (m.kind == AutomationMember::Kind::Property && m.get)
            values.insert(m.name, m.get(object));
    }
    return values;
}

void AutomationServer::announceChanges(const QString &path)
{
    auto it = m_objects.find(path);
    if (it == m_objects.end() || !it->object)
        return;
    const QVariantMap now = readableValues(*it->object, *it->cls);
    QVariantMap changed;
    for (auto value = now.cbegin(); value != now.cend(); ++value) {
        // With Left 1 and Top 2 announced and Left now 5, the signal carries Left alone.
        if (it->announced.value(value.key()) != value.value())
            changed.insert(value.key(), value.value());
    }
    if (changed.isEmpty())
        return;
    // Stored before sending, so that the next comparison starts from the values in this signal.
    it->announced = now;
    QDBusMessage signal
        = QDBusMessage::createSignal(path, Automation::PropertiesInterface, u"PropertiesChanged"_s);
    // The empty list is the signal's place for properties that changed without their value being
    // given; here the values are sent.
    signal << it->cls->name() << changed << QStringList();
    m_connection.send(signal);
}

QDBusMessage AutomationServer::dispatch(const QDBusMessage &message, Entry &entry)
{
    if (message.interface() == Automation::PropertiesInterface)
        return properties(message, entry);
    // This comes before the member table, so a class's own member of this name would be reached
    // only through the class's interface.
    if (message.member() == u"Release"_s
        && (message.interface().isEmpty() || message.interface() == Automation::Interface)) {
        if (!message.signature().isEmpty())
            return message.createErrorReply(AutomationError::InvalidArgs,
                                            u"Release takes no arguments."_s);
        release(message.path(), message.service());
        return message.createReply();
    }
    const AutomationMember *member = entry.cls->member(message.member());
    if (!member || member->kind != AutomationMember::Kind::Method
        || (!message.interface().isEmpty() && message.interface() != entry.cls->name())) {
        return message.createErrorReply(AutomationError::UnknownMethod,
                                        u"No method '"_s + message.member() + u"' in "_s
                                            + entry.cls->name());
    }
    // The match must be exact, because the member's function takes its arguments by position and
    // converts them without further checks. For a method of "ns", both "n" and "is" are refused.
    if (message.signature() != member->signature) {
        return message.createErrorReply(AutomationError::InvalidArgs,
                                        u"Wrong arguments for "_s + member->name + u": expected "_s
                                            + argumentsText(member->signature) + u", got "_s
                                            + argumentsText(message.signature()));
    }
    AutomationCall call(*this, message.service());
    const QVariant result = member->call(*entry.object, message.arguments(), call);
    // A reported failure takes the place of the result, whatever the member returned.
    if (call.failed())
        return message.createErrorReply(call.errorName(), call.errorText());
    // A method without a result must get a bare reply, since its invalid QVariant cannot be sent.
    return member->resultSignature.isEmpty() ? message.createReply() : message.createReply(result);
}

QDBusMessage AutomationServer::properties(const QDBusMessage &message, Entry &entry)
{
    const QVariantList args = message.arguments();
    const QString signature = message.signature();
    const QString interface = args.value(0).toString();
    // An empty interface name is accepted; otherwise it must be that of the object's class.
    if (!interface.isEmpty() && interface != entry.cls->name()) {
        return message.createErrorReply(AutomationError::InvalidArgs,
                                        u"No interface '"_s + interface + u"' on this object."_s);
    }
    if (message.member() == u"GetAll"_s && signature == u"s"_s) {
        QVariantMap all;
        for (const AutomationMember &m : entry.cls->members()) {
            if (m.kind == AutomationMember::Kind::Property && m.get)
                all.insert(m.name, m.get(*entry.object));
        }
        return message.createReply(QVariant::fromValue(all));
    }
    // Name and signature are checked together, so the arguments read below are known to be there
    // and of the right type.
    const bool get = message.member() == u"Get"_s && signature == u"ss"_s;
    const bool set = message.member() == u"Set"_s && signature == u"ssv"_s;
    if (!get && !set) {
        return message.createErrorReply(AutomationError::InvalidArgs,
                                        u"Wrong call of "_s + Automation::PropertiesInterface + u'.'
                                            + message.member());
    }
    const QString name = args.value(1).toString();
    const AutomationMember *member = entry.cls->member(name);
    if (!member || member->kind != AutomationMember::Kind::Property) {
        return message.createErrorReply(AutomationError::UnknownProperty,
                                        u"No property '"_s + name + u"' in "_s + entry.cls->name());
    }
    if (get) {
        if (!member->get)
            return message.createErrorReply(AutomationError::AccessDenied,
                                            u"Property '"_s + name + u"' is write-only."_s);
        return message.createReply(QVariant::fromValue(QDBusVariant(member->get(*entry.object))));
    }
    if (!member->set)
        return message.createErrorReply(AutomationError::PropertyReadOnly,
                                        u"Property '"_s + name + u"' is read-only."_s);
    const QVariant value = args.value(2).value<QDBusVariant>().variant();
    // No number is widened or narrowed: an "i" value for an "n" property is refused, so the setter
    // gets exactly the type it was declared with.
    const QString type = variantSignature(value);
    if (type != member->signature) {
        return message.createErrorReply(AutomationError::InvalidArgs,
                                        u"Wrong type for property '"_s + name + u"': expected '"_s
                                            + member->signature + u"', got '"_s + type + u'\'');
    }
    AutomationCall call(*this, message.service());
    member->set(*entry.object, value, call);
    if (call.failed())
        return message.createErrorReply(call.errorName(), call.errorText());
    return message.createReply();
}

QString AutomationServer::introspectionDocument(const QString &path) const
{
    IntrospectedNode node;
    node.factory = path == Automation::FactoryPath && m_class;
    if (const auto it = m_objects.constFind(path); it != m_objects.cend())
        node.cls = it->cls;
    // The root already ends in a slash. Elsewhere one is added, so that "/Wizard" does not take in
    // "/WizardList/2".
    const QString prefix = path == u"/"_s ? path : path + u'/';
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it) {
        if (it.key().startsWith(prefix)) {
            // For "/Wizard/3" this is "Wizard" seen from the root and "3" seen from "/Wizard".
            // Several objects share the first part, hence the test for duplicates.
            const QString child = it.key().mid(prefix.size()).section(u'/', 0, 0);
            if (!node.children.contains(child))
                node.children.append(child);
        }
    }
    return introspectionXml(node);
}

// The base class requires this function. Introspect calls get their answer in handleMessage(),
// from introspectionDocument().
QString AutomationServer::introspect(const QString &path) const
{
    Q_UNUSED(path);
    return QString();
}
