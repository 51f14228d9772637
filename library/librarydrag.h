#pragma once

#include <QList>
#include <QString>

class QMimeData;

// Dragging folders and wizards onto the outline, without the widgets.

// Where a drag of the library window starts.
enum class DragOrigin {
    None,
    List,   // the wizards selected in the list
    Outline // the folder selected in the outline
};

// The drag icons: a hand carrying a page (dragging, not over a folder) and a pointing hand
// (over a folder row); each copy form is the move form's number plus CopyIconOffset.
constexpr int DragIconCarry = 101;
constexpr int DragIconPoint = 102;
constexpr int CopyIconOffset = 100;

// SetDragIcon's choice: the icon to show after a request for `requested` (0: the icon shown,
// refreshed for the Ctrl key) while `current` shows, or `current` when nothing changes.
int nextDragIcon(int current, int requested, bool ctrlDown);

// Whether a press-and-move becomes a drag, the distances in twips: from the list, more than
// 0.05 x CharHeight vertically or 0.15 x CharHeight horizontally; from the outline, more than
// half of RowHeight vertically.
bool listDragStarts(int dxTwips, int dyTwips, int charHeight);
bool outlineDragStarts(int dyTwips, int rowHeight);

// The data of a drag: its origin, the keys it carries (wizards or the folder) and the window
// it comes from (`windowToken`), so that a window counts only its own drags.
QString libraryDragMimeType();
QMimeData *libraryDragData(DragOrigin origin, const QList<qint32> &keys,
                           const QString &windowToken);
// The origin of a drag of the window `windowToken`; None for any other data.
DragOrigin libraryDragOrigin(const QMimeData *data, const QString &windowToken,
                             QList<qint32> *keys = nullptr);
