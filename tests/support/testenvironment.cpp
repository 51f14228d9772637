#include "testenvironment.h"

#include "automation/automationclass.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "automation/devenvironmentproxy.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// One object of the environment's model; all of them share the environment's state.
class Part : public QObject
{
public:
    Part(TestEnvironment &environment, QObject *parent)
        : QObject(parent)
        , env(environment)
    {}
    TestEnvironment &env;
    ObjectRef next; // the object a property or Item gives
};

template<typename Build>
const AutomationClass &partClass(const QString &name, Build build)
{
    auto *cls = new AutomationClass(name, QString());
    build(AutomationClassBuilder<Part>(*cls));
    return *cls;
}

} // namespace

TestEnvironment::TestEnvironment(AutomationServer &server, QObject *parent)
    : QObject(parent)
{
    using Call = AutomationCall;
    static const AutomationClass &component
        = partClass(DevEnv::Component, [](AutomationClassBuilder<Part> b) {
              b.readOnly<QString>(u"Name"_s, {}, [](Part &p) { return p.env.componentName; })
                  .method<void, QString>(
                      u"InsertFile"_s, {}, {u"Path"_s}, [](Part &p, Call &call, QString path) {
                          QFile file(path);
                          if (p.env.failInsert || !file.open(QIODevice::ReadOnly))
                              return call.fail(u"InsertFile failed"_s);
                          p.env.inserted.append({path, QString::fromUtf8(file.readAll())});
                      });
          });
    static const AutomationClass &components
        = partClass(DevEnv::Components, [](AutomationClassBuilder<Part> b) {
              b.method<ObjectRef, qint32>(u"Item"_s, {}, {u"Index"_s},
                                          [](Part &p, Call &call, qint32 index) {
                                              if (index != 0)
                                                  call.fail(u"Subscript out of range"_s);
                                              return index == 0 ? p.next : ObjectRef();
                                          });
          });
    static const AutomationClass &project
        = partClass(DevEnv::Project, [](AutomationClassBuilder<Part> b) {
              b.readOnly<QString>(u"FileName"_s, {}, [](Part &p) { return p.env.projectFile; })
                  .readOnly<ObjectRef>(u"SelectedComponents"_s, {}, [](Part &p) { return p.next; })
                  .method<void, QString>(u"AddFile"_s, {}, {u"Path"_s},
                                         [](Part &p, Call &call, QString path) {
                                             if (p.env.failAdd)
                                                 return call.fail(u"AddFile failed"_s);
                                             p.env.added.append(path);
                                         });
          });
    static const AutomationClass &application
        = partClass(DevEnv::Application, [](AutomationClassBuilder<Part> b) {
              b.readOnly<ObjectRef>(u"ActiveProject"_s, {}, [](Part &p) {
                  return p.env.hasProject ? p.next : ObjectRef();
              });
          });

    auto *componentPart = new Part(*this, this);
    auto *componentsPart = new Part(*this, this);
    auto *projectPart = new Part(*this, this);
    auto *applicationPart = new Part(*this, this);
    componentsPart->next = server.exportObject(componentPart, component);
    projectPart->next = server.exportObject(componentsPart, components);
    applicationPart->next = server.exportObject(projectPart, project);
    m_ref = server.exportObject(applicationPart, application);
}
