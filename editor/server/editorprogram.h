#pragma once

#include <QStringList>

struct ServerProgram;

// The start by a user: the arguments, joined by blanks, are the command line the window
// resolves as a catalog path when it loads (none opens a new wizard); runs until the window
// has been unloaded.
int editorStandAlone(const QStringList &arguments);

// The editor program: EditorClass, a new object for each client, and the stand-alone start.
ServerProgram editorProgram();
