#pragma once

#include <QtGlobal>

struct RunContext;

// IF condition THEN, ELSEIF condition THEN, ELSE and ENDIF, nested up to 20 deep.
int KeywordIf(RunContext &ctx);
int KeywordElseIf(RunContext &ctx);
int KeywordElse(RunContext &ctx, bool alone);
int KeywordEndIf(RunContext &ctx, bool alone);
// The end-of-text check: an open block reports an error (and the level is reset).
int EndOfTextCheck(RunContext &ctx);
// The block takes the result of the condition just evaluated.
void ApplyCondition(RunContext &ctx);
