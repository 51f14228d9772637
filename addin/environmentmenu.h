#pragma once

#include "automation/objectref.h"

#include <QDBusConnection>
#include <QString>

// The add-in's calls on the development environment's Add-Ins menu (the SubMenu, MenuItems and
// MenuLine interfaces of DevEnv, automation/classnames.h). Each call is bounded in time, so
// that an environment that stops answering cannot hold the add-in up for good; each gives
// false with the reason when it fails.
class EnvironmentMenu
{
public:
    explicit EnvironmentMenu(const QDBusConnection &bus);

    // The entries of the environment's Add-Ins menu.
    bool addInMenuItems(const ObjectRef &environment, ObjectRef &items, QString &errorText) const;
    // The entries of a submenu.
    bool menuItems(const ObjectRef &submenu, ObjectRef &items, QString &errorText) const;
    bool addMenu(const ObjectRef &items, const QString &caption, ObjectRef &submenu,
                 QString &errorText) const;
    bool add(const ObjectRef &items, const QString &caption, ObjectRef &line,
             QString &errorText) const;
    bool remove(const ObjectRef &items, const ObjectRef &entry, QString &errorText) const;
    bool connectEvents(const ObjectRef &line, const ObjectRef &handler, qint32 &connection,
                       QString &errorText) const;
    bool disconnectEvents(const ObjectRef &line, qint32 connection, QString &errorText) const;

private:
    bool callFor(const ObjectRef &target, const QString &interface, const QString &method,
                 const QVariantList &args, ObjectRef &result, QString &errorText) const;

    QDBusConnection m_bus;
};
