/*
 * Serves the project and the Add-Ins menu to other programs over D-Bus and keeps the books on
 * which program made which entry. Each exported object is a Part, and the class table it is
 * exported with turns calls into lookups through the Part's reference to the model. menuEntryRef
 * makes the objects of a menu entry on first request and ties a command's triggered signal to its
 * handlers. A command's Part holds connection numbers only; the handlers stand in m_handlers, so a
 * number whose handler was dropped there finds Nothing. A program that leaves the bus or is let go
 * loses its entries.
 */
#include "devenvobjects.h"

#include "automation/automationclass.h"
#include "automation/automationclient.h"
#include "automation/automationserver.h"
#include "automation/classnames.h"
#include "devenv/addinmenu.h"
#include "devenv/projectaccess.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// One object of the model on the bus. A menu entry's parts are its children, so that they
// leave the bus with the entry.
class Part : public QObject
{
public:
    // The parent decides how long the part lives: a menu entry for the parts of that entry, the
    // model itself for the application, the project and the components.
    Part(DevEnvObjects &objects, QObject *parent)
        : QObject(parent)
        , objects(objects)
    {}
    ~Part() override
    {
        // This reaches into the model's m_handlers, so a command's part must be deleted while the
        // model is still whole. Parts owned by the model have no connections, so QObject may
        // delete them after the model's members are gone.
        for (int connection : std::as_const(connections))
            objects.disconnectHandler(connection);
    }

    DevEnvObjects &objects;
    int index = -1;                // a component's
    // Null in the parts of the application, the project and the components. In a submenu both the
    // SubMenu part and its MenuItems part point to the same entry.
    AddInMenuItem *item = nullptr; // a menu entry's
    ObjectRef items;               // a submenu's MenuItems
    QList<int> connections;        // a command's handlers
};

using Call = AutomationCall;

// Lets `build` fill a new class table and hands it out for good: the table is never deleted, and
// each caller keeps the reference in a local static, so that it is built once, at the first call.
template<typename Build>
const AutomationClass &partClass(const QString &name, const QString &description, Build build)
{
    auto *cls = new AutomationClass(name, description);
    build(AutomationClassBuilder<Part>(*cls));
    return *cls;
}

const AutomationClass &componentClass()
{
    static const AutomationClass &cls = partClass(
        DevEnv::Component, u"A component of the project."_s, [](AutomationClassBuilder<Part> b) {
            // The part knows a position, not a component. A reference that a program keeps
            // therefore speaks of whatever component stands at that index when the call comes in.
            b.readOnly<QString>(
                 u"Name"_s, u"The component's name."_s,
                 [](Part &p) { return p.objects.project().componentNameAt(p.index); })
                .method<void, QString>(
                    u"InsertFile"_s, u"Puts the text of a file into the component's code."_s,
                    {u"Path"_s}, [](Part &p, Call &call, QString path) {
                        QString error;
                        if (!p.objects.project().insertFile(p.index, path, error))
                            call.fail(error);
                    });
        });
    return cls;
}

const AutomationClass &componentsClass()
{
    static const AutomationClass &cls = partClass(
        DevEnv::Components, u"The selected components of the project."_s,
        [](AutomationClassBuilder<Part> b) {
            // The project has at most one selected component, so the collection holds one element
            // or none; a selectedIndex below 0 means none.
            b.readOnly<qint32>(
                 u"Count"_s, u"How many components are selected."_s,
                 [](Part &p) { return p.objects.project().selectedIndex() < 0 ? 0 : 1; })
                .method<ObjectRef, qint32>(u"Item"_s, u"A selected component, from 0."_s,
                                           {u"Index"_s}, [](Part &p, Call &call, qint32 index) {
                                               const int selected
                                                   = p.objects.project().selectedIndex();
                                               // The argument counts within the selection, not
                                               // within the project. With component 2 selected,
                                               // Item(0) gives componentRef(2) and Item(1) fails;
                                               // with nothing selected Item(0) fails too, which
                                               // also keeps a negative index away from
                                               // componentRef.
                                               if (index != 0 || selected < 0) {
                                                   call.fail(u"Subscript out of range"_s);
                                                   return ObjectRef();
                                               }
                                               return p.objects.componentRef(selected);
                                           });
        });
    return cls;
}

const AutomationClass &projectClass()
{
    // The part stores nothing about the project and asks ProjectAccess at each call, so one
    // exported object serves whichever project is open.
    static const AutomationClass &cls
        = partClass(DevEnv::Project, u"The open project."_s, [](AutomationClassBuilder<Part> b) {
              b.readOnly<QString>(u"FileName"_s, u"The full path of the project's file."_s,
                                  [](Part &p) { return p.objects.project().fileName(); })
                  .readOnly<ObjectRef>(u"SelectedComponents"_s, u"The selected components."_s,
                                       [](Part &p) { return p.objects.componentsRef(); })
                  .method<void, QString>(u"AddFile"_s, u"Adds a file to the project."_s,
                                         {u"Path"_s}, [](Part &p, Call &call, QString path) {
                                             QString error;
                                             if (!p.objects.project().addFile(path, error))
                                                 call.fail(error);
                                         });
          });
    return cls;
}

const AutomationClass &applicationClass()
{
    static const AutomationClass &cls = partClass(
        DevEnv::Application, u"The development environment."_s, [](AutomationClassBuilder<Part> b) {
            b.readOnly<ObjectRef>(u"ActiveProject"_s, u"The open project; Nothing for none."_s,
                                  [](Part &p) {
                                      // Asked at each read: the same application object gives
                                      // Nothing while no project is open and the project's
                                      // reference once there is one.
                                      return p.objects.project().isOpen() ? p.objects.projectRef()
                                                                          : ObjectRef();
                                  })
                .readOnly<ObjectRef>(u"AddInMenu"_s, u"The Add-Ins menu."_s, [](Part &p) {
                    return menuEntryRef(p.objects, &p.objects.menu());
                });
        });
    return cls;
}

// A program the environment has let go of makes no more entries or connections.
bool refusedSender(const Part &p, Call &call)
{
    // The check goes by the caller's unique bus name. On true the call has already been marked as
    // failed, and the method must return at once without changing the menu or the handlers.
    if (!p.objects.isLetGo(call.sender))
        return false;
    call.fail(u"The add-in has been unloaded."_s);
    return true;
}

AddInMenuItem *entryOf(Call &call, const ObjectRef &ref)
{
    // Null when the reference leads to no Part in this server, and also for a Part without an
    // entry, such as the application's. A MenuItems reference gives the submenu it belongs to,
    // because that part carries the same item.
    auto *part = dynamic_cast<Part *>(call.server.localObject(ref));
    return part ? part->item : nullptr;
}

const AutomationClass &menuItemsClass()
{
    static const AutomationClass &cls = partClass(
        DevEnv::MenuItems, u"The entries of a menu."_s, [](AutomationClassBuilder<Part> b) {
            b.readOnly<qint32>(u"Count"_s, u"How many entries the menu has."_s,
                               [](Part &p) { return qint32(p.item->entries().size()); })
                .method<ObjectRef, QString>(
                    u"AddMenu"_s, u"A new submenu at the end."_s, {u"Caption"_s},
                    [](Part &p, Call &call, QString caption) {
                        if (refusedSender(p, call))
                            return ObjectRef();
                        // The watch comes before the entry, so that the maker's departure from the
                        // bus takes the entry away again. The sender is stored as the entry's
                        // owner, which removeOwnedBy and the check in Remove go by.
                        p.objects.watchOwner(call.sender);
                        return menuEntryRef(p.objects, p.item->addMenu(caption, call.sender));
                    })
                .method<ObjectRef, QString>(
                    u"Add"_s, u"A new command at the end."_s, {u"Caption"_s},
                    [](Part &p, Call &call, QString caption) {
                        if (refusedSender(p, call))
                            return ObjectRef();
                        p.objects.watchOwner(call.sender);
                        return menuEntryRef(p.objects, p.item->add(caption, call.sender));
                    })
                .method<void, ObjectRef>(u"Remove"_s, u"Takes an entry away."_s, {u"Entry"_s},
                                         [](Part &p, Call &call, ObjectRef entry) {
                                             AddInMenuItem *item = entryOf(call, entry);
                                             // An add-in takes away only what it made.
                                             if (item && p.item->entries().contains(item)
                                                 && item->owner() != call.sender)
                                                 return call.fail(
                                                     u"The entry was made by another program."_s);
                                             // A null item, or an entry of some other menu, passes
                                             // the owner check above and is left to remove, whose
                                             // false becomes the error.
                                             if (!p.item->remove(item))
                                                 call.fail(u"The entry is not in this menu."_s);
                                         })
                .method<ObjectRef, qint32>(
                    u"Item"_s, u"An entry of the menu, from 0: a SubMenu or a MenuLine."_s,
                    {u"Index"_s}, [](Part &p, Call &call, qint32 index) {
                        // With three entries the indexes 0 to 2 are good, while -1 and 3 fail. The
                        // check must come before at(), which does not allow an index outside the
                        // list.
                        if (index < 0 || index >= p.item->entries().size()) {
                            call.fail(u"Subscript out of range"_s);
                            return ObjectRef();
                        }
                        return menuEntryRef(p.objects, p.item->entries().at(index));
                    });
        });
    return cls;
}

const AutomationClass &subMenuClass()
{
    static const AutomationClass &cls = partClass(
        DevEnv::SubMenu, u"A menu of the Add-Ins menu."_s, [](AutomationClassBuilder<Part> b) {
            b.readOnly<QString>(u"Caption"_s, u"The menu's caption."_s, [](Part &p) {
                 return p.item->caption();
             }).readOnly<ObjectRef>(u"MenuItems"_s, u"The menu's entries."_s, [](Part &p) {
                // Set once by menuEntryRef before the submenu is exported, so each read gives the
                // same MenuItems object.
                return p.items;
            });
        });
    return cls;
}

const AutomationClass &menuLineClass()
{
    static const AutomationClass &cls = partClass(
        DevEnv::MenuLine, u"A command of the Add-Ins menu."_s, [](AutomationClassBuilder<Part> b) {
            b.readOnly<QString>(u"Caption"_s, u"The command's caption."_s,
                                [](Part &p) { return p.item->caption(); })
                .method<qint32, ObjectRef>(
                    u"ConnectEvents"_s,
                    u"Calls the handler's AfterClick each time the command is chosen."_s,
                    {u"Handler"_s},
                    [](Part &p, Call &call, ObjectRef handler) {
                        if (refusedSender(p, call))
                            return 0;
                        // Refused here because postAfterClick takes Nothing to mean a connection
                        // that has ended and would pass over it silently. The 0 returned with a
                        // failure is no connection number: connectHandler starts at 1.
                        if (handler.isNothing()) {
                            call.fail(u"The handler is Nothing."_s);
                            return 0;
                        }
                        const int connection = p.objects.connectHandler(handler);
                        // The part remembers the number so that its destructor can end the
                        // connection when the command goes away.
                        p.connections.append(connection);
                        return connection;
                    })
                .method<void, qint32>(u"DisconnectEvents"_s, u"Ends a connection."_s,
                                      {u"Connection"_s}, [](Part &p, Call &call, qint32 number) {
                                          // Looking in this command's own list first means that a
                                          // number belonging to another command, or one ended
                                          // before, is refused and leaves m_handlers as it is.
                                          if (!p.connections.removeOne(number))
                                              return call.fail(u"No such connection."_s);
                                          p.objects.disconnectHandler(number);
                                      });
        });
    return cls;
}

// Events go out without waiting for a reply: an add-in that hangs in its handler holds up
// nothing here.
void postAfterClick(const Part &line)
{
    // Handlers are called in the order they were connected, and one connected twice has two
    // numbers and is called twice.
    for (int connection : line.connections) {
        // A handler of a program let go of has no connection any more.
        const ObjectRef handler = line.objects.handlerOf(connection);
        if (!handler.isNothing())
            AutomationObject::attach(handler, QString(), line.objects.server().connection())
                .post(u"AfterClick"_s, {});
    }
}

} // namespace

ObjectRef menuEntryRef(DevEnvObjects &objects, AddInMenuItem *item)
{
    if (!item)
        return {};
    AutomationServer &server = objects.server();
    // The entry's object is made once, with the entry.
    for (QObject *child : item->children()) {
        auto *part = dynamic_cast<Part *>(child);
        // A submenu has two parts with the same item, told apart by `items`: the SubMenu part has
        // it set, the MenuItems part has Nothing. For a submenu the test picks the one with it
        // set, for a command the one without. Child entries are no Parts and fall out at the cast.
        if (part && part->item == item && (part->items.isNothing() == !item->isSubmenu()))
            return server.reference(part);
    }
    auto *part = new Part(objects, item);
    part->item = item;
    if (item->isSubmenu()) {
        auto *items = new Part(objects, item);
        items->item = item;
        // The MenuItems object is exported first, so that `items` is filled in before the SubMenu
        // can be reached from the bus. It also has to be set for the search above to find this
        // part next time.
        part->items = server.exportObject(items, menuItemsClass());
        return server.exportObject(part, subMenuClass());
    }
    // With the part as context the connection ends when the part is deleted, so the captured
    // pointer is not used after that.
    QObject::connect(item, &AddInMenuItem::triggered, part, [part] { postAfterClick(*part); });
    return server.exportObject(part, menuLineClass());
}

DevEnvObjects::DevEnvObjects(AutomationServer &server, ProjectAccess &project, AddInMenu &menu,
                             QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_project(project)
    , m_menu(menu)
    , m_watcher(new QDBusServiceWatcher(QString(), server.connection(),
                                        QDBusServiceWatcher::WatchForUnregistration, this))
{
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString &owner) {
                // A unique name is not given out again while the bus runs, so neither the watch
                // nor the let-go mark is needed any longer. removeOwnedBy is an argument of the
                // signal and so runs before its slots, which find the entries already removed.
                m_watcher->removeWatchedService(owner);
                m_letGo.remove(owner);
                Q_EMIT ownerGone(owner, m_menu.removeOwnedBy(owner));
            });
    // Every object the getters give exists before any getter runs.
    menuEntryRef(*this, &m_menu);
    // These three belong to the model and last as long as it does. Component parts are added
    // later, by componentRef, as they are asked for.
    m_componentsRef = m_server.exportObject(new Part(*this, this), componentsClass());
    m_projectRef = m_server.exportObject(new Part(*this, this), projectClass());
    m_application = m_server.exportObject(new Part(*this, this), applicationClass());
}

DevEnvObjects::~DevEnvObjects()
{
    // The menu may outlive this model: its entries' objects go now.
    QList<QObject *> parts;
    // The root menu is listed by hand because findChildren gives only what lies below it, though
    // at every depth.
    QList<QObject *> owners{&m_menu};
    for (AddInMenuItem *item : m_menu.findChildren<AddInMenuItem *>())
        owners.append(item);
    for (QObject *owner : std::as_const(owners)) {
        for (QObject *child : owner->children()) {
            if (dynamic_cast<Part *>(child))
                parts.append(child);
        }
    }
    // Deleted after the search, since deleting a child changes the children() list being walked.
    // The destructors of these parts still use m_handlers, which exists until this body ends.
    qDeleteAll(parts);
}

bool DevEnvObjects::claimBusName(const QDBusConnection &bus, QString &errorText)
{
    // Without queueing the answer comes at once instead of the name being handed over later, and
    // without replacement no later program can take the name from this one.
    const auto reply = bus.interface()->registerService(
        DevEnv::Application, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    // A failed call to the bus and a name held by someone else end in the same message.
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        errorText = u"Another development environment is running already."_s;
        return false;
    }
    return true;
}

void DevEnvObjects::watchOwner(const QString &owner)
{
    if (owner.isEmpty() || m_watcher->watchedServices().contains(owner))
        return;
    // Watching first and asking afterwards leaves no gap: a program that leaves between the two
    // steps is seen by the watcher. An error in the question reads as false and counts as having
    // left. ownerGone may thus be emitted before this method returns.
    m_watcher->addWatchedService(owner);
    // A program that left before it was watched is not seen by the watcher.
    if (!m_server.connection().interface()->isServiceRegistered(owner).value()) {
        m_watcher->removeWatchedService(owner);
        Q_EMIT ownerGone(owner, m_menu.removeOwnedBy(owner));
    }
}

void DevEnvObjects::letGo(const QString &owner)
{
    if (owner.isEmpty())
        return;
    // The mark stays until readmit or until the program leaves the bus, and makes refusedSender
    // turn down its calls. Unlike a departure, letting go emits no ownerGone.
    m_letGo.insert(owner);
    m_menu.removeOwnedBy(owner);
    // Also catches handlers of this program that are connected to commands made by others. Their
    // numbers stay in those commands' parts and find Nothing from then on.
    m_handlers.removeIf([&](const auto &handler) { return handler.value().service == owner; });
}

ObjectRef DevEnvObjects::projectRef()
{
    return m_projectRef;
}

ObjectRef DevEnvObjects::componentsRef()
{
    return m_componentsRef;
}

ObjectRef DevEnvObjects::componentRef(int index)
{
    // Fills the list up to the index asked for, so that position and part->index agree: with one
    // reference present, index 3 adds parts 1, 2 and 3. Parts are kept when the project shrinks.
    // The index must not be negative, as the loop would add nothing and at() would fail.
    while (m_componentRefs.size() <= index) {
        auto *part = new Part(*this, this);
        part->index = int(m_componentRefs.size());
        m_componentRefs.append(m_server.exportObject(part, componentClass()));
    }
    return m_componentRefs.at(index);
}

int DevEnvObjects::connectHandler(const ObjectRef &handler)
{
    // Counts up before use, so the first number is 1, and numbers of ended connections are not
    // handed out again.
    m_handlers.insert(++m_lastConnection, handler);
    return m_lastConnection;
}
