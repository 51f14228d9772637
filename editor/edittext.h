#pragma once

#include <QString>

// Rules of the edit commands over the wizard text as stored (CR LF line breaks), positions
// counting from 0.

struct TextRange
{
    qsizetype start = 0;
    qsizetype length = 0;
};

// What Clear removes when nothing is selected: the character after the caret, or both
// characters of the line break that starts there. Nothing at the end of the text.
TextRange clearRange(const QString &stored, qsizetype caret);

// Where the line holding the caret starts: just after the last line break before it.
qsizetype lineStart(const QString &stored, qsizetype caret);
