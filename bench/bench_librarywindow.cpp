// The library window on the offscreen platform: the time from its creation to its first paint
// (the window made, loaded from the catalog and the settings, shown and painted once), over
// the starter catalog and over a catalog of 10,000 wizards in one folder, which the window
// shows at its start as the folder of the last run.
//
//   build/bench/bench_librarywindow

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/catalogschema.h"
#include "core/settings.h"
#include "library/mylist.h"
#include "library/ui/frmlibrary.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int ManyWizards = 10'000;

// A catalog with one folder of `count` wizards; the folder's key, or 0.
qint32 makeLargeCatalog(const QString &path, int count)
{
    QString error;
    if (!catalogCreate(path, error))
        return 0;
    dbSetDatabaseName(path);
    TreeClass folder;
    folder.ParentID = RootFolderID;
    folder.Name = u"Many"_s;
    if (!DBCreateFolder(error, folder))
        return 0;
    StatementList statements;
    for (int i = 0; i < count; ++i) {
        statements.add(u"Insert into Wizard (wzd_id, tree_id, wzd_name, wzd_desc) values "
                       "(%1, %2, 'Wizard number %3', 'What wizard %3 generates')"_s.arg(1001 + i)
                           .arg(folder.ID)
                           .arg(i));
    }
    if (!DBExecute(statements, error))
        return 0;
    return folder.ID;
}

void firstPaint(benchmark::State &state, const QString &catalog, qint32 folder, int wizards)
{
    dbSetDatabaseName(catalog);
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, catalog);
    for (auto _ : state) {
        state.PauseTiming();
        deleteSetting(appKey(), u"Directory"_s);
        saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(folder));
        state.ResumeTiming();
        auto *window = new frmLibrary;
        if (!window->load()) {
            state.SkipWithError("the window did not load");
            delete window;
            break;
        }
        window->show();
        window->grab();
        state.PauseTiming();
        if (window->listModel().rowCount() != wizards)
            state.SkipWithError("the list does not show the folder's wizards");
        window->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.filePath(u"config"_s).toLocal8Bit());
    QApplication app(argc, argv);
    AppInit();
    QString error;
    DBInit(error);

    const QString starter = scratch.filePath(u"KVRN97.MDB"_s);
    QFile::copy(QCoreApplication::applicationDirPath() + u"/../bin/KVRN97.MDB"_s, starter);
    QFile::setPermissions(starter, QFile::ReadOwner | QFile::WriteOwner);
    const QString large = scratch.filePath(u"LARGE.MDB"_s);
    const qint32 many = makeLargeCatalog(large, ManyWizards);

    // The starter catalog opens at its root, which holds no wizard.
    benchmark::RegisterBenchmark("BM_LibraryFirstPaint/StarterCatalog",
                                 [&](benchmark::State &state) {
                                     if (!QFile::exists(starter))
                                         state.SkipWithError("no starter catalog");
                                     firstPaint(state, starter, 0, 0);
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LibraryFirstPaint/TenThousandWizardsInOneFolder",
                                 [&](benchmark::State &state) {
                                     if (many == 0)
                                         state.SkipWithError("the large catalog was not made");
                                     firstPaint(state, large, many, ManyWizards);
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
