// kvrnrun: runs a wizard without windows, answering its questions from a script: a catalog
// wizard by its path, or a wizard's text from a file (--text), with the answers from a file
// (--answers) and the outcome as text or JSON (--json). description() below spells out the
// whole command line and heads the help.

#include "resultwriter.h"
#include "runreport.h"
#include "wizardinput.h"

#include "tools/toolcommandline.h"

#include "engine/answerscript.h"
#include "engine/wizardclass.h"

#include "core/appinit.h"
#include "core/catalogdb.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The command line as readOptions() leaves it. An empty optional stands for an option that was not
// given, so main can choose the fallback; left and right need none, since the parser supplies <
// and > for them.
struct Options
{
    std::optional<QString> catalog;
    std::optional<QString> answers;
    std::optional<QString> textFile;
    QString left;
    QString right;
    std::optional<QString> name;
    std::optional<QString> notes;
    QString catalogPath;
    bool json = false;
    bool compile = false;
};

QString description()
{
    // This synopsis is kept by hand beside the option list of addOptions(), so a new option has to
    // be entered in both.
    return u"Runs a wizard without windows, answering its questions from a script.\n\n"
           "kvrnrun [--catalog FILE] [--json] [--answers FILE] [--compile] CATALOG-PATH\n"
           "kvrnrun [--catalog FILE] [--json] [--answers FILE] [--compile]\n"
           "        --text FILE [--left L] [--right R] [--name NAME] [--notes TEXT]\n\n"
           "Answers, one a line: next [VALUE], done [VALUE], back, start, cancel, close.\n"
           "Exit status: 0 when the run succeeds, 1 when it fails, 2 for a usage error."_s;
}

void addOptions(ToolCommandLine &cli)
{
    cli.addOptions({
        {u"catalog"_s,
         u"Takes FILE as the catalog of this run instead of the one of the settings."_s, u"FILE"_s},
        {u"json"_s, u"Prints one JSON object that describes the run."_s},
        {u"answers"_s, u"Answers the questions from FILE, one action a line."_s, u"FILE"_s},
        {u"compile"_s, u"Makes a compile-only run."_s},
        {u"text"_s, u"Runs the wizard text in FILE; - reads standard input."_s, u"FILE"_s},
        {u"left"_s, u"The left delimiter of a --text wizard: < unless given, '' for plain text."_s,
         u"L"_s, u"<"_s},
        {u"right"_s, u"The right delimiter of a --text wizard: > unless given."_s, u"R"_s, u">"_s},
        {u"name"_s, u"The name of a --text wizard; the file's base name unless given."_s,
         u"NAME"_s},
        {u"notes"_s, u"The usage notes of a --text wizard."_s, u"TEXT"_s},
    });
    // The brackets show the path as optional, because a --text run goes without one; readOptions()
    // enforces that exactly one of the two is there.
    cli.addPositionalArgument(u"CATALOG-PATH"_s,
                              u"The catalog wizard to run: CATALOG\\Folder\\Wizard."_s,
                              u"[CATALOG-PATH]"_s);
}

// Fills `o` and returns the first problem found, or nothing when the options fit together. After a
// problem, `o` may be partly checked and is not to be used.
std::optional<QString> readOptions(const ToolCommandLine &cli, Options &o)
{
    o.catalog = optionValue(cli, u"catalog"_s);
    o.answers = optionValue(cli, u"answers"_s);
    o.textFile = optionValue(cli, u"text"_s);
    o.left = cli.value(u"left"_s);
    o.right = cli.value(u"right"_s);
    o.name = optionValue(cli, u"name"_s);
    o.notes = optionValue(cli, u"notes"_s);
    o.json = cli.isSet(u"json"_s);
    o.compile = cli.isSet(u"compile"_s);
    const QStringList paths = cli.positionalArguments();
    if (paths.size() > 1)
        return u"more than one catalog path: "_s + paths.at(1);
    // value(0) gives an empty string when there is no positional argument, so a missing path and
    // an empty one both count as none in the checks below.
    o.catalogPath = paths.value(0);
    if (o.textFile && !o.catalogPath.isEmpty())
        return u"give either --text FILE or a catalog path, not both"_s;
    if (!o.textFile && o.catalogPath.isEmpty())
        return u"no wizard: give a catalog path or --text FILE"_s;
    // --left and --right are not checked here: they hold their defaults even when not given, and
    // only the --text branch of main uses them.
    if (!o.textFile && (o.name || o.notes))
        return u"--name and --notes go with --text"_s;
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ToolCommandLine cli(description());
    addOptions(cli);
    // A status here means that the program is to end now with that value; without one the parsed
    // options are ready to read.
    if (const std::optional<int> status = cli.parseArguments())
        return *status;
    Options options;
    if (const std::optional<QString> problem = readOptions(cli, options))
        return ToolCommandLine::usageError(*problem);

    // Read the files before the start-up, which makes the program folder the current one.
    QString error;
    QString wizardText;
    // The wizard text gets a CR before each bare LF, as lineAndColumn() in the run report finds
    // its line breaks by CR LF. The answers below are read with their line breaks as they are.
    if (options.textFile
        && !readInputText(absoluteToolPath(*options.textFile), true, wizardText, error))
        return ToolCommandLine::usageError(error);
    AnswerScript script;
    if (options.answers) {
        QString scriptText;
        // Parsing is tried only after a successful read, and either step leaves its reason in
        // error. Without --answers the script stays as constructed.
        if (!readInputText(absoluteToolPath(*options.answers), false, scriptText, error)
            || !AnswerScript::parse(scriptText, script, error))
            return ToolCommandLine::usageError(error);
    }
    const std::optional<QString> catalog
        = options.catalog ? std::optional(absoluteToolPath(*options.catalog)) : std::nullopt;

    startToolOnCatalog(catalog);
    WizardClass engine;
    if (options.textFile) {
        engine.setLeftDelimiter(options.left);
        engine.setRightDelimiter(options.right);
        engine.setText(std::exchange(wizardText, QString()));
        // Without --name, a file letter.v2.txt gives the name letter.v2: only the last suffix is
        // cut off.
        engine.setName(options.name.value_or(QFileInfo(*options.textFile).completeBaseName()));
        engine.setUsageNotes(options.notes.value_or(QString()));
    } else {
        engine.setName(options.catalogPath);
    }
    engine.setCompileOnly(options.compile);

    ResultWriter out;
    // Declared after `out`, so it is destroyed first: the callback given to it below holds a
    // reference to `out`.
    ScriptedRun run(engine, script);
    if (!options.json) // a report holds the whole result
        run.streamResultWhenAnswered([&out](QStringView piece) { out.write(piece); });
    // This is a run that could not be carried through, which shares status 2 with usage errors. A
    // wizard that ran and failed goes on to the report and ends with 1. Pieces already streamed
    // are still written, by the destructor of `out`.
    if (!run.run(error)) {
        std::fprintf(stderr, "kvrnrun: %s\n", qPrintable(error));
        return ToolCommandLine::UsageError;
    }
    writeRunReport(engine, run, options.json, out);
    // Small results are gathered in memory, so a failed write may show only at a flush; ok() is
    // asked after it.
    out.flush();
    if (!out.ok()) {
        std::fprintf(stderr, "kvrnrun: standard output: %s\n", qPrintable(out.error()));
        return ToolCommandLine::UsageError;
    }
    return engine.ReturnCode() ? 0 : 1;
}
