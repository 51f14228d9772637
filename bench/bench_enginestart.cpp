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
#include "automation/serverstart.h"
#include "core/appinit.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>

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
    run.object().set(u"UserAction"_s, qint32(1), error);
    run.object().call(u"WizardParse"_s, {QVariant::fromValue(qint16(12))}, nullptr, error);
    return seconds;
}

// A compile of a faulty wizard from CreateObject to the error read, as the editor runs it,
// with the client waiting for the run's end on PropertiesChanged or by reading Processing.
enum class Wait { Announcement, Polling };

void compile(benchmark::State &state, Wait wait)
{
    waitForNoEngine();
    AutomationObject keeper; // holds the program between the runs
    QString error;
    if (!AutomationObject::create(ClassName::Engine, keeper, error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    BusEngineRun::Wizard wizard;
    wizard.text = u"<PROMPT> YN,A,\"A?\",Yes\r\nline\r\n<IF> A THEN\r\n"_s.repeated(50);
    wizard.compileOnly = true;
    for (auto _ : state) {
        BusEngineRun run;
        BusEngineRun::Outcome outcome;
        const bool ok = run.create(error) && run.setWizard(wizard, error) && run.execute(error)
                        && (wait == Wait::Announcement ? run.waitForEnd(30000, error)
                                                       : run.pollForEnd(30000, error))
                        && run.read(outcome, error);
        if (!ok || outcome.returnCode) {
            state.SkipWithError(ok ? "the compile found no error" : qPrintable(error));
            return;
        }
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

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString catalog = config.filePath(u"KVRN97.MDB"_s);
    QFile::copy(QStringLiteral(KVRN_PROGRAM_DIR "/KVRN97.MDB"), catalog);
    SaveSetting(AppKey(), u"General"_s, u"DatabaseName"_s, catalog);
    PrivateSessionBus bus;
    if (!bus.isValid())
        return 1;
    QCoreApplication app(argc, argv);
    QProcess::execute(QStringLiteral(KVRN_PROGRAM_DIR "/kvrneng"), {u"/REGSERVER"_s});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    waitForNoEngine();
    return 0;
}
