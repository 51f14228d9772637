// WizardSave then WizardLoad of 1,000 wizards with 4 KB texts, beside bare SQLite doing the
// same inserts and selects with one transaction per wizard on one open connection. Each save
// and each load logs in by itself, as the editor's Save and the library's commands do; the
// time includes opening the catalog and closing it at the end, as bare SQLite's does. The
// last lines give each case's time per wizard and its ratio to bare SQLite.
//
//   build/bench/bench_wizardrecord

#include "benchcatalog.h"
#include "core/catalogdb.h"
#include "core/sqldatabase.h"
#include "core/wizardrecord.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Each pass of all three cases handles this many wizards, and the reporter divides by it to get
// the time per wizard.
constexpr int Wizards = 1000;

// Every pass gets its own new catalog, made and deleted with the timer paused. With `outerLogin`,
// one login spans the whole loop.
void saveAndLoad(benchmark::State &state, bool outerLogin)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto scratch = std::make_unique<Scratch>();
        QString error;
        state.ResumeTiming();
        // Logins made inside this one find the depth above 0, so DBLogin returns at once and skips
        // its checks of the file and the kept connection.
        if (outerLogin)
            DBLogin(error);
        for (int i = 0; i < Wizards; ++i) {
            WizardRecord w;
            w.Name = u"Wizard %1"_s.arg(i);
            w.Description = u"Benchmark wizard"_s;
            w.Text = benchWizardText(i);
            w.LeftDelimiter = u"<"_s;
            w.RightDelimiter = u">"_s;
            bool cancelled = false;
            if (!WizardSave(w, 0, cancelled, error))
                state.SkipWithError(qPrintable(error));
            WizardRecord back;
            back.ID = w.ID;
            // The text must come back unchanged, so a save or load that loses data fails the case
            // instead of giving a time.
            if (!WizardLoad(back, error) || back.Text != w.Text)
                state.SkipWithError("load failed");
        }
        if (outerLogin)
            DBLogout(error);
        // The outermost DBLogout keeps the connection open. Closing it inside the timed part
        // counts the folding of the write-ahead log, as sqlite3_close() does in the bare case. It
        // has to follow DBLogout, because it does nothing while the login depth is above 0.
        dbCloseKeptConnection();
        state.PauseTiming();
        scratch.reset();
        state.ResumeTiming();
    }
    // The rate is taken over CPU time, since no case asks for real time: 3 passes in 1.5 CPU
    // seconds give 3000 / 1.5 = 2000 wizards/s. The reporter's closing lines use real time
    // instead.
    state.counters["wizards/s"] = benchmark::Counter(double(Wizards) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

void BM_WizardSaveLoad(benchmark::State &state)
{
    saveAndLoad(state, false);
}

void BM_WizardSaveLoad_OuterLogin(benchmark::State &state)
{
    saveAndLoad(state, true);
}

// sqlite3_exec() succeeds with SQLITE_OK, sqlite3_step() with SQLITE_ROW or SQLITE_DONE, so one
// test serves both.
void check(int rc, sqlite3 *db, benchmark::State &state)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        state.SkipWithError(sqlite3_errmsg(db));
}

// The same rows written and read with bound parameters on one connection.
void BM_BareSqlite(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto scratch = std::make_unique<Scratch>();
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        // Without SQLITE_OPEN_CREATE the file must already exist; Scratch has made it, with the
        // tables that the statements below are prepared against.
        sqlite3_open_v2(scratch->path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 20000);
        // Gives the log and sync settings the catalog layer works with, so that commits cost
        // alike. The journal mode cannot change inside a transaction, so this comes before the
        // first BEGIN.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt *insertWizard = nullptr, *insertDetail = nullptr, *selectWizard = nullptr,
                     *selectDetail = nullptr;
        // The four statements are compiled once and reused for every wizard, which leaves parsing
        // out of the cost per wizard.
        sqlite3_prepare_v2(db,
                           "insert into Wizard (wzd_id, tree_id, wzd_name, wzd_desc, "
                           "wzd_help, wzd_dtl_count, wzd_addin16, wzd_addin32, wzd_delim_left, "
                           "wzd_delim_right) values (?, -1, ?, ?, '', 1, 0, 0, '<', '>')",
                           -1, &insertWizard, nullptr);
        sqlite3_prepare_v2(db,
                           "insert into WizardDetail (wzd_id, wzd_dtl_seq, wzd_dtl_macro) "
                           "values (?, 1, ?)",
                           -1, &insertDetail, nullptr);
        sqlite3_prepare_v2(db, "select * from Wizard where wzd_id = ?", -1, &selectWizard, nullptr);
        sqlite3_prepare_v2(db,
                           "select wzd_id, wzd_dtl_seq, wzd_dtl_macro from WizardDetail where "
                           "wzd_id = ? order by wzd_id, wzd_dtl_seq",
                           -1, &selectDetail, nullptr);
        for (int i = 0; i < Wizards; ++i) {
            // Ids run from 1001 to 2000 and cannot collide in a new catalog, so no search for a
            // free key is needed.
            const int id = 1001 + i;
            const QByteArray name = u"Wizard %1"_s.arg(i).toUtf8();
            const QByteArray text = benchWizardText(i).toUtf8();
            check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, state);
            sqlite3_bind_int(insertWizard, 1, id);
            // SQLITE_STATIC makes SQLite keep the pointer without a copy, so `name` and `text`
            // must live until their statements have been stepped. A reset keeps the old binding,
            // but the next pass binds anew before it steps.
            sqlite3_bind_text(insertWizard, 2, name.constData(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_text(insertWizard, 3, "Benchmark wizard", -1, SQLITE_STATIC);
            check(sqlite3_step(insertWizard), db, state);
            // A stepped statement takes no new bindings until it is reset.
            sqlite3_reset(insertWizard);
            sqlite3_bind_int(insertDetail, 1, id);
            sqlite3_bind_text(insertDetail, 2, text.constData(), int(text.size()), SQLITE_STATIC);
            check(sqlite3_step(insertDetail), db, state);
            sqlite3_reset(insertDetail);
            check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, state);

            sqlite3_bind_int(selectWizard, 1, id);
            while (sqlite3_step(selectWizard) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_text(selectWizard, 2));
            sqlite3_reset(selectWizard);
            sqlite3_bind_int(selectDetail, 1, id);
            QString back;
            // Columns count from 0, so 2 is wzd_dtl_macro. Rows arrive in sequence order and are
            // joined; here each wizard has just one.
            while (sqlite3_step(selectDetail) == SQLITE_ROW)
                back += QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(selectDetail, 2)));
            sqlite3_reset(selectDetail);
            benchmark::DoNotOptimize(back);
        }
        // sqlite3_close() refuses to close while a statement is left unfinalized. A statement that
        // failed to prepare is null, which sqlite3_finalize() accepts.
        for (sqlite3_stmt *s : {insertWizard, insertDetail, selectWizard, selectDetail})
            sqlite3_finalize(s);
        sqlite3_close(db);
        state.PauseTiming();
        scratch.reset();
        state.ResumeTiming();
    }
    state.counters["wizards/s"] = benchmark::Counter(double(Wizards) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

} // namespace

// The reporter relies on the millisecond unit: the adjusted time it reads comes in the unit set
// here, and it multiplies by 1000 to print microseconds.
BENCHMARK(BM_BareSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WizardSaveLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WizardSaveLoad_OuterLogin)->Unit(benchmark::kMillisecond)->MinTime(2.0);

namespace {

// The console's report, then each case's time per wizard beside bare SQLite's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // OO_None turns off the console's colours and tabular counters.
    RatioReporter()
        : ConsoleReporter(OO_None)
    {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // Leaves out failed runs and the aggregates, such as mean and median, that repetitions
            // add. A pass of 250 ms is stored as 0.25 ms per wizard.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_perWizard.emplace_back(run.run_name.function_name,
                                         run.GetAdjustedRealTime() / Wizards);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Stays 0 when the bare case was filtered out or failed, and then no ratio is printed. A
        // first pass finds it, so the order of the cases does not matter.
        double bare = 0;
        for (const auto &[name, time] : m_perWizard) {
            if (name == "BM_BareSqlite")
                bare = time;
        }
        // With 0.1 ms for bare SQLite, a case at 0.25 ms prints 250.0 us and 2.50x.
        for (const auto &[name, time] : m_perWizard) {
            std::printf("%-32s %9.1f us per wizard", name.c_str(), time * 1000);
            if (bare > 0)
                std::printf("  %6.2fx bare SQLite", time / bare);
            std::printf("\n");
        }
    }

private:
    std::vector<std::pair<std::string, double>> m_perWizard; // milliseconds
};

} // namespace

int main(int argc, char **argv)
{
    RatioReporter reporter;
    return runBenchmarks(argc, argv, &reporter);
}
