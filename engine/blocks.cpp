/*
 * Keeps track of nested IF blocks while wizard text is read, and switches output on and off for
 * their branches. Each level has two cells in the run context, its state and the last keyword
 * seen; every function here works on the level that ifLevel points to. IF and ELSEIF return
 * Action::Condition when their condition is to be read, and applyCondition later stores its
 * outcome in the same level.
 */
#include "blocks.h"

#include "keywords.h"
#include "runcontext.h"
#include "runmessages.h"

using namespace Qt::StringLiterals;

namespace {

// ELSEIF, ELSE or ENDIF outside a block: `keyword` as the message spells it.
QString noMatchingIf(const QString &keyword)
{
    return u"There is no matching 'If' for this '"_s + keyword + u"."_s;
}

qint32 &state(RunContext &ctx)
{
    return ctx.cell(Cell::ifState(ctx.state.ifLevel));
}

qint32 &kind(RunContext &ctx)
{
    return ctx.cell(Cell::ifKind(ctx.state.ifLevel));
}

// Taking: the current branch is output. Taken: an earlier branch was, so the rest are passed over.
// Skipped: the whole block lies in text that is not output.
enum : int { NoneTaken = 0, Taking = 1, Taken = 2, Skipped = 3 };

} // namespace

int keywordIf(RunContext &ctx)
{
    // <IF> condition THEN
    if (++ctx.state.ifLevel > MaxIfLevel) {
        // Back to the last valid level, so the cells are not addressed beyond the limit.
        ctx.state.ifLevel = MaxIfLevel;
        return ctx.fail(u"Too many nested ifs. Limit is "_s + QString::number(MaxIfLevel) + u"."_s);
    }
    kind(ctx) = Keyword::If;
    state(ctx) = NoneTaken;
    // Skipped keeps ELSEIF and ELSE from switching output on inside an inactive outer branch. A
    // compile reads the condition regardless.
    if (!ctx.state.outputActive && !ctx.compileOnly) {
        state(ctx) = Skipped;
        return Action::Continue;
    }
    return Action::Condition;
}

int keywordElseIf(RunContext &ctx)
{
    // <ELSEIF> condition THEN
    if (ctx.state.ifLevel <= 0)
        return ctx.fail(noMatchingIf(u"ElseIf"_s));
    if (kind(ctx) == Keyword::Else)
        return ctx.fail(u"An 'ElseIf' may not follow an 'Else' within the same 'If' Block."_s);
    kind(ctx) = Keyword::ElseIf;
    // Once a branch has been taken, later conditions are not evaluated in a run.
    if (!ctx.compileOnly && state(ctx) != NoneTaken) {
        if (state(ctx) == Taking) {
            state(ctx) = Taken;
            ctx.state.outputActive = false;
        }
        return Action::Continue;
    }
    return Action::Condition;
}

int keywordElse(RunContext &ctx, bool alone)
{
    // <ELSE>
    if (ctx.state.ifLevel <= 0)
        return ctx.fail(noMatchingIf(u"Else"_s));
    if (kind(ctx) == Keyword::Else)
        return ctx.fail(u"Multiple 'Else' keywords in one if block."_s);
    if (!alone)
        return ctx.fail(RunMessage::notAlone(u"Else"_s));
    kind(ctx) = Keyword::Else;
    if (state(ctx) == Taking) {
        state(ctx) = Taken;
        ctx.state.outputActive = false;
    } else if (state(ctx) == NoneTaken) {
        state(ctx) = Taking;
        ctx.state.outputActive = true;
    }
    return Action::Continue;
}

int keywordEndIf(RunContext &ctx, bool alone)
{
    // <ENDIF>
    if (ctx.state.ifLevel <= 0)
        return ctx.fail(noMatchingIf(u"Endif"_s));
    if (!alone)
        return ctx.fail(RunMessage::notAlone(u"Endif"_s));
    --ctx.state.ifLevel;
    // The level is already lowered, so state() reads the enclosing block: output resumes only if
    // that block is in its taken branch.
    ctx.state.outputActive = ctx.state.ifLevel > 0 ? state(ctx) == Taking : true;
    return Action::Continue;
}

int endOfTextCheck(RunContext &ctx)
{
    if (ctx.state.ifLevel != 0) {
        ctx.state.ifLevel = 0;
        return Action::Error;
    }
    return Action::Continue;
}

void applyCondition(RunContext &ctx)
{
    if (ctx.conditionResult) {
        state(ctx) = Taking;
        ctx.state.outputActive = true;
    } else {
        // The state is left alone, so after a false condition a later ELSEIF or ELSE can still be
        // taken.
        ctx.state.outputActive = false;
    }
}
