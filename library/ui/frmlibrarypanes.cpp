// The two panes of the library window: the outline over MyOutline, the list over MyList, the
// focus bookkeeping between them, their mouse handling and their pop-up menus.

#include "frmlibrary.h"
#include "frmlibrary_p.h"

#include "headingpanel.h"
#include "librarycommands.h"
#include "librarymenus.h"

#include "core/catalogdb.h"
#include "core/messagebox.h"
#include "core/ui/textboxes.h"
#include "core/ui/toolbar.h"
#include "core/ui/toolbarlayout.h"
#include "core/ui/twips.h"
#include "library/libraryprocess.h"
#include "library/listselection.h"
#include "library/wizardlistlayout.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Draws each outline row with the picture of its FolderPicture.
class FolderPictureDelegate : public QStyledItemDelegate
{
public:
    FolderPictureDelegate(const QIcon *pictures, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_pictures(pictures)
    {}

    // Every row is RowHeight high, so that the rows stand where OutlineRowAt counts them.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(twipsToPixels(screenMetrics().RowHeight));
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int picture = index.data(MyOutline::FolderPictureRole).toInt();
        // A picture number outside 0 to 2 leaves the row without an icon instead of reading past
        // the three pictures.
        if (picture >= 0 && picture < 3) {
            option->icon = m_pictures[picture];
            // The style makes room for the icon and draws it only when this feature is set.
            option->features |= QStyleOptionViewItem::HasDecoration;
        }
    }

private:
    // Not owned. It points at the pictures in Panes, which loadPictures refills in place, so the
    // next paint uses the new icons without the delegate being told. The array must outlive the
    // delegate.
    const QIcon *m_pictures;
};

// The keys and mouse buttons that act on a pane.
bool isPaneInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// A folder, plain or with a plus or a minus in its lower right corner.
QIcon folderPicture(const QStyle *style, int size, QChar sign)
{
    QPixmap pixmap = style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(size, size);
    if (!sign.isNull()) {
        QPainter p(&pixmap);
        // The `| 1` makes the box odd, so that it has a middle pixel for the sign. The pen draws
        // one pixel beyond the rectangle's width, hence box - 1. With size 16 the box is 9, its
        // outline runs from pixel 7 to 15 and the bars cross at 11.
        const int box = std::max(7, size / 2) | 1;
        const QRect r(size - box, size - box, box - 1, box - 1);
        p.fillRect(r, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(r);
        const int mid = r.top() + r.height() / 2;
        p.drawLine(r.left() + 2, mid, r.right() - 2, mid);
        if (sign == u'+') {
            const int centre = r.left() + r.width() / 2;
            p.drawLine(centre, r.top() + 2, centre, r.bottom() - 2);
        }
    }
    return QIcon(pixmap);
}

// For handlers that get no event of their own, such as those of clicked, doubleClicked or a change
// of focus.
bool ctrlDown()
{
    return QApplication::keyboardModifiers() & Qt::ControlModifier;
}

} // namespace

// Probes the viewport just inside its corner; an outline with no row there gives 0. Together with
// setTopOutlineRow it lets a caller note the scroll position and put it back.
int frmLibrary::Panes::topOutlineRow() const
{
    const QModelIndex top = window.m_outline->indexAt(QPoint(1, 1));
    return top.isValid() ? outline.outlineRow(top) : 0;
}

// A row that is no longer in the outline leaves the scroll position as it is.
void frmLibrary::Panes::setTopOutlineRow(int row)
{
    const QModelIndex index = outline.indexOfRow(row);
    if (index.isValid())
        window.m_outline->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void frmLibrary::Panes::showStatus(const QString &text)
{
    window.m_status->setText(text);
    // Lets the text appear while a command is still working. Other waiting events are handled here
    // too, before the call returns, so a caller must be ready for them; paneEvent drops the panes'
    // keys and mouse buttons while CommandRunning is set.
    QApplication::processEvents();
}

MyOutline &frmLibrary::outlineModel()
{
    return m_panes->outline;
}

MyList &frmLibrary::listModel()
{
    return m_panes->list;
}

void frmLibrary::setUpPanes()
{
    // Giving a view its model also gives it a new selection model, so this must come before the
    // connections to selectionModel() below. Setting a model again later would leave those
    // connections on the old one.
    m_outline->setModel(&m_panes->outline);
    m_outline->setHeaderHidden(true);
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outline->setUniformRowHeights(true);
    m_outline->setItemDelegate(new FolderPictureDelegate(m_panes->pictures, m_outline));
    // The model asks the view to open or close a row, and the view answers with expanded or
    // collapsed, which lead to outlineExpanded. The circle ends there while treeUpdateSuppressed()
    // holds, and setExpanded emits nothing for a row already in the wanted state.
    connect(&m_panes->outline, &MyOutline::expandMarkChanged, m_outline,
            [this](const QModelIndex &index, bool expanded) {
                m_outline->setExpanded(index, expanded);
            });
    connect(m_outline, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { outlineExpanded(index, true); });
    connect(m_outline, &QTreeView::collapsed, this,
            [this](const QModelIndex &index) { outlineExpanded(index, false); });
    connect(m_outline, &QTreeView::clicked, this, [this] { outlineClicked(); });
    // A double click acts as a click on the selected row's picture.
    m_outline->setExpandsOnDoubleClick(false);
    connect(m_outline, &QTreeView::doubleClicked, this, [this] {
        if (selectedOutlineRow() >= 0)
            outlinePictureClicked(selectedOutlineRow());
    });
    connect(m_outline->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // A row chosen with the keys acts as a click; the window's own choices do not.
                if (!m_selectingOutline && current.isValid()
                    && QApplication::mouseButtons() == Qt::NoButton)
                    outlineClicked();
            });

    m_list->setModel(&m_panes->list);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(true);
    connect(m_list, &QTreeView::clicked, this, [this] { listClicked(); });
    // A mouse press moves the current row while a button is down and is left to clicked, so that
    // it is not handled twice. What passes here is a move by key or by the program, such as the
    // row DBUpdateTreeList makes current.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && QApplication::mouseButtons() == Qt::NoButton)
                    listClicked();
            });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_busy)
            StatusCountText();
    });
    // With Ctrl held, clicks pick rows for the selection, and two quick ones must not run a
    // wizard.
    connect(m_list, &QTreeView::doubleClicked, this, [this] {
        if (!ctrlDown())
            MenuClick(LibraryCommand::PopupExecuteWizard);
    });

    // The panes take the focus from each other with Tab, in this order.
    setTabOrder(m_outline, m_list);
    for (QAbstractItemView *pane :
         {static_cast<QAbstractItemView *>(m_outline), static_cast<QAbstractItemView *>(m_list)}) {
        // Focus and key events arrive at the view, mouse events at its viewport, so paneEvent has
        // to watch both. The filter installed last runs first, which lets paneEvent see a press
        // before the view reacts to it.
        pane->installEventFilter(this);
        pane->viewport()->installEventFilter(this);
    }
}

// Uses m_listFont and RowHeight as they stand, so it has to run again when either changes. The
// font height counts from 16 upwards and the row height caps the result: a font 20 pixels high in
// rows of 18 gives pictures of 18, a font of 12 gives 16 if the row has room.
void frmLibrary::loadPictures()
{
    // The pictures fit the rows, which are RowHeight high.
    const int size = std::min(std::max(16, QFontMetrics(m_listFont).height()),
                              twipsToPixels(screenMetrics().RowHeight));
    // The places in the array are the values the model returns for FolderPictureRole, by which the
    // delegate picks an icon.
    m_panes->pictures[MyOutline::NoSubfolders] = folderPicture(style(), size, QChar());
    m_panes->pictures[MyOutline::SubfoldersHidden] = folderPicture(style(), size, u'+');
    m_panes->pictures[MyOutline::SubfoldersShown] = folderPicture(style(), size, u'-');
    m_outline->setIconSize(QSize(size, size));
    m_outline->doItemsLayout(); // the rows take the new height
    m_outline->viewport()->update();
}

// ---- The outline ------------------------------------------------------------------------------

int frmLibrary::selectedOutlineRow() const
{
    const QModelIndexList selected = m_outline->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : m_panes->outline.outlineRow(selected.first());
}

// Selects a row without the reaction a user's choice would get: the currentChanged handler sees
// m_selectingOutline and does not call outlineClicked. A caller that wants the list refilled must
// call DBUpdateTreeList itself. A row that does not exist, such as -1, clears the selection.
void frmLibrary::selectOutlineRow(int row)
{
    // The former value is put back at the end rather than false, so that a call nested in another
    // keeps the outer one's guard.
    const bool was = std::exchange(m_selectingOutline, true);
    QItemSelectionModel *selection = m_outline->selectionModel();
    const QModelIndex index = m_panes->outline.indexOfRow(row);
    if (index.isValid()) {
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_outline->scrollTo(index);
    } else {
        selection->clearSelection();
        // clearSelection() leaves the current index where it was. If it stayed, choosing that same
        // row again would raise no currentChanged.
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_selectingOutline = was;
}

bool frmLibrary::rebuildOutline(qint32 folderId, QString &errorText)
{
    // With RebuildRoot the last argument is a folder's id, where the expand, collapse and delete
    // actions pass an outline row.
    return m_panes->outline.DBUpdateTree(*m_panes, MyOutline::RebuildRoot, errorText, folderId);
}

void frmLibrary::outlineClicked()
{
    // Keeps a click from starting a second refill while a command or another reaction is at work.
    if (m_busy || libraryProcess().CommandRunning)
        return;
    const ActionScope scope(*this);
    const PaneReactionScope reaction;
    DBUpdateTreeList();
    StatusCountText();
}

void frmLibrary::outlineExpanded(const QModelIndex &index, bool expanded)
{
    MyOutline &outline = m_panes->outline;
    // While the model suppresses updates, the signal is the echo of its own change, not a request
    // from the user.
    if (outline.treeUpdateSuppressed())
        return;
    // The keys and presses that expand or collapse a row do not reach the outline while a
    // command runs (paneEvent); what comes here then is the command's own doing.
    const ActionScope scope(*this);
    const PaneReactionScope reaction;
    // The press that opened or closed the folder must not go on to start a drag.
    m_dragPending = false;
    const int row = outline.outlineRow(index);
    QString error;
    const int action = expanded ? MyOutline::ExpandNode : MyOutline::CollapseNode;
    if (!outline.DBUpdateTree(*m_panes, action, error, row))
        ShowMessage(error);
    // Closing a folder can take the selected row away with it. If the list shows row 5 and the
    // selection is now on row 2, the list is refilled for row 2. Rows are compared, not keys, so a
    // folder whose row number has changed is read again too, which brings ListFolderRow up to
    // date.
    if (!expanded && selectedOutlineRow() != libraryProcess().ListFolderRow)
        DBUpdateTreeList();
}

// ---- The list ---------------------------------------------------------------------------------

int frmLibrary::listCurrentRow() const
{
    // The current row is not the selection: it can exist while no row is selected, and it is one
    // row even when several are.
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QList<int> frmLibrary::listSelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model returns rows in the order of its ranges, not from top to bottom. Callers
    // get them ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void frmLibrary::listClicked()
{
    const int row = listCurrentRow();
    // An empty list leaves WizardID at the last wizard that was current.
    if (row >= 0 && row < m_panes->list.rowCount())
        m_settings.WizardID = m_panes->list.wizardId(row);
    StatusCountText();
}

// Must run before the list's selection is cleared. The selection is kept as wizard ids, not rows,
// so that RestoreListSelection can still find the wizards after the list has been refilled.
void frmLibrary::SaveListSelection()
{
    libraryProcess().SelectedWizardIDs
        = savedListSelection(m_panes->list, listSelectedRows(), libraryProcess().clipboard);
}

// Adds the remembered wizards to whatever is selected now, since no step here clears the
// selection. The top visible row is passed along, or -1 for an empty list.
void frmLibrary::RestoreListSelection()
{
    const QModelIndex top = m_list->indexAt(QPoint(1, 1));
    const ListSelection restored = restoredListSelection(
        m_panes->list, libraryProcess().SelectedWizardIDs, top.isValid() ? top.row() : -1);
    QItemSelectionModel *selection = m_list->selectionModel();
    for (int row : restored.rows) {
        selection->select(m_panes->list.index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (restored.currentRow >= 0) {
        selection->setCurrentIndex(m_panes->list.index(restored.currentRow, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Comes last, because making a row current can itself scroll the list.
    if (restored.topRow >= 0)
        m_list->scrollTo(m_panes->list.index(restored.topRow, 0), QAbstractItemView::PositionAtTop);
}

qint32 frmLibrary::SingleSelectedWizard() const
{
    return singleSelectedWizard(m_panes->list, listSelectedRows());
}

void frmLibrary::measureNames()
{
    const QFontMetrics metrics(m_listFont);
    // MaxNameWidth is a qint16 in twips, so the width is capped before the cast: 40000 is stored
    // as 32767, where a bare cast would turn negative.
    MaxNameWidth
        = qint16(std::min(32767, maxNameWidth(m_panes->list.names(), [&](const QString &text) {
                              return pixelsToTwips(metrics.horizontalAdvance(text));
                          })));
}

// Refills the list from the active folder. While the outline is active that is its selected row;
// while the list is active the outline shows no selection, so the row remembered in
// FocusOutLineIndex serves. Without a folder the list is left empty, and the heading and
// ListFolderRow stay as they were. keepRow is a row of the list as it stands before the refill.
void frmLibrary::DBUpdateTreeList(int keepRow)
{
    QString error;
    bool failed = false;
    {
        DBLoginScope login;
        if (!login.ok()) {
            error = login.error();
            failed = true;
        } else {
            MyList &list = m_panes->list;
            // The outline may have changed while the list was active: its folder is found by
            // its key.
            if (WhoOwnsFocus == 2 && m_focusOutlineKey != 0)
                FocusOutLineIndex = m_panes->outline.findFolderRow(m_focusOutlineKey);
            const int folderRow = WhoOwnsFocus == 2 ? FocusOutLineIndex : selectedOutlineRow();
            // The row is turned into a wizard key before the list is cleared, because the refill
            // may put the wizard elsewhere: one in row 2 may come back in row 6 after a new name.
            // 0 means there is nothing to keep.
            const qint32 keep
                = keepRow >= 0 && keepRow < list.rowCount() ? list.wizardId(keepRow) : 0;
            list.clear();
            MaxNameWidth = 0;
            if (folderRow >= 0) {
                m_settings.TreeID = m_panes->outline.folderKey(folderRow);
                // A failed fill does not stop the steps below: the names are measured and the
                // heading set for whatever rows there are, and the message follows at the end.
                failed = !list.fill(m_settings.TreeID, m_settings.SortMethod, error);
                measureNames();
                m_heading[1]->setText(contentsCaption(m_panes->outline.fullPath(folderRow)));
                // A wizard that is no longer in the list, after a move for example, hands over to
                // the first row. With nothing to keep, row stays -1 and no row is selected.
                int row = keep != 0 ? list.rowOfWizard(keep) : -1;
                if (keep != 0 && row < 0 && list.rowCount() > 0)
                    row = 0;
                if (row >= 0) {
                    // Unless a mouse button is down, this also reaches listClicked through
                    // currentChanged, which stores the row's wizard in m_settings.WizardID.
                    m_list->selectionModel()->setCurrentIndex(list.index(row, 0),
                                                              QItemSelectionModel::ClearAndSelect
                                                                  | QItemSelectionModel::Rows);
                }
                // Notes which outline row the list now shows; outlineExpanded compares the
                // selection with it after a collapse.
                libraryProcess().ListFolderRow = folderRow;
                FormReDraw(2);
            }
        }
    }
    // Shown after the login scope has ended, so that the login is not held while the message waits
    // for the user.
    if (failed)
        ShowMessage(error);
}

// ---- Focus bookkeeping ------------------------------------------------------------------------

void frmLibrary::ListBoxHasFocus()
{
    // WhoOwnsFocus is 1 for the outline and 2 for the list. The handover happens only when the
    // outline was active; a call with the list already active just refreshes the status text, the
    // menus and the focus.
    if (WhoOwnsFocus == 1) {
        // The remembered wizards come back when nothing is selected. With Ctrl held they come back
        // in any case, so that the click which follows adds to them.
        if (m_list->selectionModel()->selectedRows().isEmpty() || ctrlDown())
            RestoreListSelection();
        // The folder must be read before selectOutlineRow(-1) below clears it. Its key is kept
        // beside the row, since the row may shift while the list is active; DBUpdateTreeList finds
        // the row again by the key.
        FocusOutLineIndex = selectedOutlineRow();
        m_focusOutlineKey
            = FocusOutLineIndex >= 0 ? m_panes->outline.folderKey(FocusOutLineIndex) : 0;
        // Only a real folder is remembered, so that OutLineHasFocus has one to return to even if
        // no row was selected this time.
        if (FocusOutLineIndex >= 0)
            m_rememberedFolder = m_focusOutlineKey;
        selectOutlineRow(-1);
    }
    // Set before takeFocus, whose focus event calls this method again; that call then finds 2 and
    // skips the handover.
    WhoOwnsFocus = 2;
    StatusCountText();
    applyMenuRules();
    // The active pane has the keyboard focus, so that the keys act where the selection shows.
    takeFocus(m_list);
}

void frmLibrary::OutLineHasFocus()
{
    if (WhoOwnsFocus == 2) {
        // The order matters: once the selection is cleared there is nothing left to save for the
        // next ListBoxHasFocus.
        SaveListSelection();
        m_list->selectionModel()->clearSelection();
        // A row chosen while the list was active is kept. Otherwise the remembered folder is
        // looked up by key, and if it has gone the outline stays without a selection.
        if (selectedOutlineRow() < 0)
            selectOutlineRow(m_panes->outline.findFolderRow(m_rememberedFolder));
    }
    WhoOwnsFocus = 1;
    StatusCountText();
    applyMenuRules();
    takeFocus(m_outline);
}

void frmLibrary::takeFocus(QWidget *pane)
{
    // The pane's own focus event finds it active already.
    if (focusWidget() != pane)
        pane->setFocus(Qt::OtherFocusReason);
}

void frmLibrary::applyMenuRules()
{
    // The shortcuts of the items work without their menu being opened: the items follow the
    // rules of their menus whenever the pane or the clipboard changes.
    if (!m_menus)
        return; // the window is being made
    // The three menus are adjusted from one reading of the state, so that they cannot disagree.
    const LibraryMenuState state = menuState();
    m_menus->adjustFile(state);
    m_menus->adjustEdit(state);
    m_menus->adjustFolder(state);
}

LibraryMenuState frmLibrary::menuState() const
{
    LibraryMenuState state;
    state.listActive = WhoOwnsFocus == 2;
    state.clipboardKind = qint16(libraryProcess().clipboard.Kind);
    state.clipboardOperation = qint16(libraryProcess().clipboard.Operation);
    state.showToolBar = m_settings.ShowToolBar;
    state.showStatusBar = m_settings.ShowStatusBar;
    return state;
}

// ---- Mouse and pop-up menus -------------------------------------------------------------------

bool frmLibrary::listMousePress(QMouseEvent *event)
{
    // Returning true keeps the press from the view, false lets the view select and focus as usual.
    // Here the press is dropped while a command runs.
    if (libraryProcess().CommandRunning)
        return true;
    // Read first, because ListBoxHasFocus sets WhoOwnsFocus to 2.
    const bool wasActive = WhoOwnsFocus == 2;
    ListBoxHasFocus();
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_shiftAnchor = listCurrentRow();
    if (!wasActive) {
        // A right press only makes the list active.
        if (event->button() != Qt::RightButton)
            return false;
        m_list->setFocus(Qt::MouseFocusReason);
        return true;
    }
    if (event->button() != Qt::RightButton) {
        // A drag can start only from a press on a list that was already active; the press that
        // activates it returns above without arming one. The position is in viewport coordinates.
        m_dragPending = true;
        m_pressPosition = event->position().toPoint();
        return false;
    }
    m_commandContext = 2;
    m_list->setFocus(Qt::MouseFocusReason);
    // The view never sees this press, so the selection a right click should make is worked out
    // here. A press below the last row leaves the selection alone and still opens the menu.
    const QModelIndex under = m_list->indexAt(event->position().toPoint());
    if (under.isValid()) {
        QItemSelectionModel *selection = m_list->selectionModel();
        const int row = under.row();
        const auto rows = QItemSelectionModel::Rows;
        if (event->modifiers() & Qt::ShiftModifier) {
            // With no anchor, or one beyond the end of a list that has since become shorter, only
            // the pressed row is selected. Otherwise the range runs either way: anchor 5 and a
            // press on row 2 select rows 2 to 5.
            int anchor = m_shiftAnchor < 0 ? row : m_shiftAnchor;
            if (anchor >= m_panes->list.rowCount())
                anchor = row;
            selection->select(QItemSelection(m_panes->list.index(std::min(anchor, row), 0),
                                             m_panes->list.index(std::max(anchor, row), 0)),
                              QItemSelectionModel::ClearAndSelect | rows);
        } else if (event->modifiers() & Qt::ControlModifier) {
            selection->select(under, QItemSelectionModel::Toggle | rows);
        } else {
            selection->select(under, QItemSelectionModel::ClearAndSelect | rows);
        }
        // Moves the current row without touching the selection just made.
        selection->setCurrentIndex(under, QItemSelectionModel::NoUpdate);
        // Called directly, because the currentChanged handler ignores moves made while a mouse
        // button is down.
        listClicked();
    }
    showListPopup(event->globalPosition().toPoint());
    return true;
}

void frmLibrary::showListPopup(const QPoint &globalPosition)
{
    // Set here as well as in the press handler, since keyboardPopup comes straight to this method.
    m_commandContext = 2;
    m_menus->adjustListPopup();
    // popup() returns at once; the chosen command runs later, so nothing after this call may count
    // on it being done.
    m_menus->menu(LibraryMenus::Popup)->popup(globalPosition);
}

bool frmLibrary::outlineMousePress(QMouseEvent *event)
{
    // A press while a command runs changes neither the pane nor the clipboard.
    if (libraryProcess().CommandRunning)
        return true;
    // Read before OutLineHasFocus makes the outline active, so that the right button can be told
    // whether this press was the one that did.
    const bool wasActive = WhoOwnsFocus == 1;
    OutLineHasFocus();
    if (event->button() == Qt::LeftButton) {
        // A press on the picture opens or closes the folder and stops here: the view does not
        // select the row, and no drag is armed.
        if (const int row = outlinePictureAt(event->position().toPoint()); row >= 0) {
            outlinePictureClicked(row);
            return true;
        }
    }
    if (event->button() != Qt::RightButton) {
        m_dragPending = true;
        m_pressPosition = event->position().toPoint();
        return false;
    }
    if (!wasActive) {
        m_outline->setFocus(Qt::MouseFocusReason);
        return true;
    }
    m_commandContext = 1;
    m_outline->setFocus(Qt::MouseFocusReason);
    const QModelIndex under = m_outline->indexAt(event->position().toPoint());
    if (!under.isValid())
        return true;
    const int row = m_panes->outline.outlineRow(under);
    // The menu must act on the folder under the pointer, so that folder is chosen first.
    // selectOutlineRow suppresses the click reaction, hence the direct refill of the list.
    if (row != selectedOutlineRow()) {
        selectOutlineRow(row);
        DBUpdateTreeList();
    }
    showOutlinePopup(event->globalPosition().toPoint());
    return true;
}

void frmLibrary::showOutlinePopup(const QPoint &globalPosition)
{
    m_commandContext = 1;
    // The first argument is true for row 0, the top of the outline, and for -1, no selection; from
    // row 1 on it is false.
    m_menus->adjustOutlinePopup(selectedOutlineRow() <= 0, menuState());
    m_menus->menu(LibraryMenus::Popup)->popup(globalPosition);
}

void frmLibrary::keyboardPopup(bool outline)
{
    // The pop-up menu of the pane at its current row.
    if (libraryProcess().CommandRunning)
        return;
    QTreeView *view = outline ? m_outline : m_list;
    const QModelIndex current = view->currentIndex();
    const QRect at = current.isValid() ? view->visualRect(current) : QRect();
    // The menu opens at the middle of the current row, or near the pane's corner when there is no
    // such row to show it at.
    const QPoint where = view->viewport()->mapToGlobal(at.isValid() ? at.center() : QPoint(4, 4));
    if (outline) {
        // The outline's menu needs a selected folder; the list's menu opens even on an empty list.
        if (selectedOutlineRow() >= 0)
            showOutlinePopup(where);
    } else {
        showListPopup(where);
    }
}

bool frmLibrary::paneEvent(QObject *watched, QEvent *event)
{
    if (!m_outline || !m_list)
        return false; // the controls are being made
    const bool outline = watched == m_outline || watched == m_outline->viewport();
    const bool list = watched == m_list || watched == m_list->viewport();
    if (!outline && !list)
        return false;
    // Tested before the switch, so that none of its cases can act. A dropped release still ends a
    // pending drag, which would otherwise stay armed from a press made before the command began.
    if (libraryProcess().CommandRunning && isPaneInput(event->type())) {
        // A command or an outline reaction lets events through while its status line shows:
        // a key, press or double click would expand, collapse or choose a folder, reading
        // the catalog in the middle of it. Such input is dropped.
        if (event->type() == QEvent::MouseButtonRelease)
            m_dragPending = false;
        return true;
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        // A press in a pane moves the focus before the press arrives: the press itself makes
        // the pane active, knowing which one was active before.
        if (!m_busy && (watched == m_outline || watched == m_list)
            && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
            if (outline)
                OutLineHasFocus();
            else
                ListBoxHasFocus();
        }
        return false;
    // Presses count only on the viewports, whose coordinates indexAt and the picture test expect.
    case QEvent::MouseButtonPress:
        if (watched == m_outline->viewport())
            return outlineMousePress(static_cast<QMouseEvent *>(event));
        if (watched == m_list->viewport())
            return listMousePress(static_cast<QMouseEvent *>(event));
        return false;
    case QEvent::MouseButtonRelease:
        m_dragPending = false;
        return false;
    case QEvent::MouseButtonDblClick:
        // The first click on a picture has acted already; the tree does not toggle it again.
        return watched == m_outline->viewport()
               && outlinePictureAt(static_cast<QMouseEvent *>(event)->position().toPoint()) >= 0;
    // A request from the mouse is swallowed as well: the press handlers open the menu themselves,
    // and the view must not answer a second time.
    case QEvent::ContextMenu:
        // The keyboard's menu key, as the platform reports it.
        if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard)
            keyboardPopup(outline);
        return true;
    case QEvent::KeyPress: {
        // The menu key and Shift+F10, where the platform reports only the key.
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag tells where a key sits, not that a modifier is held. Left in, it would
        // make the exact comparisons below fail.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
            || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
            keyboardPopup(outline);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
