#pragma once

#include <QCommandLineParser>

#include <optional>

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
