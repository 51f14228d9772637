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

ObjectRef DevEnvironmentProxy::refOf(const DevEnvironmentRef &environment)
{
    const auto *proxy = dynamic_cast<const DevEnvironmentProxy *>(environment.get());
    return proxy ? proxy->ref() : ObjectRef();
}

bool DevEnvironmentProxy::activeProject(ObjectRef &project, QString &errorText) const
{
    const AutomationObject application
        = AutomationObject::attach(m_ref, DevEnv::Application, m_bus);
    if (!application.get(u"ActiveProject"_s, project, errorText))
        return false;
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
           && AutomationObject::attach(project, DevEnv::Project, m_bus)
                  .get(u"FileName"_s, fileName, errorText);
}

bool DevEnvironmentProxy::insertFile(const QString &path, QString &componentName,
                                     QString &errorText)
{
    ObjectRef project;
    ObjectRef components;
    if (!activeProject(project, errorText)
        || !AutomationObject::attach(project, DevEnv::Project, m_bus)
                .get(u"SelectedComponents"_s, components, errorText))
        return false;
    QVariant item;
    if (!AutomationObject::attach(components, DevEnv::Components, m_bus)
             .call(u"Item"_s, {qint32(0)}, &item, errorText))
        return false;
    const ObjectRef componentRef = fromAutomationValue<ObjectRef>(item);
    if (componentRef.isNothing()) {
        errorText = u"No component is selected."_s;
        return false;
    }
    const AutomationObject component
        = AutomationObject::attach(componentRef, DevEnv::Component, m_bus);
    return component.call(u"InsertFile"_s, {path}, nullptr, errorText)
           && component.get(u"Name"_s, componentName, errorText);
}

bool DevEnvironmentProxy::addFile(const QString &path, QString &errorText)
{
    ObjectRef project;
    return activeProject(project, errorText)
           && AutomationObject::attach(project, DevEnv::Project, m_bus)
                  .call(u"AddFile"_s, {path}, nullptr, errorText);
}
