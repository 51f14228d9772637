// The colouring of wizard text in the editor's text box, on the offscreen platform, for a
// wizard of 1 MB: lines of code with items, lines of 64 000 characters, or one line. The cut
// of every line into spans alone; the first colouring of the whole text; and a key typed in
// the middle of the text (x, then Backspace, in turn), alone and with the repaint it asks for,
// with and without the highlighter, whose difference is the colouring's cost per key.
//
//   build/bench/bench_colouring

#include "core/ui/textboxes.h"
#include "editor/ui/wizardhighlighter.h"
#include "editor/wizardcolouring.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype WizardSize = 1'000'000;

// A procedure template: declarations, a condition, names, comments, doubled and stray
// delimiters.
const QString procedure = uR"(<PROMPT> FB,ProcName,"Name of the procedure?","Main"
<PROMPT> YN,Overwrite,"Overwrite it?",No
<IF> Scope = "Private" AND NOT Overwrite THEN
Private Sub <ProcName>(ByVal <ArgName> As <ArgType>)
<ELSE>
Public Sub <ProcName>()
<ENDIF>
    ' <Description>
<'> the loop over the items
    Dim i As Integer
    For i = 1 To <Count>
        If i << <Limit> Then Call <ProcName>_Step(i, "<Text>")
    Next i
End Sub

)"_s;

// One line of code and items, repeated.
const QString statement = uR"(x = <Name> + <Other> & "text" : If a << b Then <DATE> )"_s;

// WizardSize characters of the templates: lines of code, or lines of `lineLength`.
QString wizard(qsizetype lineLength)
{
    QString text;
    text.reserve(WizardSize + procedure.size());
    if (lineLength == 0) {
        while (text.size() < WizardSize)
            text += procedure;
    } else {
        while (text.size() < WizardSize) {
            text += statement;
            if (text.size() % lineLength < statement.size())
                text += u'\n';
        }
    }
    text.truncate(WizardSize);
    return text;
}

const char *nameOf(qsizetype lineLength)
{
    switch (lineLength) {
    case 0:
        return "LinesOfCode";
    case 64'000:
        return "LinesOf64k";
    default:
        return "OneLineOf1M";
    }
}

void colourLines(benchmark::State &state, qsizetype lineLength)
{
    const QStringList lines = wizard(lineLength).split(u'\n');
    const QString left = u"<"_s;
    const QString right = u">"_s;
    for (auto _ : state) {
        qsizetype spans = 0;
        for (const QString &line : lines)
            spans += colourLine(line, left, right).size();
        benchmark::DoNotOptimize(spans);
    }
    state.SetBytesProcessed(state.iterations() * WizardSize * 2);
}

void firstColouring(benchmark::State &state, qsizetype lineLength)
{
    WizardTextBox box;
    setBoxText(&box, wizard(lineLength));
    auto *highlighter = new WizardHighlighter(box.document());
    for (auto _ : state)
        highlighter->setDelimiters(u"<"_s, u">"_s); // colours the whole text each time
}

void keystroke(benchmark::State &state, qsizetype lineLength, bool coloured, bool repaint)
{
    const QString text = wizard(lineLength);
    WizardTextBox box;
    box.resize(800, 600);
    setBoxText(&box, text);
    if (coloured)
        (new WizardHighlighter(box.document()))->setDelimiters(u"<"_s, u">"_s);
    box.show();
    box.setFocus();
    if (!QTest::qWaitForWindowExposed(&box))
        state.SkipWithError("the text box is not shown");
    // In the middle of the text, before a name: the colours of the line around change.
    const qsizetype at = text.indexOf(u"<"_s, WizardSize / 2);
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(boxPosition(box.document(), at + 1));
    box.setTextCursor(cursor);
    box.centerCursor();
    QCoreApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        QTest::keyClick(&box, typed ? Qt::Key_Backspace : Qt::Key_X);
        typed = !typed;
        if (repaint)
            QCoreApplication::processEvents(); // the repaint the key asks for
    }
    if (boxText(box.document()).size() != text.size() + (typed ? 1 : 0))
        state.SkipWithError("the keys did not reach the text");
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.filePath(u"config"_s).toLocal8Bit());
    QApplication app(argc, argv);

    for (qsizetype lineLength : {qsizetype(0), qsizetype(64'000), WizardSize}) {
        const std::string name = nameOf(lineLength);
        benchmark::RegisterBenchmark(("BM_ColourLines/" + name).c_str(), [=](benchmark::State &s) {
            colourLines(s, lineLength);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FirstColouring/" + name).c_str(),
                                     [=](benchmark::State &s) { firstColouring(s, lineLength); })
            ->Unit(benchmark::kMillisecond);
        for (bool repaint : {false, true}) {
            for (bool coloured : {false, true}) {
                const std::string what = std::string(repaint ? "/Repainted" : "/KeyOnly")
                                         + (coloured ? "/Coloured" : "/Plain");
                benchmark::RegisterBenchmark(
                    ("BM_Keystroke/" + name + what).c_str(),
                    [=](benchmark::State &s) { keystroke(s, lineLength, coloured, repaint); })
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
