#pragma once

#include <QDBusObjectPath>
#include <QMetaType>
#include <QString>

class QDBusArgument;
class QVariant;

// A reference to an automation object in another process: the bus name of its program and
// its object path. It travels as the D-Bus struct (so). Nothing travels with an empty bus
// name and the root path, since an object path may not be empty.
struct ObjectRef
{
    QString service;
    QDBusObjectPath path;

    static ObjectRef nothing() { return {}; }
    bool isNothing() const;
    bool operator==(const ObjectRef &other) const = default;
};
Q_DECLARE_METATYPE(ObjectRef)

QDBusArgument &operator<<(QDBusArgument &argument, const ObjectRef &ref);
const QDBusArgument &operator>>(const QDBusArgument &argument, ObjectRef &ref);

// Registers the automation types with the D-Bus type system; call once before any bus use.
void registerAutomationTypes();

// The D-Bus signature of a value as it arrived in a message ("i", "(so)", ...).
QString variantSignature(const QVariant &value);
