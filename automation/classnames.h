#pragma once

#include <QString>

// The automation classes of the suite: each is also the bus name of the program that serves
// it and the interface name of its objects.
namespace ClassName {
inline const QString Engine = QStringLiteral("QuorvaneTesseloEngine.WizardClass");
inline const QString Editor = QStringLiteral("QuorvaneTesseloEditor.EditorClass");
inline const QString Library = QStringLiteral("QuorvaneTesseloLibrary.LibraryClass");
inline const QString AddIn = QStringLiteral("QuorvaneTesseloAddIn.Application");
inline const QString AddIn16 = QStringLiteral("QuorvaneTesseloAddIn16.Application");
} // namespace ClassName

// The interfaces of the development environment's object model on the bus, as far as the
// suite calls it:
//   Application  ActiveProject (so), read; an error when no project is open
//   Project      FileName s, read;  SelectedComponents (so), read;  AddFile(s path)
//   Components   Item(i index) -> (so)
//   Component    Name s, read;  InsertFile(s path)
// and as the add-ins call it, for the Add-Ins menu:
//   Application  AddInMenu (so), read: a SubMenu
//   SubMenu      Caption s, read;  MenuItems (so), read
//   MenuItems    Count i, read;  AddMenu(s caption) -> (so) SubMenu;  Add(s caption) -> (so)
//                MenuLine;  Remove((so) entry);  Item(i index) -> (so) SubMenu or MenuLine
//   MenuLine     Caption s, read;  ConnectEvents((so) handler) -> i;  DisconnectEvents(i)
// A connected handler's AfterClick() is called, without waiting for a reply, each time its
// entry is chosen.
namespace DevEnv {
inline const QString Application = QStringLiteral("QuorvaneTesseloDevEnv.Application");
inline const QString Project = QStringLiteral("QuorvaneTesseloDevEnv.Project");
inline const QString Components = QStringLiteral("QuorvaneTesseloDevEnv.Components");
inline const QString Component = QStringLiteral("QuorvaneTesseloDevEnv.Component");
inline const QString SubMenu = QStringLiteral("QuorvaneTesseloDevEnv.SubMenu");
inline const QString MenuItems = QStringLiteral("QuorvaneTesseloDevEnv.MenuItems");
inline const QString MenuLine = QStringLiteral("QuorvaneTesseloDevEnv.MenuLine");
} // namespace DevEnv
