#pragma once

#include "core/messagebox.h"

#include <QJsonArray>
#include <QStringList>

#include <optional>

// Shows the library's questions and messages on a terminal: each as one line on standard
// output ("? " + question, "! " + message), or kept for a JSON report. Questions take their
// answers from a list of lines (yes, no, all, cancel), then their default buttons.
class AnsweringMessages : public MessagePresenter
{
public:
    AnsweringMessages(QStringList answers, bool json);
    ~AnsweringMessages() override;

    int present(const QString &text, int buttons, const QString &title) override;

    QJsonArray questions; // text, title, answer
    QJsonArray messages;
    // An answer line that the question did not offer: the question was answered so that the
    // job ends, and the program ends with a usage error.
    std::optional<QString> badAnswer;

private:
    QStringList m_answers;
    qsizetype m_next = 0;
    bool m_json;
    MessagePresenter *m_previous;
};
