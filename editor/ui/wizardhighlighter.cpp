#include "wizardhighlighter.h"

#include "core/ui/textboxes.h"

#include <QColor>
#include <QFont>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

constexpr int KindCount = int(ColourKind::StrayRight) + 1;

// From this length on, a coloured block keeps its shaped text.
constexpr qsizetype CachedBlockLength = 512;

// A longer line is shown plain: coloured, each key in it would cost the text box a layout of
// hundreds of shaped pieces, and typing would no longer keep up.
constexpr qsizetype MaxColouredLineLength = 4 * SegmentLength;

QTextCharFormat coloured(const char *foreground, const char *background = nullptr)
{
    QTextCharFormat format;
    format.setForeground(QColor::fromString(QLatin1StringView(foreground)));
    if (background)
        format.setBackground(QColor::fromString(QLatin1StringView(background)));
    return format;
}

const std::array<QTextCharFormat, KindCount> &formats()
{
    static const std::array<QTextCharFormat, KindCount> all = [] {
        std::array<QTextCharFormat, KindCount> f;
        f[int(ColourKind::Delimiter)] = coloured("#6e6e6e");
        f[int(ColourKind::Keyword)] = coloured("#0b2f8a");
        f[int(ColourKind::Keyword)].setFontWeight(QFont::Bold);
        f[int(ColourKind::Name)] = coloured("#00696b");
        f[int(ColourKind::Number)] = coloured("#9a4a00");
        f[int(ColourKind::String)] = coloured("#a31545");
        f[int(ColourKind::Comment)] = coloured("#2e7d32");
        f[int(ColourKind::Comment)].setFontItalic(true);
        f[int(ColourKind::DoubledDelimiter)] = coloured("#6e6e6e", "#ececec");
        f[int(ColourKind::UnmatchedLeft)] = coloured("#b00000", "#ffd4d4");
        f[int(ColourKind::UnmatchedLeft)].setFontWeight(QFont::Bold);
        // A right delimiter standing alone is text (as in If a > b): marked, not alarming.
        f[int(ColourKind::StrayRight)] = coloured("#9c4a4a");
        return f;
    }();
    return all;
}

// A run of one kind in a block, from the spans of its line; neighbours of one kind are one
// run, as the block's layout keeps them.
struct Run
{
    ColourKind kind;
    int start;
    int length;
};

QList<Run> runsIn(const QList<ColourSpan> &spans, qsizetype from, qsizetype length)
{
    QList<Run> runs;
    const qsizetype to = from + length;
    auto it = std::upper_bound(spans.begin(), spans.end(), from,
                               [](qsizetype at, const auto &s) { return at < s.start + s.length; });
    for (; it != spans.end() && it->start < to; ++it) {
        const int start = int(std::max(it->start, from) - from);
        const int end = int(std::min(it->start + it->length, to) - from);
        if (!runs.isEmpty() && runs.last().kind == it->kind
            && runs.last().start + runs.last().length == start)
            runs.last().length = end - runs.last().start;
        else
            runs.append({it->kind, start, end - start});
    }
    return runs;
}

QTextBlock lineStart(QTextBlock block)
{
    while (continuesLine(block))
        block = block.previous();
    return block;
}

} // namespace

WizardHighlighter::WizardHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(static_cast<QObject *>(document))
    , m_document(document)
{
    // Connected before the highlighter's own reading of changes, so that a change is known
    // here before any block of it is coloured.
    connect(document, &QTextDocument::contentsChange, this, &WizardHighlighter::contentsChanging);
    connect(document, &QTextDocument::contentsChanged, this,
            &WizardHighlighter::recolourRestOfLines);
    QTimer::singleShot(0, this, &WizardHighlighter::attach);
}

WizardHighlighter::~WizardHighlighter()
{
    // The highlighter takes its colours away as it goes; this part is gone by then.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
}

void WizardHighlighter::setDelimiters(const QString &left, const QString &right)
{
    m_left = left;
    m_right = right;
    if (m_attached)
        recolourAll();
    else
        attach();
}

QTextCharFormat WizardHighlighter::formatOf(ColourKind kind)
{
    return formats()[size_t(kind)];
}

void WizardHighlighter::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    setDocument(m_document);
    recolourAll();
}

void WizardHighlighter::recolourAll()
{
    m_line = Line();
    // Colours are no change of the text: the document does not announce them, nor count them
    // as a modification (which it would with its undo stack off).
    const QSignalBlocker quiet(m_document);
    const bool modified = m_document->isModified();
    rehighlight();
    m_document->setModified(modified);
}

void WizardHighlighter::highlightBlock(const QString &text)
{
    const QTextBlock block = currentBlock();
    const bool goesOn = continuesLine(block.next());
    setCurrentBlockState(goesOn ? 1 : 0);
    // Colours cut a block into pieces that are shaped one by one, and the text box paints the
    // whole of every block it shows, again after each key: a long coloured block keeps its
    // shaped text between two layouts.
    QList<Run> runs;
    if (m_left.isEmpty()) {
    } else if (!goesOn && !continuesLine(block)) {
        if (text.size() <= MaxColouredLineLength)
            runs = runsIn(colourLine(text, m_left, m_right), 0, text.size());
    } else {
        qsizetype start;
        const QList<ColourSpan> &spans = lineSpans(block, start);
        runs = runsIn(spans, start, text.size());
    }
    block.layout()->setCacheEnabled(!runs.isEmpty() && text.size() >= CachedBlockLength);
    for (const Run &run : std::as_const(runs))
        setFormat(run.start, run.length, formats()[size_t(run.kind)]);
}

const QList<ColourSpan> &WizardHighlighter::lineSpans(const QTextBlock &block, qsizetype &start)
{
    // The line last read holds the block until the next change of the text.
    const int number = block.blockNumber();
    if (m_line.firstBlock < 0 || number < m_line.firstBlock
        || number - m_line.firstBlock >= m_line.blockStarts.size()) {
        m_line = Line();
        const QTextBlock first = lineStart(block);
        m_line.firstBlock = first.blockNumber();
        const auto ofLine = [&first](const QTextBlock &b) {
            return b.isValid() && (b == first || continuesLine(b));
        };
        qsizetype length = 0;
        for (QTextBlock b = first; ofLine(b); b = b.next()) {
            m_line.blockStarts.append(length);
            length += b.length() - 1;
        }
        if (length <= MaxColouredLineLength) {
            QString text;
            text.reserve(length);
            for (QTextBlock b = first; ofLine(b); b = b.next())
                text += b.text();
            m_line.spans = colourLine(text, m_left, m_right);
        }
    }
    start = m_line.blockStarts.at(number - m_line.firstBlock);
    return m_line.spans;
}

void WizardHighlighter::contentsChanging(int from, int removed, int added)
{
    if (!m_attached)
        return;
    m_line = Line();
    // The highlighter colours the blocks from `from` to this end; the rest of their lines
    // follows when the document has finished the change.
    const int to = from + added + (removed > 0 ? 1 : 0);
    m_changedFrom = m_changedFrom < 0 ? from : std::min(m_changedFrom, from);
    m_changedTo = std::max(m_changedTo, to);
}

void WizardHighlighter::recolourRestOfLines()
{
    if (m_changedFrom < 0)
        return;
    const int from = m_changedFrom;
    const int to = m_changedTo;
    m_changedFrom = m_changedTo = -1;
    if (m_left.isEmpty())
        return;
    const QTextBlock first = m_document->findBlock(from);
    if (!first.isValid())
        return;
    QTextBlock last = m_document->findBlock(to);
    if (!last.isValid())
        last = m_document->lastBlock();
    const QSignalBlocker quiet(m_document);
    const bool modified = m_document->isModified();
    for (QTextBlock b = lineStart(first); b.isValid() && b != first; b = b.next())
        recolourIfChanged(b);
    for (QTextBlock b = last.next(); continuesLine(b); b = b.next())
        recolourIfChanged(b);
    m_document->setModified(modified);
}

void WizardHighlighter::recolourIfChanged(const QTextBlock &block)
{
    qsizetype start;
    const QList<ColourSpan> &spans = lineSpans(block, start);
    const QList<Run> runs = runsIn(spans, start, block.length() - 1);
    const QList<QTextLayout::FormatRange> shown = block.layout()->formats();
    const bool same = std::equal(runs.begin(), runs.end(), shown.begin(), shown.end(),
                                 [](const Run &run, const QTextLayout::FormatRange &range) {
                                     return run.start == range.start && run.length == range.length
                                            && formats()[size_t(run.kind)] == range.format;
                                 });
    if (!same)
        rehighlightBlock(block);
}
