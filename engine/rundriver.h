#pragma once

#include "enginehost.h"

#include <QtGlobal>

#include <optional>

struct RunContext;

// The loop that reads a wizard line by line, scans each line into items and dispatches them,
// until the run waits for the user, reaches the results or finishes.
class RunDriver
{
public:
    enum class Outcome { WaitingForPrompt, ResultsOpened, Finished };

    explicit RunDriver(RunContext &ctx)
        : m_ctx(ctx)
    {}

    // One step of the run: `scrollAction` 4 starts or goes on, 9 to 12 hand over an answer,
    // 13 acts on UserAction.
    Outcome parse(qint16 &scrollAction);
    // What the results window receives (valid after Outcome::ResultsOpened).
    const ResultsHandoff &results() const { return m_results; }

private:
    enum class Step { NextLine, NextLineAfterLine, Back, Start, Scan, Dispatch };

    std::optional<Outcome> initialise();
    Outcome run(Step step, qint16 resume);
    bool nextLine(Step from); // false: the text has ended
    Outcome atEndOfText(Step from);
    // Dispatches the current item; Continue goes on scanning the line.
    int dispatch(qint16 resume);
    int dispatchName(qint16 resume);
    int dispatchKeyword(qint16 resume);
    int dispatchImmediatePrompt(qint16 resume);
    int resolveCondition(int first);
    bool positionRuleHolds() const;
    void reopenNames();
    Outcome openResults(bool plainText);
    // The run ends with the error that its context's message describes.
    Outcome endWithError();

    RunContext &m_ctx;
    ResultsHandoff m_results;
};
