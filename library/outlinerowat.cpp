/*
 * Finds the outline row drawn at a height: the pixel gives a line number, then a walk counts the
 * rows on show.
 */
#include "myoutline.h"

#include <climits>
#include <cmath>

bool MyOutline::OutlineRowAt(int y, int &row, int &visibleLine, double offset, int firstVisibleRow,
                             int rowHeight) const
{
    row = -1;
    visibleLine = -1;
    if (rowHeight <= 0)
        return false;
    // `offset` counts in rows: 45 pixels below the margin, offset 0.5 and height 20 give
    // floor(1.75) = 1.
    const double line = std::floor((y - RowAtTopMargin - offset * rowHeight) / rowHeight);
    if (line < 0)
        return false;
    // Stays set when the line lies below the last row and `row` is -1.
    visibleLine = int(line);
    // Rows deeper than `hiddenBelow` lie below a row without its expanded mark.
    int hiddenBelow = INT_MAX;
    int counted = -1;
    // Starts at row 0, since a collapsed row above firstVisibleRow can hide rows after it.
    for (int r = 0; r < outlineRowCount(); ++r) {
        const int level = indent(r);
        if (level > hiddenBelow)
            continue;
        hiddenBelow = isExpanded(r) ? INT_MAX : level;
        if (r < firstVisibleRow)
            continue;
        if (++counted == visibleLine) {
            row = r;
            return true;
        }
    }
    return false;
}
