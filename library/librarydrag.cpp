/*
 * Decides when a mouse movement becomes a drag and which icon it shows, and packs the dragged keys
 * into mime data. libraryDragData and libraryDragOrigin are the two ends of one line-based text
 * format and must change together.
 */
#include "librarydrag.h"

#include <QMimeData>

#include <cstdlib>

using namespace Qt::StringLiterals;

// With Ctrl down, a request for 102 gives 202, and a refresh turns 101 into 201; a refresh without
// Ctrl turns 201 back into 101.
int nextDragIcon(int current, int requested, bool ctrlDown)
{
    const int offset = ctrlDown ? CopyIconOffset : 0;
    int icon = requested;
    if (icon != 0)
        icon += offset;
    else if (ctrlDown)
        icon = current < 2 * CopyIconOffset ? current + CopyIconOffset : current;
    else
        icon = current > 2 * CopyIconOffset ? current - CopyIconOffset : current;
    // While no icon shows (0), a refresh with Ctrl yields 100, which is only the offset, so the 0
    // stays.
    if (icon == current || icon <= offset)
        return current;
    return icon;
}

// For a charHeight of 240 a drag needs more than 12 twips vertically or 36 horizontally.
bool listDragStarts(int dxTwips, int dyTwips, int charHeight)
{
    // In twentieths of CharHeight: 1 vertically, 3 horizontally.
    return 20 * std::abs(dyTwips) > charHeight || 20 * std::abs(dxTwips) > 3 * charHeight;
}

bool outlineDragStarts(int dyTwips, int rowHeight)
{
    return 2 * std::abs(dyTwips) > rowHeight;
}

QString libraryDragMimeType()
{
    return u"application/x-kvrn-library-drag"_s;
}

// The payload: the window's token, the origin, then the keys, one a line.
QMimeData *libraryDragData(DragOrigin origin, const QList<qint32> &keys, const QString &windowToken)
{
    QStringList lines{windowToken, origin == DragOrigin::List ? u"list"_s : u"outline"_s};
    for (qint32 key : keys)
        lines.append(QString::number(key));
    // The object has no parent; the caller takes ownership.
    auto *data = new QMimeData;
    data->setData(libraryDragMimeType(), lines.join(u'\n').toUtf8());
    return data;
}

DragOrigin libraryDragOrigin(const QMimeData *data, const QString &windowToken, QList<qint32> *keys)
{
    if (!data || !data->hasFormat(libraryDragMimeType()))
        return DragOrigin::None;
    const QStringList lines = QString::fromUtf8(data->data(libraryDragMimeType())).split(u'\n');
    if (lines.size() < 2 || lines.at(0) != windowToken)
        return DragOrigin::None;
    DragOrigin origin = DragOrigin::None;
    if (lines.at(1) == u"list"_s)
        origin = DragOrigin::List;
    else if (lines.at(1) == u"outline"_s)
        origin = DragOrigin::Outline;
    // The caller's list is left untouched unless the drag is recognised.
    if (keys && origin != DragOrigin::None) {
        keys->clear();
        for (qsizetype i = 2; i < lines.size(); ++i)
            keys->append(lines.at(i).toInt());
    }
    return origin;
}
