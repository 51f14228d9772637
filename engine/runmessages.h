#pragma once

#include <QString>

// Messages that more than one stage of the run reports.
namespace RunMessage {

inline QString syntaxError()
{
    return QStringLiteral("Syntax Error");
}

inline QString invalidDefault()
{
    return QStringLiteral("Invalid default");
}

// A keyword that takes its line alone found text after it: `keyword` as the message spells it.
inline QString notAlone(const QString &keyword)
{
    return QStringLiteral("The '") + keyword
           + QStringLiteral("' keyword must appear on a line by itself.");
}

} // namespace RunMessage
