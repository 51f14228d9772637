/*
 * Turns the add-in's menu operations into automation calls on the environment's objects. It keeps
 * only the bus connection; the references to menus, lists and lines belong to the caller, who
 * passes them in and gets new ones back. A caller goes from the environment to the Add-Ins menu's
 * item list, adds entries to it, and connects handlers to the resulting lines.
 */
#include "environmentmenu.h"

#include "automation/automationclient.h"
#include "automation/classnames.h"

using namespace Qt::StringLiterals;

namespace {

AutomationObject attached(const ObjectRef &ref, const QString &interface,
                          const QDBusConnection &bus)
{
    // Every call in this class goes through here, which is what gives each of them the time limit.
    // An object attached in another way would not have it.
    return AutomationObject::attach(ref, interface, bus, AutomationObject::boundedCallTimeout());
}

} // namespace

EnvironmentMenu::EnvironmentMenu(const QDBusConnection &bus)
    : m_bus(bus)
{}

bool EnvironmentMenu::addInMenuItems(const ObjectRef &environment, ObjectRef &items,
                                     QString &errorText) const
{
    ObjectRef addInMenu;
    // Two calls in a row: the menu first, then its item list. If the first fails, the second is
    // not made and `items` stays as it was.
    return attached(environment, DevEnv::Application, m_bus)
               .get(u"AddInMenu"_s, addInMenu, errorText)
           && menuItems(addInMenu, items, errorText);
}

bool EnvironmentMenu::menuItems(const ObjectRef &submenu, ObjectRef &items,
                                QString &errorText) const
{
    return attached(submenu, DevEnv::SubMenu, m_bus).get(u"MenuItems"_s, items, errorText);
}

bool EnvironmentMenu::addMenu(const ObjectRef &items, const QString &caption, ObjectRef &submenu,
                              QString &errorText) const
{
    // Differs from add() in the method called: the reference that comes back is a submenu, whose
    // own list must be fetched with menuItems() before entries can go into it.
    return callFor(items, DevEnv::MenuItems, u"AddMenu"_s, {caption}, submenu, errorText);
}

bool EnvironmentMenu::add(const ObjectRef &items, const QString &caption, ObjectRef &line,
                          QString &errorText) const
{
    return callFor(items, DevEnv::MenuItems, u"Add"_s, {caption}, line, errorText);
}

bool EnvironmentMenu::remove(const ObjectRef &items, const ObjectRef &entry,
                             QString &errorText) const
{
    return attached(items, DevEnv::MenuItems, m_bus)
        .call(u"Remove"_s, {QVariant::fromValue(entry)}, nullptr, errorText);
}

bool EnvironmentMenu::connectEvents(const ObjectRef &line, const ObjectRef &handler,
                                    qint32 &connection, QString &errorText) const
{
    QVariant result;
    // On failure `connection` is left untouched. Application relies on this: it starts with 0 and
    // reads 0 later as not connected.
    if (!attached(line, DevEnv::MenuLine, m_bus)
             .call(u"ConnectEvents"_s, {QVariant::fromValue(handler)}, &result, errorText))
        return false;
    connection = result.toInt();
    return true;
}

bool EnvironmentMenu::disconnectEvents(const ObjectRef &line, qint32 connection,
                                       QString &errorText) const
{
    return attached(line, DevEnv::MenuLine, m_bus)
        .call(u"DisconnectEvents"_s, {connection}, nullptr, errorText);
}

bool EnvironmentMenu::callFor(const ObjectRef &target, const QString &interface,
                              const QString &method, const QVariantList &args, ObjectRef &result,
                              QString &errorText) const
{
    QVariant value;
    // The result is converted only after a successful call, so a failure leaves the caller's
    // reference unchanged.
    if (!attached(target, interface, m_bus).call(method, args, &value, errorText))
        return false;
    result = fromAutomationValue<ObjectRef>(value);
    return true;
}
