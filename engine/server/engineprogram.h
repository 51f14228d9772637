#pragma once

class AutomationServer;
class WizardClass;

// A new engine object with its windows, as the program serves it: busy while its run is in
// progress.
WizardClass *CreateServedWizard(AutomationServer &server);

// The engine program: "/REGSERVER" registers WizardClass, "-Embedding" serves it on the
// session bus, and a catalog path runs that wizard in its windows.
int RunEngineProgram(int argc, char **argv);
