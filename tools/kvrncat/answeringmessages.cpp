/*
 * Stands in for the message boxes of the library while an object lives: the constructor installs
 * it as the current presenter and the destructor puts the earlier one back. A message with only an
 * OK button is printed or collected and needs no answer. A question takes the next answer line, or
 * its default button once the lines are used up. A line that does not fit sets badAnswer, which
 * the caller can read afterwards.
 */
#include "answeringmessages.h"

#include <QJsonObject>
#include <QList>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct AnswerWord
{
    QString word;
    int response;
};

const AnswerWord AnswerWords[] = {
    {u"yes"_s, MessageResponse::Yes},
    {u"no"_s, MessageResponse::No},
    {u"all"_s, MessageResponse::YesToAll},
    {u"cancel"_s, MessageResponse::Cancel},
};

QString wordOf(int response)
{
    for (const AnswerWord &answer : AnswerWords) {
        if (answer.response == response)
            return answer.word;
    }
    return QString::number(response);
}

bool offers(int buttons, int response)
{
    for (const MessageButton &button : messageButtonSet(buttons)) {
        if (button.value == response)
            return true;
    }
    return false;
}

// A text on one line: each line break becomes a blank.
QString oneLine(QString text)
{
    // CR LF goes first, so that the pair becomes one blank and not two.
    return text.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
}

void printLine(const QString &line)
{
    QTextStream out(stdout);
    out << line << Qt::endl;
}

} // namespace

AnsweringMessages::AnsweringMessages(QStringList answers, bool json)
    : m_answers(std::move(answers))
    , m_json(json)
    , m_previous(currentMessagePresenter())
{
    setMessagePresenter(this);
}

AnsweringMessages::~AnsweringMessages()
{
    setMessagePresenter(m_previous);
}

int AnsweringMessages::present(const QString &text, int buttons, const QString &title)
{
    // The mask keeps the low three bits, so higher flags in `buttons` do not turn a plain message
    // into a question.
    if ((buttons & 7) == MessageButtons::OK) {
        if (m_json)
            messages.append(text);
        else
            printLine(u"! "_s + oneLine(text));
        return MessageResponse::OK;
    }
    int response = messageDefaultResponse(buttons);
    // After a bad answer no more lines are used: they may belong to other questions, so later
    // questions get their defaults.
    if (!badAnswer && m_next < m_answers.size()) {
        // An empty line counts as an answer and matches no word, so it is a bad answer and not a
        // request for the default.
        const QString line = m_answers.at(m_next++).trimmed().toLower();
        const auto known = std::find_if(std::begin(AnswerWords), std::end(AnswerWords),
                                        [&](const AnswerWord &a) { return a.word == line; });
        if (known != std::end(AnswerWords) && offers(buttons, known->response)) {
            response = known->response;
        } else {
            // m_next has already moved on, so it is the line's number counted from one. The answer
            // and the question go in with one arg() call, which leaves a "%3" typed in the answer
            // alone.
            badAnswer = u"answer %1 '%2' does not answer the question \"%3\""_s.arg(m_next).arg(
                m_answers.at(m_next - 1).trimmed(), oneLine(text));
            // The job ends as far as the question can end it.
            response = offers(buttons, MessageResponse::Cancel) ? MessageResponse::Cancel
                                                                : MessageResponse::No;
        }
    }
    if (m_json) {
        questions.append(QJsonObject{
            {u"text"_s, text},
            {u"title"_s, title.isEmpty() ? defaultMessageTitle() : title},
            {u"answer"_s, wordOf(response)},
        });
    } else {
        printLine(u"? "_s + oneLine(text));
    }
    return response;
}
