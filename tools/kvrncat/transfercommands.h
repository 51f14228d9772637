#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

class ToolCommandLine;

// kvrncat export and kvrncat import: transfer files from the command line, through the
// library's routines, with its questions answered from a file and its messages printed.

QList<QCommandLineOption> exportOptions();
QList<QCommandLineOption> importOptions();

// The exit status: 0 done or ended by an answer, 1 failed, 2 a usage error. `rawArguments` are
// the program's arguments as given, `args` the command's positional arguments.
int runExportCommand(const ToolCommandLine &cli, const QStringList &rawArguments,
                     const QStringList &args);
int runImportCommand(const ToolCommandLine &cli, const QStringList &args);
