#pragma once

#include <QString>
#include <QStringList>

// The command line the Help menus start the About program with: "Version" and the suite's
// major.minor.revision, which the About window shows as its version line.
QStringList aboutProgramArguments();

// Starts the About program (aboutProgramPath) by itself. When it cannot be started, the
// message is the reason followed by ": " and the program's path.
bool startAboutProgram(QString &errorText);
