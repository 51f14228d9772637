#pragma once

#include "keywords.h"

#include <QString>
#include <QStringView>

#include <deque>
#include <vector>

// What the scanner learns about an item text, kept for the rest of the run: the same texts
// stand between the delimiters again and again (names above all), so each is trimmed,
// looked up in the keyword table and found in the name table once. Entries keep their
// place for the life of the cache.
class ItemCache
{
public:
    struct Entry
    {
        QString raw;           // the text between the delimiters, as written
        QString trimmed;       // the item text
        KeywordInfo info;      // its keyword code, or NameCode
        int token = -1;        // its entry in the name table, once resolved
        Entry *next = nullptr; // the entry looked up after this one the last time
    };

    ItemCache() = default;
    // The table and the entries point at entries of their own cache.
    ItemCache(const ItemCache &) = delete;
    ItemCache &operator=(const ItemCache &) = delete;

    // The entry of a raw item text, made on first sight.
    Entry &lookup(QStringView raw);

private:
    Entry &find(QStringView raw);
    void rehash(size_t size);

    std::deque<Entry> m_entries;
    std::vector<Entry *> m_table; // open addressing; null is free
    Entry *m_last = nullptr;      // the entry of the last lookup
};
