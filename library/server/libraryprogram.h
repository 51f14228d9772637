#pragma once

#include <QStringList>

class AutomationServer;
class LibraryHost;
class QObject;
struct ServerProgram;

// A new library object for a client of `server`; every object shows the one window of `host`.
QObject *createServedLibrary(LibraryHost &host);

// The start by a user: asks when another library shows its window, then shows this program's
// window until it closes.
int libraryStandAloneStart(const QStringList &arguments);

// The library program: LibraryClass, served objects over the program's one window, and the
// stand-alone start.
ServerProgram libraryProgram();
