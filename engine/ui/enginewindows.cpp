/*
 * Puts the prompt dialog and the results window on screen as the engine calls for them through its
 * host interface. A question arrives through promptShown, promptUnloaded gives the dialog back,
 * and resultsOpened hands over the generated text. The windows are held by QPointer, because the
 * results window deletes itself on closing and its pointer may turn null between two calls.
 */
#include "enginewindows.h"

#include "frmexecute.h"
#include "frmresults.h"
#include "promptkeeper.h"

#include "core/crlf.h"
#include "core/ui/textboxes.h"
#include "engine/wizardclass.h"

using namespace Qt::StringLiterals;

// The engine takes ownership through adoptHost; the pointer returned is borrowed and must not be
// deleted by the caller.
EngineWindows *EngineWindows::attach(WizardClass &engine, EditorLauncherRef editor,
                                     WindowPlacesRef places, PromptKeeper *keeper)
{
    auto *windows = new EngineWindows(engine, std::move(editor), std::move(places), keeper);
    engine.adoptHost(std::unique_ptr<EngineHost>(windows));
    return windows;
}

EngineWindows::EngineWindows(WizardClass &engine, EditorLauncherRef editor, WindowPlacesRef places,
                             PromptKeeper *keeper)
    : m_engine(engine)
    , m_editor(std::move(editor))
    , m_places(places ? std::move(places) : std::make_shared<WindowPlaces>())
    , m_keeper(keeper)
{}

EngineWindows::~EngineWindows()
{
    // The engine forgets its host before the windows go, so that it does not call back into an
    // object being destroyed.
    m_engine.setHost(nullptr);
    delete m_prompt.data();
    if (m_results) {
        // The engine goes first: the window has no run left to finish.
        m_results->Parent = nullptr;
        delete m_results.data();
    }
}

frmExecute *EngineWindows::prompt() const
{
    return m_prompt;
}

frmResults *EngineWindows::results() const
{
    return m_results;
}

bool EngineWindows::windowsOpen() const
{
    return (m_prompt && m_prompt->isVisible()) || (m_results && m_results->isVisible());
}

void EngineWindows::promptShown(WizardClass &engine)
{
    if (!m_prompt && m_keeper)
        m_prompt = m_keeper->take(engine, m_places);
    if (!m_prompt)
        m_prompt = new frmExecute(&engine, m_places);
    // A reused dialog may have lost its Parent: frmExecute clears it when a run finishes, and
    // present does nothing without one.
    m_prompt->Parent = &engine;
    m_prompt->present();
    m_active = m_prompt.data();
}

void EngineWindows::promptUnloaded(WizardClass &engine)
{
    Q_UNUSED(engine);
    if (!m_prompt)
        return;
    m_prompt->unload();
    m_prompt->Parent = nullptr;
    if (m_keeper)
        m_keeper->keep(m_prompt);
    else
        m_prompt->deleteLater(); // its button may still be on the stack
    m_prompt = nullptr;
}

void EngineWindows::resultsOpened(WizardClass &engine, const ResultsHandoff &results)
{
    auto *window = new frmResults(nullptr, m_places);
    window->TabWidth = results.tabWidth;
    window->Parent = &engine;
    window->UsageNotes = results.usageNotes;
    window->WizardName = results.wizardName;
    if (results.hasEnvironment) {
        window->VBInstance = engine.VBInstance();
        window->VBVersion = results.vbVersion;
    }
    window->AllowEdit = results.allowEdit;
    window->ID = results.id;
    window->AllowBack = results.allowBack;
    // txtWizard loads the window at its first call, and load reads TabWidth, UsageNotes,
    // WizardName and AllowBack, so these are set above. ResultModified and the title follow below,
    // since filling the box sets the flag and load writes a title of its own.
    setBoxText(window->txtWizard(), toWidgetText(results.text));
    window->ResultModified = false;
    window->setWindowTitle(results.caption);
    window->FileName = results.fileName;
    window->OutputMode = results.outputMode;
    window->Editor = m_editor;
    m_results = window;
    window->show();
    m_active = window;
}

void EngineWindows::activate(WizardClass &engine)
{
    Q_UNUSED(engine);
    QWidget *window = m_active;
    if (!window)
        return;
    if (window->isVisible()) {
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
    }
    window->activateWindow();
    window->raise();
    window->setFocus();
}
