#pragma once

class QAction;
class QMenu;
class QWidget;

// Help context numbers of windows and controls: F1 opens the help at the context of the
// control that has the focus, or of the nearest of its parents that has one.
void setHelpContext(QWidget *widget, int context);
// The context F1 opens for a widget: its own, else its parents' (0: the contents).
int helpContextFor(const QWidget *widget);
// Lets F1 in a window open the help for the control that has the focus.
void installHelpKey(QWidget *window);

// The help context of a menu item: F1 while the item is current in its open menu opens the
// help at that context (and closes the menu). 0 leaves the item without a topic of its own.
void setHelpContext(QAction *item, int context);
int helpContextFor(const QAction *item);
// Lets F1 in an open menu (and in its submenus) open the help for its current item.
void installMenuHelpKey(QMenu *menu);
