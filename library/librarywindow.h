#pragma once

#include "outlinewindow.h"

#include <QList>

class MyList;
class MyOutline;

// What the routines that move, copy and delete folders and wizards read from the library
// window, and what they ask it to do, besides what the outline's routines need.
class LibraryWindow : public OutlineWindow
{
public:
    virtual MyOutline &outlineModel() = 0;
    virtual MyList &listModel() = 0;

    // NewListIndex: the outline row of the target of a drop or a paste of wizards; -1 none.
    virtual int newListIndex() const = 0;

    // The list's selected rows, top to bottom, and its current row (-1 none).
    virtual QList<int> selectedListRows() const = 0;
    virtual int currentListRow() const = 0;

    // DBUpdateTreeList keeping the wizard of list row `keepRow` (as the list was) selected; the
    // first row when that wizard has gone.
    virtual void updateTreeListKeeping(int keepRow) = 0;
};
