#pragma once

#include <QCommandLineParser>

#include <optional>

class QString;

// The command line every tool shares: -h/--help and -v/--version, the suite's version, and
// usage errors that end the program with status 2.
class ToolCommandLine : public QCommandLineParser
{
public:
    static constexpr int UsageError = 2;

    // `description` heads the help text, after the usage line.
    explicit ToolCommandLine(const QString &description);

    // Parses the program's arguments. The exit status when the program ends here: 0 after
    // printing the help or the version on standard output, UsageError after an unknown option
    // or an option without its value; nothing when the program goes on.
    std::optional<int> parseArguments();

    // Prints "PROGRAM: problem" and a hint to try --help on standard error; returns UsageError.
    static int usageError(const QString &problem);
};

// The value of an option that was given, or nothing.
std::optional<QString> optionValue(const QCommandLineParser &cli, const QString &name);

// A path of the command line made absolute against the folder the tool was started in, before
// the start-up makes the program folder the current one; "-" (standard input) stays as it is.
QString absoluteToolPath(const QString &path);

// The start-up of a tool that works on a catalog: the shared start-up, then `catalog` (an
// absolute path) in place of the catalog of the settings when one is given.
void startToolOnCatalog(const std::optional<QString> &catalog);
