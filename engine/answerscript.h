#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class WizardClass;

// Answers for a run without windows, one action a line, taken in order each time the run
// shows the prompt dialog or the results window:
//   next [VALUE], done [VALUE]   answer and press Next or Done
//   back, start                  the buttons of the dialog or the commands of the results
//   cancel                       Cancel in the dialog;  close: Close in the results window
// VALUE: yes or no; a choice number (0: none); choice numbers separated by commas (0:
// none); or the text, "\n" standing for a line break and "\\" for a backslash.
// Blank lines and lines starting with "#" are passed over.
class AnswerScript
{
public:
    enum class Verb { Next, Done, Back, Start, Cancel, Close };
    struct Step
    {
        int line = 0; // in the script, from 1
        Verb verb = Verb::Done;
        bool hasValue = false;
        QString value;
        QString source; // the line as written
    };

    static bool parse(const QString &text, AnswerScript &script, QString &errorText);
    bool isEmpty() const { return m_steps.isEmpty(); }
    Step take(); // when used up: done at a prompt, close at the results (line 0)

private:
    QList<Step> m_steps;
};

// What a scripted run showed.
struct ShownPrompt
{
    QString name;
    QString type; // YN, SS, MS or FB
    QString question;
    QStringList choices;
    QString preselected;
    bool backEnabled = false;
};

struct ShownResults
{
    QString text;
    bool allowBack = false;
};

// Drives a WizardClass with an answer script until its run has finished.
class ScriptedRun
{
public:
    ScriptedRun(WizardClass &engine, AnswerScript script);

    // Executes the wizard and answers it. False with a message naming the script line when an
    // action does not fit the window shown or its VALUE does not fit the prompt; the run is
    // then cancelled.
    bool run(QString &errorText);

    // Once the script is used up the run cannot go back (every later question is answered
    // Done and the results are closed), so from then on the result goes to `sink` as it
    // settles (WizardClass::streamResult). Set before run().
    void streamResultWhenAnswered(std::function<void(QStringView)> sink)
    {
        m_sink = std::move(sink);
    }

    const QList<ShownPrompt> &prompts() const { return m_prompts; }
    const QList<ShownResults> &results() const { return m_results; }

private:
    bool answerPrompt(QString &errorText);
    bool answerResults(QString &errorText);
    bool setValue(const AnswerScript::Step &step, QString &errorText);
    void stop();
    void streamIfAnswered();

    WizardClass &m_engine;
    AnswerScript m_script;
    QList<ShownPrompt> m_prompts;
    QList<ShownResults> m_results;
    std::function<void(QStringView)> m_sink;
};

// The run as one JSON object: returnCode, msg, errorOffset, errorLength, result, cancelled,
// fileName and outputMode (as last handed to the results window), prompts and results.
QJsonObject runReportJson(WizardClass &engine, const ScriptedRun &run);
