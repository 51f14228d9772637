// The library window's commands that open frmGeneric: Create Folder and Rename.

#include "frmgeneric.h"
#include "frmlibrary.h"
#include "frmlibrary_p.h"

#include "core/favorites.h"

frmLibrary::CommandResult frmLibrary::createFolder()
{
    GenericPageArgument target;
    target.outline = &m_panes->outline;
    target.window = m_panes.get();
    ShowGenericPage(this, GenericPage::CreateFolder, target);
    return {};
}

frmLibrary::CommandResult frmLibrary::renameFolder()
{
    MyOutline &outline = m_panes->outline;
    const int row = selectedOutlineRow();
    const qint32 folder = outline.folderKey(row);
    const QString before = outline.rowText(row);
    GenericPageArgument target;
    target.outline = &outline;
    target.window = m_panes.get();
    ShowGenericPage(this, GenericPage::RenameFolder, target);
    // The add-in's favourites are listed with the paths of their folders, which a new name
    // changes.
    const int after = outline.findFolderRow(folder);
    if (after >= 0 && outline.rowText(after) != before)
        PublishFavorites();
    return {};
}

frmLibrary::CommandResult frmLibrary::renameWizard()
{
    const int row = listCurrentRow();
    QString error;
    if (!wizardStillListed(m_panes->list.wizardId(row), error))
        return {error};
    GenericPageArgument target;
    target.list = &m_panes->list;
    target.listRow = row;
    ShowGenericPage(this, GenericPage::RenameWizard, target);
    // The new name may move the wizard in the list, and a favourite shows under it.
    DBUpdateTreeList(row);
    PublishFavorites();
    return {};
}
