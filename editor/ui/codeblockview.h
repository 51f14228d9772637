#pragma once

class QString;
class QWidget;

// Opens the code block `name` for editing, centred over `owner`, modally; a name that no code
// block has yet is offered to be created.
void showCodeBlock(QWidget *owner, const QString &name);
