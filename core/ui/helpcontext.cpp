#include "helpcontext.h"

#include "helpviewer.h"

#include <QShortcut>
#include <QWidget>

namespace {
constexpr char ContextProperty[] = "helpContext";
}

void setHelpContext(QWidget *widget, int context)
{
    widget->setProperty(ContextProperty, context);
}

int helpContextFor(const QWidget *widget)
{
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
        QWidget *focus = window->focusWidget();
        showHelp(helpContextFor(focus ? focus : window), window);
    });
}
