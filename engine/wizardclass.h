#pragma once

#include "actioncodes.h"
#include "enginehost.h"
#include "enginesettings.h"

#include "core/devenvironment.h"
#include "core/wizardrecord.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

struct RunContext;
class RunDriver;
class PromptDialogModel;

// The engine object: runs one wizard, given by catalog key, catalog path or text. Its members
// stand in the order of the automation interface, whose member table (engine/server) is the
// only description of the class on the bus.
class WizardClass : public QObject
{
    Q_OBJECT

public:
    // How the object was told what to run: the first of ID, Name or Text assigned.
    enum RunMode : qint16 { NoMode = 0, ByID = 1, ByPath = 2, ByText = 3 };
    // What the run waits for between two calls.
    enum class Waiting { Nothing, Prompt, Results };

    explicit WizardClass(QObject *parent = nullptr);
    ~WizardClass() override;

    qint32 UserAction() const;
    void setUserAction(qint32 action);
    DevEnvironmentRef VBInstance() const;
    void setVBInstance(DevEnvironmentRef environment);
    qint16 VBVersion() const;
    void setVBVersion(qint16 version);
    qint32 ID() const;
    void setID(qint32 id);
    bool CompileOnly() const;
    void setCompileOnly(bool compileOnly);
    QString Name() const;
    void setName(const QString &name);
    QString Msg() const;
    bool Processing() const { return m_processing; }
    bool ReturnCode() const;
    qint32 ErrorOffset() const;
    // Whether the last error has a place in the wizard text: one met before any of the text
    // was read (a wizard that cannot be found or loaded) has none, and ErrorOffset is 1.
    bool hasErrorPosition() const;
    qint32 ErrorLength() const;
    QString Result() const;
    // Once the caller knows that the run will not go back from here (no Back or Start at a
    // question or at the results), the start of the result is handed to `sink` in pieces as
    // the run goes on, and kept no longer: Result() and the results then hold the rest.
    void streamResult(std::function<void(QStringView)> sink);
    QString Text() const;
    void setText(const QString &text);
    QString LeftDelimiter() const;
    void setLeftDelimiter(const QString &delimiter);
    QString RightDelimiter() const;
    void setRightDelimiter(const QString &delimiter);
    QString UsageNotes() const;
    void setUsageNotes(const QString &notes);

    // Begins the run; `myClass` is the caller's reference to this object, which the windows
    // hold as their parent.
    void Execute(QObject *myClass = nullptr);
    // Advances the run; true when it has finished.
    bool WizardParse(qint16 &scrollAction);
    bool WizardParse(int scrollAction);
    void ActivateApp();

    // A command of the user in the window the run waits on: sets UserAction and hands the
    // step to WizardParse (with the answer of the prompt dialog's kind at a question); true
    // when the run has finished.
    bool act(UserAction::Code action);

    // For the engine's own windows and headless drivers.
    RunMode runMode() const { return m_mode; }
    Waiting waiting() const { return m_waiting; }
    PromptDialogModel &promptDialog();
    // The name being asked, as the dialog shows it.
    QString askedName() const;
    const ResultsHandoff &lastResults() const { return m_lastResults; }
    bool resultsEverOpened() const { return m_resultsOpened; }
    bool cancelled() const { return m_cancelled; }
    int historyDepth() const;
    void setHost(EngineHost *host) { m_host = host; }
    // Makes `host` the engine's and its windows' owner: it goes first when the engine goes.
    void adoptHost(std::unique_ptr<EngineHost> host);
    QObject *runParent() const { return m_runParent; }

    // Whether the object was created for an automation client (the program was started by
    // automation): a catalog run then shows its own errors.
    void setStartedByAutomation(bool byAutomation) { m_startedByAutomation = byAutomation; }
    bool startedByAutomation() const { return m_startedByAutomation; }

Q_SIGNALS:
    void processingChanged(bool processing);
    // The run took a step (Execute or WizardParse): its readable state may have changed.
    void stepTaken();

private:
    void prepareRun();
    bool finish();
    void unloadPrompt();

    const EngineSettings m_settings = EngineSettings::read(); // as the object was created
    std::unique_ptr<RunContext> m_ctx;
    std::unique_ptr<RunDriver> m_driver;
    WizardRecord m_record;
    RunMode m_mode = NoMode;
    bool m_processing = false;
    bool m_dbReady = false;
    bool m_engineShowsErrors = false;
    bool m_resultsOpened = false;
    bool m_cancelled = false;
    bool m_startedByAutomation = false;
    Waiting m_waiting = Waiting::Nothing;
    ResultsHandoff m_lastResults;
    QPointer<QObject> m_runParent;
    EngineHost *m_host = nullptr;
    std::unique_ptr<EngineHost> m_ownedHost;
};
