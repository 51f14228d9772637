#pragma once

#include "runstate.h"

#include <QList>

#include <array>

struct Snapshot
{
    RunState state;
    std::array<qsizetype, 4> sectionLengths{};
};

// The run history: a snapshot of the run state before every delimited item, pushed when the
// user answers the question that item caused, restored by Back and Start.
class RunHistory
{
public:
    void clear();
    // The snapshot pushed at the next answer: `state` with its line remainder starting at
    // `remainderBegin`.
    void take(const RunState &state, const std::array<QString, 5> &sections,
              qsizetype remainderBegin);
    void push();
    // Puts the newest entry back (sections cut to their saved lengths) and removes it;
    // false when the history is empty.
    bool restore(RunState &state, std::array<QString, 5> &sections);
    int depth() const { return int(m_entries.size()); }

private:
    Snapshot m_current;
    QList<Snapshot> m_entries;
};
