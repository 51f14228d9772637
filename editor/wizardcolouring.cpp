#include "wizardcolouring.h"

#include "core/textutil.h"
#include "engine/conditiontokens.h"
#include "engine/keywords.h"
#include "engine/scanner.h"

namespace {

// The part of `text` from `begin` to `end` without the characters around it that `trim`
// takes, as a start and a length.
template<typename Trim>
std::pair<qsizetype, qsizetype> trimmedPart(QStringView text, qsizetype begin, qsizetype end,
                                            Trim trim)
{
    while (begin < end && trim(text.at(begin)))
        ++begin;
    while (end > begin && trim(text.at(end - 1)))
        --end;
    return {begin, end - begin};
}

bool isBlank(QChar c)
{
    return c == u' ';
}

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

ColourKind kindOfCode(qint16 code)
{
    switch (code) {
    case NameCode:
    case ConditionNameCode:
        return ColourKind::Name;
    case Keyword::Number:
        return ColourKind::Number;
    default:
        return ColourKind::Keyword;
    }
}

class LineColourer
{
public:
    LineColourer(QStringView line, const QString &left, const QString &right)
        : m_line(line)
        , m_left(left)
        , m_right(right)
    {}

    QList<ColourSpan> run()
    {
        if (!m_left.isEmpty())
            text(0);
        return m_spans;
    }

private:
    void add(ColourKind kind, qsizetype start, qsizetype length)
    {
        if (length > 0)
            m_spans.append({kind, start, length});
    }

    // The line from `from` on, read as line text: literal text and items.
    void text(qsizetype from)
    {
        // A doubled left delimiter makes the text up to the next right delimiter literal, as
        // in <<Name> for the text <Name>: that right delimiter is no stray.
        bool doubledOpen = false;
        for (qsizetype at = from;;) {
            const SegmentCut cut = cutSegment(m_line.sliced(at), m_left, m_right);
            if (cut.kind == SegmentCut::Plain) {
                literal(at, m_line.size(), doubledOpen);
                return;
            }
            const qsizetype leftAt = at + cut.left;
            literal(at, leftAt, doubledOpen);
            if (cut.kind == SegmentCut::Doubled) {
                add(ColourKind::DoubledDelimiter, leftAt, 2 * m_left.size());
                doubledOpen = true;
                at = leftAt + 2 * m_left.size();
                continue;
            }
            doubledOpen = false;
            if (cut.kind == SegmentCut::Unmatched) {
                unmatched(leftAt);
                return;
            }
            const qsizetype rightAt = at + cut.right;
            const qsizetype next = rightAt + m_right.size();
            const qint16 code = item(leftAt, rightAt);
            switch (lineRestOf(code)) {
            case LineRest::Text:
                at = next;
                continue;
            case LineRest::Condition:
                condition(next);
                return;
            case LineRest::Assignment:
                // The value is line text again, read on in this loop.
                at = assignment(next);
                if (at < 0)
                    return;
                doubledOpen = false;
                continue;
            case LineRest::Comment:
                add(ColourKind::Comment, leftAt, m_line.size() - leftAt);
                return;
            case LineRest::Argument:
                argument(code, next);
                return;
            }
        }
    }

    // Literal text from `from` to `to`: its right delimiters are strays, but for the first
    // one after a doubled left delimiter.
    void literal(qsizetype from, qsizetype to, bool &doubledOpen)
    {
        if (m_right.isEmpty())
            return;
        const QStringView text = m_line.sliced(from, to - from);
        for (qsizetype at = text.indexOf(m_right); at >= 0;
             at = text.indexOf(m_right, at + m_right.size())) {
            if (doubledOpen)
                doubledOpen = false;
            else
                add(ColourKind::StrayRight, from + at, m_right.size());
        }
    }

    // The line from an unmatched left delimiter at `from` on. No right delimiter follows it,
    // so every left delimiter after it is doubled or unmatched too; cut without a right
    // delimiter, the rest tells the two apart without looking for one each time.
    void unmatched(qsizetype from)
    {
        add(ColourKind::UnmatchedLeft, from, m_left.size());
        for (qsizetype at = from + m_left.size();;) {
            const SegmentCut cut = cutSegment(m_line.sliced(at), m_left, QString());
            if (cut.kind == SegmentCut::Plain)
                return;
            const qsizetype leftAt = at + cut.left;
            const bool doubled = cut.kind == SegmentCut::Doubled;
            add(doubled ? ColourKind::DoubledDelimiter : ColourKind::UnmatchedLeft, leftAt,
                (doubled ? 2 : 1) * m_left.size());
            at = leftAt + (doubled ? 2 : 1) * m_left.size();
        }
    }

    // The item between the delimiters at `leftAt` and `rightAt`; its keyword code, or NameCode.
    qint16 item(qsizetype leftAt, qsizetype rightAt)
    {
        const auto [start, length] = trimmedPart(m_line, leftAt + m_left.size(), rightAt, isBlank);
        KeywordInfo info;
        keywordLookup(m_line.sliced(start, length).toString(), info);
        if (info.code != Keyword::Rem) {
            add(ColourKind::Delimiter, leftAt, m_left.size());
            add(kindOfCode(info.code), start, length);
            add(ColourKind::Delimiter, rightAt, m_right.size());
        }
        return info.code;
    }

    // <IF> condition THEN: its words and strings.
    void condition(qsizetype from)
    {
        const auto [start, length] = trimmedPart(m_line, from, m_line.size(), isBlankOrTab);
        QList<ConditionToken> tokens;
        conditionTokens(m_line.sliced(start, length), tokens); // faults are the compile's
        for (const ConditionToken &token : std::as_const(tokens)) {
            const bool word = token.kind == ConditionNameCode || token.kind == Keyword::Number
                              || (token.kind >= Keyword::Or && token.kind <= Keyword::Date);
            if (token.kind == OperandKind::StringLiteral)
                add(ColourKind::String, start + token.start, token.length);
            else if (word)
                add(kindOfCode(token.kind), start + token.start, token.length);
        }
    }

    // <DEFINE> name = value: the name; gives where the value, line text, starts (-1 for none).
    qsizetype assignment(qsizetype from)
    {
        const qsizetype equals = m_line.indexOf(u'=', from);
        if (equals < 0)
            return -1;
        const auto [start, length] = trimmedPart(m_line, from, equals, isBlankOrTab);
        add(ColourKind::Name, start, length);
        return equals + 1;
    }

    // What TAB, TABMOVE and SECTION read is a number; other arguments stay as written.
    void argument(qint16 code, qsizetype from)
    {
        if (code != Keyword::Tab && code != Keyword::TabMove && code != Keyword::Section)
            return;
        const QStringView rest = m_line.sliced(from);
        if (!isNumericText(rest.toString()))
            return;
        const auto [start, length] = trimmedPart(m_line, from, m_line.size(), isBlankOrTab);
        add(ColourKind::Number, start, length);
    }

    QStringView m_line;
    const QString &m_left;
    const QString &m_right;
    QList<ColourSpan> m_spans;
};

} // namespace

QList<ColourSpan> colourLine(QStringView line, const QString &left, const QString &right)
{
    return LineColourer(line, left, right).run();
}
