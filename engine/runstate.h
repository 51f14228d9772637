#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The part of a source line still to be scanned. It usually refers into the wizard text
// itself, so cutting a line and taking part of it copies nothing.
class LineRemainder
{
public:
    void setLine(const QString &text, qsizetype begin, qsizetype end)
    {
        if (!m_text.isSharedWith(text)) // mostly the next line of the same text
            m_text = text;
        m_begin = begin;
        m_end = end;
    }
    void setText(const QString &text) { setLine(text, 0, text.size()); }
    void clear() { setLine(QString(), 0, 0); }

    QStringView view() const { return QStringView(m_text).mid(m_begin, m_end - m_begin); }
    QString toString() const { return view().toString(); }
    qsizetype size() const { return m_end - m_begin; }
    bool isEmpty() const { return m_end == m_begin; }
    void consume(qsizetype count) { m_begin = qMin(m_end, m_begin + count); }
    // Where the remainder starts in its text, and going back there.
    qsizetype begin() const { return m_begin; }
    void rewind(qsizetype begin) { m_begin = begin; }

private:
    QString m_text;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
};

// Text slots of the run state; a slot number is also the value of an output target.
namespace Slot {
enum : int {
    Section1 = 1,
    Section4 = 4,
    PendingPrefix = 5,
    Separator = 6,
    Suffix = 7,
    DatePattern = 8,
    LineRemainder = 9, // kept as RunState::remainder
    LineIndent = 10,
    OutputFileName = 11,
    DefineName = 12,
    DefineValue = 13,
};
} // namespace Slot

namespace Flag {
enum : int {
    AtOutputLineStart = 1, // the next text starts an output line
    NewLineOn = 2,         // a line break ends every source line that produced output
    LineHasOutput = 3,     // the current source line produced output
    AtSourceLineStart = 4, // the scan is at the first segment of a source line
    FixedIndent = 5,       // TAB or TABMOVE fixes the indentation
    ListItemEmitted = 6,   // an item was emitted since the last PREFIX or PREFIXADD
};
} // namespace Flag

// Cells of the block table besides IfState (1 to 20) and IfKind (21 to 40).
namespace Cell {
enum : int {
    CurrentSection = 41,
    OutputTarget = 42,
    OutputMode = 43,
};
constexpr int ifState(int level)
{
    return level;
}
constexpr int ifKind(int level)
{
    return 20 + level;
}
} // namespace Cell

constexpr int MaxIfLevel = 20;

// The state a run saves in its history: everything but the output sections, of which only
// the lengths are saved (they only grow between snapshots).
struct RunState
{
    std::array<QString, 9> slots; // slots 5 to 13 (slot 9 is `remainder`)
    LineRemainder remainder;
    std::array<bool, 7> flags{};    // 1 to 6
    qint32 readPosition = 0;        // where the next line starts (one-based)
    qint32 ifLevel = 0;             // depth of the innermost open block
    std::array<qint32, 44> block{}; // 1 to 43
    bool outputActive = true;

    QString &slot(int n) { return slots[size_t(n - Slot::PendingPrefix)]; }
    bool &flag(int n) { return flags[size_t(n)]; }
    qint32 &cell(int n) { return block[size_t(n)]; }
};
