#pragma once

#include <QString>

struct RunContext;

// Executes the keyword `code` with the text before it and the rest of its line (the line
// remainder), which it replaces. Returns Action::Error (with Msg), Action::Continue, or
// Action::Condition when the rest of the line is a condition to evaluate.
int executeKeyword(RunContext &ctx, qint16 code, const QString &textBefore);
