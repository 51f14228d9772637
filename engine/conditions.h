#pragma once

#include "conditiontokens.h"

#include <QString>

struct RunContext;

// The rest of an IF or ELSEIF line, up to its final THEN, into the postfix operand list;
// the line remainder is emptied.
int tokeniseCondition(RunContext &ctx);
// Evaluates the operand list (every name resolved) into ConditionResult.
int evaluateCondition(RunContext &ctx);
// A select prompt's default (_1_3_) compared with a choice number.
bool compareSelectionToChoice(const QString &selection, int choice, qint16 op);
