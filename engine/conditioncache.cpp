/*
 * Stores operand lists by condition text and gives each name in them a lasting table entry.
 */
#include "conditioncache.h"

#include "keywords.h"

const QList<Operand> *ConditionCache::find(const QString &text) const
{
    // The pointer leads into the hash; use it before the next store.
    const auto it = m_lists.constFind(text);
    return it == m_lists.constEnd() ? nullptr : &it.value();
}

void ConditionCache::store(const QString &text, QList<Operand> operands)
{
    for (Operand &operand : operands) {
        // A deque keeps its elements in place as it grows, so these pointers stay valid.
        if (operand.kind == ConditionNameCode && !operand.token)
            operand.token = &m_tokens.emplace_back(-1);
    }
    m_lists.insert(text, std::move(operands));
}
