#pragma once

#include <QString>

class QWidget;

// Opens the detail dialog of the code block named `name` over `owner`, as CodeBlockView does
// for a name that is no keyword: the stored block, not a new one.
void showCodeBlock(QWidget *owner, const QString &name);
