#pragma once

#include "automation/objectref.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class AddInMenu;
class AutomationServer;
class ProjectAccess;
class QDBusConnection;
class QDBusServiceWatcher;

// The development environment's object model on the bus: the application object with the
// active project, its selected components and the Add-Ins menu (the interfaces of DevEnv,
// automation/classnames.h), over the project and the menu the window shows.
//
// The entries a program puts into the Add-Ins menu are its own: when it leaves the bus (ends,
// crashes) they are taken away, and ownerGone says so.
class DevEnvObjects : public QObject
{
    Q_OBJECT
public:
    DevEnvObjects(AutomationServer &server, ProjectAccess &project, AddInMenu &menu,
                  QObject *parent = nullptr);
    ~DevEnvObjects() override;

    // Takes the environment's bus name (DevEnv::Application); fails when another program
    // has it.
    static bool claimBusName(const QDBusConnection &bus, QString &errorText);

    ObjectRef applicationRef() const { return m_application; }
    AutomationServer &server() const { return m_server; }
    ProjectAccess &project() const { return m_project; }
    AddInMenu &menu() const { return m_menu; }

    // Follows a program on the bus (a unique name): ownerGone when it leaves.
    void watchOwner(const QString &owner);
    // Lets go of a program (an add-in unloaded because it stopped answering): its entries and
    // its handlers' connections go, and it may make no new ones while it stays on the bus.
    void letGo(const QString &owner);
    bool isLetGo(const QString &owner) const { return m_letGo.contains(owner); }
    // A program loaded again may make entries again.
    void readmit(const QString &owner) { m_letGo.remove(owner); }

    // Parts of the model that the class tables reach.
    ObjectRef projectRef();
    ObjectRef componentsRef();
    ObjectRef componentRef(int index);
    int connectHandler(const ObjectRef &handler);
    ObjectRef handlerOf(int connection) const { return m_handlers.value(connection); }
    void disconnectHandler(int connection) { m_handlers.remove(connection); }

Q_SIGNALS:
    // A program that made menu entries or was watched has left the bus; its entries are gone.
    void ownerGone(const QString &owner, int entriesRemoved);

private:
    AutomationServer &m_server;
    ProjectAccess &m_project;
    AddInMenu &m_menu;
    QDBusServiceWatcher *m_watcher;
    ObjectRef m_application;
    ObjectRef m_projectRef;
    ObjectRef m_componentsRef;
    QList<ObjectRef> m_componentRefs; // by component index
    QHash<int, ObjectRef> m_handlers; // by connection number
    QSet<QString> m_letGo;            // programs that may make no entries
    int m_lastConnection = 0;
};

// The reference to the object of a menu entry made for a program (a SubMenu or MenuLine).
ObjectRef menuEntryRef(DevEnvObjects &objects, class AddInMenuItem *item);
