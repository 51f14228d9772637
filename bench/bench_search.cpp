// The library's search over a whole catalog of 10,000 wizards of 4 KB each, beside grep over
// the same texts written as one file each, measured in the same run. With Match Case the
// search compares character for character (grep -rlF); without it, both ignore letter case
// (grep -rliF). Every text is read: the word looked for stands in a few wizards only. The
// search's counter x_grep is its time over grep's. searchWindow is the same search from the
// search window (offscreen), which shows its counts and lets events run after every wizard.
//
//   build/bench/bench_search

#include "library/ui/frmsearch.h"
#include "library/wizardsearch.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/treeclass.h"
#include "core/wizardrecord.h"
#include "support/testcatalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// buildCorpus writes the same texts twice, as catalog rows and as files in one directory per
// folder, and counts those that hold the needle. The three benchmarks must each find that number.
// grepFiles leaves its mean times in g_grepSeconds, where searchCatalog picks them up, so grep has
// to run first.
constexpr int Wizards = 10000;
constexpr int TextBytes = 4096;
constexpr int FoldersOf = 100; // wizards to a folder
constexpr qint32 FirstFolder = 2000;
constexpr qint32 FirstWizard = 100000;
const QString Needle = u"Quillwort"_s;
// Indexes 0, 997, 1994 and so on up to 9970 get the needle, 11 of the 10000.
constexpr int NeedleEvery = 997; // one wizard in so many holds it

// A wizard text of TextBytes characters: lines of words with CR LF, as stored.
QString wizardText(int index, QRandomGenerator &random)
{
    static const QStringList Words
        = {u"Private"_s,    u"Sub"_s,    u"End"_s,     u"Dim"_s,      u"As"_s,      u"String"_s,
           u"<FormName>"_s, u"If"_s,     u"Then"_s,    u"Else"_s,     u"Caption"_s, u"Me."_s,
           u"Load"_s,       u"Unload"_s, u"Integer"_s, u"<Prompt>"_s, u"Call"_s,    u"Text1"_s};
    QString text;
    text.reserve(TextBytes);
    int column = 0;
    // The loop ends at 4080 characters or a little over: the longest word has 10 characters and a
    // line end 2, so the text is at most 4079 + 12 = 4091 long here.
    while (text.size() < TextBytes - 16) {
        const QString &word = Words.at(int(random.bounded(Words.size())));
        text += word;
        column += int(word.size()) + 1;
        if (column > 60) {
            text += u"\r\n"_s;
            column = 0;
        } else {
            text += u' ';
        }
    }
    if (index % NeedleEvery == 0)
        text += Needle;
    // Pads a short text with dots and cuts a long one, so the length is exactly TextBytes. The
    // characters are plain ASCII, hence also 4096 bytes in UTF-8, which buildCorpus relies on when
    // it checks the file write.
    text = text.leftJustified(TextBytes, u'.', true);
    return text;
}

struct Corpus
{
    TestCatalog catalog;
    QTemporaryDir files;
    QString grep;
    bool ok = false;
    int holding = 0; // wizards that hold the needle
};

std::unique_ptr<Corpus> g_corpus;
// Seconds per pass; 0 means that grep has not been measured in that mode.
double g_grepSeconds[2] = {0, 0}; // without and with Match Case

bool buildCorpus(Corpus &corpus)
{
    corpus.grep = QStandardPaths::findExecutable(u"grep"_s);
    if (!corpus.catalog.isValid() || !corpus.files.isValid() || corpus.grep.isEmpty())
        return false;
    QList<TreeClass> folders;
    for (int f = 0; f < Wizards / FoldersOf; ++f) {
        TreeClass folder;
        folder.ID = FirstFolder + f;
        folder.ParentID = RootFolderID;
        folder.Name = u"Folder %1"_s.arg(f, 3, 10, QChar(u'0'));
        folders.append(folder);
        if (!QDir(corpus.files.path()).mkdir(folder.Name))
            return false;
    }
    QList<WizardRow> rows;
    StatementList pieces;
    // The fixed seed gives the same texts in every run, and one generator for the whole loop makes
    // them differ from wizard to wizard.
    QRandomGenerator random(97);
    for (int i = 0; i < Wizards; ++i) {
        const qint32 id = FirstWizard + i;
        // Wizard 250 goes to folder 2: key 100250 under folder 2002, and file "Folder 002/Wizard
        // 00250.txt".
        const int f = i / FoldersOf;
        const QString name = u"Wizard %1"_s.arg(i, 5, 10, QChar(u'0'));
        rows.append({id, FirstFolder + f, name, QString()});
        const QString text = wizardText(i, random);
        // Counted from the finished text, after padding and cutting, so the expected number
        // follows what is really stored.
        if (text.contains(Needle))
            ++corpus.holding;
        pieces.add(u"Insert into WizardDetail (wzd_id, wzd_dtl_seq, wzd_dtl_macro) values ("_s
                   + QString::number(id) + u",1,"_s + wizardPieceLiteral(text) + u')');
        QFile file(corpus.files.path() + u'/' + folders.at(f).Name + u'/' + name + u".txt"_s);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) != TextBytes)
            return false;
    }
    QString error;
    // Only DBExecute fills error; when one of the two store calls fails, the warning is an empty
    // line.
    if (!storeFolderRows(folders) || !storeWizardRows(rows) || !DBExecute(pieces, error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

void grepFiles(benchmark::State &state)
{
    if (!g_corpus->ok) {
        state.SkipWithError("no corpus");
        return;
    }
    const bool matchCase = state.range(0) != 0;
    const QStringList args = {matchCase ? u"-rlF"_s : u"-rliF"_s, Needle, g_corpus->files.path()};
    double total = 0;
    for (auto _ : state) {
        // Timed by hand as well, because searchCatalog needs the mean later. Starting the process
        // and reading its output are included, checking the output is not.
        const auto start = std::chrono::steady_clock::now();
        QProcess grep;
        grep.start(g_corpus->grep, args);
        grep.waitForFinished(-1);
        const QByteArray out = grep.readAllStandardOutput();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // With -l grep prints one line per matching file, so the line ends are the number of files
        // found.
        if (out.count('\n') != g_corpus->holding)
            state.SkipWithError("grep found another number of files");
    }
    // The library may call this function several times with growing iteration counts; the last
    // call's mean is the one that stays.
    g_grepSeconds[matchCase ? 1 : 0] = total / double(state.iterations());
}

void searchCatalog(benchmark::State &state)
{
    if (!g_corpus->ok) {
        state.SkipWithError("no corpus");
        return;
    }
    const bool matchCase = state.range(0) != 0;
    WizardSearch::Options options;
    // Without Match Case the needle goes in as "quillwort", which no text contains in that form,
    // so the hits depend on letter case being ignored.
    options.text = heldSearchText(matchCase ? Needle : Needle.toLower(), matchCase);
    options.caseSensitive = matchCase;
    // Needed because the wizards lie in folders below the root, where the search starts.
    options.includeSubfolders = true;
    options.field = SearchField::WizardText;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int hits = 0;
        WizardSearch search(options, [&hits](const SearchHit &) { ++hits; });
        QString error;
        const bool ended = search.DBSearchTree(RootFolderID, catalogRootName(), error);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The searched count proves that all 10000 wizards were visited, which the few hits alone
        // could not show.
        if (!ended || hits != g_corpus->holding || search.searchedCount() != Wizards)
            state.SkipWithError(qPrintable(u"the search went wrong: "_s + error));
    }
    // Stays 0 if a filter left grep out, and then no ratio is given. A search of 0.5 s against
    // 0.25 s for grep gives 2.
    const double grep = g_grepSeconds[matchCase ? 1 : 0];
    if (grep > 0)
        state.counters["x_grep"] = total / double(state.iterations()) / grep;
}

void searchWindow(benchmark::State &state)
{
    if (!g_corpus->ok) {
        state.SkipWithError("no corpus");
        return;
    }
    frmSearch window;
    window.TreeID = RootFolderID;
    window.show();
    // The controls are found by object name; a renamed control makes findChild return null.
    window.findChild<QLineEdit *>(u"txtSearch"_s)->setText(Needle);
    window.findChild<QCheckBox *>(u"chkMatchCase"_s)->setChecked(true);
    window.findChild<QRadioButton *>(u"optScope(2)"_s)->setChecked(true);
    window.findChild<QRadioButton *>(u"optLookIn(0)"_s)->setChecked(true);
    auto *hits = window.findChild<QListWidget *>(u"lResults"_s);
    for (auto _ : state) {
        window.press(frmSearch::Search);
        // Read straight after press, so the search has to be finished when press returns, and the
        // list must not keep rows of an earlier pass.
        if (hits->count() != g_corpus->holding)
            state.SkipWithError("the window found another number of wizards");
    }
}

} // namespace

// Benchmarks run in the order registered here, grep before the search. Real time is used because
// grep works in a process of its own, whose CPU time is not counted in this one.
BENCHMARK(grepFiles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(searchCatalog)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(searchWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Set before the build, since the benchmarks read g_corpus->ok even when building fails.
    g_corpus = std::make_unique<Corpus>();
    g_corpus->ok = buildCorpus(*g_corpus);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Freed while the QApplication still exists, rather than after main with the other globals.
    g_corpus.reset();
    return 0;
}
