#include "scanner.h"

#include "keywords.h"
#include "runcontext.h"

#include "core/textutil.h"

#include <QtAlgorithms>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The first `c` among the `n` characters at `chars`, or n: four characters a step, as most
// of what the scanner looks through is the few characters between two items.
qsizetype firstOf(const char16_t *chars, qsizetype n, char16_t c)
{
    qsizetype i = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // A character equal to c leaves a zero in its 16 bits of the exclusive or; the lowest
    // bits flagged below are those of the first such character (flags above it may be false).
    constexpr quint64 Ones = 0x0001000100010001;
    constexpr quint64 Highs = 0x8000800080008000;
    const quint64 wanted = Ones * c;
    for (; i + 4 <= n; i += 4) {
        quint64 four;
        std::memcpy(&four, chars + i, sizeof four);
        const quint64 x = four ^ wanted;
        if (const quint64 hits = (x - Ones) & ~x & Highs)
            return i + qCountTrailingZeroBits(hits) / 16;
    }
#endif
    for (; i < n; ++i) {
        if (chars[i] == c)
            return i;
    }
    return n;
}

// The first `what` in `text`; a one-character delimiter is looked for as a character, the
// short stretch at the start by firstOf, a long literal run after it by Qt's search.
qsizetype find(QStringView text, const QString &what)
{
    if (what.size() != 1)
        return text.indexOf(what);
    constexpr qsizetype Short = 32;
    const char16_t c = what.front().unicode();
    const char16_t *chars = text.utf16();
    const qsizetype head = qMin(text.size(), Short);
    if (const qsizetype at = firstOf(chars, head, c); at < head)
        return at;
    if (text.size() <= Short)
        return -1;
    const char16_t *at = QtPrivate::qustrchr(text.sliced(Short), c);
    return at == chars + text.size() ? -1 : at - chars;
}

// Whether a question can follow from the item: a name not resolved yet or still to be
// asked, a condition, an immediate prompt.
bool mayAsk(RunContext &ctx, const ItemCache::Entry &item)
{
    switch (item.info.code) {
    case NameCode: {
        const TokenClass *token = ctx.token(item.token);
        return !token || token->DecisionType == Decision::Undefined
               || (token->CanAllowEdit && token->WillAllowEdit);
    }
    case Keyword::If:
    case Keyword::ElseIf:
    case Keyword::PromptNow:
        return true;
    default:
        return false;
    }
}

} // namespace

SegmentCut cutSegment(QStringView rest, const QString &left, const QString &right)
{
    SegmentCut cut;
    if (left.isEmpty())
        return cut; // a plain-text wizard has no items
    cut.left = find(rest, left);
    if (cut.left < 0)
        return cut;
    const QStringView after = rest.sliced(cut.left + left.size());
    if (left.size() == 1 ? after.startsWith(left.front()) : after.startsWith(left)) {
        cut.kind = SegmentCut::Doubled;
        return cut;
    }
    const qsizetype end = find(after, right);
    if (end < 0) {
        cut.kind = SegmentCut::Unmatched;
        return cut;
    }
    cut.kind = SegmentCut::Item;
    cut.right = cut.left + left.size() + end;
    return cut;
}

int scanSegment(RunContext &ctx)
{
    const QString &left = ctx.leftDelimiter;
    const QString &right = ctx.rightDelimiter;
    LineRemainder &rest = ctx.state.remainder;
    const qsizetype segmentBegin = rest.begin();
    for (;;) {
        const SegmentCut cut = cutSegment(rest.view(), left, right);
        const qsizetype at = cut.left;
        if (cut.kind == SegmentCut::Plain) {
            ctx.textBefore.append(rest.view());
            ctx.errorOffset = ctx.state.readPosition;
            ctx.errorLength = 0;
            rest.consume(rest.size()); // the text before still reads from it
            if (ctx.textBefore.isEmpty() && !ctx.flag(Flag::AtSourceLineStart))
                ctx.lineDone = true;
            return Item::Plain;
        }
        ctx.itemStart = ctx.remainderPosition();
        ctx.textBefore.append(rest.view().left(at));
        const qint32 leftPosition = ctx.itemStart + qint32(at);
        ctx.errorOffset = leftPosition;
        rest.consume(at + left.size());
        if (cut.kind == SegmentCut::Doubled) { // a doubled delimiter stands for itself
            ctx.textBefore.append(left);
            rest.consume(left.size());
            continue;
        }
        if (cut.kind == SegmentCut::Unmatched) {
            ctx.errorLength = qint32(left.size() + rest.size());
            return Item::Unmatched;
        }
        const qsizetype end = cut.right - at - left.size();
        ItemCache::Entry &item = ctx.items.lookup(rest.view().left(end));
        ctx.item = &item;
        rest.consume(end + right.size());
        // The snapshot of the state before the segment's first delimiter: going back to it
        // scans the whole segment again, doubled delimiters and the text before them
        // included. It only matters when a question of the item is answered; none is asked
        // in a compile or after Done.
        if (!ctx.compileOnly && ctx.userAction != UserAction::Done && mayAsk(ctx, item))
            ctx.history.take(ctx.state, ctx.sections, segmentBegin);

        const KeywordInfo &info = item.info;
        if (info.code != NameCode) {
            ctx.itemCode = info.code;
            ctx.errorLength
                = qint32(ctx.itemText().size() + left.size() + right.size() + rest.size());
            if (info.code != Keyword::PromptNow)
                return Item::Keyword;
            if (!ctx.compileOnly && ctx.userAction != UserAction::Done)
                return Item::ImmediatePrompt;
            ctx.itemCode = Keyword::Prompt;
            return Item::Keyword;
        }
        ctx.itemCode = NameCode;
        ctx.errorOffset = leftPosition + qint32(left.size());
        ctx.errorLength = qint32(ctx.itemText().size());
        return Item::Name;
    }
}

bool readQuotedValue(RunContext &ctx, const QString &text, QString &value)
{
    const QString t = trimBlanksTabs(text);
    if (!t.contains(u'"')) {
        value = t;
        return true;
    }
    if (t.size() == 1 || (t.front() != u'"' && t.back() != u'"'))
        return false; // no message of its own
    value.clear();
    qsizetype i = 1;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c != u'"') {
            value += c;
            continue;
        }
        if (i + 1 < t.size() && t.at(i + 1) == u'"') {
            value += u'"';
            ++i;
            continue;
        }
        break; // the closing quote
    }
    if (i < t.size() && !trimBlanksTabs(t.mid(i + 1)).isEmpty()) {
        ctx.fail(u"Illegal characters after ending quote."_s);
        return false;
    }
    return true;
}
