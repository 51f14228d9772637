// The library's folder outline and wizard list over a real catalog: expanding a folder of 500
// subfolders (each with subfolders of its own), sorting a list of 10,000 wizards, and filling
// the list of a folder that holds 10,000 wizards. Each expansion and each fill opens the
// catalog, as a user's action does.
//
//   build/bench/bench_library

#include "benchcatalog.h"
#include "library/mylist.h"
#include "library/myoutline.h"

#include "core/treeclass.h"
#include "support/outlinetestwindow.h"
#include "support/testcatalog.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Each benchmark stores its rows in a TestCatalog of its own, then drives MyOutline or MyList over
// them and checks row counts, so a run that shows too few rows is reported as an error. The keys
// must stay apart: 3000 and 4000 here, 10000 to 10499 for the subfolders, 20000 to 20499 for their
// inner folders.
constexpr int Subfolders = 500;
constexpr int Wizards = 10000;
constexpr qint32 WideKey = 3000;
constexpr qint32 WizardFolderKey = 4000;

void expandFolderOf500(benchmark::State &state)
{
    TestCatalog catalog;
    QList<TreeClass> folders;
    const auto add = [&folders](qint32 id, qint32 parent, const QString &name) {
        TreeClass folder;
        folder.ID = id;
        folder.ParentID = parent;
        folder.Name = name;
        folders.append(folder);
    };
    add(WideKey, RootFolderID, u"Wide"_s);
    for (int i = 0; i < Subfolders; ++i) {
        add(10000 + i, WideKey, u"Sub %1"_s.arg(i));
        add(20000 + i, 10000 + i, u"Inner"_s);
    }
    if (!storeFolderRows(folders))
        state.SkipWithError("folders not stored");
    MyOutline outline;
    TestOutlineWindow window(outline);
    QString error;
    if (!outline.DBUpdateTree(window, MyOutline::RebuildRoot, error, 0))
        state.SkipWithError(qPrintable(error));
    const int row = outline.findFolderRow(WideKey);
    for (auto _ : state) {
        // 502 rows are expected: the 500 subfolders and two rows above them. The inner folders
        // must stay hidden; with them shown the count would be 1002.
        if (!outline.DBUpdateTree(window, MyOutline::ExpandNode, error, row)
            || outline.outlineRowCount() != 2 + Subfolders)
            state.SkipWithError("the folder did not expand");
        // The collapse is untimed and puts the outline back, so the next pass expands a closed
        // folder again at the same row.
        state.PauseTiming();
        outline.DBUpdateTree(window, MyOutline::CollapseNode, error, row);
        state.ResumeTiming();
    }
}

// A folder of 10,000 wizards whose names and descriptions come in different orders.
bool storeManyWizards()
{
    TreeClass folder;
    folder.ID = WizardFolderKey;
    folder.ParentID = RootFolderID;
    folder.Name = u"Many"_s;
    QList<WizardRow> wizards;
    for (int i = 0; i < Wizards; ++i) {
        // 7919 shares no factor with 10000, so each number from 0 to 9999 comes up exactly once,
        // out of order: i = 1 gives 7919, i = 2 gives 15838 % 10000 = 5838.
        const int scrambled = int((qint64(i) * 7919) % Wizards);
        // Descriptions repeat after 977 wizards, so a sort by description meets groups of ten or
        // eleven equal keys.
        wizards.append({100000 + i, WizardFolderKey, u"Wizard %1"_s.arg(scrambled),
                        u"Makes item %1 of the form"_s.arg(i % 977)});
    }
    return storeFolderRows({folder}) && storeWizardRows(wizards);
}

void sortWizardList(benchmark::State &state)
{
    TestCatalog catalog;
    if (!storeManyWizards())
        state.SkipWithError("wizards not stored");
    MyList list;
    QString error;
    if (!list.fill(WizardFolderKey, SortByName, error) || list.rowCount() != Wizards)
        state.SkipWithError(qPrintable(error));
    // Switching the key each time makes every pass reorder the list instead of sorting what is
    // already in order. The time is thus a mean over both sorts.
    for (auto _ : state)
        list.sortBy(list.sortMethod() == SortByName ? SortByDescription : SortByName);
}

void fillWizardList(benchmark::State &state)
{
    TestCatalog catalog;
    if (!storeManyWizards())
        state.SkipWithError("wizards not stored");
    MyList list;
    QString error;
    for (auto _ : state) {
        if (!list.fill(WizardFolderKey, SortByName, error) || list.rowCount() != Wizards)
            state.SkipWithError(qPrintable(error));
    }
}

} // namespace

BENCHMARK(expandFolderOf500)->Unit(benchmark::kMillisecond);
BENCHMARK(sortWizardList)->Unit(benchmark::kMillisecond);
BENCHMARK(fillWizardList)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
