/*
 * Keeps the names in a deque and maps each case-folded name to its index there; adding a name
 * again makes the map give the newer entry, while the older keeps its index.
 */
#include "tokenclass.h"

QString TokenTable::key(const QString &name)
{
    return name.toCaseFolded();
}

int TokenTable::indexOf(const QString &name) const
{
    return m_index.value(key(name), -1);
}

int TokenTable::add(const QString &name)
{
    TokenClass token;
    token.Name = name;
    m_tokens.push_back(token);
    const int index = int(m_tokens.size()) - 1;
    m_index.insert(key(name), index);
    return index;
}

int TokenTable::findOrAdd(const QString &name)
{
    const int index = indexOf(name);
    return index >= 0 ? index : add(name);
}

void TokenTable::clear()
{
    m_tokens.clear();
    m_index.clear();
}
