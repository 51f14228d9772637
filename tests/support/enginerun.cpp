/*
 * Runs a wizard text through an engine object made in the calling process, with answers from a
 * script, and returns the report as JSON. The other functions store code blocks and wizards or
 * prepare an engine for a test. Wizard texts pass through toStoredText first, while a code block's
 * text is handed on as given.
 */
#include "enginerun.h"

#include "core/catalogdb.h"
#include "core/codeblock.h"
#include "core/crlf.h"
#include "core/wizardrecord.h"
#include "engine/answerscript.h"
#include "engine/wizardclass.h"

#include <QtTest>

using namespace Qt::StringLiterals;

QJsonObject EngineRun::run() const
{
    AnswerScript script;
    QString error;
    if (!AnswerScript::parse(answers, script, error)) {
        qWarning("answers: %s", qPrintable(error));
        // Answers that do not parse give an empty object, and no engine is made.
        return {};
    }
    WizardClass engine;
    engine.setLeftDelimiter(left);
    engine.setRightDelimiter(right);
    engine.setText(toStoredText(text));
    engine.setName(u"Test"_s);
    engine.setUsageNotes(notes);
    engine.setCompileOnly(compile);
    ScriptedRun scripted(engine, script);
    QJsonObject report;
    // A failed script does not end the function: the engine's report is still added beside the
    // error.
    if (!scripted.run(error))
        report.insert(u"scriptError"_s, error);
    const QJsonObject json = runReportJson(engine, scripted);
    for (auto it = json.begin(); it != json.end(); ++it)
        report.insert(it.key(), it.value());
    return report;
}

bool storeCodeBlock(const QString &name, const QString &text, bool allowOverride,
                    const QString &prompt)
{
    QString error;
    const bool ok = codeBlockAdd({name, prompt, text, allowOverride}, error);
    if (!ok)
        qWarning("storeCodeBlock: %s", qPrintable(error));
    return ok;
}

void setTextWizard(WizardClass &engine, const QString &text)
{
    engine.setLeftDelimiter(u"<"_s);
    engine.setRightDelimiter(u">"_s);
    engine.setText(toStoredText(text));
}

qint32 storeWizard(const QString &name, const QString &text, const QString &left,
                   const QString &right)
{
    WizardRecord w;
    w.Name = name;
    w.Text = toStoredText(text);
    w.LeftDelimiter = left;
    // Without a left delimiter the right one is dropped too: left "" with right ">" is stored as
    // two empty strings.
    w.RightDelimiter = left.isEmpty() ? QString() : right;
    w.Help = u"Notes of "_s + name;
    bool cancelled = false;
    QString error;
    // A failed save only warns, and the caller still gets whatever ID the record holds.
    if (!WizardSave(w, 0, cancelled, error))
        qWarning("%s", qPrintable(error));
    return w.ID;
}
