#pragma once

#include "frmlibrary.h"

#include "library/mylist.h"
#include "library/myoutline.h"
#include "library/outlinewindow.h"

#include <QIcon>

// The models behind the two panes, and what the outline's routines ask of the window.
struct frmLibrary::Panes : public OutlineWindow
{
    explicit Panes(frmLibrary &window)
        : window(window)
    {}

    int whoOwnsFocus() const override { return window.WhoOwnsFocus; }
    qint32 focusOutLineIndex() const override { return window.FocusOutLineIndex; }
    int selectedOutlineRow() const override { return window.selectedOutlineRow(); }
    void selectOutlineRow(int row) override { window.selectOutlineRow(row); }
    int topOutlineRow() const override;
    void setTopOutlineRow(int row) override;
    void showStatus(const QString &text) override;
    void updateTreeList() override { window.DBUpdateTreeList(); }

    frmLibrary &window;
    MyOutline outline;
    MyList list;
    QIcon pictures[3]; // 500, 501, 502: no subfolders, subfolders hidden, subfolders shown
};
