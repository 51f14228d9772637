#pragma once

#include "core/catalogdb.h"
#include "core/catalogschema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A wizard text of `length` characters: question lines numbered `i`, cut to length.
inline QString benchWizardText(int i, int length = 4096)
{
    const QString line
        = QStringLiteral("<PROMPT> FB,Name%1,\"Name of item %1?\",\"value %1\"\r\n").arg(i);
    QString text;
    while (text.size() < length)
        text += line;
    return text.left(length);
}

// A new catalog in a scratch folder, with the settings store beside it, that the catalog
// layer works on.
struct Scratch
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.mdb"));
    Scratch()
    {
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        QString error;
        if (!catalogCreate(path, error))
            qFatal("%s", qPrintable(error));
        dbReset();
        DBInit(error);
        dbSetDatabaseName(path);
    }
};

// main() of a benchmark program: the registered benchmarks, reported by `reporter` when one
// is given, otherwise on the console.
inline int runBenchmarks(int argc, char **argv, benchmark::BenchmarkReporter *reporter = nullptr)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
