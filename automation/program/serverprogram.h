#pragma once

#include <QStringList>

#include <functional>

class AutomationClass;
class AutomationServer;
class QObject;

// What makes a program one of the suite's automation servers.
struct ServerProgram
{
    const AutomationClass &automationClass;
    // A new object of the class for a client of `server`.
    std::function<QObject *(AutomationServer &server)> createObject;
    // The start by a user, given the arguments after the program's name; gives the exit
    // status.
    std::function<int(const QStringList &arguments)> standAlone;
    // Whether the stand-alone start shows windows; one that shows none runs without a display.
    bool standAloneShowsWindows = true;
};

// Runs a server program, with the suite's message box and mouse pointer in place:
//   /REGSERVER   writes the class's activation file (needs no display) and ends;
//   -Embedding   serves the class on the session bus until the program holds no object and
//                shows no window, or its bus goes away;
//   otherwise    the stand-alone start, which ends, too, when the bus it reached (programBus)
//                goes away; one that shows no window runs at once without a display.
// Letter case of the start argument is ignored; it may stand anywhere on the command line.
int runServerProgram(int argc, char **argv, const ServerProgram &program);

// Ends the program now, whatever its windows do: leaves every event loop, closes the windows
// and hides those that refuse, and ends the process outright when something keeps it from
// leaving its main loop a few seconds longer (what runs once the main loop is left is not cut
// short).
void endServerProgram(int status);

// Ends the program (endServerProgram(0)) when the bus it reached (programBus) goes away; the
// bus is looked at each second while the event loop runs and `context` lives.
void endWithProgramBus(QObject *context);
