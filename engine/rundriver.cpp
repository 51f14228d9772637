/*
 * Drives a wizard run as a loop that can stop in the middle of a line and be entered again. parse
 * turns the caller's code into a first step; from there nextLine cuts a line, scanSegment finds
 * its next item and dispatch acts on it, until the line is done. What a run needs to resume stays
 * in the RunContext, so a prompt just returns WaitingForPrompt, and a later parse can dispatch the
 * same item again with a resume code. Going back restores a history snapshot instead of cutting a
 * line.
 */
#include "rundriver.h"

#include "blocks.h"
#include "conditions.h"
#include "declarations.h"
#include "generation.h"
#include "keywordframe.h"
#include "keywords.h"
#include "resolution.h"
#include "runcontext.h"
#include "scanner.h"

#include "core/catalogdb.h"
#include "core/textutil.h"

using namespace Qt::StringLiterals;

namespace {

// Releases the catalog that names of one parse step kept open.
struct ParseLogin
{
    RunContext &ctx;
    // The text DBLogout hands back is dropped, so it cannot overwrite the message the run itself
    // reports.
    ~ParseLogin()
    {
        if (ctx.parseLoginHeld) {
            QString ignored;
            DBLogout(ignored);
            ctx.parseLoginHeld = false;
            ctx.parseLoginOpen = false;
        }
    }
};

QString notAtLineStart()
{
    return u"Keyword must appear at beginning of line."_s;
}

// How much of section 1 a result sink receives at a time, at least.
constexpr qsizetype ResultPiece = 64 * 1024;

// The first CR LF at or after `from`, or -1.
qsizetype lineBreakAt(const QString &text, qsizetype from)
{
    // A CR without LF does not end a line: in "a\rb\r\nc" the search from 0 passes the CR at 1 and
    // returns 3.
    for (qsizetype at = text.indexOf(u'\r', from); at >= 0; at = text.indexOf(u'\r', at + 1)) {
        if (at + 1 < text.size() && text.at(at + 1) == u'\n')
            return at;
    }
    return -1;
}

} // namespace

RunDriver::Outcome RunDriver::parse(qint16 &scrollAction)
{
    // Declared first, so that its destructor runs on every return below, also when the run stops
    // for a prompt.
    const ParseLogin login{m_ctx};
    if (!m_ctx.initialised) {
        m_ctx.initialised = true;
        if (const std::optional<Outcome> outcome = initialise())
            return *outcome;
    }
    // processAnswer overwrites scrollAction, so the switch below sees how the run goes on, not
    // which kind of answer came in.
    if (scrollAction >= ScrollAction::YesNoAnswer && scrollAction <= ScrollAction::FillInAnswer)
        processAnswer(m_ctx, scrollAction);
    else if (scrollAction == ScrollAction::ActOnUserAction)
        scrollAction = qint16(m_ctx.userAction);

    // UserAction and ScrollAction codes meet in this switch, so their values must stay distinct.
    switch (scrollAction) {
    case UserAction::Cancel:
        return Outcome::Finished;
    case UserAction::Back:
    case UserAction::Start:
        // Set when the run reached its results; if it stayed set, nextLine would report the end
        // again right after restoring a snapshot.
        m_ctx.endOfText = false;
        return run(scrollAction == UserAction::Back ? Step::Back : Step::Start,
                   ScrollAction::Continue);
    case ScrollAction::Continue:
        return run(Step::NextLine, ScrollAction::Continue);
    default: // 12, 14, 18: the interrupted item goes on
        return run(Step::Dispatch, scrollAction);
    }
}

// The first call of a run; an outcome when the run ends here.
std::optional<RunDriver::Outcome> RunDriver::initialise()
{
    RunState &st = m_ctx.state;
    st.outputActive = true;
    m_ctx.cell(Cell::CurrentSection) = 1;
    m_ctx.cell(Cell::OutputTarget) = 1;
    if (m_ctx.leftDelimiter.isEmpty()) { // a plain-text wizard is its own result
        if (m_ctx.compileOnly)
            return Outcome::Finished;
        m_ctx.sections[1] = m_ctx.text;
        return openResults(true);
    }
    endOfTextCheck(m_ctx);
    m_ctx.history.clear();
    st.readPosition = 1;
    m_ctx.flag(Flag::NewLineOn) = true;
    m_ctx.flag(Flag::LineHasOutput) = false;
    st.slot(Slot::LineIndent).clear();
    m_ctx.flag(Flag::FixedIndent) = false;
    st.slot(Slot::PendingPrefix).clear();
    st.slot(Slot::Separator).clear();
    st.slot(Slot::Suffix).clear();
    m_ctx.flag(Flag::AtOutputLineStart) = true;
    st.slot(Slot::DatePattern) = m_ctx.dateFormatSetting;
    m_ctx.cell(Cell::OutputMode) = 0;
    addBuiltInNames(m_ctx);
    // With a sink, section 1 is emptied only between lines, so twice the piece leaves room for the
    // line that passes the mark. Without one the guess is the text and a quarter more: 1000
    // characters reserve 1250.
    m_ctx.sections[1].reserve(m_ctx.resultSink ? 2 * ResultPiece
                                               : m_ctx.text.size() + m_ctx.text.size() / 4);
    return std::nullopt;
}

RunDriver::Outcome RunDriver::run(Step step, qint16 resume)
{
    for (;;) {
        switch (step) {
        case Step::NextLine:
        case Step::NextLineAfterLine:
        case Step::Back:
        case Step::Start:
            if (!nextLine(step))
                return atEndOfText(step);
            resume = 4;
            step = Step::Scan;
            break;
        case Step::Scan: {
            m_ctx.textBefore.clear();
            m_ctx.itemKind = scanSegment(m_ctx);
            if (m_ctx.itemKind == Item::Unmatched) {
                m_ctx.fail(u"Unmatched Delimiter"_s);
                return endWithError();
            }
            // The blanks that open a source line move out of the text and into LineIndent. With
            // FixedIndent the slot keeps its value, but the line's own blanks are dropped all the
            // same.
            if (m_ctx.flag(Flag::AtSourceLineStart)) {
                const qsizetype blanks = leadingBlanksTabs(m_ctx.textBefore.view());
                if (!m_ctx.flag(Flag::FixedIndent)) {
                    QString &indent = m_ctx.state.slot(Slot::LineIndent);
                    if (blanks > 0)
                        indent = m_ctx.textBefore.view().left(blanks).toString();
                    else if (!indent.isEmpty()) // an unindented line leaves an empty one be
                        indent.clear();
                }
                m_ctx.textBefore.dropLeading(blanks);
            }
            // A resume code holds for the interrupted item only; the items after it are dispatched
            // afresh.
            resume = 4;
            step = Step::Dispatch;
            break;
        }
        case Step::Dispatch: {
            // scanSegment sets lineDone only on a scan that finds nothing and is not the line's
            // first. An empty source line therefore passes once through dispatch with empty text,
            // and the next scan ends it. A line without output adds no line break.
            if (m_ctx.lineDone) {
                if (m_ctx.flag(Flag::LineHasOutput) && m_ctx.flag(Flag::NewLineOn)) {
                    m_ctx.flag(Flag::AtOutputLineStart) = true;
                    m_ctx.textSlot(m_ctx.cell(Cell::OutputTarget)) += u"\r\n"_s;
                }
                step = Step::NextLineAfterLine;
                break;
            }
            const int result = dispatch(resume);
            if (result == Action::PromptShown)
                return Outcome::WaitingForPrompt;
            if (result == Action::Error)
                return endWithError();
            m_ctx.flag(Flag::AtSourceLineStart) = false;
            step = Step::Scan;
            break;
        }
        }
    }
}

// Cuts the next source line. For Back and Start it restores a snapshot instead, whose remainder
// may begin in the middle of a line, so scanning goes on there and nothing new is cut.
bool RunDriver::nextLine(Step from)
{
    RunState &st = m_ctx.state;
    m_ctx.flag(Flag::LineHasOutput) = false;
    if (from == Step::Back || from == Step::Start) {
        // Back stops after one snapshot; Start goes on until none can be restored, so the last one
        // restored stays in force. Names are reopened after the restore because reopenNames
        // measures from the restored position.
        while (m_ctx.history.restore(st, m_ctx.sections)) {
            reopenNames();
            if (from == Step::Back)
                break;
        }
        // This flag is not part of RunState, so no snapshot brings it back and it is reset by
        // hand.
        m_ctx.prefixTaken = false;
    } else {
        // Snapshots keep only the lengths of the sections, so text handed away here could not be
        // restored. A sink therefore suits only a run that cannot go back.
        if (m_ctx.resultSink && m_ctx.sections[1].size() >= ResultPiece) {
            m_ctx.resultSink(m_ctx.sections[1]);
            m_ctx.sections[1].resize(0); // keeps its storage for the next piece
        }
        // Must come before the target is reset, since the target is what tells that the line just
        // read was filling a define value.
        if (m_ctx.cell(Cell::OutputTarget) == Slot::DefineValue)
            storeDefineValue(m_ctx);
        m_ctx.cell(Cell::OutputTarget) = m_ctx.cell(Cell::CurrentSection);
        if (st.readPosition > m_ctx.text.size()) {
            m_ctx.endOfText = true;
        } else {
            m_ctx.flag(Flag::AtSourceLineStart) = true;
            m_ctx.prefixTaken = false;
            // Positions are one-based. In "ab\r\ncd" the first line ends at index 2, so the next
            // starts at position 5. The last line counts as if a CR LF followed: 6 + 3 = 9 lies
            // past the text and ends the run, and remainderPosition, which takes off 2 for the
            // break, still gives 9 - 2 - 2 = 5.
            const qsizetype begin = st.readPosition - 1;
            const qsizetype end = lineBreakAt(m_ctx.text, begin);
            if (end < 0) {
                st.remainder.setLine(m_ctx.text, begin, m_ctx.text.size());
                st.readPosition = qint32(m_ctx.text.size()) + 3;
            } else {
                st.remainder.setLine(m_ctx.text, begin, end);
                st.readPosition = qint32(end) + 3;
            }
        }
    }
    m_ctx.lineDone = false;
    return !m_ctx.endOfText;
}

// A run that has just completed a line opens its results. A compile, or a parse call that finds no
// line left to read, gets the check for open blocks instead.
RunDriver::Outcome RunDriver::atEndOfText(Step from)
{
    if (from == Step::NextLineAfterLine && !m_ctx.compileOnly)
        return openResults(false);
    if (endOfTextCheck(m_ctx) == Action::Error) {
        m_ctx.fail(u"'If' without 'Endif'."_s);
        return endWithError();
    }
    return Outcome::Finished;
}

int RunDriver::dispatch(qint16 resume)
{
    switch (m_ctx.itemKind) {
    case Item::Plain:
        Append(m_ctx, m_ctx.textBefore.view());
        return Action::Continue;
    case Item::Name:
        return dispatchName(resume);
    case Item::ImmediatePrompt:
        return dispatchImmediatePrompt(resume);
    default:
        return dispatchKeyword(resume);
    }
}

// Where output is inactive and nothing is being compiled, the name is skipped together with the
// text before it.
int RunDriver::dispatchName(qint16 resume)
{
    if (!m_ctx.acting() || resume == ScrollAction::FillInAnswer)
        return Action::Continue;
    // When a selection resumes, the text before the name was already written before the prompt
    // opened; appending it again would double it.
    if (resume != ScrollAction::ResumeSelection)
        Append(m_ctx, m_ctx.textBefore.view());
    if (const QString *value = knownNameValue(m_ctx)) {
        Append(m_ctx, *value);
        return Action::Continue;
    }
    m_ctx.operands.resize(1); // one operand: the name
    m_ctx.operands.first()
        = Operand{Decision::Text, m_ctx.itemText(), QString(), &m_ctx.item->token};
    m_ctx.operandIndex = 1;
    const int result = resolveOperand(m_ctx, 1, Resolve::InText);
    if (result == Action::Continue)
        Append(m_ctx, m_ctx.operands.first().value);
    return result;
}

// Keywords with codes from If to Section must be the first item of their source line, with nothing
// but blanks or tabs before them. Other codes may stand anywhere.
bool RunDriver::positionRuleHolds() const
{
    const qint16 code = m_ctx.itemCode;
    if (code < Keyword::If || code > Keyword::Section)
        return true;
    return m_ctx.state.flags[Flag::AtSourceLineStart] && isBlankOrTabs(m_ctx.textBefore.view());
}

int RunDriver::dispatchKeyword(qint16 resume)
{
    // If operand 2 was asked, operandIndex is still 2 and resolving goes on at 3. The keyword
    // itself is not executed again, nor the condition tokenised again.
    int first = m_ctx.operandIndex + 1; // resuming: the operand after the one answered
    if (resume != ScrollAction::ResumeCondition) {
        if (!positionRuleHolds())
            return m_ctx.fail(notAtLineStart());
        int result = executeKeyword(m_ctx, m_ctx.itemCode, m_ctx.textBefore.toString());
        if (result != Action::Condition)
            return result;
        result = tokeniseCondition(m_ctx);
        if (result != Action::Continue) {
            m_ctx.operands.clear();
            m_ctx.operators.clear();
            return result;
        }
        first = 1;
    }
    int result = resolveCondition(first);
    if (result == Action::PromptShown)
        return result;
    if (result == Action::Continue)
        result = evaluateCondition(m_ctx);
    // Reached on success and on error, but not while a prompt is open: the resumed call still
    // needs the operands resolved so far.
    m_ctx.operands.clear();
    m_ctx.operators.clear();
    if (result == Action::Continue)
        applyCondition(m_ctx);
    return result;
}

int RunDriver::resolveCondition(int first)
{
    for (int i = first; i <= m_ctx.operands.size(); ++i) {
        if (m_ctx.operands.at(i - 1).kind != ConditionNameCode)
            continue;
        // Stored before resolving, because a prompt leaves the loop here and dispatchKeyword
        // continues from this index.
        m_ctx.operandIndex = i;
        const int result = resolveOperand(m_ctx, i, Resolve::InCondition);
        if (result != Action::Continue)
            return result;
    }
    return Action::Continue;
}

// The prompt is the whole effect of this item, so once it has been answered there is nothing left
// to do.
int RunDriver::dispatchImmediatePrompt(qint16 resume)
{
    if (resume == ScrollAction::ResumeCondition)
        return Action::Continue;
    if (!positionRuleHolds())
        return m_ctx.fail(notAtLineStart());
    const int result = executeKeyword(m_ctx, Keyword::PromptNow, m_ctx.textBefore.toString());
    if (result != Action::Continue || !m_ctx.acting())
        return result;
    m_ctx.operandIndex = 1;
    // The name has to lead to a question here. Any other result ends the run with the message
    // below, which replaces one that resolveOperand may have set.
    if (resolveOperand(m_ctx, 1, Resolve::InCondition) == Action::PromptShown)
        return Action::PromptShown;
    return m_ctx.fail(u"Duplicate delcaration."_s);
}

// Undoes what names gained from the restored position onwards. With the remainder at 120, a name
// declared at 150 becomes undefined again and one declared at 80 stays. A name defined at 130
// keeps its declaration if that came earlier, but is asked again if it may be edited.
void RunDriver::reopenNames()
{
    const qint32 from = m_ctx.remainderPosition();
    for (int i = 0; i < m_ctx.tokens.size(); ++i) {
        TokenClass &token = m_ctx.tokens.at(i);
        if (token.DeclaredPosition >= from)
            token.DecisionType = Decision::Undefined;
        if (token.DefinedPosition >= from && token.CanAllowEdit)
            token.WillAllowEdit = true;
    }
}

RunDriver::Outcome RunDriver::openResults(bool plainText)
{
    RunContext &ctx = m_ctx;
    m_results = ResultsHandoff();
    m_results.wizardName = trimBlanks(ctx.wizardName);
    m_results.usageNotes = ctx.usageNotes;
    m_results.caption = u"'"_s + m_results.wizardName + u"' - "_s + u"Results"_s;
    m_results.id = ctx.wizardId;
    m_results.allowEdit = ctx.allowEditSource;
    // With a sink, section 1 holds only the text not yet handed on.
    m_results.text = ctx.sections[1] + ctx.sections[2] + ctx.sections[3] + ctx.sections[4];
    if (plainText) {
        // Released before hasEnvironment is read below, so a plain-text result reports no
        // environment.
        ctx.vbInstance.reset();
    } else {
        m_results.allowBack = ctx.history.depth() > 0;
        m_results.fileName = trimBlanksTabs(ctx.state.slot(Slot::OutputFileName));
        m_results.outputMode = qint16(ctx.cell(Cell::OutputMode));
        if (m_results.allowBack)
            ctx.dialogLoaded = false;
    }
    m_results.hasEnvironment = bool(ctx.vbInstance);
    m_results.vbVersion = ctx.vbVersion;
    return Outcome::ResultsOpened;
}

// The outcome is the same as for a normal end; the caller tells them apart by returnCode.
RunDriver::Outcome RunDriver::endWithError()
{
    m_ctx.returnCode = false;
    return Outcome::Finished;
}
