#pragma once

#include <QtGlobal>

// Codes of WizardClass's UserAction: the user's last command in a run.
namespace UserAction {
enum Code : qint32 {
    None = 0,
    Cancel = 1, // cancel, or close the results window
    Done = 3,   // finish with the proposed answers
    Next = 4,
    Back = 5,
    Waiting = 8, // the engine shows a question and waits for the prompt dialog
    Start = 19,  // back to the first question
};
} // namespace UserAction

// Codes of ScrollAction, the argument of WizardParse: what the caller hands over, and the
// steps it takes inside one call.
namespace ScrollAction {
enum Code : qint16 {
    Error = 2,
    Continue = 4, // start or go on
    Condition = 7,
    PromptShown = 8,
    YesNoAnswer = 9,
    SingleSelectAnswer = 10,
    MultipleSelectAnswer = 11,
    FillInAnswer = 12, // also: resume after a fill-in answer already output
    ActOnUserAction = 13,
    ResumeCondition = 14, // after an answer used in a condition or an immediate prompt
    ResumeSelection = 18, // after a selection answer for a name in the text
};
} // namespace ScrollAction
