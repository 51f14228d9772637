/*
 * Keeps the snapshots as a stack, with the newest held apart in m_current until push copies it in,
 * so a take that is not followed by a push is overwritten by the next take.
 */
#include "history.h"

void RunHistory::clear()
{
    m_entries.clear();
    m_current = Snapshot();
}

void RunHistory::take(const RunState &state, const std::array<QString, 5> &sections,
                      qsizetype remainderBegin)
{
    m_current.state = state;
    m_current.state.remainder.rewind(remainderBegin);
    // Element 0 of the sections is not recorded, so restore leaves it at its present length.
    for (int i = 0; i < 4; ++i)
        m_current.sectionLengths[size_t(i)] = sections[size_t(i + 1)].size();
}

void RunHistory::push()
{
    m_entries.append(m_current);
}

bool RunHistory::restore(RunState &state, std::array<QString, 5> &sections)
{
    if (m_entries.isEmpty())
        return false;
    const Snapshot entry = m_entries.takeLast();
    state = entry.state;
    for (int i = 0; i < 4; ++i)
        sections[size_t(i + 1)].truncate(entry.sectionLengths[size_t(i)]);
    return true;
}
