/*
 * Keeps help context numbers as a dynamic property on widgets and menu items, and turns F1 into a
 * call of showHelp() with the number found. Windows use a shortcut that starts at the focused
 * control and climbs its parents. Menus use an event filter that looks at the current item alone.
 * A number of 0 means that none was set.
 */
#include "helpcontext.h"

#include "helpviewer.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace {

constexpr char ContextProperty[] = "helpContext";

// F1 in an open menu: the help for its current item. The key is taken before the menu or a
// window shortcut sees it.
class MenuHelpKey : public QObject
{
public:
    // The menu owns the filter, so the two are deleted together.
    explicit MenuHelpKey(QMenu *menu)
        : QObject(menu)
        , m_menu(menu)
    {
        menu->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Accepting the ShortcutOverride stops F1 from firing a shortcut; the key then arrives as
        // a KeyPress, and the help opens on that one alone.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            // Read before the menus close, while the menu still has a current item.
            const QAction *item = m_menu->activeAction();
            const int context = item ? helpContextFor(item) : 0;
            // The menus close first, so that the help window can come to the front beside the
            // window they belong to.
            QWidget *w = m_menu;
            // Climbs from a submenu through its parent menus, closing each, and ends at the first
            // parent that is no menu, or at null.
            while (auto *menu = qobject_cast<QMenu *>(w)) {
                w = menu->parentWidget();
                menu->close();
            }
            showHelp(context, w ? w->window() : nullptr);
        }
        return true;
    }

private:
    QMenu *m_menu;
};

} // namespace

void setHelpContext(QWidget *widget, int context)
{
    widget->setProperty(ContextProperty, context);
}

int helpContextFor(const QWidget *widget)
{
    // The climb ends at the window itself, so a dialog without a number does not take that of the
    // window it belongs to.
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const int context = w->property(ContextProperty).toInt();
        if (context != 0)
            return context;
    }
    return 0;
}

void installHelpKey(QWidget *window)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, [window] {
        // Before any control has had the focus there is no focus widget, and the window's own
        // number is used.
        QWidget *focus = window->focusWidget();
        showHelp(helpContextFor(focus ? focus : window), window);
    });
}

void setHelpContext(QAction *item, int context)
{
    item->setProperty(ContextProperty, context);
}

int helpContextFor(const QAction *item)
{
    return item->property(ContextProperty).toInt();
}

void installMenuHelpKey(QMenu *menu)
{
    new MenuHelpKey(menu);
    // Covers the submenus present now; one added later needs its own call.
    for (QAction *item : menu->actions()) {
        if (QMenu *submenu = item->menu())
            installMenuHelpKey(submenu);
    }
}
