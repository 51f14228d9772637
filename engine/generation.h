#pragma once

#include <QString>

struct RunContext;

// Adds generated text to the slot OutputTarget: the pending list prefix before a source
// line's first text, the line's indentation at the start of each output line.
void Append(RunContext &ctx, QStringView text);

// The keywords that shape the generated text. Each returns an Action; `newRemainder` is the
// text that the scanner reads next as the rest of the line.
int keywordNewLine(RunContext &ctx, qint16 code, bool alone);
int keywordTab(RunContext &ctx, qint16 code, const QString &rest);
int keywordSection(RunContext &ctx, const QString &rest);
int keywordList(RunContext &ctx, qint16 code, const QString &rest, QString &newRemainder);
int keywordOutputKind(RunContext &ctx, qint16 code, const QString &rest, QString &newRemainder);
int keywordDateFormat(RunContext &ctx, const QString &rest);
int keywordDate(RunContext &ctx, const QString &textBefore, const QString &rest,
                QString &newRemainder);
int keywordEnd(RunContext &ctx, bool alone);

// Adds ProjDir, CurDir and VBVersion to the name table.
void addBuiltInNames(RunContext &ctx);
