/*
 * Defines the tables of a catalog file, checks that an opened file has them, and creates new
 * catalogs. The layout is written down twice: catalogCheckLayout compares a file with the names in
 * catalogLayout, and catalogCreate runs the texts of catalogSchemaStatements. The two must agree,
 * or a newly created catalog would fail the check. Creation works on a scratch file that takes the
 * target's name only once the database is committed and closed.
 */
#include "catalogschema.h"

#include "sqldatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The columns a table must have at least; further columns in a file do no harm to the check.
struct TableLayout
{
    QString table;
    QStringList columns;
};

const QList<TableLayout> &catalogLayout()
{
    static const QList<TableLayout> layout = {
        {u"Tree"_s, {u"tree_id"_s, u"tree_parent_id"_s, u"tree_name"_s}},
        {u"Wizard"_s,
         {u"wzd_id"_s, u"tree_id"_s, u"wzd_name"_s, u"wzd_desc"_s, u"wzd_help"_s,
          u"wzd_dtl_count"_s, u"wzd_addin16"_s, u"wzd_addin32"_s, u"wzd_delim_left"_s,
          u"wzd_delim_right"_s}},
        {u"WizardDetail"_s, {u"wzd_id"_s, u"wzd_dtl_seq"_s, u"wzd_dtl_macro"_s}},
        {u"CodeBlock"_s,
         {u"code_id"_s, u"code_name"_s, u"code_prompt"_s, u"code_default"_s, u"code_allow_ovr"_s}},
    };
    return layout;
}

} // namespace

// The order matters: each index follows its table, and the last statement adds the root folder,
// the row with key -1 at which the walks up the tree end. The NOCASE indexes make "Forms" and
// "forms" duplicates under one parent, while different parents may hold folders of the same name.
QStringList catalogSchemaStatements()
{
    return {
        u"CREATE TABLE Tree ("
        " tree_id INTEGER NOT NULL PRIMARY KEY,"
        " tree_parent_id INTEGER NOT NULL,"
        " tree_name TEXT COLLATE NOCASE)"_s,
        u"CREATE UNIQUE INDEX TreeParentName ON Tree (tree_parent_id, tree_name COLLATE NOCASE)"_s,
        u"CREATE TABLE Wizard ("
        " wzd_id INTEGER NOT NULL PRIMARY KEY,"
        " tree_id INTEGER NOT NULL,"
        " wzd_name TEXT COLLATE NOCASE,"
        " wzd_desc TEXT COLLATE NOCASE,"
        " wzd_help TEXT COLLATE NOCASE,"
        " wzd_dtl_count INTEGER NOT NULL DEFAULT 0,"
        " wzd_addin16 INTEGER NOT NULL DEFAULT 0,"
        " wzd_addin32 INTEGER NOT NULL DEFAULT 0,"
        " wzd_delim_left TEXT COLLATE NOCASE,"
        " wzd_delim_right TEXT COLLATE NOCASE)"_s,
        u"CREATE UNIQUE INDEX WizardTreeName ON Wizard (tree_id, wzd_name COLLATE NOCASE)"_s,
        u"CREATE TABLE WizardDetail ("
        " wzd_id INTEGER NOT NULL,"
        " wzd_dtl_seq INTEGER NOT NULL,"
        " wzd_dtl_macro TEXT COLLATE NOCASE)"_s,
        u"CREATE UNIQUE INDEX WizardDetailSeq ON WizardDetail (wzd_id, wzd_dtl_seq)"_s,
        u"CREATE TABLE CodeBlock ("
        " code_id INTEGER NOT NULL PRIMARY KEY,"
        " code_name TEXT COLLATE NOCASE,"
        " code_prompt TEXT COLLATE NOCASE,"
        " code_default TEXT COLLATE NOCASE,"
        " code_allow_ovr BOOLEAN NOT NULL DEFAULT False)"_s,
        u"CREATE UNIQUE INDEX CodeBlockName ON CodeBlock (code_name COLLATE NOCASE)"_s,
        u"INSERT INTO Tree (tree_id, tree_parent_id, tree_name) VALUES (-1, -2, 'Catalog')"_s,
    };
}

bool catalogCheckLayout(SqlDatabase &db, DbError &error)
{
    for (const TableLayout &layout : catalogLayout()) {
        Recordset info;
        if (!db.openRecordset(u"PRAGMA table_info(%1)"_s.arg(layout.table), info, error)) {
            // A file that another program holds locked, or one that cannot be written, has
            // not shown its content yet: its error stands as SQLite gave it.
            const int primary = error.number & 0xff;
            // The low byte of an extended SQLite code is its primary code: 517
            // (SQLITE_BUSY_SNAPSHOT) gives 5, SQLITE_BUSY.
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_READONLY)
                return false;
            error.number = DbError::NotACatalog;
            error.description
                = u"The file '%1' is not a catalog: %2"_s.arg(db.path(), error.description);
            return false;
        }
        QStringList present;
        for (; !info.eof(); info.moveNext())
            present.append(info.collect(u"name"_s).toString());
        if (present.isEmpty()) {
            error.number = DbError::NotACatalog;
            error.description = u"The file '%1' is not a catalog: it has no table %2."_s.arg(
                db.path(), layout.table);
            return false;
        }
        for (const QString &column : layout.columns) {
            // SQLite ignores letter case in column names, so the check does too.
            if (!present.contains(column, Qt::CaseInsensitive)) {
                error.number = DbError::NotACatalog;
                error.description
                    = u"The file '%1' is not a catalog: table %2 has no column %3."_s.arg(
                        db.path(), layout.table, column);
                return false;
            }
        }
    }
    return true;
}

bool catalogCreate(const QString &path, QString &errorText)
{
    const QFileInfo target(path);
    if (target.exists()) {
        errorText = u"The file '%1' already exists."_s.arg(target.absoluteFilePath());
        return false;
    }
    // Build the catalog under a temporary name beside the target, then rename it, so that
    // a failure leaves no half-made catalog behind.
    QTemporaryFile scratch(target.absoluteFilePath() + u".XXXXXX"_s);
    if (!scratch.open()) {
        errorText = u"Unable to create the catalog file '%1': %2"_s.arg(target.absoluteFilePath(),
                                                                        scratch.errorString());
        return false;
    }
    // Closing keeps the empty file and its name until `scratch` is destroyed. SQLite then opens it
    // by name and takes an empty file as a new database.
    scratch.close();

    DbError error;
    std::unique_ptr<SqlDatabase> db = SqlDatabase::open(scratch.fileName(), error);
    // The write-ahead log comes first because SQLite can not switch to it inside a transaction.
    // The first step to fail ends the chain, so `error` describes that step.
    bool ok = db && db->useWriteAheadLog(error) && db->beginTransaction(error);
    if (ok) {
        for (const QString &statement : catalogSchemaStatements()) {
            if (!(ok = db->execute(statement, error)))
                break;
        }
    }
    if (ok)
        ok = db->commit(error);
    if (db) {
        DbError closeError;
        // The database must be closed before the rename: the last close folds the write-ahead log
        // into the file, and side files named after the scratch file would not move with it. An
        // earlier error is kept in preference to one from closing.
        if (!db->close(closeError) && ok) {
            ok = false;
            error = closeError;
        }
    }
    if (!ok) {
        errorText = u"Unable to create the catalog file '%1': %2"_s.arg(target.absoluteFilePath(),
                                                                        error.description);
        return false;
    }
    // QTemporaryFile creates its file for the owner alone; the finished catalog is to be readable
    // by others as well.
    scratch.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                           | QFile::ReadOther);
    if (!scratch.rename(target.absoluteFilePath())) {
        errorText = u"Unable to create the catalog file '%1': %2"_s.arg(target.absoluteFilePath(),
                                                                        scratch.errorString());
        return false;
    }
    // Without this the destructor of `scratch` would delete the finished catalog, which it now
    // knows under the new name. On the failure paths above, automatic removal stays on and clears
    // the scratch file away.
    scratch.setAutoRemove(false);
    return true;
}
