#pragma once

#include "keywords.h"

#include <QString>

struct RunContext;

// Operator codes of conditions (the keyword operators OR to NOT keep their keyword codes).
namespace Operator {
enum : qint16 {
    Equal = 1,
    NotEqual = 2,
    Less = 3,
    LessOrEqual = 4,
    Greater = 5,
    GreaterOrEqual = 6,
    Or = Keyword::Or,
    And = Keyword::And,
    IsVar = Keyword::IsVar,
    IsDimVar = Keyword::IsDimVar,
    IsDirectory = Keyword::IsDirectory,
    Not = Keyword::Not,
};
} // namespace Operator

// The rest of an IF or ELSEIF line, up to its final THEN, into the postfix operand list;
// the line remainder is emptied.
int tokeniseCondition(RunContext &ctx);
// Evaluates the operand list (every name resolved) into ConditionResult.
int evaluateCondition(RunContext &ctx);
// A select prompt's default (_1_3_) compared with a choice number.
bool compareSelectionToChoice(const QString &selection, int choice, qint16 op);
