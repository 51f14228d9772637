#include "itemcache.h"

#include "core/textutil.h"

#include <cstring>

namespace {

// Item texts are short and come from the wizard itself, so a plain multiplicative hash of
// the characters does; the table's probing copes with the odd collision.
size_t hashOf(QStringView text)
{
    size_t h = size_t(text.size());
    for (const QChar c : text)
        h = h * 31 + c.unicode();
    return h ^ (h >> 15);
}

// The same characters: most item texts are a few characters long.
bool sameText(const QString &a, QStringView b)
{
    return a.size() == b.size()
           && std::memcmp(a.constData(), b.data(), size_t(b.size()) * sizeof(QChar)) == 0;
}

} // namespace

ItemCache::Entry &ItemCache::lookup(QStringView raw)
{
    if ((m_entries.size() + 1) * 4 > m_table.size() * 3)
        rehash(m_table.empty() ? 64 : m_table.size() * 2);
    const size_t mask = m_table.size() - 1;
    for (size_t i = hashOf(raw) & mask;; i = (i + 1) & mask) {
        Entry *at = m_table[i];
        if (!at) {
            Entry &entry = m_entries.emplace_back();
            m_table[i] = &entry;
            entry.raw = raw.toString();
            entry.trimmed = trimBlanks(entry.raw);
            keywordLookup(entry.trimmed, entry.info);
            return entry;
        }
        if (sameText(at->raw, raw))
            return *at;
    }
}

void ItemCache::rehash(size_t size)
{
    m_table.assign(size, nullptr);
    const size_t mask = size - 1;
    for (Entry &entry : m_entries) {
        size_t i = hashOf(entry.raw) & mask;
        while (m_table[i])
            i = (i + 1) & mask;
        m_table[i] = &entry;
    }
}
