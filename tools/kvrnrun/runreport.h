#pragma once

class ResultWriter;
class ScriptedRun;
class WizardClass;

// The outcome of a finished run on standard output (the rest of the result, when the run
// streamed its start to `out`, and a failure's message on standard error, after its line and
// column when it has a place in the wizard text), or as one JSON object.
void writeRunReport(WizardClass &engine, const ScriptedRun &run, bool json, ResultWriter &out);
