#pragma once

#include <QString>

class WizardClass;

// What the engine hands to the results window when a run reaches the end of its text.
struct ResultsHandoff
{
    QString text; // sections 1 to 4 joined
    QString caption;
    QString wizardName;
    QString usageNotes;
    QString fileName;      // collected by FILE or MODULE, trimmed of blanks and tabs
    qint16 outputMode = 0; // 0 text only, 1 procedure, 2 module, 3 file
    qint32 id = 0;         // the wizard's catalog key
    bool allowBack = false;
    bool allowEdit = true;
    bool hasEnvironment = false; // VBInstance is handed over
    qint16 vbVersion = 0;
    int tabWidth = 4; // the engine's TabWidth setting
};

// The windows of a run, as the engine drives them: the prompt dialog, whose state lives in
// the engine's PromptDialogModel, and the results window. The engine calls the host and
// returns; the host answers later through the engine's UserAction and WizardParse.
class EngineHost
{
public:
    virtual ~EngineHost() = default;
    // The prompt dialog model was prepared and is to be shown.
    virtual void promptShown(WizardClass &engine) = 0;
    // The prompt dialog is unloaded (the run finished or the results window opened).
    virtual void promptUnloaded(WizardClass &engine) { Q_UNUSED(engine); }
    virtual void resultsOpened(WizardClass &engine, const ResultsHandoff &results) = 0;
    // Brings the window shown last to the front.
    virtual void activate(WizardClass &engine) { Q_UNUSED(engine); }
};
