/*
 * Runs a wizard without windows by feeding it answers from a script, and reports the run as JSON.
 * The text is first parsed into steps; the run then starts the engine and, as long as it is
 * processing, takes one step for each prompt or results window, records what was shown, checks
 * that the step fits and passes the matching user action to the engine. A step that does not fit
 * ends the run with a cancel. The steps shrink as they are used, and their running out decides
 * both the default answers and the moment the result may be streamed.
 */
#include "answerscript.h"

#include "promptdialogmodel.h"
#include "tokenclass.h"
#include "wizardclass.h"

#include <QJsonArray>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Any form type other than the three listed is reported as FB, just as setValue treats it as a
// text prompt.
QString typeName(qint16 formType)
{
    switch (formType) {
    case Decision::YesNo:
        return u"YN"_s;
    case Decision::SingleSelect:
        return u"SS"_s;
    case Decision::MultipleSelect:
        return u"MS"_s;
    default:
        return u"FB"_s;
    }
}

// Reads left to right and consumes both characters of an escape, so an escaped backslash followed
// by n stays a backslash and an n: the five characters a\\nb become a\nb, with no line break. A
// backslash before any other character, or at the very end, is kept as it is.
QString unescaped(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size() && value.at(i + 1) == u'n') {
            out += u"\r\n"_s;
            ++i;
        } else if (c == u'\\' && i + 1 < value.size() && value.at(i + 1) == u'\\') {
            out += u'\\';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString where(const AnswerScript::Step &step)
{
    if (step.line == 0)
        return u"after the last line of the answers"_s;
    return u"answers line %1 (%2)"_s.arg(step.line).arg(step.source);
}

} // namespace

// Stops at the first bad line with a message; the steps read before it stay in `script`, so the
// caller must go by the return value.
bool AnswerScript::parse(const QString &text, AnswerScript &script, QString &errorText)
{
    static const QList<QPair<QString, Verb>> verbs = {
        {u"next"_s, Verb::Next},   {u"done"_s, Verb::Done},     {u"back"_s, Verb::Back},
        {u"start"_s, Verb::Start}, {u"cancel"_s, Verb::Cancel}, {u"close"_s, Verb::Close},
    };
    script.m_steps.clear();
    QString normalised = text;
    normalised.replace(u"\r\n"_s, u"\n"_s);
    const QStringList lines = normalised.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        qsizetype from = 0;
        while (from < line.size() && line.at(from).isSpace())
            ++from;
        const QString start = line.mid(from); // blanks at the end may belong to a text value
        // Only a space ends the action word; with a tab in its place the whole piece is looked up
        // as the action and refused.
        const qsizetype blank = start.indexOf(u' ');
        const QString word = (blank < 0 ? start : start.left(blank)).trimmed().toLower();
        Step step;
        step.line = i + 1;
        step.source = trimmed;
        bool known = false;
        for (const auto &[spelling, verb] : verbs) {
            if (word == spelling) {
                step.verb = verb;
                known = true;
            }
        }
        if (!known) {
            errorText = u"answers line %1: unknown action '%2'"_s.arg(i + 1).arg(word);
            return false;
        }
        // The value begins right after that one space, so further blanks belong to it: "next" with
        // two spaces before abc gives the text " abc".
        const QString value = blank < 0 ? QString() : start.mid(blank + 1);
        // A value of blanks alone counts as none, so a stray space after "next" does not overwrite
        // the proposed answer.
        if (!value.trimmed().isEmpty()) {
            if (step.verb != Verb::Next && step.verb != Verb::Done) {
                errorText = u"answers line %1: '%2' takes no value"_s.arg(i + 1).arg(word);
                return false;
            }
            step.hasValue = true;
            step.value = unescaped(value);
        }
        script.m_steps.append(step);
    }
    return true;
}

AnswerScript::Step AnswerScript::take()
{
    if (m_steps.isEmpty())
        return Step{};
    return m_steps.takeFirst();
}

// The engine is held by reference and must outlive this object; the script is the run's own copy,
// used up as it goes.
ScriptedRun::ScriptedRun(WizardClass &engine, AnswerScript script)
    : m_engine(engine)
    , m_script(std::move(script))
{}

bool ScriptedRun::run(QString &errorText)
{
    // Must come before Execute: with an empty script nothing can go back, so the result can be
    // streamed from the first output on.
    streamIfAnswered();
    m_engine.Execute(&m_engine);
    // Each pass answers one window. The action it sends takes the engine on to its next wait or
    // its end, which the loop condition and the switch then read afresh.
    while (m_engine.Processing()) {
        bool ok = false;
        switch (m_engine.waiting()) {
        case WizardClass::Waiting::Prompt:
            ok = answerPrompt(errorText);
            break;
        case WizardClass::Waiting::Results:
            ok = answerResults(errorText);
            break;
        // `ok` stays false here, so the run is cancelled instead of looping forever.
        case WizardClass::Waiting::Nothing:
            errorText = u"the run neither finished nor waits for an answer"_s;
            break;
        }
        if (!ok) {
            stop();
            return false;
        }
    }
    return true;
}

void ScriptedRun::streamIfAnswered()
{
    // The exchange empties m_sink, so the sink is handed over once at most and later calls do
    // nothing. Without a sink the result is not streamed at all.
    if (m_sink && m_script.isEmpty())
        m_engine.streamResult(std::exchange(m_sink, nullptr));
}

// Leaves no run hanging after a failure: the engine is cancelled if it is still processing.
void ScriptedRun::stop()
{
    if (!m_engine.Processing())
        return;
    m_engine.act(UserAction::Cancel);
}

bool ScriptedRun::answerPrompt(QString &errorText)
{
    PromptDialogModel &dialog = m_engine.promptDialog();
    const qint16 formType = dialog.formType();
    // The prompt is recorded before any value is set, so `preselected` shows what the engine
    // proposed and not the script's answer. A prompt whose step then fails is in the report too.
    ShownPrompt shown;
    shown.name = m_engine.askedName();
    shown.type = typeName(formType);
    shown.question = dialog.question();
    if (formType == Decision::SingleSelect || formType == Decision::MultipleSelect)
        shown.choices = dialog.choices();
    shown.preselected = dialog.startingDefault();
    shown.backEnabled = dialog.backEnabled();
    m_prompts.append(shown);

    AnswerScript::Step step = m_script.take();
    // With the script used up, each further prompt is finished with its proposed answer.
    if (step.line == 0)
        step.verb = AnswerScript::Verb::Done;
    UserAction::Code action = UserAction::None;
    switch (step.verb) {
    case AnswerScript::Verb::Next:
    case AnswerScript::Verb::Done:
        // Without a value the dialog is left alone, and Next or Done confirms what it already
        // proposes.
        if (step.hasValue && !setValue(step, errorText))
            return false;
        action = step.verb == AnswerScript::Verb::Next ? UserAction::Next : UserAction::Done;
        break;
    case AnswerScript::Verb::Back:
    case AnswerScript::Verb::Start:
        if (!dialog.backEnabled()) {
            errorText = where(step) + u": Back and Start are disabled at the first question"_s;
            return false;
        }
        action = step.verb == AnswerScript::Verb::Back ? UserAction::Back : UserAction::Start;
        break;
    case AnswerScript::Verb::Cancel:
        action = UserAction::Cancel;
        break;
    case AnswerScript::Verb::Close:
        errorText = where(step) + u": the prompt dialog has no Close; use cancel"_s;
        return false;
    }
    // Has to happen before act, which lets the engine go on producing output. If the last step is
    // Back or Start, the sink waits until the next window is answered by a made-up step.
    if (action != UserAction::Back && action != UserAction::Start)
        streamIfAnswered(); // when this was the last step, nothing goes back from here
    m_engine.act(action);
    return true;
}

bool ScriptedRun::answerResults(QString &errorText)
{
    const ResultsHandoff &results = m_engine.lastResults();
    // Copied before act, since the engine may open the results again with other text.
    m_results.append(ShownResults{results.text, results.allowBack});

    AnswerScript::Step step = m_script.take();
    if (step.line == 0)
        step.verb = AnswerScript::Verb::Close;
    // UserAction::Cancel is also the code for closing the results, so Close needs no change below.
    // The script's own "cancel" is refused here, as are next and done.
    UserAction::Code action = UserAction::Cancel;
    switch (step.verb) {
    case AnswerScript::Verb::Back:
    case AnswerScript::Verb::Start:
        if (!results.allowBack) {
            errorText = where(step)
                        + u": the results window offers no Back or Start without an answered "
                          "question"_s;
            return false;
        }
        action = step.verb == AnswerScript::Verb::Back ? UserAction::Back : UserAction::Start;
        break;
    case AnswerScript::Verb::Close:
        break;
    default:
        errorText = where(step)
                    + u": the results window is shown; expected back, start or "
                      "close"_s;
        return false;
    }
    if (action != UserAction::Back && action != UserAction::Start)
        streamIfAnswered(); // when this was the last step, nothing goes back from here
    m_engine.act(action);
    return true;
}

// Checks the whole value before touching the dialog, so a misfit leaves the proposed answer in
// place.
bool ScriptedRun::setValue(const AnswerScript::Step &step, QString &errorText)
{
    PromptDialogModel &dialog = m_engine.promptDialog();
    const qint16 formType = dialog.formType();
    const QString value = step.value;
    const int count = int(dialog.choices().size());
    auto misfit = [&](const QString &expected) {
        errorText = where(step)
                    + u": the value does not fit the prompt %1, which takes %2"_s.arg(
                        m_engine.askedName(), expected);
        return false;
    };
    switch (formType) {
    case Decision::YesNo: {
        const QString v = value.trimmed().toLower();
        if (v != u"yes"_s && v != u"no"_s)
            return misfit(u"yes or no"_s);
        // The dialog numbers its choices from 1: yes is 1 and no is 2.
        dialog.choose(v == u"yes"_s ? 1 : 2);
        return true;
    }
    case Decision::SingleSelect: {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        if (!ok || n < 0 || n > count)
            return misfit(u"a choice number from 1 to %1, or 0 for none"_s.arg(count));
        dialog.choose(n);
        return true;
    }
    case Decision::MultipleSelect: {
        const QString expected = u"choice numbers from 1 to %1 separated by commas, or 0 for "
                                 "none"_s.arg(count);
        // A 0 means none only when it stands alone; in a list such as "0,2" it is out of range and
        // refused.
        if (value.trimmed() == u"0"_s) {
            dialog.choose(0);
            return true;
        }
        QList<int> chosen;
        // Empty pieces are kept by split and are not numbers, so "1,,3" is refused as well.
        for (const QString &piece : value.split(u',')) {
            bool ok = false;
            const int n = piece.trimmed().toInt(&ok);
            if (!ok || n < 1 || n > count)
                return misfit(expected);
            chosen.append(n);
        }
        // Clears the proposed choices first; otherwise they would stay checked beside the script's
        // own.
        dialog.choose(0);
        for (int n : chosen)
            dialog.setChecked(n, true);
        return true;
    }
    default:
        // The text goes in untrimmed, with the blanks at both ends that parse preserved.
        dialog.setText(value);
        return true;
    }
}

QJsonObject runReportJson(WizardClass &engine, const ScriptedRun &run)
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
    // The last results are read only if the window was opened; otherwise the report has an empty
    // file name and output mode 0.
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
