#pragma once

#include "dberror.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class Recordset;

// The size of a file and the time of its last change, to the nanosecond; a file that is not
// there has an empty stamp.
struct FileStamp
{
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};

// One connection to an SQLite file: the engine operations the catalog layer is built on.
// Statements run one SQL text at a time; a text holding more than one statement fails. The
// literals of a statement are bound as parameters (see SqlShape) and prepared statements are
// kept for the life of the connection, so statements that differ only in their values are
// parsed once.
class SqlDatabase
{
public:
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase &) = delete;
    SqlDatabase &operator=(const SqlDatabase &) = delete;

    // Opens an existing file read-write (never creates it unless `create`), with a busy
    // timeout so that processes wait for each other's locks. A file that can only be read
    // fails. Nothing is written to the file.
    static std::unique_ptr<SqlDatabase> open(const QString &path, DbError &error,
                                             bool create = false);
    // WAL journal with synchronous=NORMAL: readers never wait for a writer.
    bool useWriteAheadLog(DbError &error);

    bool close(DbError &error);

    // Notes the file's size and time of last change, for fileChanged().
    void rememberFileState();
    // Whether the file at path() is no longer the one this connection has open (it was
    // deleted, moved or replaced), or was written since rememberFileState() other than by
    // commits to the write-ahead log, which every connection sees by itself.
    bool fileChanged() const;
    // Copies the write-ahead log's pages into the file this connection has open and empties
    // the log. A maintenance step, not a statement: the fault injection seam leaves it alone.
    void foldWriteAheadLog();

    // Runs one statement that returns no rows; a failing statement has no effect.
    bool execute(const QString &sql, DbError &error);
    // Runs one query and reads all of its rows at once (a static snapshot).
    bool openRecordset(const QString &sql, Recordset &result, DbError &error);

    // Gives false to stop reading.
    using RowVisitor = std::function<bool(const QVariantList &row)>;
    // Runs one query whose parameters ?1, ?2, ... take `values` (texts or integers) and hands
    // each row to `visit` as it is read, without keeping it, so that long texts can be read one
    // at a time. The text is prepared once per connection. `visit` must not run queries on this
    // connection: the statement is still being stepped.
    bool forEachRow(const QString &sql, const QVariantList &values, const RowVisitor &visit,
                    DbError &error);

    bool beginTransaction(DbError &error); // BEGIN IMMEDIATE: waits for the write lock
    bool commit(DbError &error);
    bool rollback(DbError &error);
    bool inTransaction() const;

    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    static constexpr int BusyTimeoutMs = 20000;
    // How long connections opened from now on wait for another connection's lock before they
    // fail as busy: BusyTimeoutMs unless a test makes it shorter.
    static void setBusyTimeout(int ms);
    // How many connections this process has opened so far.
    static int openCount();

private:
    explicit SqlDatabase(sqlite3 *db, QString path);
    bool run(const QString &sql, Recordset *result, DbError &error);
    // Prepares `shape` and binds `values` to it; nullptr with no error for an empty text.
    // `texts` keeps the bound texts alive until the statement has run.
    sqlite3_stmt *bound(const QString &shape, const QVariantList &values, QList<QByteArray> &texts,
                        DbError &error);
    // Steps a bound statement to its end, handing each row to `visit`, then resets it.
    bool step(sqlite3_stmt *stmt, const RowVisitor &visit, DbError &error);
    // The prepared statement of a shape, from the cache or prepared now; nullptr with no
    // error for an empty text.
    sqlite3_stmt *prepared(const QString &shape, DbError &error);
    void finalizeStatements();

    static constexpr int MaxCachedStatements = 64;

    sqlite3 *m_db = nullptr;
    QString m_path;
    QHash<QString, sqlite3_stmt *> m_statements; // by shape
    FileStamp m_remembered;
};

// A static snapshot of a query's result, read in full when it opens, so that a loop over
// it may change the tables it came from.
class Recordset
{
public:
    bool eof() const { return m_position >= rowCount(); }
    bool moveFirst(DbError &error); // fails on an empty result
    void moveNext() { ++m_position; }
    void close();

    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return int(m_columns.size()); }
    const QStringList &columns() const { return m_columns; }

    // The current row's value in column `index` (from 0); Null is an invalid QVariant.
    QVariant field(int index) const;
    // The current row's value in the named column, ignoring letter case.
    QVariant collect(const QString &column) const;

private:
    friend class SqlDatabase;
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    int m_position = 0;
};

// Test seam for fault injection: the nth SQL statement run from now on (1 = the next one,
// counting queries, statements and transaction commands of every connection) fails as a
// disk I/O error would; 0 turns the seam off.
void sqlFailNthStatement(int n);
// True while the seam is armed and its failing statement has not run yet.
bool sqlFailurePending();
