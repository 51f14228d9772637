/*
 * Drives one wizard run step by step. The setters fill a record, and the first of ID, Name or Text
 * fixes how the wizard is chosen. Execute() loads a catalog wizard, copies the record into the
 * shared RunContext and makes the first WizardParse() call. That method hands a step to the
 * RunDriver, then either tells the host that the run waits on a prompt or on results, or ends the
 * run through finish(). A user's command comes back through act(). m_processing and m_waiting
 * record where the run stands between calls.
 */
#include "wizardclass.h"

#include "enginesettings.h"
#include "runcontext.h"
#include "rundriver.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/messagebox.h"
#include "core/textutil.h"

#include <optional>

using namespace Qt::StringLiterals;

WizardClass::WizardClass(QObject *parent)
    : QObject(parent)
    , m_ctx(std::make_unique<RunContext>())
    , m_driver(std::make_unique<RunDriver>(*m_ctx))
{
    m_ctx->dateFormatSetting = m_settings.dateFormat;
    QString error;
    // A failure here does not stop construction: its text stays readable through Msg(), and
    // Execute() then starts no run.
    m_dbReady = DBInit(error);
    if (!m_dbReady)
        m_ctx->msg = error;
}

WizardClass::~WizardClass()
{
    // The host's windows may still call the engine as they close.
    m_ownedHost.reset();
}

void WizardClass::adoptHost(std::unique_ptr<EngineHost> host)
{
    m_host = host.get();
    m_ownedHost = std::move(host);
}

qint32 WizardClass::UserAction() const
{
    return m_ctx->userAction;
}

void WizardClass::setUserAction(qint32 action)
{
    m_ctx->userAction = action;
}

DevEnvironmentRef WizardClass::VBInstance() const
{
    return m_ctx->vbInstance;
}

void WizardClass::setVBInstance(DevEnvironmentRef environment)
{
    m_ctx->vbInstance = std::move(environment);
}

qint16 WizardClass::VBVersion() const
{
    return m_ctx->vbVersion;
}

void WizardClass::setVBVersion(qint16 version)
{
    m_ctx->vbVersion = version;
}

qint32 WizardClass::ID() const
{
    return m_record.ID;
}

void WizardClass::setID(qint32 id)
{
    // Only the first assignment picks the mode; after Name or Text, a new ID changes the record
    // but not how the wizard is found.
    if (m_mode == NoMode)
        m_mode = ByID;
    m_record.ID = id;
}

bool WizardClass::CompileOnly() const
{
    return m_ctx->compileOnly;
}

void WizardClass::setCompileOnly(bool compileOnly)
{
    m_ctx->compileOnly = compileOnly;
}

QString WizardClass::Name() const
{
    return m_record.Name;
}

void WizardClass::setName(const QString &name)
{
    if (m_mode == NoMode)
        m_mode = ByPath;
    m_record.Name = name;
}

QString WizardClass::Msg() const
{
    return m_ctx->msg;
}

bool WizardClass::ReturnCode() const
{
    return m_ctx->returnCode;
}

// For a text of ten characters the reported offset lies between 1 and 13. A stored 0 also reads as
// 1, which hasErrorPosition() tells apart.
qint32 WizardClass::ErrorOffset() const
{
    // Never less than 1. Items found in text that a keyword produced have approximate
    // positions; keep them within the text.
    return qBound(1, m_ctx->errorOffset, qint32(m_ctx->text.size()) + 3);
}

bool WizardClass::hasErrorPosition() const
{
    return m_ctx->errorOffset > 0;
}

qint32 WizardClass::ErrorLength() const
{
    return m_ctx->errorLength;
}

QString WizardClass::Result() const
{
    const auto &s = m_ctx->sections;
    return s[1] + s[2] + s[3] + s[4];
}

void WizardClass::streamResult(std::function<void(QStringView)> sink)
{
    m_ctx->resultSink = std::move(sink);
}

QString WizardClass::Text() const
{
    return m_record.Text;
}

void WizardClass::setText(const QString &text)
{
    if (m_mode == NoMode) {
        m_mode = ByText;
        m_ctx->allowEditSource = false;
    }
    m_record.Text = text;
}

QString WizardClass::LeftDelimiter() const
{
    return m_record.LeftDelimiter;
}

void WizardClass::setLeftDelimiter(const QString &delimiter)
{
    m_record.LeftDelimiter = delimiter;
}

QString WizardClass::RightDelimiter() const
{
    return m_record.RightDelimiter;
}

void WizardClass::setRightDelimiter(const QString &delimiter)
{
    m_record.RightDelimiter = delimiter;
}

QString WizardClass::UsageNotes() const
{
    return m_record.Help;
}

void WizardClass::setUsageNotes(const QString &notes)
{
    m_record.Help = notes;
}

PromptDialogModel &WizardClass::promptDialog()
{
    return m_ctx->dialog;
}

QString WizardClass::askedName() const
{
    const TokenClass *token = m_ctx->token(m_ctx->currentToken);
    return token ? token->Name : QString();
}

int WizardClass::historyDepth() const
{
    return m_ctx->history.depth();
}

// Must follow the catalog load, which fills the record. Later setter calls on these fields reach
// only the record, so they do not alter a run in progress.
void WizardClass::prepareRun()
{
    RunContext &ctx = *m_ctx;
    ctx.text = m_record.Text;
    ctx.leftDelimiter = m_record.LeftDelimiter;
    ctx.rightDelimiter = m_record.RightDelimiter;
    ctx.wizardName = m_record.Name;
    ctx.usageNotes = m_record.Help;
    ctx.wizardId = m_record.ID;
}

void WizardClass::Execute(QObject *myClass)
{
    // A call made while a run is in progress is ignored, without any signal.
    if (m_processing)
        return;
    m_runParent = myClass;
    bool started = false;
    if (m_dbReady) {
        m_engineShowsErrors = m_startedByAutomation && m_mode != ByText;
        // A wizard of the catalog is found, loaded and run to its first question in one
        // login.
        const bool fromCatalog = m_mode == ByID || m_mode == ByPath;
        // The scope lives to the end of this block, so the WizardParse() call below still runs
        // inside the login. A text run opens none here.
        const std::optional<DBLoginScope> login
            = fromCatalog ? std::make_optional<DBLoginScope>() : std::nullopt;
        QString error;
        bool loaded = true;
        if (m_mode == ByPath) {
            qint32 id = 0;
            loaded = WizardResolve(m_record.Name, id, error);
            m_record.ID = id;
        }
        if (loaded && fromCatalog)
            loaded = WizardLoad(m_record, error);
        if (!loaded) {
            m_ctx->returnCode = false;
            m_ctx->msg = error;
        } else {
            started = true;
            // Set before WizardParse(), which otherwise returns true at once without taking a
            // step.
            m_processing = true;
            Q_EMIT processingChanged(true);
            Q_EMIT stepTaken();
            prepareRun();
            WizardParse(ScrollAction::Continue);
        }
    }
    if (!started && m_engineShowsErrors) {
        Q_EMIT stepTaken();
        ShowMessage(m_ctx->msg);
    }
    // Reached with the flag clear when nothing started or the run ended within this call. After
    // finish() the repeat is harmless, as unloadPrompt() returns once the dialog is marked
    // unloaded.
    if (!m_processing) {
        m_runParent = nullptr;
        unloadPrompt();
    }
    Q_EMIT stepTaken();
}

bool WizardClass::WizardParse(int scrollAction)
{
    // The other overload needs a variable to refer to; whatever it leaves in this copy is dropped.
    qint16 action = qint16(scrollAction);
    return WizardParse(action);
}

bool WizardClass::WizardParse(qint16 &scrollAction)
{
    if (!m_processing)
        return true;
    // Read before m_waiting is reset below: cancelling at a question marks the run cancelled,
    // while cancelling at the results clears the mark.
    if (scrollAction == UserAction::Cancel || m_ctx->userAction == UserAction::Cancel)
        m_cancelled = m_waiting == Waiting::Prompt;
    const bool dialogWasLoaded = m_ctx->dialogLoaded;
    m_waiting = Waiting::Nothing;
    const RunDriver::Outcome outcome = m_driver->parse(scrollAction);
    // The driver may unload the dialog during its step. The host is told here because
    // unloadPrompt() would find the flag already clear and stay silent.
    if (dialogWasLoaded && !m_ctx->dialogLoaded && m_host)
        m_host->promptUnloaded(*this);
    switch (outcome) {
    case RunDriver::Outcome::WaitingForPrompt:
        // Set before the host is called, so that a call back into act() or ActivateApp() sees the
        // run waiting.
        m_waiting = Waiting::Prompt;
        if (m_host)
            m_host->promptShown(*this);
        Q_EMIT stepTaken();
        return false;
    case RunDriver::Outcome::ResultsOpened:
        m_waiting = Waiting::Results;
        m_lastResults = m_driver->results();
        m_lastResults.tabWidth = m_settings.tabWidth;
        m_resultsOpened = true;
        if (m_host)
            m_host->resultsOpened(*this, m_lastResults);
        Q_EMIT stepTaken();
        return false;
    case RunDriver::Outcome::Finished:
        break;
    }
    return finish();
}

// The state is cleared before any signal, so a slot already sees the run as over. The environment
// reference is released too and must be set again for another run, whereas processingChanged waits
// until the message box is closed.
bool WizardClass::finish()
{
    m_processing = false;
    m_waiting = Waiting::Nothing;
    m_runParent = nullptr;
    m_ctx->vbInstance.reset();
    unloadPrompt();
    // Announced before a message box keeps the step open.
    Q_EMIT stepTaken();
    if (!m_ctx->returnCode && m_engineShowsErrors)
        ShowMessage(m_ctx->msg);
    Q_EMIT processingChanged(false);
    return true;
}

bool WizardClass::act(UserAction::Code action)
{
    setUserAction(action);
    if (!m_processing) {
        Q_EMIT stepTaken();
        return true;
    }
    // At a question the step depends on the kind of form shown, since its answer has to be taken;
    // elsewhere the driver acts on the user action alone.
    const ScrollAction::Code step = m_waiting == Waiting::Prompt
                                        ? PromptDialogModel::answerAction(m_ctx->dialog.formType())
                                        : ScrollAction::ActOnUserAction;
    return WizardParse(int(step));
}

void WizardClass::unloadPrompt()
{
    if (!m_ctx->dialogLoaded)
        return;
    // Cleared before the host is told, so a nested call returns early and the host hears of one
    // unloading only once.
    m_ctx->dialogLoaded = false;
    m_ctx->dialog.hide();
    if (m_host)
        m_host->promptUnloaded(*this);
}

void WizardClass::ActivateApp()
{
    // Does nothing while a step is being worked out or no run is waiting.
    if (m_host && m_waiting != Waiting::Nothing)
        m_host->activate(*this);
}
