#pragma once

#include <QHash>
#include <QString>

#include <deque>

// Decision types of a name.
namespace Decision {
constexpr qint16 Undefined = -1;
constexpr qint16 SingleSelect = 36;
constexpr qint16 MultipleSelect = 37;
constexpr qint16 Text = 41; // fill-in prompt, DEFINE, built-in or code block
constexpr qint16 YesNo = 42;
} // namespace Decision

// One entry of the name table.
struct TokenClass
{
    QString Name;    // as first written
    QString Prompt;  // the question
    QString Default; // the default at declaration, then the answer
    qint16 DecisionType = Decision::Undefined;
    QString Choices;             // each choice preceded by the character of code 0
    bool CanAllowEdit = false;   // the value may be asked of the user
    bool WillAllowEdit = false;  // the user is still to be asked
    qint32 DefinedPosition = 0;  // where the user was asked
    qint32 DeclaredPosition = 0; // where the declaration stands
    QString Description;
    bool InUse = false;
};

// The names of a run, compared without regard to letter case. Entries keep their place for
// the whole run; an index names one.
class TokenTable
{
public:
    int indexOf(const QString &name) const;
    int add(const QString &name); // a new entry, Undefined
    int findOrAdd(const QString &name);
    TokenClass &at(int index) { return m_tokens[size_t(index)]; }
    const TokenClass &at(int index) const { return m_tokens[size_t(index)]; }
    int size() const { return int(m_tokens.size()); }
    void clear();

private:
    static QString key(const QString &name);
    std::deque<TokenClass> m_tokens;
    QHash<QString, int> m_index;
};
