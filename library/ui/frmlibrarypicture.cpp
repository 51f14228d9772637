// The click on an outline row's picture, or on the tree's arrow beside it: the row is selected,
// expanded or collapsed, and the list shows its folder.

#include "frmlibrary.h"
#include "frmlibrary_p.h"

#include <QStyle>
#include <QTreeView>

int frmLibrary::outlinePictureAt(const QPoint &position) const
{
    const QModelIndex index = m_outline->indexAt(position);
    if (!index.isValid())
        return -1;
    // The arrow lies in the indentation just left of the row's text, the picture at the start
    // of the text, within the item's margin.
    const QRect item = m_outline->visualRect(index);
    const int margin
        = m_outline->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_outline) + 1;
    const int left = item.left() - m_outline->indentation();
    const int right = item.left() + m_outline->iconSize().width() + 2 * margin;
    if (position.x() < left || position.x() >= right)
        return -1;
    return m_panes->outline.outlineRow(index);
}

void frmLibrary::outlinePictureClicked(int row)
{
    if (m_busy)
        return;
    const ActionScope scope(*this);
    MyOutline &outline = m_panes->outline;
    selectOutlineRow(row);
    const QModelIndex index = outline.indexOfRow(row);
    const int picture = outline.folderPicture(row);
    if (picture == MyOutline::SubfoldersHidden)
        outlineExpanded(index, true);
    else if (picture == MyOutline::SubfoldersShown)
        outlineExpanded(index, false);
    DBUpdateTreeList();
    StatusCountText();
}
