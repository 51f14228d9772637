/*
 * Builds prompt declarations from filled-in entries with buildPrompt and compares them with the
 * exact text expected, then hands the same text to the engine to see that it is accepted and means
 * what was declared. The helpers at the top make the entries, and the data slots combine them into
 * rows that the test slots fetch. One group of tests covers what is built, one what is refused and
 * with which message, and one the case where the builder asks back. The last two tests leave the
 * builder aside and check how its options are stored and read.
 */
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "core/appinit.h"
#include "core/settings.h"
#include "editor/promptbuilder.h"
#include "editor/promptoptions.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;

// Lets whole PromptEntries values travel through the test tables, since addColumn and QFETCH carry
// a column's values by meta type. The macro has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(PromptEntries)

namespace {

// A wizard text run through the engine; the report's message when it fails.
QJsonObject engineRun(const QString &text, const PromptEntries &e, bool compile,
                      const QString &answers = QString())
{
    EngineRun run;
    run.text = text;
    // The engine must read with the delimiters the builder wrote with; otherwise the rows with
    // square or percent delimiters would not be recognised as prompts.
    run.left = e.left;
    run.right = e.right;
    run.compile = compile;
    run.answers = answers;
    return run.run();
}

// Sets only what a Yes/No prompt needs. The delimiters keep the defaults of PromptEntries, which
// the expected texts show to be angle brackets. The If Block is on unless a row turns it off, so a
// row that wants the bare declaration passes false as the last argument.
PromptEntries yesNo(const QString &name, const QString &question, bool yes = true,
                    bool block = true)
{
    PromptEntries e;
    e.mode = PromptKind::YesNo;
    e.name = name;
    e.question = question;
    e.yes = yes;
    e.ifBlock = block;
    return e;
}

// Serves both select kinds, which differ only in the mode passed. The choices are one string with
// a choice on each line, as typed into a text box, and the defaults are a comma-separated list of
// one-based choice numbers, so "1,2" means the first two lines.
PromptEntries select(qint16 mode, const QString &name, const QString &question,
                     const QString &choices, const QString &defaults, bool block = true)
{
    PromptEntries e;
    e.mode = mode;
    e.name = name;
    e.question = question;
    e.choices = choices;
    e.defaultChoices = defaults;
    e.ifBlock = block;
    return e;
}

// Leaves both block flags alone; the row that proves they have no effect on this kind sets them
// itself.
PromptEntries fillIn(const QString &name, const QString &question, const QString &defaultText)
{
    PromptEntries e;
    e.mode = PromptKind::FillIn;
    e.name = name;
    e.question = question;
    e.defaultText = defaultText;
    return e;
}

// Takes the entries by value and returns the changed copy, so calls can be nested and a shared
// entry such as bold below stays as it was.
PromptEntries withDelimiters(PromptEntries e, const QString &left, const QString &right)
{
    e.left = left;
    e.right = right;
    return e;
}

// Adds the list set-up to a copy of the entries. It leaves ifBlock alone, and the set-up is
// written only when both flags are on, so entries made with block set to false gain nothing from
// it.
PromptEntries withList(PromptEntries e, const QString &prefix, const QString &separator,
                       const QString &suffix, bool newLineOff)
{
    e.listBlock = true;
    e.prefix = prefix;
    e.separator = separator;
    e.suffix = suffix;
    e.newLineOff = newLineOff;
    return e;
}

} // namespace

// The text that frmPrompt inserts, checked against the real interpreter.
class tst_PromptBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs the slots by name: a slot ending in _data fills the table, and the slot
    // without that ending runs once for each row. Renaming one of a pair without the other breaks
    // the link.
    void builds_data();
    void builds();
    void runsAsDeclared_data();
    void runsAsDeclared();
    void refuses_data();
    void refuses();
    void severalDefaultsOfASingleSelect_data();
    void severalDefaultsOfASingleSelect();
    void optionsInTheSettingsStore();
    void ifBlockSetting_data();
    void ifBlockSetting();
};

// Pairs entries with the complete text expected, character by character. A bare declaration has no
// line break at its end, while a text with a block ends in one. Every line break is a carriage
// return plus a line feed, and a row fails if only one of them comes out.
void tst_PromptBuilder::builds_data()
{
    QTest::addColumn<PromptEntries>("entries");
    QTest::addColumn<QString>("text");

    // Yes/No
    QTest::newRow("yes/no with its block")
        << yesNo(u"Backup"_s, u"Make a backup first?"_s)
        << u"<prompt> YN,Backup,\"Make a backup first?\",Yes\r\n<if> Backup  then \r\n"
           "\tBackup is yes\r\n<else>\r\n\tBackup is no\r\n<endif>\r\n"_s;
    QTest::newRow("yes/no, No, without a block: one line without a break")
        << yesNo(u"Overwrite"_s, u"Overwrite the file?"_s, false, false)
        << u"<prompt> YN,Overwrite,\"Overwrite the file?\",No"_s;
    // Blanks and tabs around the name and blanks around the question are dropped, so the engine
    // meets the name Ok directly between its commas.
    QTest::newRow("name and question trimmed")
        << yesNo(u" \tOk\t "_s, u"  Sure?  "_s, true, false) << u"<prompt> YN,Ok,\"Sure?\",Yes"_s;
    QTest::newRow("quotes in the question doubled")
        << yesNo(u"Explicit"_s, u"Use \"Option Explicit\"?"_s, true, false)
        << u"<prompt> YN,Explicit,\"Use \"\"Option Explicit\"\"?\",Yes"_s;
    QTest::newRow("delimiters in the question") << yesNo(u"Less"_s, u"Is <a> < b?"_s, false, false)
                                                << u"<prompt> YN,Less,\"Is <a> < b?\",No"_s;
    QTest::newRow("empty question")
        << yesNo(u"Flag"_s, QString(), true, false) << u"<prompt> YN,Flag,\"\",Yes"_s;
    QTest::newRow("yes/no, two-character delimiters")
        << withDelimiters(yesNo(u"Log"_s, u"Log calls?"_s, false), u"[["_s, u"]]"_s)
        << u"[[prompt]] YN,Log,\"Log calls?\",No\r\n[[if]] Log  then \r\n\tLog is yes\r\n"
           "[[else]]\r\n\tLog is no\r\n[[endif]]\r\n"_s;

    // Single Select
    QTest::newRow("single select with its block")
        << select(PromptKind::SingleSelect, u"Color"_s, u"Which colour?"_s, u"Red\r\nGreen"_s,
                  u"1"_s)
        << u"<prompt> SS,Color,\"Which colour?\",\"Red\",\"Green\",1\r\n"
           "<if> Color = 1 then \r\n\t<'>\tRed\r\n"
           "<elseif> Color = 2 then \r\n\t<'>\tGreen\r\n<endif>\r\n"_s;
    // A default of 0 is valid and means that no choice is preselected. With one choice the block
    // has its If and no ElseIf.
    QTest::newRow("single select, one choice")
        << select(PromptKind::SingleSelect, u"Kind"_s, u"Kind?"_s, u"Only"_s, u"0"_s)
        << u"<prompt> SS,Kind,\"Kind?\",\"Only\",0\r\n<if> Kind = 1 then \r\n\t<'>\tOnly\r\n"
           "<endif>\r\n"_s;
    // Seven lines are typed or implied here, of which Red, Green and Blue hold text. Numbering
    // counts only those, so the default 3 is in range and means Blue.
    QTest::newRow("blank lines skipped, numbers without gaps")
        << select(PromptKind::SingleSelect, u"Color"_s, u"c"_s,
                  u"Red\r\n\r\n   \r\nGreen\r\n\r\nBlue\r\n"_s, u"3"_s, false)
        << u"<prompt> SS,Color,\"c\",\"Red\",\"Green\",\"Blue\",3"_s;
    // Choices are not trimmed, unlike the name and the question: the blanks and the tab stay
    // inside the quotes. The empty default is written as 0, so the declaration always ends in a
    // number here.
    QTest::newRow("choices kept as typed, empty default")
        << select(PromptKind::SingleSelect, u"Scope"_s, u"s"_s, u"  Public \r\n\tPrivate"_s,
                  QString(), false)
        << u"<prompt> SS,Scope,\"s\",\"  Public \",\"\tPrivate\",0"_s;
    // As the only item, and so the last one, a word counts as no default and 0 is written. The
    // same word before another item is refused, as refuses_data shows.
    QTest::newRow("a default that is not a number")
        << select(PromptKind::SingleSelect, u"S"_s, u"s"_s, u"A\r\nB"_s, u"none"_s, false)
        << u"<prompt> SS,S,\"s\",\"A\",\"B\",0"_s;
    QTest::newRow("default 0") << select(PromptKind::SingleSelect, u"S"_s, u"s"_s, u"A\r\nB"_s,
                                         u"0"_s, false)
                               << u"<prompt> SS,S,\"s\",\"A\",\"B\",0"_s;
    // The blanks are dropped and 1.6 rounds to 2, which is still within the two choices.
    QTest::newRow("a default rounded, blanks around it")
        << select(PromptKind::SingleSelect, u"S"_s, u"s"_s, u"A\r\nB"_s, u" 1.6 "_s, false)
        << u"<prompt> SS,S,\"s\",\"A\",\"B\",2"_s;
    // The empty item after the comma is dropped, which leaves one default; this single select
    // prompt is therefore built without asking whether it should be a multiple one.
    QTest::newRow("a comma at the end")
        << select(PromptKind::SingleSelect, u"S"_s, u"s"_s, u"A\r\nB"_s, u"1,"_s, false)
        << u"<prompt> SS,S,\"s\",\"A\",\"B\",1"_s;
    QTest::newRow("single select, two-character delimiters")
        << withDelimiters(select(PromptKind::SingleSelect, u"S"_s, u"s"_s, u"A\r\nB"_s, u"2"_s),
                          u"<%"_s, u"%>"_s)
        << u"<%prompt%> SS,S,\"s\",\"A\",\"B\",2\r\n<%if%> S = 1 then \r\n\t<%'%>\tA\r\n"
           "<%elseif%> S = 2 then \r\n\t<%'%>\tB\r\n<%endif%>\r\n"_s;

    // Multiple Select
    const QString options = u"<prompt> MS,Options,\"Which options?\",\"Bold\",\"Italic\",1"_s;
    // Each choice gets an If of its own with its own EndIf, because several can be chosen at once.
    // A single select prompt chains its choices with ElseIf instead, since one at most can apply.
    const QString optionIfs = u"<if> Options = 1 then \r\n\t<'>\tBold\r\n<endif>\r\n"
                              "<if> Options = 2 then \r\n\t<'>\tItalic\r\n<endif>\r\n"_s;
    // The base of the list rows below. They share its declaration and its two If blocks, so the
    // expected texts differ only in the lines of the list set-up around them.
    const PromptEntries bold = select(PromptKind::MultipleSelect, u"Options"_s, u"Which options?"_s,
                                      u"Bold\r\nItalic"_s, u"1"_s);
    QTest::newRow("multiple select with its block")
        << select(PromptKind::MultipleSelect, u"Parts"_s, u"Which procedures?"_s, u"Get\r\nLet"_s,
                  u"1,2"_s)
        << u"<prompt> MS,Parts,\"Which procedures?\",\"Get\",\"Let\",1,2\r\n"
           "<if> Parts = 1 then \r\n\t<'>\tGet\r\n<endif>\r\n"
           "<if> Parts = 2 then \r\n\t<'>\tLet\r\n<endif>\r\n"_s;
    // The set-up has to stand before the If blocks and be undone after them. NewLineOn answers
    // NewLineOff, and Clear closes the set-up once the last choice is through.
    QTest::newRow("list set-up with NewLineOff and the default texts")
        << withList(bold, u"MyPrefix("_s, u","_s, u")"_s, true)
        << options
               + u"\r\n<NewLineOff>\r\n<prefix>\"MyPrefix(\"\r\n<separator>\",\"\r\n"
                 "<suffix>\")\"\r\n"_s
               + optionIfs + u"<NewLineOn>\r\n<Clear>\r\n"_s;
    // A line is written only for a text that is not empty, so just the separator remains.
    // NewLineOn is missing along with NewLineOff, but Clear still follows.
    QTest::newRow("list set-up: empty texts left out")
        << withList(bold, QString(), u", "_s, QString(), false)
        << options + u"\r\n<separator>\", \"\r\n"_s + optionIfs + u"<Clear>\r\n"_s;
    // Outer blanks are kept because they are part of the generated code. A separator of quote,
    // comma, blank, quote has both its quotes doubled and is then wrapped in two more, which gives
    // three quotes on either side of the comma and blank.
    QTest::newRow("list texts as they stand, quotes doubled")
        << withList(bold, u" Call Show(\""_s, u"\", \""_s, u"\") "_s, false)
        << options
               + u"\r\n<prefix>\" Call Show(\"\"\"\r\n<separator>\"\"\", \"\"\"\r\n"
                 "<suffix>\"\"\") \"\r\n"_s
               + optionIfs + u"<Clear>\r\n"_s;
    // The four list fields are filled but listBlock is off, so they are ignored and the plain If
    // blocks remain.
    QTest::newRow("list options without the list set-up") << [&] {
        PromptEntries e = withList(bold, u"p"_s, u"s"_s, u"x"_s, true);
        e.listBlock = false;
        return e;
    }() << options + u"\r\n"_s + optionIfs;
    // The list set-up exists only as part of the If Block. With ifBlock off, listBlock has no
    // effect and the text ends after the declaration, without a line break.
    QTest::newRow("list set-up without the If Block: no block at all") << [&] {
        PromptEntries e = withList(bold, u"p"_s, u"s"_s, u"x"_s, true);
        e.ifBlock = false;
        return e;
    }() << options;
    // A 0 in last place is accepted and written out beside the 1. In front of another item it
    // would be refused.
    QTest::newRow("defaults 1,0: two items")
        << select(PromptKind::MultipleSelect, u"M"_s, u"m"_s, u"A\r\nB"_s, u"1,0"_s, false)
        << u"<prompt> MS,M,\"m\",\"A\",\"B\",1,0"_s;
    // The blank after the comma is dropped on the way: "1, 3" is written as 1,3.
    QTest::newRow("defaults 1, 3 of three")
        << select(PromptKind::MultipleSelect, u"M"_s, u"m"_s, u"A\r\nB\r\nC"_s, u"1, 3"_s, false)
        << u"<prompt> MS,M,\"m\",\"A\",\"B\",\"C\",1,3"_s;
    QTest::newRow("multiple select, two-character delimiters")
        << withDelimiters(
               withList(select(PromptKind::MultipleSelect, u"M"_s, u"m"_s, u"A"_s, u"1"_s), u"("_s,
                        u","_s, u")"_s, true),
               u"[["_s, u"]]"_s)
        << u"[[prompt]] MS,M,\"m\",\"A\",1\r\n[[NewLineOff]]\r\n[[prefix]]\"(\"\r\n"
           "[[separator]]\",\"\r\n[[suffix]]\")\"\r\n[[if]] M = 1 then \r\n\t[[']]\tA\r\n"
           "[[endif]]\r\n[[NewLineOn]]\r\n[[Clear]]\r\n"_s;

    // Fill in the Blank
    QTest::newRow("fill in the blank, default trimmed")
        << fillIn(u"Title"_s, u"Caption of the form?"_s, u"  Main  "_s)
        << u"<prompt> FB,Title,\"Caption of the form?\",\"Main\""_s;
    // Both flags are forced on to show that the mode decides: there are no choices to branch on,
    // so only the declaration comes out.
    QTest::newRow("fill in the blank never gets a block") << [] {
        PromptEntries e = fillIn(u"T"_s, u"t"_s, u"v"_s);
        e.ifBlock = true;
        e.listBlock = true;
        return e;
    }() << u"<prompt> FB,T,\"t\",\"v\""_s;
    // A quote inside a quoted text is written twice, so that the engine does not take it for the
    // end of the text. This holds for question and default alike; choices with quotes are refused
    // instead.
    QTest::newRow("quotes in the default doubled")
        << fillIn(u"Greeting"_s, u"Say \"what\"?"_s, u"Say \"hi\""_s)
        << u"<prompt> FB,Greeting,\"Say \"\"what\"\"?\",\"Say \"\"hi\"\"\""_s;
    QTest::newRow("empty default")
        << fillIn(u"T"_s, u"t"_s, QString()) << u"<prompt> FB,T,\"t\",\"\""_s;
    QTest::newRow("fill in the blank, two-character delimiters")
        << withDelimiters(fillIn(u"T"_s, u"t"_s, u"v"_s), u"{{"_s, u"}}"_s)
        << u"{{prompt}} FB,T,\"t\",\"v\""_s;
}

// Compares the text and then compiles it, so a row whose expected text is itself wrong for the
// engine fails too.
void tst_PromptBuilder::builds()
{
    QFETCH(PromptEntries, entries);
    QFETCH(QString, text);
    const PromptBuild build = buildPrompt(entries);
    // Compared before the outcome so that a refused row prints the reason given by the builder
    // rather than only an unequal enumerator.
    QCOMPARE(build.message, QString());
    QCOMPARE(build.outcome, PromptBuild::Built);
    QCOMPARE(build.text, text);

    // Used only through its lifetime: it is created before the engine runs and lasts to the end of
    // the slot.
    TestCatalog catalog;
    // The compile flag is on and no answers are given, so this asks only whether the engine
    // accepts the text. What a run generates is left to runsAsDeclared.
    const QJsonObject report = engineRun(build.text, entries, true);
    QVERIFY2(report.value(u"returnCode"_s).toBool(), qPrintable(report.value(u"msg"_s).toString()));
}

// What a run reads from the declaration: the question, the choices and the default it starts
// from, and what the block then generates.
void tst_PromptBuilder::runsAsDeclared_data()
{
    QTest::addColumn<PromptEntries>("entries");
    QTest::addColumn<QString>("after");     // text added after the inserted one
    QTest::addColumn<bool>("fillBranches"); // each comment line becomes its choice
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<QString>("result");

    // The quotes are doubled in the declaration, and the rows expect them single again in the
    // question that the engine shows.
    const PromptEntries backup = yesNo(u"Backup"_s, u"Make a \"backup\" first?"_s);
    // The answer "done" takes the prompt as it stands, and a declared Yes is shown as -1. The
    // branch keeps its tab, and the second line break in the result is the one added after the
    // block.
    QTest::newRow("yes/no: yes") << backup << QString() << false << u"done"_s
                                 << u"Make a \"backup\" first?"_s << QStringList() << u"-1"_s
                                 << u"\tBackup is yes\r\n\r\n"_s;
    // The answer changes the result but not what is reported as preselected: that still shows the
    // declared -1.
    QTest::newRow("yes/no: no") << backup << QString() << false << u"next no"_s
                                << u"Make a \"backup\" first?"_s << QStringList() << u"-1"_s
                                << u"\tBackup is no\r\n\r\n"_s;
    QTest::newRow("yes/no declared No")
        << yesNo(u"Backup"_s, u"b"_s, false) << QString() << false << u"done"_s << u"b"_s
        << QStringList() << u"0"_s << u"\tBackup is no\r\n\r\n"_s;
    // The blank line does not count, so Blue is choice 3 and the answer "next 3" picks it over the
    // declared default 2. The line added after the block shows that the name yields the text of
    // the choice, Blue, and not its number.
    QTest::newRow("single select: the default and the chosen branch")
        << select(PromptKind::SingleSelect, u"Color"_s, u"Which colour?"_s,
                  u"Red\r\n\r\nGreen\r\nBlue"_s, u"2"_s)
        << u"Chose <Color>\r\n"_s << true << u"next 3"_s << u"Which colour?"_s
        << QStringList{u"Red"_s, u"Green"_s, u"Blue"_s} << u"_2_"_s
        << u"Blue\r\n\r\nChose Blue\r\n"_s;
    // Without a default the preselection is a lone underscore. No branch applies when the prompt
    // is accepted like this, so only the line break after the block is left.
    QTest::newRow("single select without a default")
        << select(PromptKind::SingleSelect, u"Color"_s, u"c"_s, u"Red\r\nGreen"_s, QString())
        << QString() << true << u"done"_s << u"c"_s << QStringList{u"Red"_s, u"Green"_s} << u"_"_s
        << u"\r\n"_s;
    // Choices 1 and 3 are preselected, written as _1_3_, and accepted. Their branches give Get and
    // Set, which the list set-up joins on one line between prefix and suffix.
    QTest::newRow("multiple select as a list")
        << withList(select(PromptKind::MultipleSelect, u"Parts"_s, u"Which parts?"_s,
                           u"Get\r\nLet\r\nSet"_s, u"1,3"_s),
                    u"MyPrefix("_s, u","_s, u")"_s, true)
        << QString() << true << u"done"_s << u"Which parts?"_s
        << QStringList{u"Get"_s, u"Let"_s, u"Set"_s} << u"_1_3_"_s
        << u"MyPrefix(Get,Set)\r\n\r\n"_s;
    QTest::newRow("a list whose texts hold quotes")
        << withList(
               select(PromptKind::MultipleSelect, u"Parts"_s, u"p"_s, u"Get\r\nLet"_s, u"1,2"_s),
               u"Show(\""_s, u"\", \""_s, u"\")"_s, true)
        << QString() << true << u"done"_s << u"p"_s << QStringList{u"Get"_s, u"Let"_s} << u"_1_2_"_s
        << u"Show(\"Get\", \"Let\")\r\n\r\n"_s;
    // This kind has no block, so the added line has to output the value. The declaration line
    // itself leaves nothing in the result.
    QTest::newRow("fill in the blank with quotes")
        << fillIn(u"Greeting"_s, u"Say \"what\"?"_s, u"Say \"hi\""_s) << u"<Greeting>\r\n"_s
        << false << u"done"_s << u"Say \"what\"?"_s << QStringList() << u"Say \"hi\""_s
        << u"Say \"hi\"\r\n"_s;
}

// Builds the text, puts it into a small wizard, runs it with the row's answers and compares the
// report of the one prompt shown, then the generated text.
void tst_PromptBuilder::runsAsDeclared()
{
    QFETCH(PromptEntries, entries);
    QFETCH(QString, after);
    QFETCH(bool, fillBranches);
    QFETCH(QString, answers);
    QFETCH(QString, question);
    QFETCH(QStringList, choices);
    QFETCH(QString, preselected);
    QFETCH(QString, result);

    const PromptBuild build = buildPrompt(entries);
    QCOMPARE(build.outcome, PromptBuild::Built);
    // The editor inserts the text and a line break at the start of a line (`after`), so a block,
    // which ends in a line break, leaves an empty line.
    QString text = build.text + u"\r\n"_s + after;
    // Removes the comment mark and the tabs around it, so a branch line that held a comment for
    // Red becomes the output line Red. The pattern is spelled with angle brackets; a row with
    // other delimiters would keep its comments and generate nothing from them.
    if (fillBranches)
        text.replace(u"\t<'>\t"_s, QString());

    TestCatalog catalog;
    const QJsonObject report = engineRun(text, entries, false, answers);
    QVERIFY2(report.value(u"returnCode"_s).toBool(), qPrintable(report.value(u"msg"_s).toString()));
    const QJsonArray prompts = report.value(u"prompts"_s).toArray();
    // Stops the slot before the first element is read if the engine showed no prompt, or more than
    // one.
    QCOMPARE(prompts.size(), 1);
    const QJsonObject shown = prompts.at(0).toObject();
    QCOMPARE(shown.value(u"name"_s).toString(), entries.name);
    QCOMPARE(shown.value(u"question"_s).toString(), question);
    // The report holds the choices as a JSON array; they are gathered into a list so that one
    // comparison covers number, order and spelling. Yes/No and fill-in rows expect an empty list.
    QStringList shownChoices;
    for (const QJsonValue &c : shown.value(u"choices"_s).toArray())
        shownChoices.append(c.toString());
    QCOMPARE(shownChoices, choices);
    QCOMPARE(shown.value(u"preselected"_s).toString(), preselected);
    QCOMPARE(report.value(u"result"_s).toString(), result);
}

// Gives the exact message for each kind of entry that is turned down. Defaults are judged by
// position: what is merely ignored or accepted at the end of the list can be an error before it.
void tst_PromptBuilder::refuses_data()
{
    QTest::addColumn<PromptEntries>("entries");
    QTest::addColumn<QString>("message");

    // These two keep name and question valid, so that only choices and defaults can be the cause
    // of a refusal.
    auto ss = [](const QString &choices, const QString &defaults) {
        return select(PromptKind::SingleSelect, u"S"_s, u"s"_s, choices, defaults);
    };
    auto ms = [](const QString &choices, const QString &defaults) {
        return select(PromptKind::MultipleSelect, u"M"_s, u"m"_s, choices, defaults);
    };
    // The upper bound is the number of choices, two in the rows that use this.
    const QString range2 = u"Default choice must be a value between 0 and 2."_s;

    QTest::newRow("empty name") << yesNo(QString(), u"q"_s) << u"A prompt name is required"_s;
    // The name is judged after trimming, so three blanks count as no name.
    QTest::newRow("a name of blanks")
        << fillIn(u"   "_s, u"q"_s, u"v"_s) << u"A prompt name is required"_s;
    QTest::newRow("no choice") << ss(QString(), u"1"_s) << u"At least one choice is required."_s;
    // With no choice left the default 1 would be out of range as well, yet the message is about
    // the choices: they are checked first.
    QTest::newRow("blank lines only")
        << ms(u"\r\n   \r\n"_s, u"1"_s) << u"At least one choice is required."_s;
    // The message names 0 as allowed, but that holds only for the last item; "1,0" is built.
    QTest::newRow("0 before the last item") << ms(u"A\r\nB"_s, u"0,1"_s) << range2;
    QTest::newRow("a word before the last item") << ms(u"A\r\nB"_s, u"x,1"_s) << range2;
    // An empty item counts as dropped only at the very end, as in "1,". Between two commas it is
    // an error.
    QTest::newRow("an empty item before the last") << ms(u"A\r\nB"_s, u"1,,2"_s) << range2;
    QTest::newRow("above the count before the last") << ms(u"A\r\nB"_s, u"3,1"_s) << range2;
    QTest::newRow("last item above the count") << ss(u"A\r\nB"_s, u"3"_s) << range2;
    QTest::newRow("a negative last item") << ss(u"A\r\nB"_s, u"-1"_s) << range2;
    // Three choices remain of the four lines, so 4 is out of range and the message says 3.
    QTest::newRow("the count in the message")
        << ms(u"A\r\n\r\nB\r\nC"_s, u"4"_s) << u"Default choice must be a value between 0 and 3."_s;

    // Names and choices the engine could not read back.
    QTest::newRow("a blank inside the name")
        << yesNo(u"My Name"_s, u"q"_s) << u"Prompt name may not contain spaces."_s;
    // The name stands unquoted in the declaration and in each condition of the block. A name such
    // as a,b would therefore be read as two fields, and one with an equals sign as part of a
    // comparison.
    for (const QString &c : {u","_s, u"\""_s, u"("_s, u")"_s, u"="_s, u"<"_s, u">"_s})
        QTest::addRow("'%s' in the name", qPrintable(c))
            << yesNo(u"a"_s + c + u"b"_s, u"q"_s)
            << u"A prompt name may not contain '"_s + c + u"'."_s;
    // A square bracket is not among the characters refused above. It is refused here because it is
    // the left delimiter of these entries.
    QTest::newRow("the left delimiter in the name")
        << withDelimiters(yesNo(u"a[b"_s, u"q"_s), u"["_s, u"]"_s)
        << u"A prompt name may not contain '['."_s;
    // A delimiter of two characters is looked for as a whole, and the message shows both.
    QTest::newRow("the right delimiter in the name")
        << withDelimiters(fillIn(u"a%}b"_s, u"q"_s, QString()), u"{%"_s, u"%}"_s)
        << u"A prompt name may not contain '%}'."_s;
    // The words are refused in any letter case, and the message repeats the name as it was typed.
    // The apostrophe is among them because it is the keyword that starts a comment.
    for (const QString &word : {u"Date"_s, u"pre"_s, u"Then"_s, u"and"_s, u"'"_s})
        QTest::addRow("the keyword %s as the name", qPrintable(word))
            << select(PromptKind::SingleSelect, word, u"q"_s, u"A"_s, u"1"_s)
            << u"'"_s + word + u"' is a keyword and may not be a prompt name."_s;
    for (const QString &number : {u"5"_s, u"-2.5"_s})
        QTest::addRow("the number %s as the name", qPrintable(number))
            << fillIn(number, u"q"_s, QString()) << u"A prompt name may not be a number."_s;
    // Quotes in a question or a default are doubled, but in a choice they end in a refusal.
    QTest::newRow("a double quote in a choice")
        << ss(u"A\r\nSay \"hi\""_s, u"1"_s) << u"A choice may not contain a double quote."_s;
    // Makes C1 to C257, a line for each, which is one choice more than allowed.
    QString many;
    for (int i = 1; i <= 257; ++i)
        many += u"C%1\r\n"_s.arg(i);
    QTest::newRow("257 choices") << ms(many, u"1"_s) << u"A prompt may have at most 256 choices."_s;
}

// The outcome is what a caller branches on and the message is what it can show, so both are
// compared. Nothing is passed to the engine.
void tst_PromptBuilder::refuses()
{
    QFETCH(PromptEntries, entries);
    QFETCH(QString, message);
    const PromptBuild build = buildPrompt(entries);
    QCOMPARE(build.outcome, PromptBuild::Refused);
    QCOMPARE(build.message, message);
}

// Several defaults of a single select prompt ask whether it is to be a multiple select one;
// the items appended count, a 0 among them.
void tst_PromptBuilder::severalDefaultsOfASingleSelect_data()
{
    // All rows use the choices A and B. "1,x" leaves only the 1 and is built, while "1,0" still
    // has two items and asks.
    QTest::addColumn<QString>("defaults");
    QTest::addColumn<bool>("asks");

    QTest::newRow("1,2") << u"1,2"_s << true;
    QTest::newRow("1,0") << u"1,0"_s << true;
    QTest::newRow("2") << u"2"_s << false;
    QTest::newRow("1,x: the word is ignored") << u"1,x"_s << false;
}

void tst_PromptBuilder::severalDefaultsOfASingleSelect()
{
    QFETCH(QString, defaults);
    QFETCH(bool, asks);
    PromptEntries e = select(PromptKind::SingleSelect, u"S"_s, u"s"_s, u"A\r\nB"_s, defaults);
    const PromptBuild build = buildPrompt(e);
    // Asking is an outcome of its own and carries no text, so there is nothing to insert until the
    // question has been answered.
    QCOMPARE(build.outcome, asks ? PromptBuild::AskMultiple : PromptBuild::Built);
    if (!asks)
        return;
    QCOMPARE(build.text, QString());
    QCOMPARE(multipleDefaultsQuestion(),
             u"Only 1 default is allowed for a single select prompt do you want to make this a "
             "multiple select prompt."_s);
    // 515 is 3 for the three buttons plus 512, which makes the third one the default.
    QCOMPARE(multipleDefaultsButtons(), 515); // Yes, No, Cancel; Cancel the default
    QCOMPARE(multipleDefaultsTitle(), u"CreatePrompt"_s);
}

// Goes through the options in three steps: the defaults of an empty store, the raw values written
// by a save, and the same values read back.
void tst_PromptBuilder::optionsInTheSettingsStore()
{
    // Has to come before the first read: the values expected next are the defaults, which show
    // only while nothing is stored.
    PrivateConfigHome home;
    const PromptOptions fresh = readPromptOptions();
    QCOMPARE(fresh.ifBlock, true);
    QCOMPARE(fresh.prefix, u"MyPrefix("_s);
    QCOMPARE(fresh.suffix, u")"_s);
    QCOMPARE(fresh.separator, u","_s);

    // The initialiser goes by field order, which is flag, prefix, suffix, separator. The last
    // three are all strings, so a swapped pair would still compile and would show only in the
    // comparisons below.
    savePromptOptions({false, u" Call Show(\""_s, u"\") "_s, QString()});
    // The fallback "missing" tells a key that was stored empty from one that was never written;
    // the separator check depends on it.
    const auto stored = [](const char *key) {
        return getSetting(appKey(), u"Wizard"_s, QString::fromLatin1(key), u"missing"_s);
    };
    QCOMPARE(stored("GenIFBlock"), u"0"_s);
    QCOMPARE(stored("GenPrefix"), u" Call Show(\""_s);
    QCOMPARE(stored("GenPostfix"), u"\") "_s);
    QCOMPARE(stored("GenSeparator"), QString());
    // The stored empty separator comes back empty and is not replaced by the default comma, and
    // the outer blanks of prefix and suffix survive.
    const PromptOptions read = readPromptOptions();
    QCOMPARE(read.ifBlock, false);
    QCOMPARE(read.prefix, u" Call Show(\""_s);
    QCOMPARE(read.suffix, u"\") "_s);
    QCOMPARE(read.separator, QString());
}

// Only a stored 0 turns the block off here; a text that is not a number leaves it on.
void tst_PromptBuilder::ifBlockSetting_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");

    QTest::newRow("0") << u"0"_s << false;
    QTest::newRow("1") << u"1"_s << true;
    QTest::newRow("not a number") << u"yes"_s << true;
}

void tst_PromptBuilder::ifBlockSetting()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    PrivateConfigHome home;
    // Section and key are in small letters on purpose, while savePromptOptions is seen above to
    // write Wizard and GenIFBlock. The row with 0 proves that letter case does not matter: a
    // missed key would give the default, true, and fail.
    saveSetting(appKey(), u"wizard"_s, u"genifblock"_s, stored);
    QCOMPARE(readPromptOptions().ifBlock, ticked);
}

// Supplies main with a core application and no GUI. The moc output is included after it because
// the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(tst_PromptBuilder)
#include "tst_promptbuilder.moc"
