// Time from CreateObject to the first question shown, over a private session bus: with the
// engine program started by activation for each run, and with it already running. A run's
// Execute returns once the prompt dialog is shown, so the time runs from the CreateObject
// call to the return of Execute (properties set in between, as a client does).

#include "support/privatebus.h"

#include "automation/automationclient.h"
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

const QString EngineClass = u"QuorvaneTesseloEngine.WizardClass"_s;

bool engineRunning()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(EngineClass).value();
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
    AutomationObject engine;
    if (!AutomationObject::create(EngineClass, engine, error)) {
        state.SkipWithError(qPrintable(error));
        return 0;
    }
    engine.set(u"LeftDelimiter"_s, u"<"_s, error);
    engine.set(u"RightDelimiter"_s, u">"_s, error);
    engine.set(u"Text"_s, u"<PROMPT> FB,Name,\"Name?\",\"Form1\"\r\n<Name>\r\n"_s, error);
    engine.set(u"Name"_s, u"Start"_s, error);
    engine.call(u"Execute"_s, {QVariant::fromValue(engine.ref())}, nullptr, error);
    const double seconds = timer.nsecsElapsed() / 1e9;
    bool processing = false;
    if (!engine.get(u"Processing"_s, processing, error) || !processing)
        state.SkipWithError("the run did not wait at its first question");
    // Cancel, as the dialog's Cancel button does.
    engine.set(u"UserAction"_s, qint32(1), error);
    engine.call(u"WizardParse"_s, {QVariant::fromValue(qint16(12))}, nullptr, error);
    engine.release();
    return seconds;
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
    if (!AutomationObject::create(EngineClass, keeper, error)) {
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
