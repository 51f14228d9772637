// The Find Wizard command: the search window over the current folder.

#include "frmlibrary.h"
#include "frmlibrary_p.h"
#include "frmsearch.h"

#include "library/myoutline.h"

frmLibrary::CommandResult frmLibrary::showSearch()
{
    const int row = selectedOutlineRow();
    frmSearch search(m_handOver, this);
    search.TreeID = row >= 0 ? m_panes->outline.folderKey(row) : RootFolderID;
    search.exec();
    return {};
}
