/*
 * Translates between the list's selected rows and wizard keys, so that a selection survives a
 * refill in which rows move. savedListSelection takes the keys before it, and
 * restoredListSelection finds their rows after it.
 */
#include "listselection.h"

#include "libraryclipboard.h"
#include "mylist.h"

#include <algorithm>
#include <vector>

QList<qint32> savedListSelection(const MyList &list, QList<int> selectedRows,
                                 LibraryClipboard &clipboard)
{
    // Sorting puts the keys in top-to-bottom order and brings duplicates together for std::unique:
    // rows 4, 1, 4 become 1, 4.
    std::sort(selectedRows.begin(), selectedRows.end());
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    QList<qint32> keys;
    for (int row : std::as_const(selectedRows)) {
        if (row >= 0 && row < list.rowCount())
            keys.append(list.wizardId(row));
    }
    // Only Kind changes; Operation and FolderKey keep their values.
    clipboard.Kind = keys.isEmpty() ? LibraryClipboard::Empty : LibraryClipboard::Wizards;
    return keys;
}

ListSelection restoredListSelection(const MyList &list, const QList<qint32> &selectedWizardIds,
                                    int firstVisibleRow)
{
    ListSelection selection;
    // Marks rows already chosen, so a repeated key does not add its row twice.
    std::vector<bool> taken(size_t(list.rowCount()), false);
    for (qint32 key : selectedWizardIds) {
        const int row = list.rowOfWizard(key);
        if (row >= 0 && !taken[size_t(row)]) {
            taken[size_t(row)] = true;
            selection.rows.append(row);
        }
    }
    // Keys whose wizards have gone are dropped silently; row 0 steps in only when none is left.
    if (selection.rows.isEmpty() && list.rowCount() > 0) {
        selection.rows.append(0);
        selection.currentRow = 0;
    }
    if (firstVisibleRow >= 0 && firstVisibleRow < list.rowCount())
        selection.topRow = firstVisibleRow;
    return selection;
}

qint32 singleSelectedWizard(const MyList &list, const QList<int> &selectedRows)
{
    if (selectedRows.isEmpty())
        return 0;
    if (selectedRows.size() > 1)
        return -1;
    return list.wizardId(selectedRows.first());
}
