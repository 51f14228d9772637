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

bool isBlockKeyword(qint16 code)
{
    return code == Keyword::None || (code >= Keyword::If && code <= Keyword::EndIf);
}

int dispatch(RunContext &ctx, qint16 code, const QString &textBefore, const QString &rest,
             bool alone, QString &newRemainder)
{
    switch (code) {
    case Keyword::None:
        return EndOfTextCheck(ctx);
    case Keyword::If:
        newRemainder = rest;
        return KeywordIf(ctx);
    case Keyword::ElseIf:
        newRemainder = rest;
        return KeywordElseIf(ctx);
    case Keyword::Else:
        return KeywordElse(ctx, alone);
    case Keyword::EndIf:
        return KeywordEndIf(ctx, alone);
    case Keyword::NewLineOn:
    case Keyword::NewLineOff:
        return KeywordNewLine(ctx, code, alone);
    case Keyword::Tab:
    case Keyword::TabMove:
        return KeywordTab(ctx, code, rest);
    case Keyword::Procedure:
    case Keyword::File:
    case Keyword::Module:
        return KeywordOutputKind(ctx, code, rest, newRemainder);
    case Keyword::Prefix:
    case Keyword::PrefixAdd:
    case Keyword::Suffix:
    case Keyword::Separator:
    case Keyword::Clear:
        return KeywordList(ctx, code, rest, newRemainder);
    case Keyword::Prompt:
    case Keyword::PromptNow:
        return KeywordPrompt(ctx, code, rest);
    case Keyword::Define:
        return KeywordDefine(ctx, rest, newRemainder);
    case Keyword::Rem:
        return Action::Continue;
    case Keyword::End:
        return KeywordEnd(ctx, alone);
    case Keyword::DateFormat:
        return KeywordDateFormat(ctx, rest);
    case Keyword::Section:
        return KeywordSection(ctx, rest);
    case Keyword::Date:
        return KeywordDate(ctx, textBefore, rest, newRemainder);
    default:
        ctx.msg = u"This keyword may not appear at the beginning of a line."_s;
        return Action::Error;
    }
}

} // namespace

int ExecuteKeyword(RunContext &ctx, qint16 code, const QString &textBefore)
{
    // In a branch not taken only the block keywords act; the others skip their line.
    if (!ctx.acting() && !isBlockKeyword(code)) {
        ctx.state.remainder.clear();
        return Action::Continue;
    }
    const QString rest = ctx.state.remainder.toString();
    const bool alone = IsBlankOrTabs(rest);
    QString newRemainder;
    int action;
    try {
        action = dispatch(ctx, code, textBefore, rest, alone, newRemainder);
    } catch (const std::exception &e) {
        ctx.msg = QString::fromLocal8Bit(e.what());
        action = Action::Error;
    }
    ctx.state.remainder.setText(newRemainder);
    return action;
}
