/*
 * Finds the value of a name, either at once or by putting its question to the user. resolveOperand
 * makes sure there is a database login, looks the name up, loads an undeclared one from the
 * catalog, and then fills in the operand or shows the prompt. In the latter case the run stops
 * with PromptShown, and processAnswer later stores the answer and chooses how to resume.
 * knownNameValue is a shortcut for names in text whose value needs neither a question nor a choice
 * list. ctx.currentToken links question and answer: it holds the token being asked about and is -1
 * otherwise.
 */
#include "resolution.h"

#include "generation.h"
#include "runcontext.h"
#include "runmessages.h"

#include "core/catalogdb.h"
#include "core/sqldatabase.h"
#include "core/textutil.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A name never declared in this run: a code block of the catalog, or an error.
int loadCodeBlock(RunContext &ctx, TokenClass &token)
{
    Recordset row;
    DbError error;
    if (!dbConnection()->openRecordset(
            u"Select * from CodeBlock where code_name = "_s + DBQuote(token.Name), row, error))
        return ctx.fail(error.description);
    // An empty result means the name is neither declared nor a code block.
    if (row.eof())
        return ctx.fail(u"Unable to find definition for '"_s + token.Name + u"'"_s);
    token.Default = rightTrimBlanks(DBFieldText(row.collect(u"code_default"_s)));
    token.CanAllowEdit = DBFieldTrue(row.collect(u"code_allow_ovr"_s));
    token.WillAllowEdit = token.CanAllowEdit;
    // Moves the token off Undefined, so later references skip the catalog query. The failures
    // above return before this and leave the token undefined.
    token.DecisionType = Decision::Text;
    token.Prompt = DBFieldText(row.collect(u"code_prompt"_s));
    return Action::Continue;
}

// The first character of Choices is skipped; the entries after it are separated by null
// characters.
bool splitChoices(const TokenClass &token, QStringList &choices)
{
    return splitList(token.Choices.mid(1), QChar(0), PromptDialogModel::MaxChoices, choices);
}

// Splits the choices before touching the dialog, so a syntax error leaves the dialog as it was.
// The operand gets no value here; processAnswer supplies it.
int ask(RunContext &ctx, TokenClass &token)
{
    QStringList choices;
    if ((token.DecisionType == Decision::SingleSelect
         || token.DecisionType == Decision::MultipleSelect)
        && !splitChoices(token, choices))
        return ctx.fail(u"Syntax error."_s);
    if (!ctx.dialogLoaded) {
        ctx.dialog.load(ctx.wizardName, ctx.usageNotes);
        ctx.dialogLoaded = true;
    }
    ctx.dialog.lightsOut(ctx.history.depth());
    ctx.dialog.present(token.DecisionType, token.Prompt, choices, token.Default);
    ctx.userAction = UserAction::Waiting;
    return Action::PromptShown;
}

// A plain name yields its default. A select name yields the text of the chosen item when it stands
// in text, but its own name in a condition, just as processAnswer does for an answered one.
int valueWithoutAsking(RunContext &ctx, TokenClass &token, Operand &operand, Resolve::Mode mode)
{
    const bool select = token.DecisionType == Decision::SingleSelect
                        || token.DecisionType == Decision::MultipleSelect;
    if (!select) {
        operand.value = token.Default;
    } else if (mode == Resolve::InText) {
        if (token.DecisionType == Decision::MultipleSelect)
            return ctx.fail(u"Ambiguous reference, use a single select prompt in this context."_s);
        QStringList choices;
        if (!splitChoices(token, choices))
            return ctx.fail(u"Error parsing decision string."_s);
        // With the default "_3_" the underscores are at 0 and 2, the text between them is "3", and
        // choices.at(2) is the value. A default without two underscores gives 0 and fails the
        // range check.
        const qsizetype first = token.Default.indexOf(u'_');
        const qsizetype second = first < 0 ? -1 : token.Default.indexOf(u'_', first + 1);
        const int n = second < 0
                          ? 0
                          : int(numericValue(
                              QStringView(token.Default).mid(first + 1, second - first - 1)));
        if (n < 1 || n > choices.size())
            return ctx.fail(RunMessage::invalidDefault());
        operand.value = choices.at(n - 1);
    } else {
        operand.value = token.Name;
    }
    ctx.currentToken = -1;
    // Done is kept, because it is what stops the remaining names of the run from being asked.
    if (ctx.userAction != UserAction::Done)
        ctx.userAction = UserAction::Next;
    return Action::Continue;
}

int resolve(RunContext &ctx, int operandIndex, Resolve::Mode mode)
{
    Operand &operand = ctx.operands[operandIndex - 1];
    // The operand may point to a slot that caches the index in the name table, with a negative
    // value for not yet looked up. Filling the slot saves the search next time.
    int index = operand.token ? *operand.token : -1;
    if (index < 0) {
        index = ctx.tokens.findOrAdd(operand.name);
        if (operand.token)
            *operand.token = index;
    }
    ctx.currentToken = index;
    TokenClass &token = ctx.tokens.at(index);
    if (token.DecisionType == Decision::Undefined) {
        if (const int loaded = loadCodeBlock(ctx, token); loaded != Action::Continue)
            return loaded;
    }
    // A name still open to editing takes the position of the current item before the check below.
    // An answered name keeps its old position, so one defined at 40 but declared at 60 fails.
    if (token.WillAllowEdit)
        token.DefinedPosition = ctx.itemStart;
    operand.kind = token.DecisionType;
    if (token.CanAllowEdit
        && (token.DeclaredPosition == -1 || token.DefinedPosition < token.DeclaredPosition))
        return ctx.fail(u"Logic error, declaration no longer valid."_s);
    // Asking needs all four conditions; a compile never asks and uses the defaults.
    if (ctx.userAction != UserAction::Done && token.CanAllowEdit && token.WillAllowEdit
        && !ctx.compileOnly)
        return ask(ctx, token);
    return valueWithoutAsking(ctx, token, operand, mode);
}

} // namespace

int resolveOperand(RunContext &ctx, int operandIndex, Resolve::Mode mode)
{
    if (!ctx.parseLoginHeld) { // one open file for every name of this step of the run
        // The message can be dropped: if there is no connection, the scope below logs in itself
        // and reports its own error.
        QString ignored;
        ctx.parseLoginOpen = DBLogin(ignored);
        ctx.parseLoginHeld = true;
    }
    // Inside the step's open login a login of its own would change nothing.
    const std::optional<DBLoginScope> login
        = dbConnection() ? std::nullopt : std::make_optional<DBLoginScope>();
    if (login && !login->ok())
        return ctx.fail(login->error());
    try {
        return resolve(ctx, operandIndex, mode);
    } catch (const std::exception &e) {
        return ctx.fail(QString::fromLocal8Bit(e.what()));
    }
}

// A null result means the caller has to take the full route through resolveOperand. The checks
// mirror those in resolve and must change together with them. The pointer leads into the token
// itself, so it shows later changes of the default.
const QString *knownNameValue(RunContext &ctx)
{
    TokenClass *token = ctx.item ? ctx.token(ctx.item->token) : nullptr;
    if (!token || !ctx.parseLoginOpen) // the step's login is open until the step ends
        return nullptr;
    const qint16 type = token->DecisionType;
    if (type == Decision::Undefined || type == Decision::SingleSelect
        || type == Decision::MultipleSelect)
        return nullptr;
    const bool asks = ctx.userAction != UserAction::Done && token->CanAllowEdit
                      && token->WillAllowEdit && !ctx.compileOnly;
    if (asks)
        return nullptr;
    if (token->WillAllowEdit)
        token->DefinedPosition = ctx.itemStart;
    if (token->CanAllowEdit
        && (token->DeclaredPosition == -1 || token->DefinedPosition < token->DeclaredPosition))
        return nullptr; // the error is resolveOperand's to report
    ctx.currentToken = -1;
    if (ctx.userAction != UserAction::Done)
        ctx.userAction = UserAction::Next;
    return &token->Default;
}

void processAnswer(RunContext &ctx, qint16 &scrollAction)
{
    TokenClass *token = ctx.token(ctx.currentToken);
    if (!token) { // nothing was asked: go on with the line
        scrollAction = ScrollAction::Continue;
        return;
    }
    // Stored before the action is examined, so the entry is kept as the default even when the user
    // cancels or steps back.
    token->Default = ctx.dialog.encodedAnswer();
    const int action = ctx.userAction;
    if (action == UserAction::Cancel || action == UserAction::Back || action == UserAction::Start) {
        // The codes of Cancel, Back and Start are passed on unchanged, which requires UserAction
        // and ScrollAction to agree on them.
        scrollAction = qint16(action);
        ctx.currentToken = -1;
        return;
    }
    // From here on the name resolves without a question and keeps its defined position.
    token->WillAllowEdit = false;
    // Adds the snapshot taken before this item. The early return above keeps Back, Start and
    // Cancel from adding an entry.
    ctx.history.push();
    Operand *operand = ctx.operandIndex >= 1 && ctx.operandIndex <= ctx.operands.size()
                           ? &ctx.operands[ctx.operandIndex - 1]
                           : nullptr;
    const bool inText = ctx.itemKind == Item::Name;
    switch (token->DecisionType) {
    case Decision::YesNo:
        if (operand)
            operand->value = token->Default;
        scrollAction = inText ? ScrollAction::ResumeSelection : ScrollAction::ResumeCondition;
        break;
    case Decision::SingleSelect:
    case Decision::MultipleSelect:
        // The default now holds item numbers such as "_2_", not text to print, so nothing is
        // appended here.
        if (inText) {
            scrollAction = ScrollAction::ResumeSelection;
        } else {
            if (operand)
                operand->value = token->Name;
            scrollAction = ScrollAction::ResumeCondition;
        }
        break;
    default:
        if (operand)
            operand->value = token->Default;
        if (inText) {
            // A fill-in answer is already the final text, so it goes straight to the output.
            Append(ctx, token->Default);
            scrollAction = ScrollAction::FillInAnswer;
        } else {
            scrollAction = ScrollAction::ResumeCondition;
        }
        break;
    }
    ctx.currentToken = -1;
}
