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

// The same characters: most item texts are a few characters long.
bool sameText(const QString &a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    const QChar *x = a.constData();
    const QChar *y = b.data();
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (x[i] != y[i])
            return false;
    }
    return true;
}

} // namespace

ItemCache::Entry &ItemCache::lookup(QStringView raw)
{
    // A wizard's lines repeat their items in the same order: the entry that followed the
    // last one before is tried first.
    if (m_last && m_last->next && sameText(m_last->next->raw, raw))
        return *(m_last = m_last->next);
    Entry &entry = find(raw);
    if (m_last)
        m_last->next = &entry;
    m_last = &entry;
    return entry;
}

ItemCache::Entry &ItemCache::find(QStringView raw)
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
