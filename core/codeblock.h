#pragma once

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
