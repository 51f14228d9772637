#pragma once

#include <QtGlobal>

struct RunContext;

// How a name is used: standing in the text, or in a condition (also an immediate prompt).
namespace Resolve {
enum Mode : int { InText = 2, InCondition = 3 };
}

// Gives the operand at `operandIndex` (one-based) its value: a declared prompt not yet
// answered is asked (Action::PromptShown), anything else takes its value at once
// (Action::Continue); a name that is neither declared nor a code block is an error.
int resolveOperand(RunContext &ctx, int operandIndex, Resolve::Mode mode);

// The value of the name item being dispatched in the text when the run already knows it and
// asks nothing for it (resolved before, not a choice list, not to be asked, the catalog open
// for this step): the name is resolved as resolveOperand would resolve it, without an
// operand of its own. Null when resolveOperand has to decide.
const QString *knownNameValue(RunContext &ctx);

// The prompt dialog has returned (scroll action 9 to 12): its state becomes the asked
// name's default, and `scrollAction` says how the run goes on (1, 5, 19, 12, 14 or 18).
void processAnswer(RunContext &ctx, qint16 &scrollAction);
