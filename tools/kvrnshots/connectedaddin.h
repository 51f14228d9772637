#pragma once

#include <QString>

#include <memory>

class AddInMenu;
class ProjectAccess;

// The suite's 32-bit add-in connected to a development environment, as devenv loads it: the
// environment's object model over `project` and `menu`, and the add-in's Application, whose
// ConnectAddIn fills `menu` with its submenu and the favourites of the settings store. Both
// are served in this process on the session bus, each on a connection of its own as two
// programs would be; the add-in is disconnected when this goes.
class ConnectedAddIn
{
public:
    ConnectedAddIn(ProjectAccess &project, AddInMenu &menu);
    ~ConnectedAddIn();

    // False, with the reason, when there is no session bus or the add-in could not connect.
    bool connect(QString &errorText);

private:
    struct Parts;
    ProjectAccess &m_project;
    AddInMenu &m_menu;
    std::unique_ptr<Parts> m_parts;
};
