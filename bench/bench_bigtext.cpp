// A result of 10 MB in the results window, on the offscreen platform: the time from the
// engine's hand-off to the window painted once, for the result on one line and on lines of
// code length; then, with the one-line result shown, a key typed at the end of the line and
// one typed in its middle in overwrite mode, each with the repaint that follows, and Copy of
// the whole result; and the page layout of a long one-line text printed (the lines cut and
// measured, onto a surface that only counts them).
//
//   build/bench/bench_bigtext

#include "core/insertmode.h"
#include "core/printoptions.h"
#include "core/ui/pageprinter.h"
#include "engine/ui/enginewindows.h"
#include "engine/ui/frmresults.h"
#include "engine/wizardclass.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype ResultSize = 10'000'000;

// A result of ResultSize characters of code: one line, or lines of about 60 characters
// (stored text, CR LF breaks).
QString result(bool oneLine)
{
    const QString statement = u"Call Initialise(Me, \"Text\", 42): "_s;
    QString text;
    text.reserve(ResultSize + statement.size());
    while (text.size() < ResultSize) {
        text += statement;
        if (!oneLine && text.size() % 60 < statement.size())
            text += u"\r\n"_s;
    }
    text.truncate(ResultSize);
    return text;
}

// A run's results window holding `text`, shown as the engine shows it.
struct ResultsRun
{
    std::unique_ptr<WizardClass> engine = std::make_unique<WizardClass>();
    EngineWindows *windows = EngineWindows::attach(*engine);

    explicit ResultsRun(const QString &text)
    {
        ResultsHandoff handoff;
        handoff.text = text;
        handoff.caption = u"'Big' - Results"_s;
        handoff.wizardName = u"Big"_s;
        windows->resultsOpened(*engine, handoff);
    }
    frmResults *window() const { return windows->results(); }
};

void showResult(benchmark::State &state, bool oneLine)
{
    const QString text = result(oneLine);
    for (auto _ : state) {
        ResultsRun run(text);
        run.window()->grab();
        state.PauseTiming();
        if (run.window()->txtWizard()->document()->isEmpty())
            state.SkipWithError("the result is not in the window");
        run.engine.reset();
        state.ResumeTiming();
    }
}

// A key typed into the one-line result of the shown window, at the end of the line or in its
// middle, and painted.
void typeInLongLine(benchmark::State &state, bool atEnd, bool insert)
{
    ResultsRun run(result(true));
    QPlainTextEdit *box = run.window()->txtWizard();
    box->setFocus();
    QTextCursor cursor = box->textCursor();
    if (atEnd)
        cursor.movePosition(QTextCursor::End);
    else
        cursor.setPosition(int(ResultSize / 2));
    box->setTextCursor(cursor);
    setInsertMode(insert);
    run.window()->grab();
    for (auto _ : state) {
        QTest::keyClick(box, Qt::Key_X);
        run.window()->grab();
    }
    setInsertMode(true);
}

void copyResult(benchmark::State &state)
{
    ResultsRun run(result(true));
    for (auto _ : state)
        run.window()->menuItem(frmResults::Copy)->trigger();
}

// A page that measures text as the screen font does and keeps nothing.
class CountingSurface : public PrintSurface
{
public:
    QSizeF pageSize() const override { return {12000, 16000}; }
    bool portrait() const override { return true; }
    double textWidth(const QString &text, const QFont &font) const override
    {
        return QFontMetricsF(font).horizontalAdvance(text) * 15;
    }
    double textHeight(const QString &, const QFont &font) const override
    {
        return QFontMetricsF(font).height() * 15;
    }
    void drawText(double, double, const QString &, const QFont &) override { ++lines; }
    void newPage() override {}
    qint64 lines = 0;
};

void printLongLine(benchmark::State &state)
{
    const QString text = result(true).left(state.range(0));
    const PrintOptions options;
    for (auto _ : state) {
        CountingSurface surface;
        PagePrinter printer(surface);
        PageLayout layout;
        PageSetup(layout, printer, u"Title"_s, options);
        PrintWrapped(layout, printer, text, options);
        benchmark::DoNotOptimize(surface.lines);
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

    for (bool oneLine : {true, false}) {
        benchmark::RegisterBenchmark(
            oneLine ? "BM_ShowResult/OneLine" : "BM_ShowResult/ManyLines",
            [oneLine](benchmark::State &state) { showResult(state, oneLine); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_KeyInLongLine/AtTheEnd", [](benchmark::State &state) {
        typeInLongLine(state, true, true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "BM_KeyInLongLine/InTheMiddleOverwriting",
        [](benchmark::State &state) { typeInLongLine(state, false, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CopyLongLine", copyResult)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PrintLongLine", printLongLine)
        ->Arg(20'000)
        ->Arg(ResultSize)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
