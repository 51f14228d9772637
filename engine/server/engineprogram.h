#pragma once

#include "engine/ui/windowplaces.h"

#include <QStringList>

class AutomationServer;
class QObject;
struct ServerProgram;

// A new engine object with its windows, for a client of `server`: it shows the errors of its
// catalog runs and is busy while its run is in progress. Its prompt dialog opens where the
// last one of `places` closed.
QObject *createServedWizard(AutomationServer &server, const WindowPlacesRef &places = nullptr);

// The stand-alone start: runs the catalog wizard whose path the arguments (joined by blanks)
// give, in its windows, until the run has finished; shows the message of a failed run.
int standAloneStart(const QStringList &arguments);

// The engine program: WizardClass, served objects (their windows' places kept for the
// program) and the stand-alone start.
ServerProgram engineProgram();
