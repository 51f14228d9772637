#pragma once

#include "dberror.h"

#include <QString>

class SqlDatabase;

// The layout that makes an SQLite file a catalog: the tables Tree, Wizard, WizardDetail and
// CodeBlock with their columns. Text compares without regard to letter case (ASCII letters),
// in queries and in the four unique indexes alike.

// Checks that the open file holds the four tables with their columns. Reads only. A file that
// cannot be read because another connection holds it locked, or because it cannot be written,
// fails with SQLite's own error.
bool catalogCheckLayout(SqlDatabase &db, DbError &error);

// Makes a new catalog file at `path` with the schema, the unique indexes and the root
// folder's row. The file appears whole or not at all; an existing file is not replaced.
bool catalogCreate(const QString &path, QString &errorText);

// The SQL statements that write the schema and the root row into an empty database.
QStringList catalogSchemaStatements();
