#pragma once

#include "actioncodes.h"
#include "conditioncache.h"
#include "conditiontokens.h"
#include "history.h"
#include "itemcache.h"
#include "promptdialogmodel.h"
#include "runstate.h"
#include "textbefore.h"
#include "tokenclass.h"

#include "core/devenvironment.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

// Results of a keyword, a resolution or a step of the driver.
namespace Action {
enum : int {
    Error = 2,
    Continue = 4,
    Condition = 7,   // a condition follows in the rest of the line
    PromptShown = 8, // the run waits for the user
};
} // namespace Action

// Kinds of the item the scanner found.
namespace Item {
enum : int { Plain = 1, Name = 2, Keyword = 3, ImmediatePrompt = 4, Unmatched = 5 };
} // namespace Item

// Everything a run works on, shared by the units of the interpreter.
struct RunContext
{
    // The wizard.
    QString text;
    QString leftDelimiter;
    QString rightDelimiter;
    QString wizardName;
    QString usageNotes;
    qint32 wizardId = 0;
    bool compileOnly = false;
    QString dateFormatSetting;

    // The calling protocol and the outcome.
    qint32 userAction = 0;
    bool returnCode = true;
    QString msg;
    qint32 errorOffset = 0;
    qint32 errorLength = 0;

    // The run state.
    RunState state;
    std::array<QString, 5> sections; // 1 to 4
    // Takes the settled start of section 1 when the run cannot go back (see
    // WizardClass::streamResult); none keeps the whole result.
    std::function<void(QStringView)> resultSink;
    RunHistory history;
    TokenTable tokens;
    int currentToken = -1;
    QList<Operand> operands;
    ConditionCache conditions;
    QList<qint16> operators;
    int operandIndex = 0; // one-based
    bool conditionResult = false;
    bool prefixTaken = false; // the pending prefix was taken on this source line

    // The current item.
    ItemCache items;
    ItemCache::Entry *item = nullptr; // the cache entry of the current item
    qint16 itemCode = 0;
    int itemKind = 0;
    TextBefore textBefore;
    qint32 itemStart = 0;
    bool endOfText = false;
    bool lineDone = false;
    bool initialised = false;

    // The development environment and the prompt dialog.
    DevEnvironmentRef vbInstance;
    qint16 vbVersion = 0;
    PromptDialogModel dialog;
    bool dialogLoaded = false;
    bool allowEditSource = true;

    // The catalog stays open for the length of one WizardParse call once a name needs it.
    bool parseLoginHeld = false;
    bool parseLoginOpen = false; // that login opened the catalog

    // A stage of the run fails: the message says why, and the error span stays the one the
    // scanner set for the current item. Returns Action::Error, for the stage to return.
    int fail(const QString &message)
    {
        msg = message;
        return Action::Error;
    }

    QString &textSlot(int n) { return n <= Slot::Section4 ? sections[size_t(n)] : state.slot(n); }
    bool &flag(int n) { return state.flag(n); }
    qint32 &cell(int n) { return state.cell(n); }
    bool acting() const { return state.outputActive || compileOnly; }
    // The text position where the rest of the current line starts.
    qint32 remainderPosition() const
    {
        return state.readPosition - qint32(state.remainder.size()) - 2;
    }
    TokenClass *token(int index) { return index >= 0 ? &tokens.at(index) : nullptr; }
    // The text of the current item, trimmed (valid once the scanner has found an item).
    const QString &itemText() const { return item->trimmed; }
};
