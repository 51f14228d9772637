#pragma once

class ScriptedRun;
class WizardClass;

// The outcome of a finished run on standard output (and a failure's message on standard
// error), or as one JSON object.
void writeRunReport(WizardClass &engine, const ScriptedRun &run, bool json);
