// Time from CreateObject to the first question shown, over a private session bus: with the
// engine program started by activation for each run, and with it already running. A run's
// Execute returns once the prompt dialog is shown, so the time runs from the CreateObject
// call to the return of Execute (properties set in between, as a client does).
// Then the time of a whole compile with the engine running, with the client waiting for the
// run's end on PropertiesChanged and, for comparison, by reading Processing.

#include "support/busengine.h"
#include "support/privatebus.h"

#include "automation/automationclient.h"
#include "automation/classnames.h"
#include "engine/actioncodes.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

bool engineRunning()
{
    return QDBusConnection::sessionBus()
        .interface()
        ->isServiceRegistered(ClassName::Engine)
        .value();
}

void waitForNoEngine()
{
    QElapsedTimer waited;
    waited.start();
    while (engineRunning() && waited.elapsed() < 20000)
        QThread::msleep(20);
}

// Creates an engine object, runs a one-question wizard to its prompt, and returns the time
// that took; then cancels the run and releases the object.
double firstPrompt(benchmark::State &state)
{
    QString error;
    QElapsedTimer timer;
    timer.start();
    BusEngineRun run;
    BusEngineRun::Wizard wizard;
    wizard.text = u"<PROMPT> FB,Name,\"Name?\",\"Form1\"\r\n<Name>\r\n"_s;
    wizard.name = u"Start"_s;
    if (!run.create(error) || !run.setWizard(wizard, error) || !run.execute(error)) {
        state.SkipWithError(qPrintable(error));
        return 0;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    bool processing = false;
    if (!run.object().get(u"Processing"_s, processing, error) || !processing)
        state.SkipWithError("the run did not wait at its first question");
    // Cancel, as the dialog's Cancel button does.
    run.act(UserAction::Cancel, ScrollAction::FillInAnswer, error);
    return seconds;
}

using Wait = BusEngineRun::Wait;

// Holds the engine program between the runs of a benchmark.
bool keepEngine(benchmark::State &state, AutomationObject &keeper)
{
    waitForNoEngine();
    QString error;
    if (AutomationObject::create(ClassName::Engine, keeper, error))
        return true;
    state.SkipWithError(qPrintable(error));
    return false;
}

// A compile of a faulty wizard from CreateObject to the error read, as the editor runs it.
void compile(benchmark::State &state, Wait wait)
{
    AutomationObject keeper;
    if (!keepEngine(state, keeper))
        return;
    BusEngineRun::Wizard wizard;
    wizard.text = u"<PROMPT> YN,A,\"A?\",Yes\r\nline\r\n<IF> A THEN\r\n"_s.repeated(50);
    wizard.compileOnly = true;
    // A client that waits for announcements subscribes once to the engine program's.
    PropertyWatch program(keeper.ref().service, QString(), ClassName::Engine);
    PropertyWatch *watch = wait == Wait::Announcement ? &program : nullptr;
    QString error;
    for (auto _ : state) {
        BusEngineRun run(QDBusConnection::sessionBus(), wait, watch);
        BusEngineRun::Outcome outcome;
        if (!run.run(wizard, outcome, error) || outcome.returnCode) {
            state.SkipWithError(error.isEmpty() ? "the compile found no error" : qPrintable(error));
            return;
        }
    }
}

// A run that ends after Execute returned: from the command that ends it (Cancel at its
// question, sent without waiting, as the dialog's button would end it) to the client knowing
// that the run has ended.
void runEnd(benchmark::State &state, Wait wait)
{
    AutomationObject keeper;
    if (!keepEngine(state, keeper))
        return;
    BusEngineRun::Wizard wizard;
    wizard.text = u"<PROMPT> FB,Name,\"Name?\",\"Form1\"\r\n<Name>\r\n"_s;
    PropertyWatch program(keeper.ref().service, QString(), ClassName::Engine);
    PropertyWatch *watch = wait == Wait::Announcement ? &program : nullptr;
    QString error;
    for (auto _ : state) {
        BusEngineRun run(QDBusConnection::sessionBus(), wait, watch);
        if (!run.create(error) || !run.setWizard(wizard, error) || !run.execute(error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        if (!run.object().set(u"UserAction"_s, qint32(UserAction::Cancel), error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        QElapsedTimer timer;
        timer.start();
        run.object().post(u"WizardParse"_s,
                          {QVariant::fromValue(qint16(ScrollAction::FillInAnswer))});
        if (!run.waitForEnd(30000, error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

void BM_CompileWaitingOnAnnouncement(benchmark::State &state)
{
    compile(state, Wait::Announcement);
}

void BM_CompilePollingProcessing(benchmark::State &state)
{
    compile(state, Wait::Polling);
}

void BM_RunEndWaitingOnAnnouncement(benchmark::State &state)
{
    runEnd(state, Wait::Announcement);
}

void BM_RunEndPollingProcessing(benchmark::State &state)
{
    runEnd(state, Wait::Polling);
}

void BM_FirstPromptByActivation(benchmark::State &state)
{
    for (auto _ : state) {
        waitForNoEngine();
        state.SetIterationTime(firstPrompt(state));
    }
}

void BM_FirstPromptEngineRunning(benchmark::State &state)
{
    waitForNoEngine();
    AutomationObject keeper; // holds the program between the runs
    QString error;
    if (!AutomationObject::create(ClassName::Engine, keeper, error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(firstPrompt(state));
}

BENCHMARK(BM_FirstPromptByActivation)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_FirstPromptEngineRunning)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK(BM_CompileWaitingOnAnnouncement)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_CompilePollingProcessing)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_RunEndWaitingOnAnnouncement)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK(BM_RunEndPollingProcessing)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    RegisteredEngine engine;
    if (!engine.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(engine.errorText()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    waitForNoEngine();
    return 0;
}
