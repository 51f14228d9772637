/*
 * Answers two caret questions on CR LF text, after clamping the caret into the text so that an
 * outside position cannot index past it.
 */
#include "edittext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

TextRange clearRange(const QString &stored, qsizetype caret)
{
    const qsizetype at = std::clamp<qsizetype>(caret, 0, stored.size());
    if (at == stored.size())
        return {at, 0};
    const bool lineBreak
        = stored.at(at) == u'\r' && at + 1 < stored.size() && stored.at(at + 1) == u'\n';
    return {at, lineBreak ? 2 : 1};
}

qsizetype lineStart(const QString &stored, qsizetype caret)
{
    const qsizetype at = std::clamp<qsizetype>(caret, 0, stored.size());
    if (at < 2)
        return 0;
    // The CR of an earlier break lies at caret - 2 or before: in "ab\r\ncd" with caret 5, the
    // search from 3 finds 2 and gives 4.
    const qsizetype lineBreak = stored.lastIndexOf(u"\r\n"_s, at - 2);
    return lineBreak < 0 ? 0 : lineBreak + 2;
}
