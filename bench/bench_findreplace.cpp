// Find and Replace All over a wizard of 1 MB in lines of code, a match about every 30
// characters: the search rules alone (every match found one after the other; Replace All
// with the text it gives), and Replace All through the dialog into the development window's
// text area, on the offscreen platform, up to the text area holding the result.
//
//   build/bench/bench_findreplace

#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/ui/textboxes.h"
#include "editor/textsearch.h"
#include "editor/ui/frmcreatewiz.h"
#include "editor/ui/frmfindreplace.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype WizardSize = 1'000'000;

QString wizardText()
{
    const QString statement = u"    Call <ProcName>(<Arg>)\r\n"_s;
    QString text;
    text.reserve(WizardSize + statement.size());
    while (text.size() < WizardSize)
        text += statement;
    text.truncate(WizardSize);
    return text;
}

// Answers every message at once.
class QuietMessages : public MessagePresenter
{
public:
    int present(const QString &, int buttons, const QString &) override
    {
        return messageDefaultResponse(buttons);
    }
};

void findEveryMatch(benchmark::State &state)
{
    const QString text = wizardText();
    qsizetype found = 0;
    for (auto _ : state) {
        found = 0;
        TextRange at;
        for (FindStep step;
             (step = findAfter(text, at, u"procname"_s, false)).end == FindEnd::Found;
             at = step.selection)
            ++found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = double(found);
}

void replaceAllRules(benchmark::State &state)
{
    const QString text = wizardText();
    qsizetype count = 0;
    for (auto _ : state) {
        const ReplaceAllResult r = replaceAll(text, {}, u"procname"_s, u"Routine"_s, false);
        count = r.replaced.size();
        benchmark::DoNotOptimize(r.text.size());
    }
    state.counters["replaced"] = double(count);
}

void replaceAllInTheTextArea(benchmark::State &state)
{
    const QString text = toWidgetText(wizardText());
    frmCreateWiz window;
    for (auto _ : state) {
        state.PauseTiming();
        setBoxText(window.txtWizard(), text);
        auto *dialog = new frmFindReplace(&window);
        dialog->ReplaceMode = true;
        dialog->Parent = &window;
        dialog->show();
        dialog->findChild<QLineEdit *>(u"txtFind"_s)->setText(u"procname"_s);
        dialog->findChild<QLineEdit *>(u"txtReplace"_s)->setText(u"Routine"_s);
        QPushButton *replaceAll = dialog->findChild<QPushButton *>(u"cmdAction(2)"_s);
        state.ResumeTiming();
        replaceAll->click();
        state.PauseTiming();
        if (boxText(window.txtWizard()->document()).contains(u"ProcName"_s))
            state.SkipWithError("a match is left");
        dialog->CloseWindow();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir config; // the dialog keeps its texts in the settings store
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QuietMessages quiet;
    setMessagePresenter(&quiet);
    benchmark::RegisterBenchmark("BM_FindEveryMatch", findEveryMatch)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReplaceAll/Rules", replaceAllRules)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReplaceAll/TextArea", replaceAllInTheTextArea)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setMessagePresenter(nullptr);
    return 0;
}
