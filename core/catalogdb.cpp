#include "catalogdb.h"

#include "appinit.h"
#include "catalogschema.h"
#include "settings.h"
#include "sqldatabase.h"
#include "textutil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

// The layer's state: one set per process, and one for each thread inside a
// CatalogThreadScope.
struct CatalogState
{
    QString databaseName;
    // The connection of the current login; between logins, the one kept for the next.
    std::unique_ptr<SqlDatabase> database;
    int schemaVersion = 0; // of the kept connection's catalog when it was checked
    int loginCount = 0;
    bool loggedIn = false;                         // the current login has its connection
    std::chrono::steady_clock::time_point lastUse; // of the connection, at its last logout
    QList<QPair<QString, std::function<void()>>> afterLogout; // by key, in order of arrival
    QString loginError; // why the outermost login of the current nest failed
    int loginErrorNumber = 0;
    qint16 loginDepth = 0;
    bool initialised = false;
    StatementList statements;
};

namespace {

thread_local CatalogState *t_threadState = nullptr;

CatalogState &processState();

CatalogState &state()
{
    return t_threadState ? *t_threadState : processState();
}

// Whether `name` is a catalog file this process may open read-write; the checks that need no
// connection.
bool catalogFileUsable(const QString &name, DbError &error)
{
    error.number = DbError::NotACatalog;
    if (name.trimmed().isEmpty()) {
        error.description = u"No catalog file has been chosen."_s;
        return false;
    }
    const QFileInfo file(name);
    if (!file.exists()) {
        error.description = u"The catalog file '%1' does not exist."_s.arg(file.absoluteFilePath());
        return false;
    }
    if (!file.isFile()) {
        error.description = u"'%1' is not a catalog file."_s.arg(file.absoluteFilePath());
        return false;
    }
    const auto writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!(file.permissions() & writeBits)) {
        error.description = u"The catalog file '%1' is read-only."_s.arg(file.absoluteFilePath());
        return false;
    }
    error.clear();
    return true;
}

// The catalog's schema version, which changes with every change of its tables; -1 when it
// cannot be read.
int schemaVersion(SqlDatabase &db, DbError &error)
{
    Recordset version;
    if (!db.openRecordset(u"PRAGMA schema_version"_s, version, error) || !version.moveFirst(error))
        return -1;
    return version.field(0).toInt();
}

// Opens the catalog file, which catalogFileUsable() has passed, read-write after checking
// that it is a catalog; writes nothing to a file that is not.
std::unique_ptr<SqlDatabase> openCatalog(const QString &name, DbError &error)
{
    std::unique_ptr<SqlDatabase> db = SqlDatabase::open(name, error);
    if (!db)
        return nullptr;
    if (!catalogCheckLayout(*db, error) || !db->useWriteAheadLog(error)) {
        DbError ignored;
        db->close(ignored);
        return nullptr;
    }
    return db;
}

enum class Kept { Serves, Stale, CheckFailed };

// Whether the connection kept from the last login serves the next one: it is open on the
// same file, that file has not been replaced or written around SQLite, and its tables are
// as they were when they were checked (another program may have changed them).
Kept keptConnection(CatalogState &s, DbError &error)
{
    SqlDatabase *db = s.database.get();
    if (!db || db->path() != QFileInfo(s.databaseName).absoluteFilePath() || db->fileChanged())
        return Kept::Stale;
    const int version = schemaVersion(*db, error);
    if (version < 0)
        return Kept::CheckFailed;
    return version == s.schemaVersion ? Kept::Serves : Kept::Stale;
}

// Closing folds the write-ahead log into the file. SQLite leaves the log of a file that was
// moved or deleted where it is, beside the file's old name, for whatever file comes there
// next to take as its own: it is folded into the file it belongs to first, which empties it,
// and removed when no file has taken that name.
void closeConnection(CatalogState &s)
{
    if (!s.database)
        return;
    const QString path = s.database->path();
    const bool moved = s.database->fileChanged() && !FileStamp::of(path).exists;
    if (s.database->fileChanged())
        s.database->foldWriteAheadLog();
    DbError ignored;
    s.database->close(ignored);
    s.database.reset();
    if (moved && FileStamp::of(path + u"-wal"_s).size == 0) {
        QFile::remove(path + u"-wal"_s);
        QFile::remove(path + u"-shm"_s);
    }
}

CatalogState &processState()
{
    static CatalogState s;
    return s;
}

// A connection kept between logins is closed once the process's catalog has not been used
// for this long, so that an idle program holds no file open (and SQLite's side files
// beside the catalog go). Only the main thread's state, with an event loop, is closed so;
// every connection closes at the latest when the program ends.
constexpr int KeptConnectionIdleMs = 2000;

void closeWhenIdle(CatalogState &s)
{
    s.lastUse = std::chrono::steady_clock::now();
    QCoreApplication *app = QCoreApplication::instance();
    if (&s != &processState() || !app || QThread::currentThread() != app->thread())
        return;
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, app, [] {
            CatalogState &p = processState();
            const auto idle = std::chrono::steady_clock::now() - p.lastUse;
            const auto wait = std::chrono::milliseconds(KeptConnectionIdleMs);
            if (p.loginDepth > 0)
                timer->start(wait);
            else if (idle < wait)
                timer->start(std::chrono::ceil<std::chrono::milliseconds>(wait - idle));
            else
                closeConnection(p);
        });
    }
    if (!timer->isActive())
        timer->start(KeptConnectionIdleMs);
}

} // namespace

QString describedError(const QString &path, const DbError &error)
{
    const bool folderWritable = QFileInfo(QFileInfo(path).absolutePath()).isWritable();
    return catalogErrorDescription(path, error, folderWritable);
}

QString catalogErrorDescription(const QString &catalogPath, const DbError &error,
                                bool folderWritable)
{
    const QFileInfo file(catalogPath);
    const int primary = error.number & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return u"The catalog '%1' is in use by another program; try again."_s.arg(
            file.absoluteFilePath());
    if (primary != SQLITE_READONLY)
        return error.description;
    if (error.number == SQLITE_READONLY_DIRECTORY || !folderWritable)
        return u"The catalog '%1' cannot be written: its folder '%2' is read-only."_s.arg(
            file.absoluteFilePath(), file.absolutePath());
    return u"The catalog '%1' cannot be written: %2"_s.arg(file.absoluteFilePath(),
                                                           error.description);
}

void StatementList::add(const QString &sql)
{
    if (m_items.size() == 1 && m_items.first().isEmpty())
        m_items.first() = sql;
    else
        m_items.append(sql);
}

QString &StatementList::operator[](int index)
{
    Q_ASSERT(index >= 1 && index <= count() + 1);
    if (index == count() + 1)
        m_items.append(QString());
    return m_items[index - 1];
}

StatementList &dbStatementList()
{
    return state().statements;
}

QString dbDatabaseName()
{
    return state().databaseName;
}

void dbSetDatabaseName(const QString &path)
{
    CatalogState &s = state();
    if (path != s.databaseName && s.loginDepth == 0)
        closeConnection(s);
    s.databaseName = path;
}

SqlDatabase *dbConnection()
{
    const CatalogState &s = state();
    return s.loginDepth > 0 && s.loggedIn ? s.database.get() : nullptr;
}

void dbCloseKeptConnection()
{
    CatalogState &s = state();
    if (s.loginDepth == 0)
        closeConnection(s);
}

void dbAfterLogout(const QString &key, std::function<void()> action)
{
    CatalogState &s = state();
    if (s.loginDepth <= 0) {
        action();
        return;
    }
    for (auto &[waiting, queued] : s.afterLogout) {
        if (waiting == key) {
            queued = std::move(action);
            return;
        }
    }
    s.afterLogout.append({key, std::move(action)});
}

int dbLoginCount()
{
    return state().loginCount;
}

int dbLoginDepth()
{
    return state().loginDepth;
}

void dbReset()
{
    CatalogState &s = state();
    s.loginDepth = 0;
    s.afterLogout.clear();
    closeConnection(s);
    s.loginError.clear();
    s.loginErrorNumber = 0;
    s.initialised = false;
    s.databaseName.clear();
    s.statements.reset();
}

CatalogThreadScope::CatalogThreadScope(const QString &databaseName)
    : m_state(std::make_unique<CatalogState>())
    , m_previous(t_threadState)
{
    m_state->databaseName = databaseName;
    m_state->initialised = true;
    t_threadState = m_state.get();
}

CatalogThreadScope::~CatalogThreadScope()
{
    t_threadState = m_previous;
    // A login left open closes its own connection with the state.
}

bool DBInit(QString &errorText)
{
    CatalogState &s = state();
    if (s.initialised)
        return true;
    s.databaseName = getSetting(appKey(), u"General"_s, u"DatabaseName"_s, QString());
    s.statements.reset();
    s.initialised = true;
    errorText.clear();
    return true;
}

bool DBLogin(QString &errorText)
{
    CatalogState &s = state();
    if (s.loginDepth++ > 0) {
        if (s.loggedIn)
            return true;
        // The outermost login of this nest failed: there is nothing to share.
        errorText = s.loginError;
        return false;
    }
    ++s.loginCount;
    DbError error;
    s.loggedIn = false;
    if (!catalogFileUsable(s.databaseName, error) || keptConnection(s, error) == Kept::Stale)
        closeConnection(s);
    if (!s.database && error.number == 0) {
        s.database = openCatalog(s.databaseName, error);
        if (s.database && (s.schemaVersion = schemaVersion(*s.database, error)) < 0)
            closeConnection(s);
    }
    if (!s.database || error.number != 0) {
        errorText = u"Error occurred in DBLogin: "_s + describedError(s.databaseName, error);
        s.loginError = errorText;
        s.loginErrorNumber = error.number;
        return false;
    }
    s.loggedIn = true;
    s.loginError.clear();
    s.loginErrorNumber = 0;
    return true;
}

// The outermost logout keeps the connection for the next login: opening the file, checking
// its tables and, at the close, folding the write-ahead log back into the file and removing
// it cost far more than the work of most logins. Commits stay as durable as they were: in
// WAL mode with synchronous=NORMAL a commit is in the log file once it returns, so it
// survives the end of the process however it ends (though not a power failure, which the
// log's checkpoint syncs guard against as before).
bool DBLogout(QString &errorText)
{
    CatalogState &s = state();
    if (--s.loginDepth > 0)
        return true;
    s.loginDepth = 0;
    const auto afterLogout = qScopeGuard([&s] {
        for (const auto &entry : std::exchange(s.afterLogout, {}))
            entry.second();
    });
    const bool loggedIn = std::exchange(s.loggedIn, false);
    if (!s.database || !loggedIn)
        return true;
    DbError error;
    if (s.database->inTransaction() && !s.database->rollback(error)) {
        closeConnection(s);
        errorText = u"Error occurred in DBLogout: "_s + error.description;
        return false;
    }
    s.database->rememberFileState();
    closeWhenIdle(s);
    return true;
}

bool DBFetch(const QString &sql, QString &errorText, QString &value1, QString *value2,
             QString *value3)
{
    const DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    Recordset rs;
    DbError error;
    if (!dbConnection()->openRecordset(sql, rs, error) || !rs.moveFirst(error)) {
        errorText = u"DBFetch: "_s + describedError(dbConnection()->path(), error);
        return false;
    }
    value1 = DBFieldText(rs.field(0));
    if (value2)
        *value2 = DBFieldText(rs.field(1));
    if (value3)
        *value3 = DBFieldText(rs.field(2));
    return true;
}

bool DBExecute(StatementList &statements, QString &errorText, int *errorNumber)
{
    const DBLoginScope login;
    const auto resetList = qScopeGuard([&] { statements.reset(); });
    if (!login.ok()) {
        errorText = login.error();
        if (errorNumber)
            *errorNumber = state().loginErrorNumber;
        return false;
    }
    SqlDatabase *db = dbConnection();
    DbError error;
    // Inside a transaction that a DBTransactionScope holds, the statements are a savepoint of
    // it: all or nothing as always, and kept only when that transaction commits.
    const bool nested = db->inTransaction();
    bool ok = nested ? db->execute(u"SAVEPOINT dbexecute"_s, error) : db->beginTransaction(error);
    const bool started = ok;
    for (int i = 1; ok && i <= statements.count(); ++i) {
        if (!statements.at(i).trimmed().isEmpty())
            ok = db->execute(statements.at(i), error);
    }
    if (ok)
        ok = nested ? db->execute(u"RELEASE dbexecute"_s, error) : db->commit(error);
    if (!ok) {
        errorText = describedError(db->path(), error);
        if (errorNumber)
            *errorNumber = error.number;
        DbError ignored;
        if (!nested)
            db->rollback(ignored);
        else if (started && db->execute(u"ROLLBACK TO dbexecute"_s, ignored))
            db->execute(u"RELEASE dbexecute"_s, ignored);
    }
    return ok;
}

bool DBGetNewID(qint32 &newId, const QString &table, const QString &column, QString &errorText)
{
    const DBLoginScope login; // one open file however many draws collide
    for (int draw = 0; draw < 101; ++draw) {
        const double fraction = QRandomGenerator::global()->generateDouble();
        const qint32 candidate = qint32(qRound(fraction * 998999.0) + 1001);
        QString count;
        if (!DBFetch(u"Select count(*) from %1 where %2 = %3"_s.arg(table, column).arg(candidate),
                     errorText, count))
            return false;
        if (count.toLongLong() == 0) {
            newId = candidate;
            return true;
        }
    }
    errorText = u"Unable to obtain unique key."_s;
    return false;
}

QString encodeStoredText(const QString &text)
{
    qsizetype extra = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\'' || u <= 2)
            ++extra;
    }
    if (extra == 0 && !text.contains(u'|'))
        return text;
    QString stored(text.size() + extra, Qt::Uninitialized);
    QChar *out = stored.data();
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'|':
            *out++ = QChar(1);
            break;
        case u'\'':
            *out++ = u'\'';
            *out++ = u'\'';
            break;
        case 0:
            *out++ = QChar(2);
            *out++ = u'0';
            break;
        case 1:
        case 2:
            *out++ = QChar(2);
            *out++ = c;
            break;
        default:
            *out++ = c;
        }
    }
    return stored;
}

QString DBQuote(const QString &text)
{
    return u'\'' + encodeStoredText(trimBlanks(text)) + u'\'';
}

bool DBFieldTrue(const QVariant &value)
{
    bool numeric = false;
    const double number = value.toString().toDouble(&numeric);
    if (numeric)
        return number != 0;
    const QString text = value.toString().trimmed();
    return text.compare(u"True"_s, Qt::CaseInsensitive) == 0
           || text.compare(u"Yes"_s, Qt::CaseInsensitive) == 0;
}

QString DBFieldText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    const QString stored = value.toString();
    if (!stored.contains(QChar(1)) && !stored.contains(QChar(2)))
        return stored;
    QString text;
    text.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        if (c == QChar(1)) {
            text += u'|';
        } else if (c == QChar(2) && i + 1 < stored.size()) {
            const QChar next = stored.at(++i);
            text += next == u'0' ? QChar(0) : next;
        } else {
            text += c;
        }
    }
    return text;
}
