/*
 * Closes the visible top-level windows from a list taken beforehand, whose guarded pointers turn
 * null if closing one window deletes another, then hides what remains.
 */
#include "windowclosing.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

void closeEveryWindow()
{
    QList<QPointer<QWidget>> shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown.append(window);
    }
    for (const QPointer<QWidget> &window : std::as_const(shown)) {
        if (window && window->isVisible())
            window->close();
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
}
