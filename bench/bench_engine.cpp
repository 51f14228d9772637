// Compile-only runs and all-defaults normal runs of generated wizards, as output throughput.
// Driven by bench/engine_throughput.py, which writes the wizards (and their Jinja2 and m4
// equivalents) into $KVRN_BENCH_DIR as wizard-<lines>.txt.
//
//   KVRN_BENCH_DIR=DIR build/bench/bench_engine

#include "core/catalogdb.h"
#include "core/catalogschema.h"
#include "engine/answerscript.h"
#include "engine/wizardclass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void runWizard(benchmark::State &state, const QString &text, bool compile)
{
    qint64 bytes = 0;
    // Each iteration builds a fresh engine, so no state carries over from the run before; setting
    // it up and converting the result to UTF-8 are part of the measured time.
    for (auto _ : state) {
        WizardClass engine;
        engine.setLeftDelimiter(u"<"_s);
        engine.setRightDelimiter(u">"_s);
        engine.setText(text);
        engine.setCompileOnly(compile);
        ScriptedRun run(engine, AnswerScript()); // Done at the first question, then Close
        QString error;
        // A run can fail in two ways: run() reports an error, or it completes with a false
        // ReturnCode. The message joins both texts to cover either case.
        if (!run.run(error) || !engine.ReturnCode())
            state.SkipWithError(qPrintable(error + engine.Msg()));
        const qint64 size = engine.Result().toUtf8().size();
        // Summed over all iterations, since SetBytesProcessed wants the total, while the counter
        // below keeps just the last run's size: 2,500,000 bytes show as 2.5.
        bytes += size;
        state.counters["output_MB"] = double(size) / 1e6;
    }
    state.SetBytesProcessed(bytes);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dir = qEnvironmentVariable("KVRN_BENCH_DIR");
    if (dir.isEmpty()) {
        std::fprintf(stderr,
                     "bench_engine: set KVRN_BENCH_DIR (bench/engine_throughput.py does)\n");
        return 2;
    }
    QTemporaryDir scratch;
    // Set before the catalog calls, so that a lookup of the configuration folder from there on
    // finds the scratch one.
    qputenv("XDG_CONFIG_HOME", scratch.filePath(u"config"_s).toLocal8Bit());
    const QString catalog = scratch.filePath(u"bench.mdb"_s);
    QString error;
    catalogCreate(catalog, error);
    DBInit(error);
    dbSetDatabaseName(catalog);

    // The benchmarks registered below keep pointers to the texts in this list, so it must be
    // filled and sorted before the first is registered and left unchanged until they have run.
    static QList<QPair<int, QString>> wizards;
    // Stricter than the file pattern below: wizard-200.txt yields 200, while wizard-abc.txt passes
    // the pattern but is skipped here.
    const QRegularExpression name(u"^wizard-(\\d+)\\.txt$"_s);
    for (const QString &file : QDir(dir).entryList({u"wizard-*.txt"_s}, QDir::Files)) {
        const auto match = name.match(file);
        QFile f(QDir(dir).filePath(file));
        if (!match.hasMatch() || !f.open(QIODevice::ReadOnly))
            continue;
        wizards.append({match.captured(1).toInt(), QString::fromUtf8(f.readAll())});
    }
    // Orders by the number first, so 200 comes before 1000; by file name it would come after.
    std::sort(wizards.begin(), wizards.end());
    for (const auto &[lines, text] : std::as_const(wizards)) {
        const QString *wizard = &text;
        for (bool compile : {true, false}) {
            const std::string label
                = (compile ? "BM_CompileOnly/" : "BM_NormalRun/") + std::to_string(lines);
            // The label may go out of scope after this call, as the library keeps its own copy of
            // the name.
            benchmark::RegisterBenchmark(
                label.c_str(),
                [wizard, compile](benchmark::State &state) { runWizard(state, *wizard, compile); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(1.0);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
