#include "enginerun.h"

#include "core/catalogdb.h"
#include "engine/answerscript.h"
#include "engine/wizardclass.h"

#include <QtTest>

using namespace Qt::StringLiterals;

QString CrLf(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u"\n"_s, u"\r\n"_s);
    return text;
}

QJsonObject EngineRun::run() const
{
    AnswerScript script;
    QString error;
    if (!AnswerScript::parse(answers, script, error)) {
        qWarning("answers: %s", qPrintable(error));
        return {};
    }
    WizardClass engine;
    engine.setLeftDelimiter(left);
    engine.setRightDelimiter(right);
    engine.setText(CrLf(text));
    engine.setName(u"Test"_s);
    engine.setUsageNotes(notes);
    engine.setCompileOnly(compile);
    ScriptedRun scripted(engine, script);
    QJsonObject report;
    if (!scripted.run(error))
        report.insert(u"scriptError"_s, error);
    const QJsonObject json = RunReportJson(engine, scripted);
    for (auto it = json.begin(); it != json.end(); ++it)
        report.insert(it.key(), it.value());
    return report;
}

bool AddCodeBlock(const QString &name, const QString &text, bool allowOverride,
                  const QString &prompt)
{
    qint32 id = 0;
    QString error;
    if (!DBGetNewID(id, u"CodeBlock"_s, u"code_id"_s, error))
        return false;
    StatementList &list = DBStatementList();
    list.add(u"Insert into CodeBlock (code_id, code_name, code_prompt, code_allow_ovr, "
             "code_default) values (%1, %2, %3, %4, '%5')"_s.arg(id)
                 .arg(DBQuote(name), DBQuote(prompt), allowOverride ? u"True"_s : u"False"_s,
                      EncodeStoredText(text)));
    return DBExecute(list, error);
}
