#pragma once

#include <QtGlobal>

struct RunContext;

// IF condition THEN, ELSEIF condition THEN, ELSE and ENDIF, nested up to 20 deep.
int keywordIf(RunContext &ctx);
int keywordElseIf(RunContext &ctx);
int keywordElse(RunContext &ctx, bool alone);
int keywordEndIf(RunContext &ctx, bool alone);
// The end-of-text check: an open block reports an error (and the level is reset).
int endOfTextCheck(RunContext &ctx);
// The block takes the result of the condition just evaluated.
void applyCondition(RunContext &ctx);
