#pragma once

#include "catalogdb.h"

#include <QString>

// One transaction over several catalog operations, for the length of a scope and within one
// login: the DBExecute calls made meanwhile on this thread's login become part of it (each
// one still all or nothing on its own), and none of them is kept unless commit() succeeds.
// A process that ends before the commit leaves the catalog as it was.
class DBTransactionScope
{
public:
    DBTransactionScope();
    ~DBTransactionScope(); // rolls back unless committed
    DBTransactionScope(const DBTransactionScope &) = delete;
    DBTransactionScope &operator=(const DBTransactionScope &) = delete;

    // False, with the message of the login or of the start of the transaction, when there is
    // no transaction to work in (nor once commit() has ended it).
    bool ok() const { return m_open; }
    const QString &error() const { return m_error; }

    // Keeps what was done in the scope; false with the catalog's description when it cannot.
    bool commit(QString &errorText);

private:
    DBLoginScope m_login;
    QString m_error;
    bool m_open = false; // the transaction is ours to commit or roll back
};
