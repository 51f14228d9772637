#pragma once

#include "library/myoutline.h"
#include "library/ui/frmlibrary.h"

#include <QApplication>
#include <QPointer>
#include <QTreeView>
#include <QtTest>

// The library window of a test on the catalog the settings name: loaded, shown and exposed,
// and kept in `window` for closeLibraryWindows; nullptr when it cannot load.
inline frmLibrary *openLibraryWindow(QPointer<frmLibrary> &window)
{
    window = new frmLibrary;
    if (!window->load())
        return nullptr;
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the window was not shown");
    return window;
}

// Closes every top-level window a test left open and deletes the library window.
inline void closeLibraryWindows(QPointer<frmLibrary> &window)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    delete window.data();
}

// The row of the outline that shows `name`; -1 when none does.
inline int outlineRowNamed(frmLibrary &window, const QString &name)
{
    MyOutline &outline = window.outlineModel();
    for (int row = 0; row < outline.outlineRowCount(); ++row) {
        if (outline.rowText(row) == name)
            return row;
    }
    return -1;
}

// Clicks the middle of a row of the window's list.
inline void clickListRow(frmLibrary &window, int row, Qt::KeyboardModifiers modifiers = {},
                         Qt::MouseButton button = Qt::LeftButton)
{
    QTreeView *view = window.list();
    const QRect r = view->visualRect(window.listModel().index(row, 0));
    QVERIFY(r.isValid());
    QTest::mouseClick(view->viewport(), button, modifiers, r.center());
}
