#pragma once

#include <QList>
#include <QString>

#include <utility>

// Keyword codes; the code of an operator keyword is also its operator code in conditions.
namespace Keyword {
enum Code : qint16 {
    None = 0, // also the end-of-text check of the keyword frame
    Or = 7,
    And = 8,
    IsVar = 9,
    IsDimVar = 10,
    IsDirectory = 11,
    Not = 12,
    If = 13,
    Else = 14,
    ElseIf = 15,
    EndIf = 16,
    Then = 17,
    NewLineOn = 18,
    NewLineOff = 19,
    Tab = 20,
    TabMove = 21,
    Procedure = 22,
    File = 23,
    Module = 24,
    Prefix = 25,
    PrefixAdd = 26,
    Suffix = 27,
    Separator = 28,
    Clear = 29,
    Prompt = 30,
    PromptNow = 31,
    Define = 32,
    Rem = 33,
    End = 34,
    DateFormat = 38,
    Section = 39,
    Date = 40,
    Number = 43,
};
} // namespace Keyword

// Item codes that are not keywords.
constexpr qint16 NameCode = -1;          // a name, as the lookup reports it
constexpr qint16 ConditionNameCode = -2; // a name standing in a condition

struct KeywordInfo
{
    qint16 code = NameCode;
    qint16 helpContext = 0; // 0: none (numbers)
};

// Looks an item text up: trimmed of blanks and upper-cased, then matched against the keyword
// table; a text that reads as a number has code 43. True for keywords and numbers.
bool keywordLookup(const QString &itemText, KeywordInfo &info);

// What a keyword makes of the rest of its line, read as a compile reads it.
enum class LineRest {
    Text,       // scanned on as line text (FILE, MODULE, the list values, DATE, ...)
    Condition,  // an undelimited condition up to THEN (IF, ELSEIF)
    Assignment, // a name, "=", then a value scanned on as line text (DEFINE)
    Comment,    // dropped (REM)
    Argument,   // read by the keyword itself, never scanned (PROMPT, TAB, DATEFORMAT, ...)
};
LineRest lineRestOf(qint16 code);

// Every spelling of the keyword table, long and short forms, in the table's order.
QList<std::pair<QString, KeywordInfo>> keywordSpellings();
