#pragma once

#include "core/devenvironment.h"

#include <QString>

#include <memory>

// The wizard text the development window hands to the engine for one run, in text mode.
struct EngineWizard
{
    QString leftDelimiter;
    QString rightDelimiter;
    QString text; // as stored, with CR LF
    QString name;
    QString usageNotes;
};

// How a run ended, as the engine reports it. The offset counts from 1 in the stored text.
struct EngineOutcome
{
    bool returnCode = true;
    QString msg;
    qint32 errorOffset = 1;
    qint32 errorLength = 0;
};

// One engine object of the wizard engine, made for one run and released when this goes. The
// engine is another program: each call may fail with the reason in `errorText`, one short line.
class WizardRun
{
public:
    virtual ~WizardRun() = default;

    // LeftDelimiter, RightDelimiter, Text, Name and UsageNotes, in that order.
    virtual bool setWizard(const EngineWizard &wizard, QString &errorText) = 0;
    virtual bool setCompileOnly(QString &errorText) = 0;
    // VBVersion, then VBInstance. False when the engine refused either: its VBInstance is then
    // Nothing, and the caller no longer hands the environment to anybody.
    virtual bool setEnvironment(const DevEnvironmentRef &environment, qint16 vbVersion) = 0;
    // Execute with the object's own reference: returns while the run waits for the user, or
    // when it has finished.
    virtual bool execute(QString &errorText) = 0;
    // Lets the program's events run until the run has finished. False when the engine went
    // away before (it ended, or could no longer be reached).
    virtual bool waitForEnd(QString &errorText) = 0;
    // ReturnCode, and when it is False Msg, ErrorOffset and ErrorLength.
    virtual bool outcome(EngineOutcome &outcome, QString &errorText) = 0;
    // Brings the window the run shows to the front; failures are of no account.
    virtual void activateApp() = 0;
};

// Makes engine objects.
class WizardRunner
{
public:
    virtual ~WizardRunner() = default;
    // A new engine object, or none with the reason in `errorText`.
    virtual std::shared_ptr<WizardRun> create(QString &errorText) = 0;
};

using WizardRunnerRef = std::shared_ptr<WizardRunner>;
