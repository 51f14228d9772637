#pragma once

#include "objectref.h"

#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <type_traits>
#include <utility>

class AutomationServer;

// What a member's code knows of the call it serves, and how it reports a failure.
class AutomationCall
{
public:
    AutomationCall(AutomationServer &server, const QString &sender)
        : server(server)
        , sender(sender)
    {}

    AutomationServer &server;
    const QString sender; // the caller's unique bus name

    // The call fails with a D-Bus error; by default a failed automation call.
    void fail(const QString &text, const QString &errorName = QString());
    bool failed() const { return !m_errorText.isEmpty(); }
    QString errorName() const { return m_errorName; }
    QString errorText() const { return m_errorText; }

private:
    QString m_errorName;
    QString m_errorText;
};

// D-Bus error names of automation calls.
namespace AutomationError {
inline const QString Failed = QStringLiteral("org.freedesktop.DBus.Error.Failed");
inline const QString InvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
inline const QString UnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
inline const QString UnknownObject = QStringLiteral("org.freedesktop.DBus.Error.UnknownObject");
inline const QString UnknownProperty = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");
inline const QString PropertyReadOnly
    = QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly");
inline const QString AccessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
} // namespace AutomationError

// One member of a class's interface: a property (with a get, a set, or both) or a method.
struct AutomationMember
{
    enum class Kind { Property, Method };
    QString name;
    Kind kind = Kind::Property;
    QString signature;         // the property's type, or the method's arguments
    QString resultSignature;   // a method's result; empty for none
    QStringList argumentNames; // a method's arguments
    QStringList argumentTypes; // and their types, one complete type each
    QString help;              // the member's one-line help string
    std::function<QVariant(QObject &)> get;
    std::function<void(QObject &, const QVariant &, AutomationCall &)> set;
    std::function<QVariant(QObject &, const QVariantList &, AutomationCall &)> call;
};

// A class's automation interface: its name (which is also its bus name and interface name)
// and its members in interface order, which the introspection data keeps. It is the only
// description of the class: the server serves it, the introspection data is written from it.
class AutomationClass
{
public:
    // Calls `changed` (in `receiver`'s thread) each time the object says that it may have
    // changed its properties by itself.
    using ChangeWatch
        = std::function<void(QObject &object, QObject &receiver, std::function<void()> changed)>;

    AutomationClass(const QString &name, const QString &description);

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    const QList<AutomationMember> &members() const { return m_members; }
    const AutomationMember *member(const QString &name) const;

    void add(AutomationMember member) { m_members.append(std::move(member)); }
    void setChangeWatch(ChangeWatch watch) { m_changeWatch = std::move(watch); }
    void watchChanges(QObject &object, QObject &receiver, std::function<void()> changed) const;
    // Whether the class says when its objects change their properties by themselves, so that
    // every change of a readable property is announced.
    bool announcesOwnChanges() const { return bool(m_changeWatch); }

private:
    QString m_name;
    QString m_description;
    QList<AutomationMember> m_members;
    ChangeWatch m_changeWatch;
};

// The D-Bus types of the values automation members use.
template<typename T>
QString automationSignature()
{
    if constexpr (std::is_same_v<T, qint32>)
        return QStringLiteral("i");
    else if constexpr (std::is_same_v<T, qint16>)
        return QStringLiteral("n");
    else if constexpr (std::is_same_v<T, bool>)
        return QStringLiteral("b");
    else if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("s");
    else if constexpr (std::is_same_v<T, ObjectRef>)
        return QStringLiteral("(so)");
    else
        static_assert(std::is_same_v<T, void>, "not an automation value type");
}

template<typename T>
T fromAutomationValue(const QVariant &value)
{
    if constexpr (std::is_same_v<T, ObjectRef>)
        return qdbus_cast<ObjectRef>(value);
    else
        return value.value<T>();
}

template<typename T>
QVariant toAutomationValue(const T &value)
{
    return QVariant::fromValue(value);
}

// Writes a class's member table with the C++ types of its values, in interface order:
//   AutomationClassBuilder<WizardClass>(cls)
//       .readWrite<qint32>("UserAction", "...", getter, setter)
//       .method<bool, qint16>("WizardParse", "...", {"ScrollAction"}, function);
template<typename T>
class AutomationClassBuilder
{
public:
    explicit AutomationClassBuilder(AutomationClass &cls)
        : m_class(cls)
    {}

    template<typename V>
    using Getter = std::function<V(T &)>;
    template<typename V>
    using Setter = std::function<void(T &, const V &, AutomationCall &)>;

    template<typename V>
    AutomationClassBuilder &readWrite(const QString &name, const QString &help, Getter<V> get,
                                      Setter<V> set)
    {
        return property<V>(name, help, std::move(get), std::move(set));
    }

    template<typename V>
    AutomationClassBuilder &readOnly(const QString &name, const QString &help, Getter<V> get)
    {
        return property<V>(name, help, std::move(get), nullptr);
    }

    template<typename V>
    AutomationClassBuilder &writeOnly(const QString &name, const QString &help, Setter<V> set)
    {
        return property<V>(name, help, nullptr, std::move(set));
    }

    // A method with arguments of types Args and a result of type R (void for none).
    template<typename R, typename... Args>
    AutomationClassBuilder &
    method(const QString &name, const QString &help, const QStringList &argumentNames,
           std::type_identity_t<std::function<R(T &, AutomationCall &, Args...)>> function)
    {
        AutomationMember m;
        m.name = name;
        m.kind = AutomationMember::Kind::Method;
        m.argumentTypes = {automationSignature<std::decay_t<Args>>()...};
        m.signature = m.argumentTypes.join(QString());
        if constexpr (!std::is_void_v<R>)
            m.resultSignature = automationSignature<R>();
        m.argumentNames = argumentNames;
        m.help = help;
        m.call = [function = std::move(function)](QObject &object, const QVariantList &args,
                                                  AutomationCall &call) -> QVariant {
            return invoke<R, Args...>(function, static_cast<T &>(object), call, args,
                                      std::index_sequence_for<Args...>());
        };
        m_class.add(std::move(m));
        return *this;
    }

    // The object's signal after which the server announces, with PropertiesChanged, the
    // readable properties whose values the object changed by itself. Changes made by a
    // client's call are announced after the call in any case.
    template<typename Signal>
    AutomationClassBuilder &announcesChangesAfter(Signal signal)
    {
        m_class.setChangeWatch(
            [signal](QObject &object, QObject &receiver, std::function<void()> changed) {
                QObject::connect(static_cast<T *>(&object), signal, &receiver, std::move(changed));
            });
        return *this;
    }

private:
    // A property with a get, a set, or both (an empty function is an entry it lacks).
    template<typename V>
    AutomationClassBuilder &property(const QString &name, const QString &help, Getter<V> get,
                                     Setter<V> set)
    {
        AutomationMember m;
        m.name = name;
        m.signature = automationSignature<V>();
        m.help = help;
        if (get) {
            m.get = [get = std::move(get)](QObject &object) {
                return toAutomationValue<V>(get(static_cast<T &>(object)));
            };
        }
        if (set) {
            m.set = [set = std::move(set)](QObject &object, const QVariant &value,
                                           AutomationCall &call) {
                set(static_cast<T &>(object), fromAutomationValue<V>(value), call);
            };
        }
        m_class.add(std::move(m));
        return *this;
    }

    template<typename R, typename... Args, std::size_t... I>
    static QVariant invoke(const std::function<R(T &, AutomationCall &, Args...)> &function,
                           T &object, AutomationCall &call, const QVariantList &args,
                           std::index_sequence<I...>)
    {
        if constexpr (std::is_void_v<R>) {
            function(object, call, fromAutomationValue<std::decay_t<Args>>(args.at(I))...);
            return QVariant();
        } else {
            return toAutomationValue<R>(
                function(object, call, fromAutomationValue<std::decay_t<Args>>(args.at(I))...));
        }
    }

    AutomationClass &m_class;
};
