/*
 * Mirrors a tree of menu entries in a QMenu by recursion, and builds the whole view anew whenever
 * the root menu reports a change.
 */
#include "addinsmenuview.h"

#include "devenv/addinmenu.h"

#include <QMenu>
#include <QPointer>

namespace {

void fill(AddInMenuItem &menu, QMenu &view)
{
    for (AddInMenuItem *entry : menu.entries()) {
        if (entry->isSubmenu()) {
            QMenu *submenu = view.addMenu(entry->caption());
            fill(*entry, *submenu);
        } else {
            QAction *action = view.addAction(entry->caption());
            QObject::connect(action, &QAction::triggered, entry, [item = QPointer(entry)] {
                if (item)
                    item->trigger();
            });
        }
    }
}

void rebuild(AddInMenuItem &menu, QMenu &view)
{
    // Taken before fill runs, which adds the new submenus as children of the same view. clear()
    // removes the actions but does not delete the old submenus.
    const QList<QMenu *> submenus = view.findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
    view.clear();
    // A submenu may be the one whose command is being chosen right now.
    for (QMenu *submenu : submenus)
        submenu->deleteLater();
    fill(menu, view);
}

} // namespace

void showAddInMenu(AddInMenuItem &menu, QMenu &view)
{
    rebuild(menu, view);
    QObject::connect(&menu, &AddInMenuItem::changed, &view,
                     [&menu, &view] { rebuild(menu, view); });
}
