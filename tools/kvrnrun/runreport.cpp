#include "runreport.h"

#include "engine/answerscript.h"
#include "engine/wizardclass.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QJsonObject jsonReport(WizardClass &engine, const ScriptedRun &run)
{
    QJsonArray prompts;
    for (const ShownPrompt &p : run.prompts()) {
        prompts.append(QJsonObject{
            {u"name"_s, p.name},
            {u"type"_s, p.type},
            {u"question"_s, p.question},
            {u"choices"_s, QJsonArray::fromStringList(p.choices)},
            {u"preselected"_s, p.preselected},
            {u"backEnabled"_s, p.backEnabled},
        });
    }
    QJsonArray results;
    for (const ShownResults &r : run.results())
        results.append(QJsonObject{{u"text"_s, r.text}, {u"allowBack"_s, r.allowBack}});
    const bool opened = engine.resultsEverOpened();
    return QJsonObject{
        {u"returnCode"_s, engine.ReturnCode()},
        {u"msg"_s, engine.Msg()},
        {u"errorOffset"_s, engine.ErrorOffset()},
        {u"errorLength"_s, engine.ErrorLength()},
        {u"result"_s, engine.Result()},
        {u"cancelled"_s, engine.cancelled()},
        {u"fileName"_s, opened ? engine.lastResults().fileName : QString()},
        {u"outputMode"_s, opened ? int(engine.lastResults().outputMode) : 0},
        {u"prompts"_s, prompts},
        {u"results"_s, results},
    };
}

// Line and column (from 1) of a one-based position in a text with CR LF line breaks.
QPair<int, int> lineAndColumn(const QString &text, qint32 offset)
{
    int line = 1;
    qsizetype lineStart = 0;
    const qsizetype end = qMin<qsizetype>(offset - 1, text.size());
    for (qsizetype i = text.indexOf(u"\r\n"_s); i >= 0 && i + 2 <= end;
         i = text.indexOf(u"\r\n"_s, i + 2)) {
        ++line;
        lineStart = i + 2;
    }
    return {line, int(offset - lineStart)};
}

} // namespace

void WriteRunReport(WizardClass &engine, const ScriptedRun &run, bool json)
{
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    if (json) {
        out.write(QJsonDocument(jsonReport(engine, run)).toJson(QJsonDocument::Indented));
        return;
    }
    out.write(engine.Result().toUtf8());
    out.flush();
    if (!engine.ReturnCode()) {
        const auto [line, column] = lineAndColumn(engine.Text(), engine.ErrorOffset());
        std::fprintf(stderr, "kvrnrun: line %d, column %d: %s\n", line, column,
                     qPrintable(engine.Msg()));
    }
}
