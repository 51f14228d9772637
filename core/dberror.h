#pragma once

#include <QString>

// The error of a failed database operation: a number that callers test only against
// DbError::DuplicateKey, and a description that they quote.
struct DbError
{
    int number = 0;
    QString description;

    // A row that would repeat a unique index (or primary key) of its table.
    static constexpr int DuplicateKey = 3022;
    // A file that is missing, unreadable, read-only or not a catalog.
    static constexpr int NotACatalog = 3049;

    void clear()
    {
        number = 0;
        description.clear();
    }
};
