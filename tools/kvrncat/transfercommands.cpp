/*
 * Turns the export and import commands into jobs that end in an exit status. Each checks its
 * options, makes its paths absolute, starts the tool on the chosen catalog, logs in, resolves
 * folder or wizard paths to keys and only then calls the transfer routine. Once the
 * AnsweringMessages object exists, the job ends through finish(), which makes the output and
 * status from the outcome, the error text and that object; earlier problems go straight to
 * usageError().
 */
#include "transfercommands.h"

#include "answeringmessages.h"

#include "tools/toolcommandline.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "library/transfer.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QCommandLineOption catalogOption()
{
    return {u"catalog"_s, u"Works on FILE instead of the catalog of the settings."_s, u"FILE"_s};
}

QCommandLineOption jsonOption()
{
    return {u"json"_s, u"Prints one JSON object that describes the job."_s};
}

// The options of export that take a value, as they may stand before an argument.
const QStringList ExportValueOptions = {u"-o"_s, u"--output"_s, u"--catalog"_s};

// Whether an argument that is no option comes before --wizards: a FOLDER-PATH given as well.
bool folderPathBeforeWizards(const QStringList &rawArguments)
{
    // rawArguments: program, command, then the command's own arguments.
    for (qsizetype i = 2; i < rawArguments.size(); ++i) {
        // In "export -o a.kvw Fold --wizards W", -o stands at index 2, its value at 3 is stepped
        // over, and Fold at 4 gives true.
        const QString &arg = rawArguments.at(i);
        if (arg == u"--wizards"_s || arg == u"--"_s)
            return false;
        // The form --output=a.kvw is a single argument that starts with a dash and is not in the
        // list, so it is passed by without a skip.
        if (ExportValueOptions.contains(arg))
            ++i; // its value
        else if (!arg.startsWith(u'-') || arg == u"-"_s)
            return true;
    }
    return false;
}

// Ends a job: its report and its exit status.
int finish(bool ok, const QString &errorText, const AnsweringMessages &shown, bool json)
{
    // A bad answer outranks the outcome: the job ends as a usage error and prints no JSON report,
    // even when ok is true.
    if (shown.badAnswer)
        return ToolCommandLine::usageError(*shown.badAnswer);
    if (json) {
        const QJsonObject report{
            {u"returnCode"_s, ok},
            {u"msg"_s, ok ? QString() : errorText},
            {u"questions"_s, shown.questions},
            {u"messages"_s, shown.messages},
        };
        QTextStream(stdout) << QJsonDocument(report).toJson(QJsonDocument::Indented);
    } else if (!ok) {
        std::fprintf(stderr, "kvrncat: %s\n", qPrintable(errorText));
    }
    return ok ? 0 : 1;
}

std::optional<QString> catalogOf(const ToolCommandLine &cli)
{
    const std::optional<QString> catalog = optionValue(cli, u"catalog"_s);
    return catalog ? std::optional(absoluteToolPath(*catalog)) : std::nullopt;
}

// The answers file as its lines; a last empty line (the end of the last answer) is none.
bool readAnswers(const QString &path, QStringList &answers, QString &errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errorText = u"%1: %2"_s.arg(path, file.errorString());
        return false;
    }
    // The text "yes\nno\n" splits into yes, no and an empty string, and dropping the last leaves
    // two answers. An empty file splits into one empty string and so gives no answers. At most one
    // empty line is dropped: a blank line before it stays in the list.
    answers = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!answers.isEmpty() && answers.constLast().isEmpty())
        answers.removeLast();
    return true;
}

} // namespace

// An option with a value that is added here must also go into ExportValueOptions, in each of its
// spellings; otherwise folderPathBeforeWizards() takes its value for a folder path.
QList<QCommandLineOption> exportOptions()
{
    return {
        catalogOption(),
        {u"append"_s, u"Adds the wizards to the transfer file that is there."_s},
        jsonOption(),
        {{u"o"_s, u"output"_s}, u"The transfer file to write."_s, u"FILE.kvw"_s},
        {u"wizards"_s, u"Exports the wizards named by the paths that follow."_s},
    };
}

QList<QCommandLineOption> importOptions()
{
    return {
        catalogOption(),
        {u"answers"_s, u"Answers the questions from FILE, one a line: yes, no, all, cancel."_s,
         u"FILE"_s},
        jsonOption(),
    };
}

int runExportCommand(const ToolCommandLine &cli, const QStringList &rawArguments,
                     const QStringList &args)
{
    const std::optional<QString> output = optionValue(cli, u"o"_s);
    if (!output || output->isEmpty())
        return ToolCommandLine::usageError(u"export: missing -o FILE.kvw"_s);
    const bool wizards = cli.isSet(u"wizards"_s);
    if (wizards && args.isEmpty())
        return ToolCommandLine::usageError(u"export: --wizards without a wizard path"_s);
    // args does not tell on which side of --wizards a path stood, so the raw arguments are
    // searched for that.
    if (wizards && folderPathBeforeWizards(rawArguments))
        return ToolCommandLine::usageError(u"export: give a FOLDER-PATH or --wizards, not both"_s);
    if (!wizards && args.isEmpty())
        return ToolCommandLine::usageError(u"export: missing FOLDER-PATH"_s);
    if (!wizards && args.size() > 1)
        return ToolCommandLine::usageError(u"export: unexpected argument "_s + args.at(1));
    const bool json = cli.isSet(u"json"_s);
    // Made absolute before the start-up changes the current folder, after which a relative path
    // would point elsewhere.
    const QString file = absoluteToolPath(*output);
    startToolOnCatalog(catalogOf(cli));

    AnsweringMessages shown({}, json);
    QString error;
    const DBLoginScope login; // one open catalog for the whole job
    if (!login.ok())
        return finish(false, login.error(), shown, json);
    // Every path is resolved before the file is touched.
    qint32 folder = 0;
    QList<qint32> keys;
    if (!wizards && !resolveFolderPath(args.at(0), folder, error))
        return finish(false, error, shown, json);
    for (qsizetype i = 0; wizards && i < args.size(); ++i) {
        qint32 key = 0;
        if (!WizardResolve(args.at(i), key, error))
            return finish(false, error, shown, json);
        keys.append(key);
    }
    const ExportMode mode = cli.isSet(u"append"_s) ? ExportMode::Append : ExportMode::NewFile;
    const bool ok = exportTransferFile(
        file, mode,
        [&](QIODevice &device, QString &errorText) {
            // keys is filled just with --wizards and folder just without it, so the same flag has
            // to choose the writer.
            return wizards ? exportWizardList(device, keys, errorText)
                           : DBExportTree(device, folder, QString(), errorText);
        },
        error);
    return finish(ok, error, shown, json);
}

int runImportCommand(const ToolCommandLine &cli, const QStringList &args)
{
    const bool json = cli.isSet(u"json"_s);
    QStringList answers;
    QString error;
    // Without --answers the list stays empty and no file is read. A file that cannot be opened is
    // a usage error, told before the start-up.
    if (const std::optional<QString> answersFile = optionValue(cli, u"answers"_s);
        answersFile && !readAnswers(absoluteToolPath(*answersFile), answers, error))
        return ToolCommandLine::usageError(error);
    // The caller must pass two entries in args: the transfer file, then the folder path.
    const QString file = absoluteToolPath(args.at(0));
    startToolOnCatalog(catalogOf(cli));

    AnsweringMessages shown(answers, json);
    if (!QFileInfo(file).isFile())
        return finish(false, file + u": no such file"_s, shown, json);
    const DBLoginScope login;
    if (!login.ok())
        return finish(false, login.error(), shown, json);
    qint32 folder = 0;
    if (!resolveFolderPath(args.at(1), folder, error))
        return finish(false, error, shown, json);
    const bool ok = importTransferFile(file, folder, error);
    return finish(ok, error, shown, json);
}
