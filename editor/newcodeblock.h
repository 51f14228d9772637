#pragma once

#include <QString>

// Why `name` (blanks around it ignored) cannot name a new code block, or the empty text when
// it can: it must not be empty, a keyword or a number of the wizard language, or hold a blank.
QString codeBlockNameError(const QString &name);

// Adds a code block named `name` (trimmed) with no question, no override and no text, after
// checking the name; a name already used (in any letter case) is refused.
bool codeBlockCreate(const QString &name, QString &errorText);
