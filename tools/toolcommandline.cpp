/*
 * Parses a tool's command line and prepares its start on a catalog. The functions report the
 * outcome as a value and leave it to the caller to end the program. An application object must
 * exist before the arguments are parsed.
 */
#include "toolcommandline.h"

#include "core/appinit.h"
#include "core/catalogdb.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

ToolCommandLine::ToolCommandLine(const QString &description)
{
    QCoreApplication::setApplicationVersion(suiteVersion());
    setApplicationDescription(description);
    // Declared by hand instead of with addHelpOption(), which would also add --help-all.
    addOption({{u"h"_s, u"help"_s}, u"Displays this help."_s});
    addVersionOption();
}

std::optional<int> ToolCommandLine::parseArguments()
{
    // parse() only reports a problem, where process() would end the program itself. Help is tested
    // first, so it wins when --version is given too.
    if (!parse(QCoreApplication::arguments()))
        return usageError(errorText());
    if (isSet(u"help"_s)) {
        std::fputs(qPrintable(helpText()), stdout);
        return 0;
    }
    if (isSet(u"version"_s)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

int ToolCommandLine::usageError(const QString &problem)
{
    const QString name = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(name),
                 qPrintable(problem), qPrintable(name));
    return UsageError;
}

std::optional<QString> optionValue(const QCommandLineParser &cli, const QString &name)
{
    return cli.isSet(name) ? std::optional(cli.value(name)) : std::nullopt;
}

QString absoluteToolPath(const QString &path)
{
    return path == u"-"_s ? path : QFileInfo(path).absoluteFilePath();
}

void startToolOnCatalog(const std::optional<QString> &catalog)
{
    AppInit();
    // The catalog layer reads the settings' catalog once, at its first DBInit.
    QString ignored;
    // Uses up that one read, so a later DBInit can't replace the catalog set below.
    DBInit(ignored);
    if (catalog)
        dbSetDatabaseName(*catalog);
}
