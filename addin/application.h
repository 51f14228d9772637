#pragma once

#include "automation/objectref.h"

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class AutomationClass;
class AutomationServer;
class EnvironmentMenu;
class MenuEvent;
struct AddInEdition;

// The add-in object the development environment connects to: it puts the submenu
// "&Quorvane Tesselo 97" into the environment's Add-Ins menu, with "&Library...", the submenu
// "&Favorites" (a command for each favourite), "&Development Environment..." and "&Refresh!",
// and takes them away again. Its menu handlers are served by `server` as objects of
// `handlerClass`.
class Application : public QObject
{
    Q_OBJECT
public:
    Application(AutomationServer &server, const AddInEdition &edition,
                const AutomationClass &handlerClass, QObject *parent = nullptr);
    ~Application() override;

    // Builds the menus in the Add-Ins menu of `VBDriverInstance`; false, with the reason, when
    // the environment refused a call (what was made stays until DisconnectAddIn).
    bool ConnectAddIn(const ObjectRef &VBDriverInstance, QString &errorText);
    // Takes the menus away; `Mode` is not used. Failures are passed over.
    void DisconnectAddIn(qint16 Mode);
    // Adds a command to "&Favorites" for each favourite the edition's list holds.
    bool ConnectQuickPicks(QString &errorText);
    bool ConnectQuickPicks();
    // Takes the favourites' commands away.
    void DisconnectQuickPicks();

    // Keeps this object while a command of its menus works on it, though the environment
    // lets go of it meanwhile.
    void setBusy(bool busy);

    // This object's reference on the bus.
    ObjectRef reference() const;
    // The environment object while connected.
    ObjectRef environment() const { return m_environment; }

private:
    struct Entry
    {
        ObjectRef line;
        MenuEvent *handler = nullptr;
        qint32 connection = 0;
    };

    // Adds an entry for `line` to `entries` with a new handler and connects the handler to the
    // line; the handler, or null when connecting failed or the entry was taken away meanwhile
    // (the entry is kept after a failure, so that it is taken away later).
    MenuEvent *connectedHandler(const EnvironmentMenu &menu, const ObjectRef &line,
                                std::vector<Entry> &entries, QString &errorText);
    void dropEntries(const ObjectRef &items, std::vector<Entry> &entries);

    AutomationServer &m_server;
    const AddInEdition &m_edition;
    const AutomationClass &m_handlerClass;
    ObjectRef m_environment;
    ObjectRef m_addInItems; // the Add-Ins menu's entries
    ObjectRef m_submenu;    // "&Quorvane Tesselo 97"
    ObjectRef m_submenuItems;
    ObjectRef m_favorites; // "&Favorites"
    ObjectRef m_favoriteItems;
    std::vector<Entry> m_fixed; // "&Library...", "&Development Environment...", "&Refresh!"
    std::vector<Entry> m_quickPicks;
};
