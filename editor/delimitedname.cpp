/*
 * Finds the caret's line, then walks its delimiter pairs from the left.
 */
#include "delimitedname.h"

#include <algorithm>

using namespace Qt::StringLiterals;

bool delimitedNameAt(const QString &text, qsizetype caret, const QString &left,
                     const QString &right, QString &name)
{
    if (left.isEmpty() || right.isEmpty())
        return false;
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    const QString lineBreak = u"\r\n"_s;
    // Starting at caret - 1 makes a break that begins at the caret end this line. Caret 0 is kept
    // out because lastIndexOf takes -1 as the last character.
    const qsizetype before = caret > 0 ? text.lastIndexOf(lineBreak, caret - 1) : -1;
    const qsizetype lineStart = before < 0 ? 0 : before + lineBreak.size();
    qsizetype lineEnd = text.indexOf(lineBreak, lineStart);
    if (lineEnd < 0)
        lineEnd = text.size();
    const QStringView line = QStringView(text).sliced(lineStart, lineEnd - lineStart);
    for (qsizetype from = 0;;) {
        const qsizetype open = line.indexOf(left, from);
        if (open < 0)
            return false;
        const qsizetype nameStart = open + left.size();
        const qsizetype close = line.indexOf(right, nameStart);
        if (close < 0)
            return false;
        from = close + right.size();
        // In "<a> <bc>" with the caret at 5, the first pair ends at 3 and is passed over; the
        // second ends at 8 and gives "bc".
        if (lineStart + from >= caret) {
            name = line.sliced(nameStart, close - nameStart).toString();
            return true;
        }
    }
}
