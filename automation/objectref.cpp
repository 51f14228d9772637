/*
 * Converts object references to and from their D-Bus struct and tells the signature of a value.
 * Any half-empty reference counts as Nothing and is sent in one form: a service with path / goes
 * out as an empty name and /.
 */
#include "objectref.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

bool ObjectRef::isNothing() const
{
    return service.isEmpty() || path.path().isEmpty() || path.path() == u"/"_s;
}

QDBusArgument &operator<<(QDBusArgument &argument, const ObjectRef &ref)
{
    const bool nothing = ref.isNothing();
    argument.beginStructure();
    argument << (nothing ? QString() : ref.service)
             << (nothing ? QDBusObjectPath(u"/"_s) : ref.path);
    argument.endStructure();
    return argument;
}

// Keeps what arrived, so a received Nothing has path / and differs under == from nothing(), whose
// path is empty; test with isNothing.
const QDBusArgument &operator>>(const QDBusArgument &argument, ObjectRef &ref)
{
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}

void registerAutomationTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<ObjectRef>();
        return true;
    }();
    Q_UNUSED(registered);
}

QString variantSignature(const QVariant &value)
{
    // A struct not yet unpacked arrives as a QDBusArgument, which carries its own signature.
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return u"v"_s;
    const char *signature = QDBusMetaType::typeToSignature(value.metaType());
    return signature ? QString::fromLatin1(signature) : QString();
}
