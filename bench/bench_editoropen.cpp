// A wizard of 1 MB opened in the development window, on the offscreen platform: the time from
// the window's load (the wizard read from the catalog, its text put into the text area) to
// the window coloured and painted once, for the text in lines of code length and on one line
// (a line that long is shown plain).
//
//   build/bench/bench_editoropen

#include "core/catalogdb.h"
#include "core/catalogschema.h"
#include "core/wizardrecord.h"
#include "editor/editorprocess.h"
#include "editor/ui/frmcreatewiz.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype WizardSize = 1'000'000;

// Wizard text of WizardSize characters (CR LF line breaks), in lines of about 60 characters
// or on one line.
QString wizardText(bool oneLine)
{
    const QString statement = u"<IF> Extras = \"Beep\" THEN Beep: "_s;
    QString text;
    text.reserve(WizardSize + statement.size());
    while (text.size() < WizardSize) {
        text += statement;
        if (!oneLine && text.size() % 60 < statement.size())
            text += u"\r\n"_s;
    }
    text.truncate(WizardSize);
    return text;
}

// A catalog in a scratch folder holding the two wizards, with the settings store beside it.
struct Scratch
{
    QTemporaryDir dir;
    qint32 lines = 0;
    qint32 oneLine = 0;

    Scratch()
    {
        qputenv("XDG_CONFIG_HOME", dir.filePath(u"config"_s).toLocal8Bit());
        const QString path = dir.filePath(u"bench.mdb"_s);
        QString error;
        if (!catalogCreate(path, error))
            qFatal("%s", qPrintable(error));
        dbReset();
        DBInit(error);
        dbSetDatabaseName(path);
        lines = store(u"Lines"_s, wizardText(false));
        oneLine = store(u"One line"_s, wizardText(true));
    }

    static qint32 store(const QString &name, const QString &text)
    {
        WizardRecord wizard;
        wizard.Name = name;
        wizard.Text = text;
        wizard.LeftDelimiter = u"<"_s;
        wizard.RightDelimiter = u">"_s;
        bool cancelled = false;
        QString error;
        if (!WizardSave(wizard, 0, cancelled, error))
            qFatal("%s", qPrintable(error));
        return wizard.ID;
    }
};

Scratch *g_scratch = nullptr;

void openWizard(benchmark::State &state, bool oneLine)
{
    editorProcess().wizardKeyToOpen = oneLine ? g_scratch->oneLine : g_scratch->lines;
    for (auto _ : state) {
        auto window = std::make_unique<frmCreateWiz>();
        window->show();
        // What the event loop does before the first paint: the colouring of the text.
        QCoreApplication::processEvents();
        window->grab();
        state.PauseTiming();
        if (!window->loaded() || window->txtWizard()->document()->isEmpty())
            state.SkipWithError("the wizard is not in the window");
        window->hide();
        window.reset();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Scratch scratch;
    g_scratch = &scratch;

    for (bool oneLine : {false, true}) {
        benchmark::RegisterBenchmark(
            oneLine ? "BM_OpenWizard/OneLine" : "BM_OpenWizard/ManyLines",
            [oneLine](benchmark::State &state) { openWizard(state, oneLine); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
