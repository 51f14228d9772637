#pragma once

#include "keywords.h"

#include <QList>
#include <QString>
#include <QStringView>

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

// Operand kinds besides the operator codes 1 to 12 and the decision types; all but the last
// are also kinds of condition tokens.
namespace OperandKind {
constexpr qint16 StringLiteral = 35;
constexpr qint16 NumberLiteral = 43;
constexpr qint16 OpenParenthesis = 44;
constexpr qint16 CloseParenthesis = -100; // a token only
} // namespace OperandKind

// One token of a condition, where it is written: an operator written as a sign (Equal to
// GreaterOrEqual), a parenthesis, a string literal (its quotes included), or a word with its
// code from the keyword table: an operator word, another keyword, Keyword::Number, or
// ConditionNameCode for a name.
struct ConditionToken
{
    qint16 kind;
    qsizetype start;
    qsizetype length;
};

// Cuts a condition, written without blanks or tabs at its ends, into its tokens in the order
// written, the last word included. Returns the first fault, or an empty text when the
// condition is well formed, and then its last token is the word THEN.
QString conditionTokens(QStringView text, QList<ConditionToken> &tokens);
