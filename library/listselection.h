#pragma once

#include <QList>

class MyList;
struct LibraryClipboard;

// The parts of the list's selection routines that need no widget. Rows are rows of MyList.

// SaveListSelection: SelectedWizardIDs becomes the keys of the selected rows from top to
// bottom (`selectedRows` in any order), and the clipboard's Kind 2 (wizards), or 0 when no row
// is selected.
QList<qint32> savedListSelection(const MyList &list, QList<int> selectedRows,
                                 LibraryClipboard &clipboard);

// What RestoreListSelection does to the list after a refill.
struct ListSelection
{
    QList<int> rows;     // to be selected, besides what is selected
    int currentRow = -1; // to become the current row; -1: the current row stays
    int topRow = -1;     // to scroll to as the first visible row; -1: no scrolling
};

// For each key of `selectedWizardIds` the first row with that key; when no key matched and the
// list has rows, row 0, which becomes current too. `firstVisibleRow` (as it was before the
// refill) comes back when it is still a row.
ListSelection restoredListSelection(const MyList &list, const QList<qint32> &selectedWizardIds,
                                    int firstVisibleRow);

// SingleSelectedWizard: 0 when no row is selected, -1 when more than one is, otherwise the key
// of the selected row.
qint32 singleSelectedWizard(const MyList &list, const QList<int> &selectedRows);
