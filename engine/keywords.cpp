/*
 * Translates item texts into keyword codes and tells how each keyword treats the rest of its line.
 * One constant array of spellings feeds both the hash used for lookups and the list handed out by
 * keywordSpellings, so a spelling added there reaches both. The handling of the line's rest is a
 * separate switch, which has to be kept in step with the keyword handlers by hand.
 */
#include "keywords.h"

#include "core/textutil.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// Holds plain literals so that the array can be constexpr; the QString forms are made where they
// are needed.
struct Spelling
{
    const char16_t *text;
    qint16 code;
    qint16 helpContext;
};

// The keyword table: every spelling, long and short, with its code and help topic.
constexpr Spelling Spellings[] = {
    {u"IF", Keyword::If, 212},
    {u"ELSE", Keyword::Else, 212},
    {u"ELSEIF", Keyword::ElseIf, 212},
    {u"ELSE IF", Keyword::ElseIf, 212},
    {u"ENDIF", Keyword::EndIf, 212},
    {u"END IF", Keyword::EndIf, 212},
    {u"THEN", Keyword::Then, 212},
    {u"OR", Keyword::Or, 213},
    {u"AND", Keyword::And, 213},
    {u"ISVAR", Keyword::IsVar, 213},
    {u"ISV", Keyword::IsVar, 213},
    {u"ISDIMVAR", Keyword::IsDimVar, 213},
    {u"IDV", Keyword::IsDimVar, 213},
    {u"ISDIRECTORY", Keyword::IsDirectory, 213},
    {u"ISD", Keyword::IsDirectory, 213},
    {u"NOT", Keyword::Not, 213},
    {u"NEWLINEON", Keyword::NewLineOn, 224},
    {u"NLN", Keyword::NewLineOn, 224},
    {u"NEWLINEOFF", Keyword::NewLineOff, 224},
    {u"NLF", Keyword::NewLineOff, 224},
    {u"TAB", Keyword::Tab, 223},
    {u"TABMOVE", Keyword::TabMove, 223},
    {u"TBM", Keyword::TabMove, 223},
    {u"PROCEDURE", Keyword::Procedure, 234},
    {u"FILE", Keyword::File, 232},
    {u"MODULE", Keyword::Module, 233},
    {u"PREFIX", Keyword::Prefix, 238},
    {u"PRE", Keyword::Prefix, 238},
    {u"PREFIXADD", Keyword::PrefixAdd, 238},
    {u"PRA", Keyword::PrefixAdd, 238},
    {u"SUFFIX", Keyword::Suffix, 238},
    {u"SFX", Keyword::Suffix, 238},
    {u"SEPARATOR", Keyword::Separator, 238},
    {u"SEP", Keyword::Separator, 238},
    {u"CLEAR", Keyword::Clear, 238},
    {u"CLR", Keyword::Clear, 238},
    {u"PROMPT", Keyword::Prompt, 209},
    {u"PRM", Keyword::Prompt, 209},
    {u"PROMPTNOW", Keyword::PromptNow, 210},
    {u"PRN", Keyword::PromptNow, 210},
    {u"DEFINE", Keyword::Define, 218},
    {u"DEF", Keyword::Define, 218},
    {u"REM", Keyword::Rem, 161},
    {u"'", Keyword::Rem, 161},
    {u"END", Keyword::End, 229},
    {u"DATEFORMAT", Keyword::DateFormat, 228},
    {u"DTF", Keyword::DateFormat, 228},
    {u"SECTION", Keyword::Section, 225},
    {u"DATE", Keyword::Date, 228},
};

// Built on the first call and kept until the program ends. Keys must be upper case, because
// keywordLookup upper-cases the text before it searches. A spelling entered twice would take the
// code of its later row, since insert replaces the earlier value.
const QHash<QString, KeywordInfo> &table()
{
    static const QHash<QString, KeywordInfo> t = [] {
        QHash<QString, KeywordInfo> h;
        for (const Spelling &s : Spellings)
            h.insert(QString::fromUtf16(s.text), KeywordInfo{s.code, s.helpContext});
        return h;
    }();
    return t;
}

} // namespace

bool keywordLookup(const QString &itemText, KeywordInfo &info)
{
    // For example, "else if" becomes "ELSE IF" and yields ElseIf, code 15, the same as "ELSEIF".
    const QString key = trimBlanks(itemText).toUpper();
    if (const auto it = table().constFind(key); it != table().constEnd()) {
        info = *it;
        return true;
    }
    // Tested after the table, so a listed spelling takes precedence over a number.
    if (isNumericText(key)) {
        info = KeywordInfo{Keyword::Number, 0};
        return true;
    }
    // The info is filled in for a name as well, so a caller such as ItemCache::find can ignore the
    // result and read the code.
    info = KeywordInfo{NameCode, 0};
    return false;
}

QList<std::pair<QString, KeywordInfo>> keywordSpellings()
{
    QList<std::pair<QString, KeywordInfo>> spellings;
    for (const Spelling &s : Spellings)
        spellings.append({QString::fromUtf16(s.text), KeywordInfo{s.code, s.helpContext}});
    return spellings;
}

// Procedure and Clear count as Argument although executeKeyword sends them to the same handlers as
// File and Prefix, whose rest is scanned as text. A code without a case here, NameCode included,
// is reported as Text.
LineRest lineRestOf(qint16 code)
{
    switch (code) {
    case Keyword::If:
    case Keyword::ElseIf:
        return LineRest::Condition;
    case Keyword::Define:
        return LineRest::Assignment;
    case Keyword::Rem:
        return LineRest::Comment;
    case Keyword::Else:
    case Keyword::EndIf:
    case Keyword::NewLineOn:
    case Keyword::NewLineOff:
    case Keyword::Tab:
    case Keyword::TabMove:
    case Keyword::Procedure:
    case Keyword::Clear:
    case Keyword::Prompt:
    case Keyword::PromptNow:
    case Keyword::End:
    case Keyword::DateFormat:
    case Keyword::Section:
        return LineRest::Argument;
    default: // FILE, MODULE, the list values, DATE; operators and numbers stop the run
        return LineRest::Text;
    }
}
