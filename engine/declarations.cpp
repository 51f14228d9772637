/*
 * Handles the lines that declare names: prompts, whose type, text and default are parsed at once,
 * and DEFINE, whose value takes two steps. Both call Declare, which enters the name in ctx.tokens,
 * and then fill in its TokenClass. keywordDefine points the output at the DefineValue slot and
 * hands the value back as the remainder to scan; storeDefineValue later copies what was collected
 * into the name's default, finding the name through the DefineName slot.
 */
#include "declarations.h"

#include "keywords.h"
#include "runcontext.h"
#include "runmessages.h"
#include "scanner.h"

#include "core/textutil.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString &syntaxMessage()
{
    static const QString text = u"Invalid syntax on prompt line."_s;
    return text;
}

// A text in double quotes at the start of `text`, two double quotes standing for one;
// `after` is what follows the closing quote.
std::optional<QString> quoted(const QString &text, QString &after)
{
    // For "a""b",x the value is a"b and `after` is ,x. Without a closing quote there is no result
    // and `after` is left as it was.
    if (!text.startsWith(u'"'))
        return std::nullopt;
    QString value;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text.at(i) != u'"') {
            value += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1) == u'"') {
            value += u'"';
            ++i;
        } else {
            after = text.mid(i + 1);
            return value;
        }
    }
    return std::nullopt;
}

// The choices and default numbers of a select prompt: "A","B","C",2
int readSelect(RunContext &ctx, TokenClass &token, QString part, bool single, qint32 position)
{
    // Choices marks the start of a choice with a null character, so one inside the text would
    // split that choice in two.
    if (part.contains(QChar(0)))
        return ctx.fail(u"You can't have a null character in a prompt string."_s);
    QString choices;
    int count = 0;
    while (part.contains(u'"')) {
        const qsizetype open = part.indexOf(u'"');
        const qsizetype close = part.indexOf(u'"', open + 1);
        if (close < 0)
            return ctx.fail(syntaxMessage());
        choices += QChar(0) + part.mid(open + 1, close - open - 1);
        ++count;
        // A choice must be followed by a comma or the end. From "A","B","C",2 the loop takes three
        // choices and leaves 2 for the defaults below.
        part = leftTrimBlanksTabs(part.mid(close + 1));
        if (!part.isEmpty()) {
            if (!part.startsWith(u','))
                return ctx.fail(syntaxMessage());
            part = leftTrimBlanksTabs(part.mid(1));
        }
    }
    token.Choices = choices;

    QString selection;
    int defaults = 0;
    auto add = [&](double number) {
        selection += u'_' + QString::number(qint64(number));
        ++defaults;
    };
    const qsizetype lastComma = part.lastIndexOf(u',');
    const QStringList before = lastComma < 0 ? QStringList() : part.left(lastComma).split(u',');
    for (const QString &piece : before) {
        const double n = roundHalfEven(numericValue(piece));
        if (n == 0 || n > count)
            return ctx.fail(RunMessage::invalidDefault());
        add(n);
    }
    const double last = roundHalfEven(numericValue(part.mid(lastComma + 1)));
    if (last > count)
        return ctx.fail(RunMessage::invalidDefault());
    if (last > 0)
        add(last);
    if (single && defaults >= 2)
        return ctx.fail(u"You can only have one default for single select (SS) prompts. For "
                        "multiple defaults use a multiple select (MS) prompt."_s);
    // Underscores enclose the numbers: 1,3 gives _1_3_, so a search for _1_ does not hit _11_.
    // Without defaults the text is a single underscore.
    token.Default = selection + u'_';
    // Set last, so that a line that failed above does not count as already read.
    token.DeclaredPosition = position;
    return Action::Continue;
}

int readPromptLine(RunContext &ctx, qint16 code, const QString &rest)
{
    const QString line = trimBlanksTabs(rest);
    if (line.size() <= 1)
        return ctx.fail(u"Prompt line not complete."_s);
    const QString type = line.left(2).toUpper();
    qint16 decision;
    if (type == u"YN"_s)
        decision = Decision::YesNo;
    else if (type == u"SS"_s)
        decision = Decision::SingleSelect;
    else if (type == u"MS"_s)
        decision = Decision::MultipleSelect;
    else if (type == u"FB"_s)
        decision = Decision::Text;
    else
        return ctx.fail(u"Invalid prompt type."_s);

    const QString afterType = leftTrimBlanksTabs(line.mid(2));
    const qsizetype first = afterType.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : afterType.indexOf(u',', first + 1);
    if (second < 0)
        return ctx.fail(syntaxMessage());
    const QString name = trimBlanksTabs(afterType.mid(first + 1, second - first - 1));
    QString message;
    if (!Declare(ctx, name, message))
        return ctx.fail(message);
    // Declare has entered the name, so indexOf finds it. Nothing here takes it out again if the
    // rest of the line proves faulty.
    TokenClass &token = ctx.tokens.at(ctx.tokens.indexOf(name));

    QString afterPrompt;
    const std::optional<QString> prompt
        = quoted(leftTrimBlanksTabs(afterType.mid(second + 1)), afterPrompt);
    if (!prompt)
        return ctx.fail(syntaxMessage());
    token.Prompt = *prompt;
    afterPrompt = leftTrimBlanksTabs(afterPrompt);
    if (!afterPrompt.startsWith(u','))
        return ctx.fail(syntaxMessage());
    const QString part = leftTrimBlanksTabs(afterPrompt.mid(1));

    const qint32 position = ctx.itemStart;
    token.CanAllowEdit = true;
    token.WillAllowEdit = true;
    token.DecisionType = decision;
    // The position tells a second reading of the same line from a new declaration. Prompt text and
    // type are set again, but the default part is not parsed. Outside a compile-only run, such a
    // reading gets past Declare only while the name's type is Undefined.
    const bool readAgain = token.DeclaredPosition == position; // keeps the last answer
    int result = Action::Continue;
    switch (decision) {
    case Decision::YesNo:
        if (!readAgain) {
            const QString answer = part.toUpper();
            if (answer == u"YES"_s)
                token.Default = u"-1"_s;
            else if (answer == u"NO"_s)
                token.Default = u"0"_s;
            else
                return ctx.fail(syntaxMessage());
            token.DeclaredPosition = position;
        }
        break;
    case Decision::SingleSelect:
    case Decision::MultipleSelect:
        if (!readAgain)
            result = readSelect(ctx, token, part, decision == Decision::SingleSelect, position);
        break;
    default: {
        if (readAgain)
            break;
        QString after;
        const std::optional<QString> value = quoted(part, after);
        if (!value || !after.isEmpty())
            return ctx.fail(syntaxMessage());
        token.Default = *value;
        token.DeclaredPosition = position;
        break;
    }
    }
    // PROMPTNOW replaces the operands and operators in ctx with this one name, marked
    // Decision::Text whichever prompt type was read; PROMPT leaves both lists alone.
    if (result == Action::Continue && code == Keyword::PromptNow) {
        ctx.operands = {Operand{Decision::Text, name, QString()}};
        ctx.operators.clear();
    }
    return result;
}

} // namespace

bool Declare(RunContext &ctx, const QString &name, QString &message)
{
    if (name.contains(u' ')) {
        message = u"Prompt name may not contain spaces."_s;
        return false;
    }
    const TokenClass &token = ctx.tokens.at(ctx.tokens.findOrAdd(name));
    // A name that is in the table but still Undefined may be declared. A compile-only run also
    // accepts one declared before.
    if (token.DecisionType != Decision::Undefined && !ctx.compileOnly) {
        message = u"Redefinition not allowed."_s;
        return false;
    }
    return true;
}

int keywordPrompt(RunContext &ctx, qint16 code, const QString &rest)
{
    try {
        // A standard exception becomes a failure of the line; what was already stored in the token
        // stays.
        return readPromptLine(ctx, code, rest);
    } catch (const std::exception &e) {
        return ctx.fail(syntaxMessage() + u' ' + QString::fromLocal8Bit(e.what()));
    }
}

int keywordDefine(RunContext &ctx, const QString &rest, QString &newRemainder)
{
    // Only the first = divides the line: in A = B=C the name is A, and the second = belongs to the
    // value.
    const qsizetype equals = rest.indexOf(u'=');
    if (equals < 0)
        return ctx.fail(u"Expected to see an assignment."_s);
    const QString name = trimBlanksTabs(rest.left(equals));
    QString message;
    if (!Declare(ctx, name, message))
        return ctx.fail(message);
    TokenClass &token = ctx.tokens.at(ctx.tokens.indexOf(name));
    token.DecisionType = Decision::Text;
    token.CanAllowEdit = false;
    token.WillAllowEdit = false;
    token.DeclaredPosition = ctx.itemStart;
    ctx.state.slot(Slot::DefineName) = name;
    ctx.cell(Cell::OutputTarget) = Slot::DefineValue;
    // Emptied because Append adds to the slot instead of replacing its text; the value of an
    // earlier DEFINE would otherwise run into this one.
    ctx.state.slot(Slot::DefineValue).clear();
    QString value;
    if (!readQuotedValue(ctx, rest.mid(equals + 1), value))
        return Action::Error;
    newRemainder = value;
    return Action::Continue;
}

void storeDefineValue(RunContext &ctx)
{
    // The slots keep their text, and a name that is not in the table is passed over.
    const int index = ctx.tokens.indexOf(ctx.state.slot(Slot::DefineName));
    if (index >= 0)
        ctx.tokens.at(index).Default = ctx.state.slot(Slot::DefineValue);
}
