/*
 * Opens a transaction when the scope is built and ends it by commit or, failing that, on
 * destruction. The login member outlives the destructor's body, so the connection is still held
 * for the rollback.
 */
#include "catalogtransaction.h"

#include "sqldatabase.h"

using namespace Qt::StringLiterals;

DBTransactionScope::DBTransactionScope()
{
    if (!m_login.ok()) {
        m_error = m_login.error();
        return;
    }
    SqlDatabase *db = dbConnection();
    DbError error;
    if (db->inTransaction()) {
        m_error = u"A transaction is already open on the catalog."_s;
        return;
    }
    if (!db->beginTransaction(error)) {
        m_error = describedError(db->path(), error);
        return;
    }
    m_open = true;
}

DBTransactionScope::~DBTransactionScope()
{
    if (!m_open)
        return;
    DbError ignored;
    dbConnection()->rollback(ignored);
}

bool DBTransactionScope::commit(QString &errorText)
{
    if (!m_open) {
        errorText = m_error;
        return false;
    }
    SqlDatabase *db = dbConnection();
    DbError error;
    // Cleared before the attempt: a failed commit rolls back right here, and the destructor must
    // not do so again.
    m_open = false;
    if (!db->commit(error)) {
        errorText = describedError(db->path(), error);
        DbError ignored;
        db->rollback(ignored);
        return false;
    }
    return true;
}
