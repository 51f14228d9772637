/*
 * Cuts a condition into tokens in one pass, storing the kind and place of each rather than a copy
 * of its text. conditionTokens empties the caller's list and runs a Tokeniser, which collects a
 * word or string from m_wordStart on and closes it when a blank, sign, parenthesis or quote
 * arrives. An operator beginning with < or > is settled one character late, so run has to finish
 * what is pending after its loop. The first fault becomes the result.
 */
#include "conditiontokens.h"

using namespace Qt::StringLiterals;

namespace {

class Tokeniser
{
public:
    Tokeniser(QStringView text, QList<ConditionToken> &tokens)
        : m_text(text)
        , m_tokens(tokens)
    {}

    QString run()
    {
        // condition THEN: words, operators, parentheses and "strings".
        if (m_text.isEmpty())
            return u"Unexpected end of line."_s;
        // The previous character, or null once a two-character sign has used it up. In A <> 5 the
        // > at 3 completes NotEqual with start 2 and length 2; without the null, the blank after
        // it would add a Greater as well.
        QChar before;
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            bool consumed = false;
            if (before == u'<' || before == u'>') {
                qint16 op = before == u'<' ? Operator::Less : Operator::Greater;
                if (before == u'<' && c == u'=') {
                    op = Operator::LessOrEqual;
                    consumed = true;
                } else if (before == u'<' && c == u'>') {
                    op = Operator::NotEqual;
                    consumed = true;
                } else if (before == u'>' && c == u'=') {
                    op = Operator::GreaterOrEqual;
                    consumed = true;
                }
                // The word or string collected up to the < or > ends as part of the operator:
                // Name<5 is not Name compared with 5.
                m_wordStart = -1;
                m_inQuotes = false;
                add(op, i - 1, consumed ? 2 : 1);
            }
            before = consumed ? QChar() : c;
            if (consumed)
                continue;
            if (c == u'"') {
                if (m_inQuotes) {
                    // m_wordStart lies just after the opening quote, so both quotes are added
                    // back: "ab" at 0 has m_wordStart 1 and i 3, giving start 0 and length 4.
                    add(OperandKind::StringLiteral, m_wordStart - 1, i - m_wordStart + 2);
                    m_wordStart = -1;
                    m_inQuotes = false;
                } else {
                    emitWord(i);
                    m_inQuotes = true;
                    m_wordStart = i + 1;
                }
            } else if (!m_inQuotes && (c == u' ' || c == u'(' || c == u')' || c == u'=')) {
                emitWord(i);
                if (c == u'=') {
                    add(Operator::Equal, i, 1);
                } else if (c == u'(') {
                    ++m_open;
                    add(OperandKind::OpenParenthesis, i, 1);
                } else if (c == u')') {
                    // Refusing the surplus parenthesis here keeps m_close from passing m_open, so
                    // )( is a fault although it has one of each.
                    if (m_close >= m_open) {
                        fault(u"Right parenthesis has no matching left."_s);
                    } else {
                        ++m_close;
                        add(OperandKind::CloseParenthesis, i, 1);
                    }
                }
            } else if (m_wordStart < 0) {
                m_wordStart = i;
            }
        }
        if (m_open != m_close)
            fault(u"Unbalanced parenthesis."_s);
        if (m_inQuotes)
            fault(u"Unbalanced quotation marks."_s);
        // Must come before emitWord resets m_wordStart. A parenthesis or blank at the very end
        // leaves no word here and counts as a missing THEN.
        const QStringView last = m_wordStart < 0 ? QStringView() : m_text.sliced(m_wordStart);
        if (last.toString().toUpper() != u"THEN"_s)
            fault(u"Missing 'Then' KeyWord"_s);
        // What is left: the last word, a string without its closing quote, or a < or >
        // without what follows it.
        if (m_inQuotes)
            add(OperandKind::StringLiteral, m_wordStart - 1, m_text.size() - m_wordStart + 1);
        else if (before == u'<' || before == u'>')
            add(before == u'<' ? Operator::Less : Operator::Greater, m_text.size() - 1, 1);
        else
            emitWord(m_text.size());
        return m_fault;
    }

private:
    void add(qint16 kind, qsizetype start, qsizetype length)
    {
        m_tokens.append({kind, start, length});
    }

    // The word collected up to `end`, if any.
    void emitWord(qsizetype end)
    {
        if (m_wordStart < 0)
            return;
        KeywordInfo info;
        keywordLookup(m_text.sliced(m_wordStart, end - m_wordStart).toString(), info);
        add(info.code == NameCode ? ConditionNameCode : info.code, m_wordStart, end - m_wordStart);
        m_wordStart = -1;
    }

    void fault(const QString &message)
    {
        // The scan goes on after a fault, so a faulty condition still yields tokens.
        if (m_fault.isEmpty())
            m_fault = message;
    }

    QStringView m_text;
    QList<ConditionToken> &m_tokens;
    qsizetype m_wordStart = -1; // where the word or string being collected starts
    bool m_inQuotes = false;
    int m_open = 0;
    int m_close = 0;
    QString m_fault;
};

} // namespace

QString conditionTokens(QStringView text, QList<ConditionToken> &tokens)
{
    tokens.clear();
    return Tokeniser(text, tokens).run();
}
