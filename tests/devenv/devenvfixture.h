#pragma once

#include "support/privatebus.h"

#include <QString>

// Where the tests' own add-in is (devenvtestaddin, beside the tests).
QString testAddInProgram();

// Registers the tests' add-in on a private bus under `className`: the bus starts it with
// the mode and the log file given (see testaddin.cpp).
bool registerTestAddIn(const PrivateSessionBus &bus, const QString &className, const QString &mode,
                       const QString &log);

// Copies the sample project of the source tree into `folder`; gives the project file's path.
QString copySampleProject(const QString &folder);

// The lines of a log file.
QStringList logLines(const QString &path);
