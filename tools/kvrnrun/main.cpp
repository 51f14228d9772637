// kvrnrun: runs a wizard without windows, answering its questions from a script.
//
//   kvrnrun [--catalog FILE] [--json] [--answers FILE] [--compile] CATALOG-PATH
//   kvrnrun [--catalog FILE] [--json] [--answers FILE] [--compile]
//           --text FILE [--left L] [--right R] [--name NAME] [--notes TEXT]

#include "runreport.h"

#include "core/crlf.h"
#include "engine/answerscript.h"
#include "engine/wizardclass.h"

#include "core/appinit.h"
#include "core/catalogdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int UsageError = 2;

struct Options
{
    std::optional<QString> catalog;
    std::optional<QString> answers;
    std::optional<QString> textFile;
    QString left = u"<"_s;
    QString right = u">"_s;
    std::optional<QString> name;
    std::optional<QString> notes;
    QString catalogPath;
    bool json = false;
    bool compile = false;
};

int usage(const QString &problem)
{
    std::fprintf(stderr,
                 "kvrnrun: %s\n"
                 "usage: kvrnrun [--catalog FILE] [--json] [--answers FILE] [--compile] "
                 "CATALOG-PATH\n"
                 "       kvrnrun [--catalog FILE] [--json] [--answers FILE] [--compile]\n"
                 "               --text FILE [--left L] [--right R] [--name NAME] "
                 "[--notes TEXT]\n",
                 qPrintable(problem));
    return UsageError;
}

std::optional<QString> parse(const QStringList &args, Options &o)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        auto value = [&](std::optional<QString> &into) -> bool {
            if (i + 1 >= args.size())
                return false;
            into = args.at(++i);
            return true;
        };
        std::optional<QString> text;
        if (arg == u"--json"_s) {
            o.json = true;
        } else if (arg == u"--compile"_s) {
            o.compile = true;
        } else if (arg == u"--catalog"_s) {
            if (!value(o.catalog))
                return u"--catalog needs a file"_s;
        } else if (arg == u"--answers"_s) {
            if (!value(o.answers))
                return u"--answers needs a file"_s;
        } else if (arg == u"--text"_s) {
            if (!value(o.textFile))
                return u"--text needs a file (or - for standard input)"_s;
        } else if (arg == u"--left"_s || arg == u"--right"_s) {
            if (!value(text))
                return arg + u" needs a delimiter"_s;
            (arg == u"--left"_s ? o.left : o.right) = *text;
        } else if (arg == u"--name"_s) {
            if (!value(o.name))
                return u"--name needs a name"_s;
        } else if (arg == u"--notes"_s) {
            if (!value(o.notes))
                return u"--notes needs a text"_s;
        } else if (arg.startsWith(u"--"_s)) {
            return u"unknown option "_s + arg;
        } else if (o.catalogPath.isEmpty()) {
            o.catalogPath = arg;
        } else {
            return u"more than one catalog path: "_s + arg;
        }
    }
    if (o.textFile && !o.catalogPath.isEmpty())
        return u"give either --text FILE or a catalog path, not both"_s;
    if (!o.textFile && o.catalogPath.isEmpty())
        return u"no wizard: give a catalog path or --text FILE"_s;
    if (!o.textFile && (o.name || o.notes))
        return u"--name and --notes go with --text"_s;
    return std::nullopt;
}

bool readFile(const QString &path, QString &text, QString &error)
{
    QFile file;
    const bool ok = path == u"-"_s ? file.open(stdin, QIODevice::ReadOnly)
                                   : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!ok) {
        error = u"%1: %2"_s.arg(path, file.errorString());
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) // a byte order mark is no part of the text
        text.remove(0, 1);
    return true;
}

QString absolute(const QString &path)
{
    return path == u"-"_s ? path : QFileInfo(path).absoluteFilePath();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    if (const std::optional<QString> problem = parse(app.arguments().mid(1), options))
        return usage(*problem);

    // Read the files before the start-up, which makes the program folder the current one.
    QString error;
    QString wizardText;
    if (options.textFile && !readFile(absolute(*options.textFile), wizardText, error))
        return usage(error);
    AnswerScript script;
    if (options.answers) {
        QString scriptText;
        if (!readFile(absolute(*options.answers), scriptText, error)
            || !AnswerScript::parse(scriptText, script, error))
            return usage(error);
    }
    const std::optional<QString> catalog
        = options.catalog ? std::optional(absolute(*options.catalog)) : std::nullopt;

    AppInit();
    WizardClass engine;
    if (catalog)
        dbSetDatabaseName(*catalog);
    if (options.textFile) {
        engine.setLeftDelimiter(options.left);
        engine.setRightDelimiter(options.right);
        engine.setText(toStoredText(wizardText));
        engine.setName(options.name.value_or(QFileInfo(*options.textFile).completeBaseName()));
        engine.setUsageNotes(options.notes.value_or(QString()));
    } else {
        engine.setName(options.catalogPath);
    }
    engine.setCompileOnly(options.compile);

    ScriptedRun run(engine, script);
    if (!run.run(error)) {
        std::fprintf(stderr, "kvrnrun: %s\n", qPrintable(error));
        return UsageError;
    }
    writeRunReport(engine, run, options.json);
    return engine.ReturnCode() ? 0 : 1;
}
