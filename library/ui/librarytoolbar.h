#pragma once

#include "core/ui/toolbarlayout.h"

#include <QHash>
#include <QIcon>
#include <QList>

// The library's toolbar: nine buttons in four groups, each running a command that may depend
// on the active pane.
QList<ToolbarButton> libraryToolbarButtons();
// Their faces, by picture id.
QHash<qint16, QIcon> libraryToolbarPictures();

// The command of button `index` (from 1) with the list or the outline active; 0 for none.
int libraryToolbarCommand(int index, bool listActive);
