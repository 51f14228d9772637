#include "helptopics.h"

#include "textutil.h"

#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// A window's own topic is its number ("33.html"); topics of the wizard language that the
// editor opens by keyword are reference pages with names.
const QList<HelpContextTopic> ContextTopics = {
    {1, u"contents.html"_s},             // editor and library: Help, Contents
    {26, u"26.html"_s},                  // editor and library: Help, Support
    {33, u"33.html"_s},                  // engine: the results window
    {50, u"50.html"_s},                  // library: Create Folder
    {51, u"51.html"_s},                  // library: Rename Folder
    {52, u"52.html"_s},                  // library: Delete, a folder
    {53, u"53.html"_s},                  // library: Copy and Paste, a folder
    {55, u"55.html"_s},                  // library: Cut and Paste, a folder
    {60, u"60.html"_s},                  // library: Find Wizard
    {62, u"62.html"_s},                  // library: Rename Wizard
    {64, u"64.html"_s},                  // library: Delete, wizards
    {65, u"65.html"_s},                  // library: Copy and Paste, wizards
    {67, u"67.html"_s},                  // library: Cut and Paste, wizards
    {108, u"108.html"_s},                // editor: the list of code blocks
    {109, u"109.html"_s},                // editor: a code block's dialog
    {113, u"113.html"_s},                // editor: the Open dialog
    {119, u"119.html"_s},                // the properties dialog
    {131, u"131.html"_s},                // editor: Insert Yes/No Prompt
    {132, u"132.html"_s},                // editor: Insert Single Select Prompt
    {133, u"133.html"_s},                // editor: Insert Multiple Select Prompt
    {135, u"135.html"_s},                // editor: Insert Fill in the Blank Prompt
    {171, u"171.html"_s},                // editor: the Find dialog
    {172, u"172.html"_s},                // editor: the Replace dialog
    {175, u"175.html"_s},                // editor: the Settings dialog
    {161, u"keywords/rem.html"_s},       // keywords REM and '
    {209, u"keywords/prompt.html"_s},    // PROMPT
    {210, u"keywords/promptnow.html"_s}, // PROMPTNOW
    {212, u"blocks.html"_s},             // IF, ELSEIF, ELSE, ENDIF, THEN
    {213, u"conditions.html"_s},         // OR, AND, NOT, ISVAR, ISDIMVAR, ISDIRECTORY
    {218, u"keywords/define.html"_s},    // DEFINE
    {223, u"indentation.html"_s},        // TAB, TABMOVE
    {224, u"linebreaks.html"_s},         // NEWLINEON, NEWLINEOFF
    {225, u"sections.html"_s},           // SECTION
    {228, u"dates.html"_s},              // DATE, DATEFORMAT
    {229, u"keywords/end.html"_s},       // END
    {232, u"keywords/file.html"_s},      // FILE
    {233, u"keywords/module.html"_s},    // MODULE
    {234, u"keywords/procedure.html"_s}, // PROCEDURE
    {238, u"lists.html"_s},              // PREFIX, PREFIXADD, SEPARATOR, SUFFIX, CLEAR
    {250, u"250.html"_s},                // editor: Help with Command Lines
    {261, u"261.html"_s},                // the properties dialog, read-only (usage notes)
    {271, u"271.html"_s},                // editor: Tutorial
    {287, u"287.html"_s},                // editor: the Save As dialog
};

// The keywords of the wizard language; each has a page named after it in lower case.
const QStringList Keywords = {
    u"IF"_s,         u"ELSE"_s,      u"ELSEIF"_s,  u"ENDIF"_s,     u"THEN"_s,        u"OR"_s,
    u"AND"_s,        u"NOT"_s,       u"ISVAR"_s,   u"ISDIMVAR"_s,  u"ISDIRECTORY"_s, u"NEWLINEON"_s,
    u"NEWLINEOFF"_s, u"TAB"_s,       u"TABMOVE"_s, u"PROCEDURE"_s, u"FILE"_s,        u"MODULE"_s,
    u"PREFIX"_s,     u"PREFIXADD"_s, u"SUFFIX"_s,  u"SEPARATOR"_s, u"CLEAR"_s,       u"PROMPT"_s,
    u"PROMPTNOW"_s,  u"DEFINE"_s,    u"REM"_s,     u"END"_s,       u"DATEFORMAT"_s,  u"SECTION"_s,
    u"DATE"_s,
};

// The other spellings, each with the keyword whose page it shares.
const QHash<QString, QString> OtherSpellings = {
    {u"ELSE IF"_s, u"ELSEIF"_s}, {u"END IF"_s, u"ENDIF"_s},    {u"ISV"_s, u"ISVAR"_s},
    {u"IDV"_s, u"ISDIMVAR"_s},   {u"ISD"_s, u"ISDIRECTORY"_s}, {u"NLN"_s, u"NEWLINEON"_s},
    {u"NLF"_s, u"NEWLINEOFF"_s}, {u"TBM"_s, u"TABMOVE"_s},     {u"PRE"_s, u"PREFIX"_s},
    {u"PRA"_s, u"PREFIXADD"_s},  {u"SFX"_s, u"SUFFIX"_s},      {u"SEP"_s, u"SEPARATOR"_s},
    {u"CLR"_s, u"CLEAR"_s},      {u"PRM"_s, u"PROMPT"_s},      {u"PRN"_s, u"PROMPTNOW"_s},
    {u"DEF"_s, u"DEFINE"_s},     {u"'"_s, u"REM"_s},           {u"DTF"_s, u"DATEFORMAT"_s},
};

} // namespace

const QList<HelpContextTopic> &helpContextTopics()
{
    return ContextTopics;
}

QString helpPageForContext(int context)
{
    for (const HelpContextTopic &topic : ContextTopics) {
        if (topic.context == context)
            return topic.page;
    }
    return QString();
}

QString helpContentsPage()
{
    return u"contents.html"_s;
}

QString helpIndexPage()
{
    return u"index.html"_s;
}

QString helpTopicForKeyword(const QString &name)
{
    const QString spelling = trimBlanks(name).toUpper();
    const QString keyword = OtherSpellings.value(spelling, spelling);
    if (Keywords.contains(keyword))
        return u"keywords/"_s + keyword.toLower() + u".html"_s;
    return isNumericText(spelling) ? u"conditions.html"_s : QString();
}
