/*
 * Deletes the wizards selected in the list after one question, then has the list filled again. The
 * selected rows are turned into catalog keys at the start, and the name lookup and the deletions
 * work on those keys alone. The list is refilled after a failure too, because wizards ahead of the
 * failing one may already be gone.
 */
#include "deletewizards.h"

#include "librarywindow.h"
#include "mylist.h"

#include "core/catalogdb.h"
#include "core/catalogdelete.h"
#include "core/messagebox.h"
#include "core/wizardrecord.h"

using namespace Qt::StringLiterals;

namespace {

bool confirmed(const QString &question)
{
    return ShowMessage(question, MessageButtons::YesNoCancel | MessageButtons::DefaultButton3,
                       u"Confirm Delete"_s)
           == MessageResponse::Yes;
}

} // namespace

bool DeleteSelectedWizards(LibraryWindow &window, QString &errorText)
{
    const QList<int> rows = window.selectedListRows();
    if (rows.isEmpty()) {
        errorText = u"Cannot delete. No selection has been made."_s;
        return false;
    }
    const DBLoginScope login; // one open file for the questions' names and the deletions
    if (!login.ok(errorText))
        return false;
    const MyList &list = window.listModel();
    // The keys first: the questions let the window's events run.
    QList<qint32> keys;
    for (int row : rows)
        keys.append(list.wizardId(row));
    int keepRow = window.currentListRow();
    if (rows.size() > 1) {
        keepRow = 0;
        if (!confirmed(
                u"Are you sure you want to delete the %1 selected wizards."_s.arg(rows.size())))
            return true;
    } else {
        // Row 4 gives 3; row 0 has none above it and gives 1.
        keepRow = rows.first() > 0 ? rows.first() - 1 : 1;
        QString name;
        // Read before the question, so a wizard whose name can not be read ends here with the
        // message and nothing is asked.
        if (!DBWizardName(errorText, name, keys.first()))
            return false;
        if (!confirmed(u"Are you sure you want to delete wizard '"_s + name + u"' ."_s))
            return true;
    }
    for (qint32 key : keys) {
        if (!DeleteWizard(errorText, key)) {
            window.updateTreeListKeeping(keepRow);
            return false;
        }
    }
    window.updateTreeListKeeping(keepRow);
    return true;
}
