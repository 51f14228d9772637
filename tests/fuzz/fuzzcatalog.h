#pragma once

#include "core/catalogdb.h"
#include "core/catalogschema.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// Ends the run with `error` when `ok` is false: a fuzzer's set-up or clean-up must not fail.
inline void abortUnless(bool ok, const QString &error)
{
    if (ok)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    std::abort();
}

// Points the settings store and the catalog layer at a new catalog in a scratch folder that
// outlives the fuzzer's run (it is never deleted, so no catalog file goes while in use).
inline void openScratchCatalog()
{
    static QTemporaryDir *scratch = new QTemporaryDir;
    qputenv("XDG_CONFIG_HOME", scratch->filePath(QStringLiteral("config")).toLocal8Bit());
    const QString catalog = scratch->filePath(QStringLiteral("fuzz.mdb"));
    QString error;
    abortUnless(catalogCreate(catalog, error), error);
    DBInit(error);
    dbSetDatabaseName(catalog);
}
