#pragma once

#include "core/editorlauncher.h"
#include "engine/enginehost.h"
#include "windowplaces.h"

#include <QObject>
#include <QPointer>

class PromptKeeper;
class QWidget;
class frmExecute;
class frmResults;

// The windows of one engine object's run: the prompt dialog, made when the first question is
// asked and reused, and the results window. Owned by the engine object.
class EngineWindows : public QObject, public EngineHost
{
    Q_OBJECT
public:
    // Gives the engine its windows; the results window's Source opens the wizard through
    // `editor` (none: Source reports that no editor is installed), and the prompt dialog
    // opens where the last one of `places` closed (none: places of this run alone). With a
    // keeper, the prompt dialog is taken from it when it holds one, and left to it as the run
    // unloads the dialog.
    static EngineWindows *attach(WizardClass &engine, EditorLauncherRef editor = nullptr,
                                 WindowPlacesRef places = nullptr, PromptKeeper *keeper = nullptr);
    ~EngineWindows() override;

    frmExecute *prompt() const;
    frmResults *results() const;
    // A window of the run is shown.
    bool windowsOpen() const;

    void promptShown(WizardClass &engine) override;
    void promptUnloaded(WizardClass &engine) override;
    void resultsOpened(WizardClass &engine, const ResultsHandoff &results) override;
    void activate(WizardClass &engine) override;

private:
    EngineWindows(WizardClass &engine, EditorLauncherRef editor, WindowPlacesRef places,
                  PromptKeeper *keeper);

    WizardClass &m_engine;
    EditorLauncherRef m_editor;
    WindowPlacesRef m_places;
    QPointer<PromptKeeper> m_keeper;
    QPointer<frmExecute> m_prompt;
    QPointer<frmResults> m_results;
    QPointer<QWidget> m_active; // the window shown last
};
