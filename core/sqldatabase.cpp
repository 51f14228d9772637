/*
 * Runs SQL texts on one SQLite connection and turns rows and failures into Qt values and DbError.
 * The execute, openRecordset and transaction calls go through run, which splits a text into shape
 * and values; forEachRow gets the two from its caller. Both paths then use bound, which takes a
 * statement from the cache and binds it, and step, which reads the rows and resets the statement
 * for its next use. The fault countdown, open counter and busy timeout are shared by all
 * connections of the process.
 */
#include "sqldatabase.h"

#include "sqlshape.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cctype>

using namespace Qt::StringLiterals;

namespace {

int g_failCountdown = 0;
int g_openCount = 0;
int g_busyTimeoutMs = SqlDatabase::BusyTimeoutMs;

// True when the statement about to run is the one the fault injection seam picked.
bool injectedFault()
{
    // With a countdown of 3, two calls leave 2 and 1 and return false; the third reaches 0 and
    // returns true. From then on this check keeps the seam off.
    if (g_failCountdown <= 0)
        return false;
    return --g_failCountdown == 0;
}

DbError errorFrom(sqlite3 *db, int code)
{
    DbError error;
    // SQLite may fail to open without giving a handle; then the passed code is all there is to
    // report.
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
        error.number = DbError::DuplicateKey;
    else
        error.number = extended;
    if (db) {
        const auto *msg = static_cast<const char16_t *>(sqlite3_errmsg16(db));
        error.description = QString::fromUtf16(msg);
    }
    if (error.description.isEmpty())
        error.description = QString::fromUtf8(sqlite3_errstr(code));
    return error;
}

// The storage class of each value decides the type, not the column's declaration, so one column
// can give different types in different rows.
QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        // The length is asked for after the pointer, and the bytes are copied because SQLite's
        // buffer lasts only until the next step or reset.
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

} // namespace

void sqlFailNthStatement(int n)
{
    g_failCountdown = n < 0 ? 0 : n;
}

bool sqlFailurePending()
{
    return g_failCountdown > 0;
}

SqlDatabase::SqlDatabase(sqlite3 *db, QString path)
    : m_db(db)
    , m_path(std::move(path))
{}

SqlDatabase::~SqlDatabase()
{
    // Statements go first: sqlite3_close_v2 would otherwise keep the connection alive until the
    // last of them is finalized.
    finalizeStatements();
    if (m_db)
        sqlite3_close_v2(m_db);
}

std::unique_ptr<SqlDatabase> SqlDatabase::open(const QString &path, DbError &error, bool create)
{
    error.clear();
    // An absolute path never reads as a URI, whatever SQLite was built with.
    const QString file = QFileInfo(path).absoluteFilePath();
    sqlite3 *db = nullptr;
    // NOMUTEX means SQLite does not serialize calls on this connection, so two threads must not
    // use it or its statements at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = errorFrom(db, rc);
        // A failed open can still leave a handle to release, but only after errorFrom has read its
        // message. Closing a null handle does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Counted before the check below, so a file refused as read-only counts too.
    ++g_openCount;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, g_busyTimeoutMs);
    // SQLite falls back to a read-only connection when the file can't be written, so a successful
    // open does not yet prove write access.
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        error.number = DbError::NotACatalog;
        error.description = u"The file '%1' can not be written."_s.arg(file);
        return nullptr;
    }
    return std::unique_ptr<SqlDatabase>(new SqlDatabase(db, file));
}

int SqlDatabase::openCount()
{
    return g_openCount;
}

void SqlDatabase::setBusyTimeout(int ms)
{
    g_busyTimeoutMs = ms;
}

bool SqlDatabase::useWriteAheadLog(DbError &error)
{
    Recordset mode;
    return openRecordset(u"PRAGMA journal_mode=WAL"_s, mode, error)
           && execute(u"PRAGMA synchronous=NORMAL"_s, error);
}

bool SqlDatabase::close(DbError &error)
{
    error.clear();
    if (!m_db)
        return true;
    // Unlike sqlite3_close_v2 in the destructor, sqlite3_close refuses while statements exist. If
    // it still fails, m_db stays set and the connection remains open.
    finalizeStatements();
    const int rc = sqlite3_close(m_db);
    if (rc != SQLITE_OK) {
        error = errorFrom(m_db, rc);
        return false;
    }
    m_db = nullptr;
    return true;
}

FileStamp FileStamp::of(const QString &path)
{
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(file, error);
    // Either failure returns a fresh empty stamp, so a size without a time is never handed out.
    if (error)
        return {};
    stamp.modified = std::filesystem::last_write_time(file, error);
    if (error)
        return {};
    stamp.exists = true;
    return stamp;
}

void SqlDatabase::rememberFileState()
{
    m_remembered = FileStamp::of(m_path);
}

bool SqlDatabase::fileChanged() const
{
    if (!m_db)
        return true;
    int moved = 0;
    // A failing query counts as moved: in doubt the file is reported as changed.
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved)
        return true;
    const FileStamp now = FileStamp::of(m_path);
    // Before the first rememberFileState the remembered stamp is empty, so an existing file reads
    // as changed.
    return !now.exists || !(now == m_remembered);
}

void SqlDatabase::foldWriteAheadLog()
{
    if (m_db)
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

bool SqlDatabase::execute(const QString &sql, DbError &error)
{
    return run(sql, nullptr, error);
}

bool SqlDatabase::openRecordset(const QString &sql, Recordset &result, DbError &error)
{
    result = Recordset();
    return run(sql, &result, error);
}

bool SqlDatabase::beginTransaction(DbError &error)
{
    // IMMEDIATE takes the write lock here, so a conflict with another writer shows up before any
    // work is done rather than at a later statement.
    return run(u"BEGIN IMMEDIATE"_s, nullptr, error);
}

bool SqlDatabase::commit(DbError &error)
{
    return run(u"COMMIT"_s, nullptr, error);
}

bool SqlDatabase::rollback(DbError &error)
{
    // SQLite rolls back by itself after some errors, and a ROLLBACK without a transaction would
    // fail; having nothing to undo is therefore a success.
    if (!inTransaction()) {
        error.clear();
        return true;
    }
    return run(u"ROLLBACK"_s, nullptr, error);
}

bool SqlDatabase::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

sqlite3_stmt *SqlDatabase::prepared(const QString &shape, DbError &error)
{
    if (sqlite3_stmt *cached = m_statements.value(shape))
        return cached;
    const QByteArray text = shape.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) {
        error = errorFrom(m_db, rc);
        return nullptr;
    }
    // The tail starts after the first statement and may hold only white space and semicolons.
    // "select 1; ;" passes, "select 1; select 2" fails, and so does a comment after the semicolon.
    for (; tail && tail < text.constData() + text.size(); ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') {
            sqlite3_finalize(stmt);
            error.number = SQLITE_ERROR;
            error.description = u"Only one SQL statement may be run at a time."_s;
            return nullptr;
        }
    }
    if (!stmt) { // an empty text: nothing to do
        error.clear();
        return nullptr;
    }
    // With 64 statements held, the next new shape empties the whole cache before it is inserted.
    // This would finalize a statement still being stepped, one reason why a row visitor must not
    // run queries here.
    if (m_statements.size() >= MaxCachedStatements)
        finalizeStatements();
    m_statements.insert(shape, stmt);
    return stmt;
}

void SqlDatabase::finalizeStatements()
{
    for (sqlite3_stmt *stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
}

bool SqlDatabase::run(const QString &sql, Recordset *result, DbError &error)
{
    error.clear();
    if (result)
        *result = Recordset();
    const SqlShape statement = SqlShape::of(sql);
    // Must live until step returns, since the statement points into these buffers.
    QList<QByteArray> texts;
    sqlite3_stmt *stmt = bound(statement.shape, statement.values, texts, error);
    // A null statement means either a failure or an empty text; only the error number, cleared
    // above, tells them apart.
    if (!stmt)
        return error.number == 0;
    // Names are read before stepping, so a result without rows still has its columns.
    if (result) {
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c)
            result->m_columns.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    }
    RowVisitor keep;
    if (result) {
        keep = [result](const QVariantList &row) {
            result->m_rows.push_back(row);
            return true;
        };
    }
    // A failure midway drops the rows already read, so the caller never sees part of a result.
    const bool ok = step(stmt, keep, error);
    if (!ok && result)
        *result = Recordset();
    return ok;
}

bool SqlDatabase::forEachRow(const QString &sql, const QVariantList &values,
                             const RowVisitor &visit, DbError &error)
{
    error.clear();
    QList<QByteArray> texts;
    // The text is used as the cache key as it stands; literals in it are not split off.
    sqlite3_stmt *stmt = bound(sql, values, texts, error);
    if (!stmt)
        return error.number == 0;
    return step(stmt, visit, error);
}

sqlite3_stmt *SqlDatabase::bound(const QString &shape, const QVariantList &values,
                                 QList<QByteArray> &texts, DbError &error)
{
    if (!m_db) {
        error.number = SQLITE_MISUSE;
        error.description = u"The database is not open."_s;
        return nullptr;
    }
    // Checked after the open test, so a closed connection does not use up the countdown, and
    // before preparing, so the chosen statement never reaches SQLite.
    if (injectedFault()) {
        error.number = SQLITE_IOERR;
        error.description = u"disk I/O error (injected)"_s;
        return nullptr;
    }
    sqlite3_stmt *stmt = prepared(shape, error);
    if (!stmt)
        return nullptr;
    texts.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        const int type = value.typeId();
        // Parameters count from 1, so values[0] goes to ?1. Types other than these integers are
        // bound as text, even a double.
        if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Short) {
            sqlite3_bind_int64(stmt, i + 1, value.toLongLong());
        } else {
            texts.append(value.toString().toUtf8());
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying, which is why texts
            // holds the bytes.
            sqlite3_bind_text(stmt, i + 1, texts.last().constData(), int(texts.last().size()),
                              SQLITE_STATIC);
        }
    }
    return stmt;
}

bool SqlDatabase::step(sqlite3_stmt *stmt, const RowVisitor &visit, DbError &error)
{
    const int columns = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Without a visitor the rows are discarded, but stepping goes on so that the statement
        // runs to its end.
        if (!visit)
            continue;
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(columnValue(stmt, c));
        if (!visit(row)) {
            // A visitor that stops early is a success, not an error.
            rc = SQLITE_DONE;
            break;
        }
    }
    const bool ok = rc == SQLITE_DONE;
    // Read before the calls below, which could replace the connection's last error.
    if (!ok)
        error = errorFrom(m_db, rc);
    // An unreset statement could hold its read lock and would refuse new bindings when the cache
    // hands it out again. Clearing the bindings drops the pointers into texts, which the caller is
    // about to destroy.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool Recordset::moveFirst(DbError &error)
{
    if (m_rows.empty()) {
        error.number = 3021;
        error.description = u"No current record."_s;
        return false;
    }
    m_position = 0;
    return true;
}

void Recordset::close()
{
    *this = Recordset();
}

QVariant Recordset::field(int index) const
{
    // Past the end or outside the columns reads the same as a Null.
    if (eof() || index < 0 || index >= columnCount())
        return QVariant();
    return m_rows[size_t(m_position)][index];
}

QVariant Recordset::collect(const QString &column) const
{
    // With two columns of the same name the first one wins; an unknown name also reads like a
    // Null.
    for (int i = 0; i < columnCount(); ++i) {
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return field(i);
    }
    return QVariant();
}
