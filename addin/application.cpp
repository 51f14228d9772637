/*
 * Builds the suite's menus in the environment through EnvironmentMenu and keeps, for each command
 * line, an entry with its handler and connection number. ConnectAddIn makes the submenus, the
 * fixed commands and then the favourites; DisconnectAddIn undoes this from the inside out. A
 * refresh replaces just the favourites. Calls to the environment wait for replies and may let
 * other calls in, so the entry lists can change in the middle of a method.
 */
#include "application.h"

#include "addinedition.h"
#include "environmentmenu.h"
#include "menuevent.h"
#include "quickpicks.h"

#include "automation/automationserver.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString SubmenuCaption = u"&Quorvane Tesselo 97"_s;
const QString LibraryCaption = u"&Library..."_s;
const QString FavoritesCaption = u"&Favorites"_s;
const QString EditorCaption = u"&Development Environment..."_s;
const QString RefreshCaption = u"&Refresh!"_s;

} // namespace

// Server, edition and handler class are kept as references and must outlive this object.
Application::Application(AutomationServer &server, const AddInEdition &edition,
                         const AutomationClass &handlerClass, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_edition(edition)
    , m_handlerClass(handlerClass)
{}

Application::~Application()
{
    // Handlers have no parent object, so the entries own them. No call goes to the environment
    // here; taking the menu lines away is the work of DisconnectAddIn.
    for (const std::vector<Entry> *entries : {&m_fixed, &m_quickPicks}) {
        for (const Entry &entry : *entries)
            delete entry.handler;
    }
}

void Application::setBusy(bool busy)
{
    m_server.setBusy(this, busy);
}

ObjectRef Application::reference() const
{
    return m_server.reference(this);
}

bool Application::ConnectAddIn(const ObjectRef &VBDriverInstance, QString &errorText)
{
    // Stored before the first call, so it is set even when building fails, and stays until
    // DisconnectAddIn.
    m_environment = VBDriverInstance;
    const EnvironmentMenu menu(m_server.connection());
    if (!menu.addInMenuItems(m_environment, m_addInItems, errorText)
        || !menu.addMenu(m_addInItems, SubmenuCaption, m_submenu, errorText)
        || !menu.menuItems(m_submenu, m_submenuItems, errorText))
        return false;
    ObjectRef library;
    ObjectRef editor;
    ObjectRef refresh;
    if (!menu.add(m_submenuItems, LibraryCaption, library, errorText)
        || !menu.addMenu(m_submenuItems, FavoritesCaption, m_favorites, errorText)
        || !menu.menuItems(m_favorites, m_favoriteItems, errorText)
        || !menu.add(m_submenuItems, EditorCaption, editor, errorText)
        || !menu.add(m_submenuItems, RefreshCaption, refresh, errorText))
        return false;
    // Handlers are connected only after all the entries above exist, so a refused entry returns
    // before any fixed command has a handler.
    const std::pair<ObjectRef, qint16> fixed[] = {{library, MenuEvent::OpenLibrary},
                                                  {editor, MenuEvent::OpenEditor},
                                                  {refresh, MenuEvent::RefreshFavorites}};
    for (const auto &[line, type] : fixed) {
        MenuEvent *handler = connectedHandler(menu, line, m_fixed, errorText);
        if (!handler)
            return false;
        handler->VbInstance = m_environment;
        handler->ClassType = type;
        // Only the refresh command works on this object; the others need just the environment and
        // their type.
        if (type == MenuEvent::RefreshFavorites)
            handler->Parent = this;
    }
    return ConnectQuickPicks(errorText);
}

bool Application::ConnectQuickPicks(QString &errorText)
{
    const QList<QuickPick> picks = readQuickPicks(m_edition);
    if (picks.isEmpty())
        return true;
    const EnvironmentMenu menu(m_server.connection());
    for (const QuickPick &pick : picks) {
        ObjectRef line;
        if (!menu.add(m_favoriteItems, pick.caption, line, errorText))
            return false;
        MenuEvent *handler = connectedHandler(menu, line, m_quickPicks, errorText);
        if (!handler)
            return false;
        handler->VbInstance = m_environment;
        handler->ClassType = MenuEvent::RunWizard;
        handler->FileName = pick.fileName;
    }
    return true;
}

MenuEvent *Application::connectedHandler(const EnvironmentMenu &menu, const ObjectRef &line,
                                         std::vector<Entry> &entries, QString &errorText)
{
    const QPointer<MenuEvent> handler = new MenuEvent(m_server.connection(), m_edition.vbVersion);
    // Entered before the call, so that a disconnect let in while it waits finds the handler and
    // deletes it.
    entries.push_back({line, handler, 0});
    qint32 connection = 0;
    const bool connected = menu.connectEvents(line, m_server.exportObject(handler, m_handlerClass),
                                              connection, errorText);
    // The call waits for its reply, and a call let in meanwhile (a refresh, a disconnect) may
    // have taken the entries away and deleted the handler: look it up again.
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry &e) {
        // The QPointer turns null when the handler is deleted, and a deleted handler must not
        // match any entry.
        return handler && e.handler == handler;
    });
    if (entry == entries.end()) {
        // Whoever took the entry away saw connection number 0 and could not disconnect it, so that
        // is done here with the number just received.
        if (connected) {
            QString ignored;
            menu.disconnectEvents(line, connection, ignored);
            errorText = u"The menus were taken away while they were being made."_s;
        }
        return nullptr;
    }
    // After a failed call the number is still 0: dropEntries then skips the disconnect, but still
    // deletes the handler and removes the line.
    entry->connection = connection;
    return connected ? handler.data() : nullptr;
}

bool Application::ConnectQuickPicks()
{
    QString ignored;
    return ConnectQuickPicks(ignored);
}

void Application::DisconnectQuickPicks()
{
    // The submenu itself and its item list stay, so ConnectQuickPicks can fill it again at once.
    dropEntries(m_favoriteItems, m_quickPicks);
}

void Application::DisconnectAddIn(qint16)
{
    // Lines go first, then "&Favorites", then the suite's submenu, so each is removed while the
    // list that holds it is still in place.
    DisconnectQuickPicks();
    dropEntries(m_submenuItems, m_fixed);
    const EnvironmentMenu menu(m_server.connection());
    QString ignored;
    if (!m_favorites.isNothing())
        menu.remove(m_submenuItems, m_favorites, ignored);
    if (!m_submenu.isNothing())
        menu.remove(m_addInItems, m_submenu, ignored);
    // With the references cleared and both lists empty, a second disconnect makes no calls.
    m_favorites = m_favoriteItems = m_submenu = m_submenuItems = m_addInItems = ObjectRef();
    m_environment = ObjectRef();
}

void Application::dropEntries(const ObjectRef &items, std::vector<Entry> &entries)
{
    // Taken over first: a call below may let in another that changes the lists.
    const std::vector<Entry> dropped = std::exchange(entries, {});
    const EnvironmentMenu menu(m_server.connection());
    QString ignored;
    // Two passes: every handler is disconnected and deleted before the first line is removed.
    for (const Entry &entry : dropped) {
        if (entry.connection)
            menu.disconnectEvents(entry.line, entry.connection, ignored);
        delete entry.handler;
    }
    for (const Entry &entry : dropped)
        menu.remove(items, entry.line, ignored);
}
