#pragma once

#include <QString>

struct RunContext;

// <PROMPT> and <PROMPTNOW>: type, name, "prompt text", default part.
int keywordPrompt(RunContext &ctx, qint16 code, const QString &rest);
// <DEFINE> name = value: the value is scanned as the rest of the line and collected.
int keywordDefine(RunContext &ctx, const QString &rest, QString &newRemainder);
// At the start of the line after a DEFINE: the collected value becomes the name's default.
void storeDefineValue(RunContext &ctx);
// Enters a name in the name table for a declaration.
bool Declare(RunContext &ctx, const QString &name, QString &message);
