/*
 * Reads the condition of an IF or ELSEIF and works out whether it holds. tokeniseCondition takes
 * the text left in the run state and fills ctx.operands with a postfix list, from the cache if the
 * same text was read before. evaluateCondition then consumes that list from its end and leaves the
 * answer in ctx.conditionResult. In between, the names in the list must have been given a kind and
 * a value, since the evaluator works on those. Selections are compared by choice number, through a
 * function that can also be called by itself.
 */
#include "conditions.h"

#include "keywords.h"
#include "runcontext.h"
#include "runmessages.h"

#include "core/textutil.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A higher number binds tighter. AND and OR share a level and are read left to right: "a OR b AND
// c" means "(a OR b) AND c".
int precedence(qint16 op)
{
    switch (op) {
    case Operator::Or:
    case Operator::And:
        return 3;
    case Operator::Not:
        return 5;
    case Operator::IsVar:
    case Operator::IsDimVar:
    case Operator::IsDirectory:
        return 6;
    default:
        return 4; // comparisons
    }
}

// A range test: it relies on the operator codes lying together from Equal to Not.
bool isOperator(qint16 kind)
{
    return kind >= Operator::Equal && kind <= Operator::Not;
}

// The shunting-yard conversion of a condition's tokens, its final THEN left out, into the
// operand list.
int toPostfix(RunContext &ctx, QStringView text, const QList<ConditionToken> &tokens)
{
    QList<Operand> &out = ctx.operands;
    QList<qint16> &stack = ctx.operators;
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        const ConditionToken &t = tokens.at(i);
        if (isOperator(t.kind)) {
            // Operators that bind at least as tightly go out first. "a = 1 AND b = 2" becomes a 1
            // = b 2 = AND: the first = leaves when AND arrives, but AND stays on the stack when
            // the second = comes.
            while (!stack.isEmpty() && stack.last() != OperandKind::OpenParenthesis
                   && precedence(stack.last()) >= precedence(t.kind))
                out.append({stack.takeLast(), QString(), QString()});
            stack.append(t.kind);
        } else if (t.kind == OperandKind::OpenParenthesis) {
            stack.append(t.kind);
        } else if (t.kind == OperandKind::StringLiteral) {
            // Drops the quote at each end. Literals fill the value of the operand, whereas a name
            // fills its name and leaves the value empty.
            out.append({t.kind, QString(), text.sliced(t.start + 1, t.length - 2).toString()});
        } else if (t.kind == Keyword::Number) {
            out.append({t.kind, QString(), text.sliced(t.start, t.length).toString()});
        } else if (t.kind == ConditionNameCode) {
            out.append({t.kind, text.sliced(t.start, t.length).toString(), QString()});
        } else if (t.kind == OperandKind::CloseParenthesis) {
            while (!stack.isEmpty() && stack.last() != OperandKind::OpenParenthesis)
                out.append({stack.takeLast(), QString(), QString()});
            // Takes off the matching open parenthesis, which has done its work as a barrier and
            // does not go into the list.
            if (!stack.isEmpty())
                stack.removeLast();
        } else {
            return ctx.fail(u"Unexpected KeyWord."_s);
        }
    }
    while (!stack.isEmpty())
        out.append({stack.takeLast(), QString(), QString()});
    return Action::Continue;
}

// Evaluates the postfix list by recursion from its last entry, where the outermost operator
// stands. Each operator takes its own operands off the list. An empty optional means that
// evaluation failed and the message has already been set.
class Evaluator
{
public:
    explicit Evaluator(RunContext &ctx)
        : m_ctx(ctx)
        , m_list(ctx.operands)
    {}

    int run()
    {
        const std::optional<bool> result = root();
        if (!result)
            return Action::Error;
        // A proper condition uses up the list; entries left over mean that operands and operators
        // did not match.
        if (!m_list.isEmpty())
            return syntaxError();
        m_ctx.conditionResult = *result;
        return Action::Continue;
    }

private:
    int syntaxError() { return m_ctx.fail(RunMessage::syntaxError()); }

    std::optional<Operand> take()
    {
        if (m_list.isEmpty()) {
            syntaxError();
            return std::nullopt;
        }
        return m_list.takeLast();
    }

    // A condition that is a single value: numeric text holds unless it is zero, other text if it
    // has more than blanks and tabs. This is wider than logical(), where text that is not numeric
    // is a syntax error.
    std::optional<bool> root()
    {
        const std::optional<Operand> entry = take();
        if (!entry)
            return std::nullopt;
        if (isOperator(entry->kind))
            return apply(entry->kind);
        if (entry->kind == Decision::Text) {
            if (isNumericText(entry->value))
                return numericValue(entry->value) != 0;
            return !trimBlanksTabs(entry->value).isEmpty();
        }
        if (entry->kind == Decision::YesNo)
            return numericValue(entry->value) != 0;
        syntaxError();
        return std::nullopt;
    }

    // An operand of AND, OR and NOT.
    std::optional<bool> logical()
    {
        const std::optional<Operand> entry = take();
        if (!entry)
            return std::nullopt;
        if (isOperator(entry->kind))
            return apply(entry->kind);
        if (entry->kind == Decision::YesNo)
            return numericValue(entry->value) != 0;
        if (entry->kind == Decision::Text && isNumericText(entry->value))
            return numericValue(entry->value) != 0;
        syntaxError();
        return std::nullopt;
    }

    // The one text operand of ISVAR, ISDIMVAR and ISDIRECTORY.
    std::optional<QString> textOperand()
    {
        const std::optional<Operand> entry = take();
        if (!entry)
            return std::nullopt;
        if (entry->kind != Decision::Text) {
            syntaxError();
            return std::nullopt;
        }
        return entry->value;
    }

    std::optional<bool> apply(qint16 op)
    {
        switch (op) {
        case Operator::Or:
        case Operator::And: {
            // The right operand lies nearer the end, so it is taken first. Both are always
            // evaluated, even if one settles the result, because the left operand's entries must
            // come off the list too.
            const std::optional<bool> right = logical();
            if (!right)
                return std::nullopt;
            const std::optional<bool> left = logical();
            if (!left)
                return std::nullopt;
            return op == Operator::Or ? (*left || *right) : (*left && *right);
        }
        case Operator::Not: {
            const std::optional<bool> value = logical();
            return value ? std::optional<bool>(!*value) : std::nullopt;
        }
        case Operator::IsVar:
        case Operator::IsDimVar: {
            const std::optional<QString> value = textOperand();
            if (!value)
                return std::nullopt;
            const QString v = leftTrimBlanksTabs(*value);
            // Decides by the look of the text alone: empty text, text with a quote and numbers are
            // no variables. Text1.Text passes ISVAR but not ISDIMVAR, which also refuses a dot or
            // an exclamation mark.
            if (v.isEmpty() || v.contains(u'"') || v.contains(u'\'') || isNumericText(v))
                return false;
            return op == Operator::IsVar || (!v.contains(u'.') && !v.contains(u'!'));
        }
        case Operator::IsDirectory: {
            const std::optional<QString> value = textOperand();
            if (!value)
                return std::nullopt;
            // Linux paths count as well: "/" separates folders there.
            return value->contains(u'\\') || value->contains(u':') || value->contains(u'/');
        }
        default:
            return compare(op);
        }
    }

    // The kind of the left operand picks the way to compare: selections by choice number, text by
    // number or by characters; any other kind is a syntax error.
    std::optional<bool> compare(qint16 op)
    {
        const std::optional<Operand> right = take();
        if (!right)
            return std::nullopt;
        const std::optional<Operand> left = take();
        if (!left)
            return std::nullopt;
        if (left->kind == Decision::SingleSelect || left->kind == Decision::MultipleSelect)
            return compareSelection(*left, *right, op);
        if (left->kind != Decision::Text) {
            syntaxError();
            return std::nullopt;
        }
        int order;
        // A number literal on the right makes the comparison numeric, so "10" is greater than 9.
        // Otherwise the trimmed texts are compared with case, and "10" sorts before "9".
        if (right->kind == OperandKind::NumberLiteral) {
            const double l = numericValue(left->value);
            const double r = numericValue(right->value);
            order = l < r ? -1 : (l > r ? 1 : 0);
        } else {
            order = trimBlanksTabs(left->value).compare(trimBlanksTabs(right->value));
        }
        switch (op) {
        case Operator::Equal:
            return order == 0;
        case Operator::NotEqual:
            return order != 0;
        case Operator::Less:
            return order < 0;
        case Operator::LessOrEqual:
            return order <= 0;
        case Operator::Greater:
            return order > 0;
        default:
            return order >= 0;
        }
    }

    std::optional<bool> compareSelection(const Operand &left, const Operand &right, qint16 op)
    {
        // For a selection the operand's value is the key into the name table; the chosen numbers
        // themselves come from the Default of the entry found there.
        const int index = m_ctx.tokens.indexOf(left.value);
        const TokenClass *token = m_ctx.token(index);
        const QString selection = token ? token->Default : QString();
        int choice = 0;
        if (right.kind == OperandKind::StringLiteral) {
            const QStringList choices
                = token ? token->Choices.mid(1).split(QChar(0)) : QStringList();
            const QString wanted = trimBlanks(right.value).toUpper();
            // Case and outer blanks do not count, and the first match wins if two choices read
            // alike.
            for (int i = 0; i < choices.size() && choice == 0; ++i) {
                if (trimBlanks(choices.at(i)).toUpper() == wanted)
                    choice = i + 1;
            }
            // Splitting an empty string still gives one empty piece, which an empty literal would
            // match as choice 1; the check on Choices rules that out.
            if (choice == 0 || !token || token->Choices.isEmpty()) {
                m_ctx.fail(u"'"_s + right.value + u"' is not a valid choice for this prompt."_s);
                return std::nullopt;
            }
        } else if (right.kind == OperandKind::NumberLiteral) {
            const double value = numericValue(right.value);
            // Checked before the conversion, so the number fits an int. Zero is let through,
            // although a text match always gives 1 or more.
            if (value > 30000 || value < 0) {
                m_ctx.fail(u"Invalid index value"_s);
                return std::nullopt;
            }
            choice = int(roundHalfEven(value));
        } else {
            m_ctx.fail(u"Expected string or numeric"_s);
            return std::nullopt;
        }
        return compareSelectionToChoice(selection, choice, op);
    }

    RunContext &m_ctx;
    QList<Operand> &m_list;
};

// The number between the underscores that start at `from` (an underscore).
int numberAfter(const QString &selection, qsizetype from)
{
    // In "_2_5_" with `from` 0 the next underscore is at 2, which leaves "2". If none follows, the
    // rest of the string is taken.
    const qsizetype next = selection.indexOf(u'_', from + 1);
    const QStringView digits
        = QStringView(selection).mid(from + 1, next < 0 ? -1 : next - from - 1);
    return int(numericValue(digits));
}

} // namespace

int tokeniseCondition(RunContext &ctx)
{
    const QString text = trimBlanksTabs(ctx.state.remainder.toString());
    // The text is copied just before this, so clearing the remainder marks it as consumed without
    // losing it.
    ctx.state.remainder.clear();
    ctx.operands.clear();
    // A conversion that failed part way may have left operators behind; they would end up in this
    // condition's list.
    ctx.operators.clear();
    if (const QList<Operand> *known = ctx.conditions.find(text)) {
        // Assigns a copy, so the evaluator can empty it while the stored list stays whole for the
        // next use.
        ctx.operands = *known;
        return Action::Continue;
    }
    QList<ConditionToken> tokens;
    const QString fault = conditionTokens(text, tokens);
    if (!fault.isEmpty())
        return ctx.fail(fault);
    const int result = toPostfix(ctx, text, tokens);
    // Only a condition converted without error is stored; a faulty one is read again and reports
    // its fault each time.
    if (result == Action::Continue) {
        ctx.conditions.store(text, ctx.operands);
        ctx.operands = *ctx.conditions.find(text); // with the names' table entries
    }
    return result;
}

int evaluateCondition(RunContext &ctx)
{
    return Evaluator(ctx).run();
}

// `selection` lists the chosen numbers between underscores, as in "_2_5_". The lower comparisons
// look at its first number and the higher ones at its last, so against choice 3 this selection is
// both Less (2) and Greater (5).
bool compareSelectionToChoice(const QString &selection, int choice, qint16 op)
{
    // The underscores on both sides keep choice 1 from being found in "_12_".
    const bool chosen = selection.contains(u'_' + QString::number(choice) + u'_');
    // With nothing chosen only NotEqual holds; the four order comparisons are all false.
    const bool hasSelection = selection.size() >= 2;
    const int first = hasSelection ? numberAfter(selection, selection.indexOf(u'_')) : 0;
    // Starts before the closing underscore, so it finds the one that opens the last number: index
    // 2 in "_2_5_". With a single number this is the first underscore, and first and last are
    // equal.
    const qsizetype lastOpen = selection.lastIndexOf(u'_', selection.size() - 2);
    const int last = hasSelection && lastOpen >= 0 ? numberAfter(selection, lastOpen) : 0;
    switch (op) {
    case Operator::Equal:
        return chosen;
    case Operator::NotEqual:
        return !chosen;
    case Operator::Less:
        return hasSelection && first < choice;
    case Operator::LessOrEqual:
        return hasSelection && first <= choice;
    case Operator::Greater:
        return hasSelection && last > choice;
    default:
        return hasSelection && last >= choice;
    }
}
