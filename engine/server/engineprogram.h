#pragma once

#include <QStringList>

class AutomationServer;

class WizardClass;

// A new engine object with its windows, as the program serves it: busy while its run is in
// progress.
WizardClass *CreateServedWizard(AutomationServer &server);

// The stand-alone start: runs the catalog wizard whose path the arguments (joined by blanks)
// give, in its windows, until the run has finished; shows the message of a failed run.
int StandAloneStart(const QStringList &arguments);

// The engine program: "/REGSERVER" registers WizardClass, "-Embedding" serves it on the
// session bus, and a catalog path runs that wizard in its windows.
int RunEngineProgram(int argc, char **argv);
