#pragma once

#include "dberror.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class SqlDatabase;

// The SQL texts that DBExecute runs as one transaction, indexed from 1. A fresh list holds
// one empty element, which the first add() fills.
class StatementList
{
public:
    StatementList() { reset(); }
    void reset() { m_items = QStringList{QString()}; }
    void add(const QString &sql);
    int count() const { return int(m_items.size()); }
    const QString &at(int index) const { return m_items.at(index - 1); }
    QString &operator[](int index); // grows the list when index is one past its end

private:
    QStringList m_items;
};

// Process-wide catalog access. Every DBLogin is paired with one DBLogout, also when the login
// failed; nested pairs share the connection that the outermost login opened.
bool DBInit(QString &errorText);
bool DBLogin(QString &errorText);
bool DBLogout(QString &errorText);
bool DBFetch(const QString &sql, QString &errorText, QString &value1, QString *value2 = nullptr,
             QString *value3 = nullptr);
// `errorNumber` receives the number of the failed statement, or of the failed login. Within a
// DBTransactionScope (catalogtransaction.h) the statements become part of its transaction.
bool DBExecute(StatementList &statements, QString &errorText, int *errorNumber = nullptr);
bool DBGetNewID(qint32 &newId, const QString &table, const QString &column, QString &errorText);
// The SQL literal of a text value, blanks at both ends removed.
QString DBQuote(const QString &text);
// The text of a stored value; Null reads as the empty text.
QString DBFieldText(const QVariant &value);
// Whether a stored Boolean is true: a number other than 0, or the text True or Yes.
bool DBFieldTrue(const QVariant &value);
// A text value as stored, without apostrophes around it: "|" becomes character code 1 (the
// encoding stored catalogs rely on) and apostrophes are doubled. Code 1 and code 2 of the
// text itself, and code 0, are stored as code 2 followed by code 1, code 2 or "0", so that
// every text reads back as it was written.
QString encodeStoredText(const QString &text);

// The description of a failed catalog operation as its user should read it: a catalog that
// another program holds locked, or one that cannot be written (because its folder is read-only,
// when SQLite says so or `folderWritable` is false), says so; any other error keeps its
// description. The error number stays as it is.
QString catalogErrorDescription(const QString &catalogPath, const DbError &error,
                                bool folderWritable);
// The same for the catalog file at `path`, whose folder's rights are looked up.
QString describedError(const QString &path, const DbError &error);

// A DBLogin for the length of a scope, paired with its DBLogout (whose failure is ignored).
class DBLoginScope
{
public:
    DBLoginScope()
        : m_ok(DBLogin(m_error))
    {}
    ~DBLoginScope()
    {
        QString ignored;
        DBLogout(ignored);
    }
    DBLoginScope(const DBLoginScope &) = delete;
    DBLoginScope &operator=(const DBLoginScope &) = delete;

    bool ok() const { return m_ok; }
    const QString &error() const { return m_error; }
    // Whether the login succeeded; when not, its message goes to `errorText`.
    bool ok(QString &errorText) const
    {
        if (!m_ok)
            errorText = m_error;
        return m_ok;
    }

private:
    QString m_error;
    bool m_ok;
};

// The process-wide statement list that callers build their statements in.
StatementList &dbStatementList();

// The catalog file this process works on (General/DatabaseName at DBInit); the library may
// point it at another file.
QString dbDatabaseName();
void dbSetDatabaseName(const QString &path);

// The connection of the current login, or nullptr outside a login (or when it failed).
SqlDatabase *dbConnection();
int dbLoginDepth();
// How many outermost logins this thread's catalog state has made.
int dbLoginCount();
// Runs `action` at the end of the current outermost login, or now outside a login; a later
// action of the same `key` replaces one still waiting. For records such as the current folder
// in the settings store, of whose many updates in one login only the last one counts.
void dbAfterLogout(const QString &key, std::function<void()> action);

// The outermost DBLogout keeps its connection for the next login of the same catalog file,
// which takes it unless the file has been deleted, replaced or changed around SQLite
// meanwhile; it closes when the catalog file name changes, at dbReset, when the program
// ends and, on the main thread, after a short idle time. This closes it now, which also
// folds SQLite's side files (-wal, -shm) into the catalog file: code that copies, moves or
// replaces a catalog file calls it first. Inside a login it does nothing.
void dbCloseKeptConnection();

struct CatalogState;
// While it lives, the calling thread works on a catalog state of its own, initialised for the
// catalog file `databaseName` (take dbDatabaseName() from the thread that owns the catalog):
// its logins open a connection of their own and its statement list is its own, so a worker
// thread may read the catalog while the main thread goes on using it. Made and destroyed on
// the same thread; scopes nest.
class CatalogThreadScope
{
public:
    explicit CatalogThreadScope(const QString &databaseName);
    ~CatalogThreadScope();
    CatalogThreadScope(const CatalogThreadScope &) = delete;
    CatalogThreadScope &operator=(const CatalogThreadScope &) = delete;

private:
    std::unique_ptr<CatalogState> m_state;
    CatalogState *m_previous;
};

// Forgets the initialisation, so that the next DBInit reads the settings again. For tests.
void dbReset();
