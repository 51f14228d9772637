#include "itemcache.h"

#include "core/textutil.h"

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

} // namespace

ItemCache::Entry &ItemCache::lookup(QStringView raw)
{
    if ((m_entries.size() + 1) * 4 > m_table.size() * 3)
        rehash(m_table.empty() ? 64 : m_table.size() * 2);
    const size_t mask = m_table.size() - 1;
    for (size_t i = hashOf(raw) & mask;; i = (i + 1) & mask) {
        const int at = m_table[i];
        if (at < 0) {
            m_table[i] = int(m_entries.size());
            Entry &entry = m_entries.emplace_back();
            entry.raw = raw.toString();
            entry.trimmed = trimBlanks(entry.raw);
            keywordLookup(entry.trimmed, entry.info);
            return entry;
        }
        if (m_entries[size_t(at)].raw == raw)
            return m_entries[size_t(at)];
    }
}

void ItemCache::rehash(size_t size)
{
    m_table.assign(size, -1);
    const size_t mask = size - 1;
    for (size_t at = 0; at < m_entries.size(); ++at) {
        size_t i = hashOf(m_entries[at].raw) & mask;
        while (m_table[i] >= 0)
            i = (i + 1) & mask;
        m_table[i] = int(at);
    }
}
