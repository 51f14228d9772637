/*
 * Runs one keyword of a template line. A keyword in a branch not taken is skipped with its line;
 * otherwise the rest of the line goes to the handler for the code, and what the handler leaves in
 * newRemainder becomes the text scanned next. The handler's return value is passed back as the
 * action, and a standard exception is turned into a failure of the run.
 */
#include "keywordframe.h"

#include "blocks.h"
#include "declarations.h"
#include "generation.h"
#include "keywords.h"
#include "runcontext.h"

#include "core/textutil.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The range test relies on If, Else, ElseIf and EndIf having consecutive codes, 13 to 16. They
// must act even in a branch not taken, or the end of that branch would go unnoticed.
bool isBlockKeyword(qint16 code)
{
    return code == Keyword::None || (code >= Keyword::If && code <= Keyword::EndIf);
}

int dispatch(RunContext &ctx, qint16 code, const QString &textBefore, const QString &rest,
             bool alone, QString &newRemainder)
{
    switch (code) {
    case Keyword::None:
        return endOfTextCheck(ctx);
    case Keyword::If:
        newRemainder = rest;
        return keywordIf(ctx);
    case Keyword::ElseIf:
        newRemainder = rest;
        return keywordElseIf(ctx);
    case Keyword::Else:
        return keywordElse(ctx, alone);
    case Keyword::EndIf:
        return keywordEndIf(ctx, alone);
    case Keyword::NewLineOn:
    case Keyword::NewLineOff:
        return keywordNewLine(ctx, code, alone);
    case Keyword::Tab:
    case Keyword::TabMove:
        return keywordTab(ctx, code, rest);
    case Keyword::Procedure:
    case Keyword::File:
    case Keyword::Module:
        return keywordOutputKind(ctx, code, rest, newRemainder);
    case Keyword::Prefix:
    case Keyword::PrefixAdd:
    case Keyword::Suffix:
    case Keyword::Separator:
    case Keyword::Clear:
        return keywordList(ctx, code, rest, newRemainder);
    case Keyword::Prompt:
    case Keyword::PromptNow:
        return keywordPrompt(ctx, code, rest);
    case Keyword::Define:
        return keywordDefine(ctx, rest, newRemainder);
    case Keyword::Rem:
        return Action::Continue;
    case Keyword::End:
        return keywordEnd(ctx, alone);
    case Keyword::DateFormat:
        return keywordDateFormat(ctx, rest);
    case Keyword::Section:
        return keywordSection(ctx, rest);
    case Keyword::Date:
        return keywordDate(ctx, textBefore, rest, newRemainder);
    default:
        return ctx.fail(u"This keyword may not appear at the beginning of a line."_s);
    }
}

} // namespace

int executeKeyword(RunContext &ctx, qint16 code, const QString &textBefore)
{
    // In a branch not taken only the block keywords act; the others skip their line.
    if (!ctx.acting() && !isBlockKeyword(code)) {
        ctx.state.remainder.clear();
        return Action::Continue;
    }
    const QString rest = ctx.state.remainder.toString();
    const bool alone = isBlankOrTabs(rest);
    // Stays empty unless a handler fills it, so by default the rest of the line is dropped, which
    // is all that Rem needs.
    QString newRemainder;
    int action;
    try {
        action = dispatch(ctx, code, textBefore, rest, alone, newRemainder);
    } catch (const std::exception &e) {
        action = ctx.fail(QString::fromLocal8Bit(e.what()));
    }
    // Replaced after an error too, so the old rest of the line does not survive a failed keyword.
    ctx.state.remainder.setText(newRemainder);
    return action;
}
