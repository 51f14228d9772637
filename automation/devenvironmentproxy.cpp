/*
 * Walks the environment's object model over the bus, from the application to its active project
 * and on to the selected components. object() pairs each reference with the interface to call and
 * a bounded timeout. The public operations share activeProject as their first step and keep no
 * project reference, so each acts on the project active at that moment.
 */
#include "devenvironmentproxy.h"

#include "automationclient.h"
#include "classnames.h"

using namespace Qt::StringLiterals;

DevEnvironmentProxy::DevEnvironmentProxy(const ObjectRef &ref, const QDBusConnection &bus)
    : m_ref(ref)
    , m_bus(bus)
{}

DevEnvironmentRef DevEnvironmentProxy::fromRef(const ObjectRef &ref, const QDBusConnection &bus)
{
    if (ref.isNothing())
        return nullptr;
    return std::make_shared<DevEnvironmentProxy>(ref, bus);
}

AutomationObject DevEnvironmentProxy::object(const ObjectRef &ref, const QString &interface) const
{
    // The environment's object model waits for no user: a program that does not answer in
    // time is taken for no environment.
    return AutomationObject::attach(ref, interface, m_bus, AutomationObject::boundedCallTimeout());
}

ObjectRef DevEnvironmentProxy::refOf(const DevEnvironmentRef &environment)
{
    // A null environment and one of another class both give a null cast, so either comes out as
    // Nothing.
    const auto *proxy = dynamic_cast<const DevEnvironmentProxy *>(environment.get());
    return proxy ? proxy->ref() : ObjectRef();
}

bool DevEnvironmentProxy::activeProject(ObjectRef &project, QString &errorText) const
{
    const AutomationObject application = object(m_ref, DevEnv::Application);
    if (!application.get(u"ActiveProject"_s, project, errorText))
        return false;
    // The read can succeed and still yield Nothing, so the error text is set here.
    if (project.isNothing()) {
        errorText = u"No project is open."_s;
        return false;
    }
    return true;
}

bool DevEnvironmentProxy::activeProjectFileName(QString &fileName, QString &errorText)
{
    ObjectRef project;
    return activeProject(project, errorText)
           && object(project, DevEnv::Project).get(u"FileName"_s, fileName, errorText);
}

bool DevEnvironmentProxy::insertFile(const QString &path, QString &componentName,
                                     QString &errorText)
{
    ObjectRef project;
    ObjectRef components;
    if (!activeProject(project, errorText)
        || !object(project, DevEnv::Project).get(u"SelectedComponents"_s, components, errorText))
        return false;
    // Only index 0 is asked for: with three components selected, the file goes into that one
    // alone.
    QVariant item;
    if (!object(components, DevEnv::Components).call(u"Item"_s, {qint32(0)}, &item, errorText))
        return false;
    const ObjectRef componentRef = fromAutomationValue<ObjectRef>(item);
    if (componentRef.isNothing()) {
        errorText = u"No component is selected."_s;
        return false;
    }
    const AutomationObject component = object(componentRef, DevEnv::Component);
    // The name is read only after the insertion succeeds, so false can also mean that the file
    // went in but its name could not be read.
    return component.call(u"InsertFile"_s, {path}, nullptr, errorText)
           && component.get(u"Name"_s, componentName, errorText);
}

bool DevEnvironmentProxy::addFile(const QString &path, QString &errorText)
{
    ObjectRef project;
    return activeProject(project, errorText)
           && object(project, DevEnv::Project).call(u"AddFile"_s, {path}, nullptr, errorText);
}
