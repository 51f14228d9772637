/*
 * Builds server classes for the tests that record what a client does to their objects.
 * standInClass() adds a write-only property for each known name and an Execute that only counts
 * its calls. The objects write into a StandInVisit they refer to but do not own, so the record can
 * be read after an object is gone.
 */
#include "standinserver.h"

#include "automation/objectref.h"

using namespace Qt::StringLiterals;

namespace {

template<typename V>
void addProperty(AutomationClassBuilder<StandInObject> &builder, const QString &name)
{
    // The handler keeps its own copy of the name, because it is called after this function has
    // returned.
    builder.writeOnly<V>(name, {}, [name](StandInObject &o, const V &value, AutomationCall &call) {
        if (o.visit.refuse.contains(name)) {
            o.visit.refused.append(name);
            return call.fail(u"The stand-in takes no "_s + name + u'.');
        }
        o.visit.taken.append({name, QVariant::fromValue(value)});
    });
}

} // namespace

AutomationClass standInClass(const QString &className, const QStringList &properties,
                             bool executeTakesObject)
{
    AutomationClass cls(className, u"A stand-in of the tests"_s);
    AutomationClassBuilder<StandInObject> builder(cls);
    // A name other than these four gets no property and raises no error.
    for (const QString &name : properties) {
        if (name == u"ID"_s)
            addProperty<qint32>(builder, name);
        else if (name == u"Name"_s)
            addProperty<QString>(builder, name);
        else if (name == u"VBInstance"_s)
            addProperty<ObjectRef>(builder, name);
        else if (name == u"VBVersion"_s)
            addProperty<qint16>(builder, name);
    }
    if (executeTakesObject)
        builder.method<void, ObjectRef>(
            u"Execute"_s, {}, {u"MyClass"_s},
            [](StandInObject &o, AutomationCall &, ObjectRef) { ++o.visit.executed; });
    else
        builder.method<void>(u"Execute"_s, {}, {},
                             [](StandInObject &o, AutomationCall &) { ++o.visit.executed; });
    return cls;
}
