// Dragging in the library window: wizards from the list and folders from the outline onto a
// folder of the outline, with the drop marker and the drag icons.

#include "frmlibrary.h"
#include "frmlibrary_p.h"

#include "librarycommands.h"

#include "core/ui/toolbarlayout.h"
#include "core/ui/twips.h"
#include "library/libraryprocess.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// How often the drag icon follows the Ctrl key, and how long a drag rests on a collapsed
// folder before it opens.
constexpr int DragIconRefreshMs = 100;
constexpr int HoverExpandMs = 700;
// The page and hand rectangles in dragPixmap use fixed offsets laid out for this size, so changing
// it means adapting them. The hot spot, a quarter of it, follows by itself.
constexpr int DragPixmapSize = 32;
// A drag points at the row whose line holds the pointer a quarter of a row lower.
constexpr double DragRowOffset = 0.25;

// Asks the system for the keys held now. QApplication::keyboardModifiers() reflects only the
// events the program has received, which can lag behind while a drag is under way.
bool ctrlHeld()
{
    return QApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

// A sheet of paper with a folded corner and lines of text.
void drawPage(QPainter &p, const QRect &r)
{
    // For the 14 pixel wide page of dragPixmap the fold is 14 / 3 = 4 pixels.
    const int fold = r.width() / 3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawLine(r.right() - fold, r.top(), r.right() - fold, r.top() + fold);
    p.drawLine(r.right() - fold, r.top() + fold, r.right(), r.top() + fold);
    // With that page, 18 pixels high from y = 0, the text lines fall at 7, 10 and 13; the next,
    // 16, would touch the bottom edge.
    for (int y = r.top() + fold + 3; y < r.bottom() - 1; y += 3)
        p.drawLine(r.left() + 2, y, r.right() - 2, y);
}

// A hand: a palm with fingers held flat (carrying) or one finger pointing up-left.
void drawHand(QPainter &p, const QRect &r, bool pointing)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xf0, 0xc8, 0xa0));
    // The palm fills the middle half of the width and the lower half of the height, and the
    // fingers are placed from its top edge.
    const QRect palm(r.left() + r.width() / 4, r.top() + r.height() / 2, r.width() / 2,
                     r.height() / 2 - 1);
    p.drawRoundedRect(palm, 3, 3);
    if (pointing) {
        // The finger runs from the top of the rectangle to 3 pixels inside the palm, so no gap
        // shows between them.
        p.drawRoundedRect(QRect(palm.left(), r.top(), r.width() / 6, palm.top() - r.top() + 3), 2,
                          2);
    } else {
        // The carrying hand is 23 pixels wide, which gives a palm of 11 and fingers of 11 / 4 = 2
        // pixels. Each starts 5 pixels above the palm and overlaps it by 2.
        const int finger = palm.width() / 4;
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRect(palm.left() + i * finger, palm.top() - 5, finger, 7), 2, 2);
    }
}

// The sign of a copy: a plus in a box, in the lower right corner.
void drawCopySign(QPainter &p, const QRect &r)
{
    // Setting the lowest bit makes the box odd, so the plus has a true middle pixel: a width of 31
    // gives 10, then 11, and the centre of the box lies 5 pixels from each side.
    const int box = r.width() / 3 | 1;
    const QRect sign(r.right() - box, r.bottom() - box, box, box);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(sign);
    const QPoint c = sign.center();
    p.drawLine(sign.left() + 2, c.y(), sign.right() - 2, c.y());
    p.drawLine(c.x(), sign.top() + 2, c.x(), sign.bottom() - 2);
}

} // namespace

// Draws the pointer icon for a drag. Codes above twice CopyIconOffset are the copy forms: taking
// the offset off gives the plain form to draw, and the copy sign is added on top.
QPixmap frmLibrary::dragPixmap(int icon)
{
    QPixmap pixmap(DragPixmapSize, DragPixmapSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // One pixel smaller than the pixmap, because a one pixel outline reaches a pixel past the
    // right and bottom of its rectangle.
    const QRect all(0, 0, DragPixmapSize - 1, DragPixmapSize - 1);
    const int form = icon > 2 * CopyIconOffset ? icon - CopyIconOffset : icon;
    if (form == DragIconPoint) {
        drawHand(p, all.adjusted(2, 0, -6, 0), true);
    } else {
        drawPage(p, QRect(8, 0, 14, 18));
        drawHand(p, all.adjusted(0, 6, -8, 0), false);
    }
    if (icon > 2 * CopyIconOffset)
        drawCopySign(p, all);
    return pixmap;
}

// Takes the requested icon, the current one and the Ctrl key together and changes the drag's
// picture only if the result differs. The timer calls this ten times a second, so the early return
// saves most of the drawing.
void frmLibrary::SetDragIcon(int NewDragIcon)
{
    const int icon = nextDragIcon(m_dragIcon, NewDragIcon, ctrlHeld());
    if (icon == m_dragIcon)
        return;
    m_dragIcon = icon;
    if (m_drag) {
        // The drag shows the icon at the pointer, whatever action the target takes.
        const QPixmap pixmap = dragPixmap(icon);
        m_drag->setPixmap(pixmap);
        for (Qt::DropAction action : {Qt::MoveAction, Qt::CopyAction, Qt::IgnoreAction})
            m_drag->setDragCursor(pixmap, action);
    }
}

// A drag from the list carries the keys of all selected wizards; one from the outline carries the
// selected folder's key, or no key if none is selected.
QMimeData *frmLibrary::dragMimeData(DragOrigin origin) const
{
    QList<qint32> keys;
    if (origin == DragOrigin::List) {
        for (int row : listSelectedRows())
            keys.append(m_panes->list.wizardId(row));
    } else if (const int row = selectedOutlineRow(); row >= 0) {
        keys.append(m_panes->outline.folderKey(row));
    }
    return libraryDragData(origin, keys, dragToken());
}

// Joins process id and window address: process 4120 with the window at 0x7f10 gives "4120:7f10".
// Another process differs in the first part, another window of this process in the second.
QString frmLibrary::dragToken() const
{
    return u"%1:%2"_s.arg(QCoreApplication::applicationPid()).arg(quintptr(this), 0, 16);
}

void frmLibrary::setUpDragging()
{
    m_outline->setAcceptDrops(true);
    // In a scroll area the viewport receives the drag events, and dragEvent compares the watched
    // object with it.
    m_outline->viewport()->setAcceptDrops(true);
    // A press on a selected row keeps the selection, so that the selection can be dragged.
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);

    m_dragTimer = new QTimer(this);
    m_dragTimer->setObjectName(u"DragIconTimer"_s);
    m_dragTimer->setInterval(DragIconRefreshMs);
    // The 0 asks for no particular icon, so the call only lets a pressed or released Ctrl key show
    // while the mouse rests.
    connect(m_dragTimer, &QTimer::timeout, this, [this] { SetDragIcon(0); });
    m_hoverTimer = new QTimer(this);
    m_hoverTimer->setObjectName(u"HoverExpandTimer"_s);
    m_hoverTimer->setSingleShot(true);
    m_hoverTimer->setInterval(HoverExpandMs);
    connect(m_hoverTimer, &QTimer::timeout, this, &frmLibrary::hoverExpand);
}

// Handles the mouse and drag events of both viewports; true means the event is used up and the
// view must not see it. Drag events over the outline go first to outlineDragEvent, and what
// remains are moves that may start a drag.
bool frmLibrary::dragEvent(QObject *watched, QEvent *event)
{
    if (!m_outline || !m_list)
        return false; // the controls are being made
    const bool listPort = watched == m_list->viewport();
    const bool outlinePort = watched == m_outline->viewport();
    if (outlinePort && outlineDragEvent(event))
        return true;
    if (event->type() != QEvent::MouseMove || !(listPort || outlinePort))
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (!m_dragPending || mouse->buttons() == Qt::NoButton)
        // The view's own dragging of the list's rows never starts.
        return listPort && mouse->buttons() != Qt::NoButton;
    // The move is swallowed but the mark stays set, so the drag can still start with a later move
    // once the command has ended.
    if (libraryProcess().CommandRunning)
        return true;
    startDragFrom(listPort ? m_list : m_outline, mouse->position().toPoint());
    // While the mark is set, moves neither select rows nor start the view's own drag.
    return true;
}

// Starts a drag once the pointer is far enough from where the button was pressed. The distance is
// measured from the press and not from the last move, so a slow movement adds up; false leaves the
// mark set for the next try.
bool frmLibrary::startDragFrom(QTreeView *pane, const QPoint &position)
{
    const ScreenMetrics &metrics = screenMetrics();
    const QPoint moved = position - m_pressPosition;
    const bool fromList = pane == m_list;
    // The list looks at both directions, the outline only at the vertical one. The outline also
    // needs a selected row above 0, so its first row can't be dragged.
    if (fromList ? !listDragStarts(pixelsToTwips(moved.x()), pixelsToTwips(moved.y()),
                                   metrics.CharHeight)
                 : !outlineDragStarts(pixelsToTwips(moved.y()), metrics.RowHeight)
                       || selectedOutlineRow() <= 0)
        return false;
    // Cleared before the drag runs, so that a move delivered during it can't start a second one.
    m_dragPending = false;
    runDrag(fromList ? DragOrigin::List : DragOrigin::Outline);
    return true;
}

// Runs a whole drag and then the drop it led to. The drop event arrives while exec is still
// running and only leaves a note in m_pendingDrop; the command starts after exec has returned and
// the marker and timers are put away.
void frmLibrary::runDrag(DragOrigin origin)
{
    QTreeView *pane = origin == DragOrigin::List ? m_list : m_outline;
    auto *drag = new QDrag(pane);
    drag->setMimeData(dragMimeData(origin));
    drag->setHotSpot(QPoint(DragPixmapSize / 4, DragPixmapSize / 4));
    // SetDragIcon changes the picture only through m_drag, so this must be set first. Zeroing the
    // icon keeps the last drag's icon from counting as already shown on this new one.
    m_drag = drag;
    m_dragIcon = 0;
    m_marker->raise();
    SetDragIcon(origin == DragOrigin::List ? DragIconCarry : DragIconPoint);
    // Emptied before exec, so that a drag without a drop can't repeat an earlier one.
    m_pendingDrop = PendingDrop();
    // Escape ends the drag without a drop.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    m_drag = nullptr;
    endDragOver();
    // The note is taken out and reset before it is used, since the drop may run a command that
    // lets events through.
    const PendingDrop pending = std::exchange(m_pendingDrop, PendingDrop());
    if (pending.origin != DragOrigin::None)
        dropOnOutlineRow(pending.row, pending.copy, pending.origin);
}

// Returns the outline row a drag at this viewport position points at, or a negative number for
// none, and on request the visible line, from which the marker is placed.
int frmLibrary::outlineRowUnder(const QPoint &position, int *visibleLine) const
{
    // The position is moved from the viewport to the outline itself, so the outline's frame is
    // counted, and then turned into twips, the unit of RowHeight.
    const int y = pixelsToTwips(m_outline->viewport()->mapTo(m_outline, position).y());
    int row = -1;
    int line = -1;
    m_panes->outline.OutlineRowAt(y, row, line, DragRowOffset, m_panes->topOutlineRow(),
                                  screenMetrics().RowHeight);
    if (visibleLine)
        *visibleLine = line;
    return row;
}

void frmLibrary::showMarkerAt(int visibleLine)
{
    // Left of the row's line, as far in and down from the outline's edges as its rows are.
    const QPoint outline = m_outline->mapTo(m_area, QPoint(0, 0));
    m_marker->move(
        outline.x() + twipsToPixels(MyOutline::RowAtTopMargin),
        outline.y()
            + twipsToPixels(visibleLine * screenMetrics().RowHeight + MyOutline::RowAtTopMargin));
    m_marker->raise();
    m_marker->show();
}

void frmLibrary::endDragOver()
{
    m_marker->hide();
    m_dragTimer->stop();
    m_hoverTimer->stop();
    m_hoverFolder = 0;
}

void frmLibrary::hoverExpand()
{
    if (libraryProcess().CommandRunning || m_hoverFolder == 0)
        return;
    MyOutline &outline = m_panes->outline;
    // The folder is remembered by key and its row looked up now, because rows shift when folders
    // open or the outline is read again during the wait.
    const int row = outline.findFolderRow(m_hoverFolder);
    // Only a folder that still hides subfolders is opened; one that has vanished or been opened
    // meanwhile is left alone.
    if (row < 0 || outline.folderPicture(row) != MyOutline::SubfoldersHidden)
        return;
    const ActionScope scope(*this);
    const PaneReactionScope reaction;
    QString ignored; // a folder that cannot be opened stays closed under the drag
    outline.DBUpdateTree(*m_panes, MyOutline::ExpandNode, ignored, row);
}

// Handles the four stages of a drag over the outline. It returns true even for a refused drag, so
// the tree view's own drop handling never sees these events.
bool frmLibrary::outlineDragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        // Only the window's own drags, from its list or its outline, count.
        if (libraryDragOrigin(enter->mimeData(), dragToken()) == DragOrigin::None) {
            enter->ignore();
            return true;
        }
        m_marker->setFont(m_outline->font());
        // The marker is made to fit its text in the outline's current font, which may have changed
        // since the last drag.
        m_marker->resize(m_marker->fontMetrics().horizontalAdvance(m_marker->text())
                             + 2 * m_marker->margin(),
                         m_marker->height());
        m_marker->show();
        m_dragTimer->start();
        SetDragIcon(DragIconPoint);
        enter->setDropAction(enter->modifiers() & Qt::ControlModifier ? Qt::CopyAction
                                                                      : Qt::MoveAction);
        enter->accept();
        return true;
    }
    case QEvent::DragMove: {
        auto *move = static_cast<QDragMoveEvent *>(event);
        if (libraryDragOrigin(move->mimeData(), dragToken()) == DragOrigin::None) {
            move->ignore();
            return true;
        }
        int line = -1;
        const int row = outlineRowUnder(move->position().toPoint(), &line);
        // Off the rows there is no target: the marker goes, a pending expansion is dropped and the
        // move is ignored, so releasing the button there is no drop.
        if (row < 0) {
            m_marker->hide();
            m_hoverTimer->stop();
            m_hoverFolder = 0;
            SetDragIcon(DragIconCarry);
            move->ignore();
            return true;
        }
        showMarkerAt(line);
        SetDragIcon(DragIconPoint);
        const qint32 key = m_panes->outline.folderKey(row);
        // The wait starts only when the pointer reaches another folder. Small moves within a row
        // don't restart it, and a folder that failed to open isn't tried again until the pointer
        // has been elsewhere.
        if (key != m_hoverFolder) {
            m_hoverFolder = key;
            if (m_panes->outline.folderPicture(row) == MyOutline::SubfoldersHidden)
                m_hoverTimer->start();
            else
                m_hoverTimer->stop();
        }
        move->setDropAction(move->modifiers() & Qt::ControlModifier ? Qt::CopyAction
                                                                    : Qt::MoveAction);
        move->accept();
        return true;
    }
    case QEvent::DragLeave:
        endDragOver();
        SetDragIcon(DragIconCarry);
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const DragOrigin origin = libraryDragOrigin(drop->mimeData(), dragToken());
        if (origin == DragOrigin::None) {
            drop->ignore();
            return true;
        }
        // Row and Ctrl key are read at the moment of release. The row can be negative here;
        // dropOnOutlineRow then runs no command.
        const int row = outlineRowUnder(drop->position().toPoint());
        const bool copy = drop->modifiers() & Qt::ControlModifier;
        drop->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        drop->accept();
        if (m_drag) {
            // The questions and messages of the drop come once the drag has ended.
            m_pendingDrop = {row, copy, origin};
            m_marker->hide();
        } else {
            dropOnOutlineRow(row, copy, origin);
        }
        return true;
    }
    default:
        return false;
    }
}

// Turns a drop into the Drop command: the target row goes into NewListIndex, the operation and
// kind into the clipboard, and MenuClick runs it under the same guard as a menu command. The drop
// therefore replaces what was cut or copied before.
void frmLibrary::dropOnOutlineRow(int row, bool copy, DragOrigin origin)
{
    LibraryClipboard &clipboard = libraryProcess().clipboard;
    // The row was noted before the drag ended, so it is tested against the outline as it is now.
    if (row >= 0 && row < m_panes->outline.outlineRowCount() && origin != DragOrigin::None) {
        NewListIndex = qint16(row);
        clipboard.Operation = copy ? LibraryClipboard::Copy : LibraryClipboard::Move;
        if (origin == DragOrigin::List) {
            // Paired with RestoreListSelection below, since the command may read the list again
            // and lose the selected rows.
            SaveListSelection();
            clipboard.Kind = LibraryClipboard::Wizards;
            MenuClick(LibraryCommand::Drop);
            RestoreListSelection();
        } else {
            clipboard.Kind = LibraryClipboard::Folder;
            m_marker->hide();
            MenuClick(LibraryCommand::Drop);
        }
    }
    // Also reached when the row was refused, so the marker and both timers are put away in every
    // case.
    endDragOver();
}
