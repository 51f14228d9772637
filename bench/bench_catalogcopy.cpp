// Copying a folder with DBCopyNode over a real catalog: 100 subfolders holding 1,000 wizards of
// 4 KB text between them. Each repetition copies into a new, empty target folder.
//
//   build/bench/bench_catalogcopy

#include "benchcatalog.h"
#include "library/catalogcopy.h"

#include "core/catalogdb.h"
#include "core/treeclass.h"
#include "core/wizardrecord.h"
#include "support/testcatalog.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Subfolders = 100;
constexpr int WizardsPerFolder = 10;
constexpr int TextLength = 4096;
// The subfolders take the keys that follow, 5001 to 5100, so that whole range must be free in the
// catalog.
constexpr qint32 SourceKey = 5000;

// Stores the folder rows first, then all wizard rows through one statement list; false as soon as
// either step fails.
bool storeSource()
{
    QList<TreeClass> folders;
    TreeClass source;
    source.ID = SourceKey;
    source.ParentID = RootFolderID;
    source.Name = u"Source"_s;
    folders.append(source);
    for (int i = 0; i < Subfolders; ++i) {
        TreeClass folder;
        folder.ID = SourceKey + 1 + i;
        folder.ParentID = SourceKey;
        folder.Name = u"Folder %1"_s.arg(i);
        folders.append(folder);
    }
    if (!storeFolderRows(folders))
        return false;
    const QString text = QString(TextLength, u'x');
    StatementList statements;
    // Counted up in the inner loop and not reset per folder, so the ids run on from 100000 to
    // 100999 and stay unique.
    int id = 100000;
    for (int i = 0; i < Subfolders; ++i) {
        for (int w = 0; w < WizardsPerFolder; ++w, ++id) {
            // The count of 1 in wzd_dtl_count matches the single WizardDetail row, sequence 1,
            // added below for the same id.
            statements.add(u"Insert into Wizard (wzd_id, tree_id, wzd_name, wzd_desc, "
                           "wzd_dtl_count) values (%1, %2, %3, 'A wizard', 1)"_s.arg(id)
                               .arg(SourceKey + 1 + i)
                               .arg(DBQuote(u"Wizard %1"_s.arg(w))));
            statements.add(u"Insert into WizardDetail (wzd_id, wzd_dtl_seq, wzd_dtl_macro) "
                           "values (%1, 1, "_s.arg(id)
                           + wizardPieceLiteral(text) + u')');
        }
    }
    QString error;
    if (!DBExecute(statements, error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

void copyFolderOf1000Wizards(benchmark::State &state)
{
    // Static, because this function is entered anew for each repetition: the catalog and its
    // source are set up once, and the catalog has to exist before storeSource writes to it.
    static TestCatalog catalog;
    static const bool stored = storeSource();
    if (!stored)
        state.SkipWithError("source not stored");
    // Goes on counting across repetitions, so the targets are named Target 1 to Target 7.
    static int copies = 0;
    for (auto _ : state) {
        // Making the empty target folder is kept out of the measured time; only DBCopyNode is
        // measured.
        state.PauseTiming();
        const qint32 target = storeFolder(RootFolderID, u"Target %1"_s.arg(++copies));
        state.ResumeTiming();
        QString error;
        if (!DBCopyNode(SourceKey, target, error))
            state.SkipWithError(qPrintable(error));
    }
}

} // namespace

// One copy per repetition gives seven separate timings, of which only the aggregates are printed.
BENCHMARK(copyFolderOf1000Wizards)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
