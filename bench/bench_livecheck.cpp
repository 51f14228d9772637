// The live check of the development window over a wizard of 1 MB (definitions, names in the
// text, a block every few lines, the fault at its end so that every line is read): one compile
// on the calling thread, one background check from the pause's end to its result, and the
// time from a key to its repaint in the text area while a background compile runs, beside the
// same key with no compile running. On the offscreen platform, over a catalog of its own.
//
//   build/bench/bench_livecheck

#include "support/testcatalog.h"

#include "core/crlf.h"
#include "core/messagebox.h"
#include "core/ui/textboxes.h"
#include "editor/livecheck.h"
#include "editor/ui/frmcreatewiz.h"
#include "editor/ui/livecheckmark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype WizardSize = 1'000'000;

QString wizardText() // as stored
{
    const QString head = u"<PROMPT> YN,Debug,\"Debug?\",Yes\r\n<DEFINE> Proc = \"Main\"\r\n"_s;
    const QString lines = u"Sub <Proc>()\r\n<IF> Debug THEN\r\n    Trace \"<Proc>\"\r\n<ENDIF>\r\n"
                          u"    Call Work(1, 2)\r\nEnd Sub\r\n"_s;
    QString text = head;
    text.reserve(WizardSize + lines.size());
    while (text.size() < WizardSize)
        text += lines;
    return text + u"<ENDIF>\r\n"_s;
}

LiveCheckInput wizardInput()
{
    return {wizardText(), u"<"_s, u">"_s, u"Big"_s, QString()};
}

class QuietMessages : public MessagePresenter
{
public:
    int present(const QString &, int buttons, const QString &) override
    {
        return messageDefaultResponse(buttons);
    }
};

void compileOnce(benchmark::State &state)
{
    const LiveCheckInput input = wizardInput();
    for (auto _ : state) {
        const LiveCheckResult r = compileWizard(input);
        if (r.ok || r.errorOffset < input.text.size() - 10)
            state.SkipWithError("the fault at the end was not found");
    }
    state.counters["chars"] = double(input.text.size());
}

void backgroundCheck(benchmark::State &state)
{
    const LiveCheckInput input = wizardInput();
    LiveCheck check([&input] { return std::optional<LiveCheckInput>(input); });
    bool done = false;
    QObject::connect(&check, &LiveCheck::checked,
                     [&done](const LiveCheckResult &) { done = true; });
    for (auto _ : state) {
        check.stop(); // the same input is compiled again
        done = false;
        check.checkNow();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// x and Backspace in turn in the middle of the text, each with the repaint it asks for.
void keyToPaint(benchmark::State &state, bool compiling)
{
    frmCreateWiz window;
    window.resize(800, 600);
    QPlainTextEdit *box = window.txtWizard();
    setBoxText(box, toWidgetText(wizardText()));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("the window is not shown");
    LiveCheck &check = window.findChild<LiveCheckMark *>(u"LiveCheck"_s)->check();
    check.setPause(1'000'000); // the compiles are started here
    box->setFocus();
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(box->document()->characterCount() / 2);
    box->setTextCursor(cursor);
    box->centerCursor();
    QCoreApplication::processEvents();
    bool typed = false;
    qint64 whileCompiling = 0;
    qint64 keys = 0;
    for (auto _ : state) {
        if (compiling && !check.busy()) {
            state.PauseTiming();
            check.stop();
            check.checkNow();
            state.ResumeTiming();
        }
        QTest::keyClick(box, typed ? Qt::Key_Backspace : Qt::Key_X);
        typed = !typed;
        QCoreApplication::processEvents(); // the repaint the key asks for
        ++keys;
        if (check.busy())
            ++whileCompiling;
    }
    check.stop();
    state.counters["keysWhileCompiling"] = double(whileCompiling) / double(qMax<qint64>(1, keys));
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestCatalog catalog;
    QuietMessages quiet;
    setMessagePresenter(&quiet);
    benchmark::RegisterBenchmark("BM_LiveCheck/CompileOnce", compileOnce)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LiveCheck/Background", backgroundCheck)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_LiveCheck/KeyToPaint/Idle",
                                 [](benchmark::State &s) { keyToPaint(s, false); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_LiveCheck/KeyToPaint/Compiling",
                                 [](benchmark::State &s) { keyToPaint(s, true); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setMessagePresenter(nullptr);
    return 0;
}
