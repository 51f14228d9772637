#include "textsearch.h"

#include <algorithm>

namespace {

Qt::CaseSensitivity caseRule(bool matchCase)
{
    return matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

} // namespace

bool sameText(const QString &a, const QString &b, bool matchCase)
{
    return a.compare(b, caseRule(matchCase)) == 0;
}

qsizetype findText(const QString &text, const QString &search, qsizetype start, bool matchCase)
{
    if (search.isEmpty() || start < 1 || start > text.size())
        return 0;
    const qsizetype at = text.indexOf(search, start - 1, caseRule(matchCase));
    return at < 0 ? 0 : at + 1;
}

TextRange fromStartWhenAtEnd(const QString &text, TextRange selection)
{
    if (selection.start + selection.length >= text.size())
        return {0, 0};
    return selection;
}

FindStep findAfter(const QString &text, TextRange selection, const QString &search, bool matchCase)
{
    const qsizetype start = selection.start + selection.length + 1;
    if (start > text.size())
        return {FindEnd::NothingLeft, selection};
    if (const qsizetype p = findText(text, search, start, matchCase))
        return {FindEnd::Found, {p - 1, search.size()}};
    if (selection.start == 0)
        return {FindEnd::NotFound, selection};
    return {FindEnd::EndOfText, {text.size(), 0}};
}

ReplaceAllResult replaceAll(const QString &text, TextRange selection, const QString &search,
                            const QString &replacement, bool matchCase)
{
    ReplaceAllResult r;
    r.text = text;
    const TextRange at = fromStartWhenAtEnd(text, selection);
    if (search.isEmpty()) {
        r.selection = at;
        r.end = FindEnd::NotFound;
        return r;
    }
    // Each search starts after the text put in, where the text is as it was: so the matches are
    // those of the text as it was, one after the other, from the place begun at.
    const qsizetype growth = replacement.size() - search.size();
    qsizetype next = at.start + at.length; // in the text as it was
    if (sameText(text.mid(at.start, at.length), search, matchCase))
        r.replaced.append(at);
    for (qsizetype p; (p = findText(text, search, next + 1, matchCase)) > 0;) {
        r.replaced.append({p - 1, search.size()});
        next = p - 1 + search.size();
    }
    // The caret after the last replacement, in the text as it becomes.
    qsizetype caret = r.replaced.isEmpty() ? -1 : next + r.replaced.size() * growth;
    if (!r.replaced.isEmpty() && next == text.size()) {
        // A replacement ended at the end: on from the start, up to the place begun at.
        caret = 0;
        const QString before = text.left(at.start);
        qsizetype count = 0;
        for (qsizetype from = 0, p; (p = findText(before, search, from + 1, matchCase)) > 0;) {
            r.replaced.append({p - 1, search.size()});
            from = p - 1 + search.size();
            caret = from + ++count * growth;
        }
    }
    std::sort(r.replaced.begin(), r.replaced.end(),
              [](const TextRange &a, const TextRange &b) { return a.start < b.start; });
    // The text as it becomes, in one pass.
    if (!r.replaced.isEmpty()) {
        QString result;
        result.reserve(text.size() + r.replaced.size() * growth);
        qsizetype copied = 0;
        for (const TextRange &range : std::as_const(r.replaced)) {
            result += QStringView(text).mid(copied, range.start - copied);
            result += replacement;
            copied = range.start + range.length;
        }
        result += QStringView(text).mid(copied);
        r.text = result;
    }
    if (caret < 0) {
        // Nothing replaced: the one search after the selection ended without a match.
        const FindStep step = findAfter(text, at, search, matchCase);
        r.end = step.end;
        r.selection = step.selection;
    } else if (caret == 0) {
        r.end = FindEnd::NotFound;
        r.selection = {0, 0};
    } else {
        r.end = FindEnd::EndOfText;
        r.selection = {r.text.size(), 0};
    }
    return r;
}
