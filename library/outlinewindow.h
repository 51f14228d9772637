#pragma once

#include <QString>

// What the folder outline's routines read from the window that shows the outline (frmLibrary),
// and what they ask it to do. Rows are outline rows (see MyOutline): 0 is " Catalog", then every
// shown folder in display order.
class OutlineWindow
{
public:
    virtual ~OutlineWindow() = default;

    // WhoOwnsFocus: 1 while the outline is the active pane, 2 while the list is.
    virtual int whoOwnsFocus() const = 0;
    // FocusOutLineIndex: the outline row that was selected when the list became active.
    virtual qint32 focusOutLineIndex() const = 0;
    // The folder key of that row, which finds the row again when rows have been inserted or
    // removed above it since; 0 when the window keeps no key, and the row is taken as it is.
    virtual qint32 focusOutlineKey() const { return 0; }

    // The outline's selected row, -1 when no row is selected; selecting a row makes it the
    // current row as well.
    virtual int selectedOutlineRow() const = 0;
    virtual void selectOutlineRow(int row) = 0;

    // The first visible row of the outline; scrolling so that `row` is the first visible one.
    virtual int topOutlineRow() const = 0;
    virtual void setTopOutlineRow(int row) = 0;

    // The status line shows `text`; then the window lets pending events run once.
    virtual void showStatus(const QString &text) = 0;

    // DBUpdateTreeList: the list shows the wizards of the current folder.
    virtual void updateTreeList() = 0;
};
