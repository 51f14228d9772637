#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

// The captions of a menu, a submenu's entries in brackets after it.
inline QStringList menuCaptions(const QMenu *menu)
{
    QStringList list;
    for (const QAction *action : menu->actions()) {
        QString text = action->text();
        if (action->menu())
            text += QStringLiteral(" [") + menuCaptions(action->menu()).join(QStringLiteral(", "))
                    + u']';
        list.append(text);
    }
    return list;
}
