/*
 * Reports a finished run in one of two forms. As JSON, a single object goes to standard output,
 * failure included; as text, the engine's result goes out first and a failure's message follows on
 * standard error.
 */
#include "runreport.h"

#include "resultwriter.h"

#include "engine/answerscript.h"
#include "engine/wizardclass.h"

#include <QJsonDocument>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Line and column (from 1) of a one-based position in a text with CR LF line breaks.
QPair<int, int> lineAndColumn(const QString &text, qint32 offset)
{
    int line = 1;
    qsizetype lineStart = 0;
    // For "ab\r\ncd" and offset 6, end is 5; the break at 2 ends at 4, so the line is 2 and the
    // column 6 - 4 = 2, the d.
    const qsizetype end = qMin<qsizetype>(offset - 1, text.size());
    for (qsizetype i = text.indexOf(u"\r\n"_s); i >= 0 && i + 2 <= end;
         i = text.indexOf(u"\r\n"_s, i + 2)) {
        ++line;
        lineStart = i + 2;
    }
    return {line, int(offset - lineStart)};
}

} // namespace

void writeRunReport(WizardClass &engine, const ScriptedRun &run, bool json, ResultWriter &out)
{
    if (json) {
        out.writeBytes(QJsonDocument(runReportJson(engine, run)).toJson(QJsonDocument::Indented));
        out.flush();
        return;
    }
    out.write(engine.Result());
    // Flushed before any message, so the result comes first where both streams share a terminal.
    out.flush();
    if (engine.ReturnCode())
        return;
    if (!engine.hasErrorPosition()) {
        std::fprintf(stderr, "kvrnrun: %s\n", qPrintable(engine.Msg()));
        return;
    }
    const auto [line, column] = lineAndColumn(engine.Text(), engine.ErrorOffset());
    std::fprintf(stderr, "kvrnrun: line %d, column %d: %s\n", line, column,
                 qPrintable(engine.Msg()));
}
