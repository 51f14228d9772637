#pragma once

#include "operand.h"

#include <QHash>
#include <QList>
#include <QString>

#include <deque>

// The operand lists of the conditions a run has read, by their text: the same conditions
// stand in a wizard again and again, and each is read into its list once. A name in a stored
// list keeps its entry in the name table here once it is resolved, as a name of the text
// keeps it in the item cache.
class ConditionCache
{
public:
    // The list of `text`, or null when it has not been stored.
    const QList<Operand> *find(const QString &text) const;
    void store(const QString &text, QList<Operand> operands);

private:
    QHash<QString, QList<Operand>> m_lists;
    std::deque<int> m_tokens; // the name table entries of the stored names; -1 until resolved
};
