/*
 * Walks an SQL text once, copying it into the shape and moving literals of value clauses into the
 * list of values. The loop in split looks at the current character and hands quoted names, strings
 * and words to a method that moves the shared index past what it took. When one of them gives up,
 * SqlShape::of drops the partial result and returns the whole text as the shape, without values.
 */
#include "sqlshape.h"

using namespace Qt::StringLiterals;

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Holds a reference to the text, which must outlive it. One object serves one split, as m_inValues
// is not reset.
class Splitter
{
public:
    explicit Splitter(const QString &sql)
        : m_sql(sql)
    {}

    bool split(SqlShape &out)
    {
        const QString verb = firstWord();
        if (verb != u"SELECT"_s && verb != u"INSERT"_s && verb != u"UPDATE"_s
            && verb != u"DELETE"_s)
            return false;
        const qsizetype n = m_sql.size();
        for (qsizetype i = 0; i < n;) {
            const QChar c = m_sql.at(i);
            // Parameters of the text's own could collide with the numbers given out here.
            if (c == u'?' || c == u':' || c == u'@' || c == u'$')
                return false;
            // Names are copied whole, so that [Order 1] neither ends a value clause nor yields a
            // value.
            if (c == u'"' || c == u'[' || c == u'`') {
                if (!copyQuotedName(i, out))
                    return false;
            } else if (c == u'\'') {
                if (!takeString(i, out))
                    return false;
            } else if (isWordChar(c)) {
                takeWord(i, out);
            } else {
                out.shape += c;
                ++i;
            }
        }
        return true;
    }

private:
    QString firstWord() const
    {
        qsizetype i = 0;
        while (i < m_sql.size() && m_sql.at(i).isSpace())
            ++i;
        qsizetype j = i;
        while (j < m_sql.size() && isWordChar(m_sql.at(j)))
            ++j;
        return m_sql.mid(i, j - i).toUpper();
    }

    void addValue(const QVariant &value, SqlShape &out)
    {
        out.values.append(value);
        // The size after appending is the number: the first value becomes ?1.
        out.shape += u'?' + QString::number(out.values.size());
    }

    bool copyQuotedName(qsizetype &i, SqlShape &out)
    {
        const QChar open = m_sql.at(i);
        const QChar close = open == u'[' ? u']' : open;
        const qsizetype end = m_sql.indexOf(close, i + 1);
        if (end < 0)
            return false;
        out.shape += QStringView(m_sql).mid(i, end - i + 1);
        i = end + 1;
        return true;
    }

    bool takeString(qsizetype &i, SqlShape &out)
    {
        if (i > 0 && isWordChar(m_sql.at(i - 1)))
            return false; // X'..' is a blob
        const qsizetype start = i;
        QString literal;
        qsizetype j = i + 1;
        // A doubled quote stands for one quote and the literal goes on. For 'A''s' the first round
        // adds A and a quote, the second adds s, giving A's.
        for (;;) {
            const qsizetype close = m_sql.indexOf(u'\'', j);
            if (close < 0)
                return false;
            literal += QStringView(m_sql).mid(j, close - j);
            if (close + 1 < m_sql.size() && m_sql.at(close + 1) == u'\'') {
                literal += u'\'';
                j = close + 2;
                continue;
            }
            i = close + 1;
            break;
        }
        // Outside a value clause the literal is copied with its quotes and doubled quotes
        // untouched.
        if (m_inValues)
            addValue(literal, out);
        else
            out.shape += QStringView(m_sql).mid(start, i - start);
        return true;
    }

    void takeWord(qsizetype &i, SqlShape &out)
    {
        qsizetype j = i;
        while (j < m_sql.size() && isWordChar(m_sql.at(j)))
            ++j;
        const QStringView word = QStringView(m_sql).mid(i, j - i);
        // A point on either side marks part of a decimal: 1.5 arrives as the words 1 and 5, and
        // both stay in the shape. A sign is copied before the word, so -7 becomes -?1 with the
        // value 7.
        const bool boundaryBefore = i == 0 || !(m_sql.at(i - 1) == u'.');
        const bool boundaryAfter = j == m_sql.size() || m_sql.at(j) != u'.';
        bool digits = true;
        for (QChar c : word)
            digits = digits && c.isDigit();
        bool ok = false;
        // Digits too large for qint64 leave ok false and stay in the shape.
        const qint64 number = digits ? word.toLongLong(&ok) : 0;
        if (ok && m_inValues && boundaryBefore && boundaryAfter) {
            addValue(number, out);
        } else {
            const QString upper = word.toString().toUpper();
            // Nesting is not tracked: after an ORDER BY in a subquery, later literals stay in the
            // shape until the next WHERE, VALUES or SET. The statement means the same, it just
            // shares its shape with fewer others.
            if (upper == u"WHERE"_s || upper == u"VALUES"_s || upper == u"SET"_s)
                m_inValues = true;
            else if (upper == u"ORDER"_s || upper == u"GROUP"_s || upper == u"LIMIT"_s)
                m_inValues = false;
            out.shape += word;
        }
        i = j;
    }

    const QString &m_sql;
    bool m_inValues = false;
};

} // namespace

SqlShape SqlShape::of(const QString &sql)
{
    SqlShape result;
    result.shape.reserve(qMin<qsizetype>(sql.size(), 256));
    if (!Splitter(sql).split(result)) {
        result.shape = sql;
        result.values.clear();
    }
    return result;
}
