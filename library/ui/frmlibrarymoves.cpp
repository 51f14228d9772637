// The commands of the library window that move, copy and delete: Paste, a drop, Delete.

#include "frmlibrary.h"
#include "frmlibrary_p.h"

#include "core/favorites.h"
#include "library/deletewizards.h"
#include "library/libraryprocess.h"
#include "library/movecopy.h"

// With no operation on the clipboard it returns before publishing. A folder is moved only with a
// key above 0; without one nothing moves, yet the favourites are still published.
frmLibrary::CommandResult frmLibrary::paste()
{
    const LibraryClipboard &clipboard = libraryProcess().clipboard;
    if (clipboard.Operation == LibraryClipboard::NoOperation)
        return {};
    if (clipboard.Kind == LibraryClipboard::Folder && clipboard.FolderKey > 0) {
        MoveCopyFolder(*m_panes, clipboard.Operation, clipboard.FolderKey);
    } else if (clipboard.Kind == LibraryClipboard::Wizards) {
        // Set before the call: the selected outline row, or -1 when none is selected.
        NewListIndex = qint16(selectedOutlineRow());
        MoveCopyWizards(*m_panes, clipboard.Operation);
    }
    PublishFavorites();
    return {};
}

// Kind and operation come from the same clipboard as in paste, but whatever is not Wizards goes
// the folder way, and no folder key is passed.
frmLibrary::CommandResult frmLibrary::drop()
{
    const LibraryClipboard &clipboard = libraryProcess().clipboard;
    if (clipboard.Kind == LibraryClipboard::Wizards)
        MoveCopyWizards(*m_panes, clipboard.Operation);
    else
        MoveCopyFolder(*m_panes, clipboard.Operation);
    PublishFavorites();
    return {};
}

frmLibrary::CommandResult frmLibrary::deleteSelection()
{
    QString error;
    // The active pane decides what goes: 2 means the list's selected wizards, anything else the
    // outline's selected folder.
    const bool deleted = WhoOwnsFocus == 2
                             ? DeleteSelectedWizards(*m_panes, error)
                             : m_panes->outline.DBUpdateTree(*m_panes, MyOutline::DeleteFolderNode,
                                                             error, selectedOutlineRow());
    // A failure may come after some wizards have gone.
    PublishFavorites();
    return deleted ? CommandResult{} : CommandResult{error};
}
