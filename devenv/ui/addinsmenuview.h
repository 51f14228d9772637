#pragma once

class AddInMenuItem;
class QMenu;

// Shows the entries of an Add-Ins menu (and of its submenus) in a QMenu, and keeps showing
// them as programs add and remove entries; choosing a command triggers its entry.
void showAddInMenu(AddInMenuItem &menu, QMenu &view);
