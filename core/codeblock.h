#pragma once

#include <QList>
#include <QString>

// One row of CodeBlock: a named text that wizards use by name, asked of the user when
// allowOverride is set (with `prompt` as the question).
struct CodeBlockRecord
{
    QString name;
    QString prompt;
    QString text;
    bool allowOverride = false;
};

// Adds a code block under a new key. Its text is stored as it stands (blanks kept).
bool codeBlockAdd(const CodeBlockRecord &block, QString &errorText, int *errorNumber = nullptr);

// A code block's name (trimmed) and key, as the list of code blocks shows them.
struct CodeBlockEntry
{
    QString name;
    qint32 id = 0;
};

// Every code block, sorted by name.
bool codeBlockNames(QList<CodeBlockEntry> &entries, QString &errorText);

// The code block named `name` (letter case ignored, blanks around it ignored); `found` is
// false when there is none. The name comes back as stored.
bool codeBlockFind(const QString &name, CodeBlockRecord &block, bool &found, QString &errorText);

// Writes the question, the override flag and the text of the code block named `name`; the
// question and the text lose the blanks at both ends.
bool codeBlockUpdate(const CodeBlockRecord &block, QString &errorText);

// Removes the code block named `name`; wizards that use it are not looked at.
bool codeBlockDelete(const QString &name, QString &errorText);
