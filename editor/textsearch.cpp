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
    if (search.isEmpty()) {
        r.selection = selection;
        r.end = FindEnd::NotFound;
        return r;
    }
    TextRange at = fromStartWhenAtEnd(text, selection);
    const qsizetype origin = at.start; // in the text as it was
    const qsizetype growth = replacement.size() - search.size();
    bool wrapped = false;
    qsizetype shift = 0; // how far the current text has moved from the text as it was
    for (;;) {
        if (sameText(r.text.mid(at.start, at.length), search, matchCase)) {
            r.replaced.append({at.start - shift, at.length});
            r.text.replace(at.start, at.length, replacement);
            shift += growth;
            at = {at.start + replacement.size(), 0};
            if (!wrapped && at.start >= r.text.size()) {
                // From the start, where the text before the place begun at is as it was.
                wrapped = true;
                shift = 0;
                at = {0, 0};
            }
        }
        const FindStep step = findAfter(r.text, at, search, matchCase);
        const bool pastOrigin = wrapped && step.end == FindEnd::Found
                                && step.selection.start - shift + step.selection.length > origin;
        if (step.end != FindEnd::Found || pastOrigin) {
            r.end = step.end;
            r.selection = step.selection;
            if (pastOrigin) {
                const bool atStart = at.start == 0;
                r.end = atStart ? FindEnd::NotFound : FindEnd::EndOfText;
                r.selection = atStart ? at : TextRange{r.text.size(), 0};
            }
            break;
        }
        at = step.selection;
    }
    std::sort(r.replaced.begin(), r.replaced.end(),
              [](const TextRange &a, const TextRange &b) { return a.start < b.start; });
    return r;
}
