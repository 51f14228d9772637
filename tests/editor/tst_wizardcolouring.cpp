/*
 * Cuts single wizard lines into coloured spans with colourLine and checks them against
 * hand-written maps, the engine's keyword table and the engine's own compile errors. mapOf turns a
 * list of spans into a string as long as the line, so that a failing row shows both patterns one
 * above the other. wellFormed checks order and bounds and has to run first, because mapOf writes
 * at the positions it is given. The last test runs the same line through the engine and the
 * colouring and expects them to agree on the first unmatched left delimiter.
 */
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "editor/wizardcolouring.h"
#include "engine/keywords.h"

#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A line's spans as a map of one character per character of the line: '.' for literal text,
// the kind's letter in upper case where a span starts and in lower case where it goes on.
// D delimiter, K keyword, N name, U number, S string, C comment, W doubled delimiter,
// L unmatched left delimiter, R stray right delimiter.
QString mapOf(const QList<ColourSpan> &spans, qsizetype size)
{
    // Indexed by the numeric value of the kind, so the letters must follow the order of the
    // enumerators. A kind added to the enumeration needs its letter at the same place here.
    static const char letters[] = "DKNUSCWLR";
    QString map(size, u'.');
    // The capital marks where a span starts, which keeps neighbours of one kind apart: two doubled
    // delimiters give WwWw, while one span of four would give Wwww.
    for (const ColourSpan &span : spans) {
        const QChar letter = QLatin1Char(letters[int(span.kind)]);
        for (qsizetype i = 0; i < span.length; ++i)
            map[span.start + i] = i == 0 ? letter : letter.toLower();
    }
    return map;
}

// The spans are in order, none empty, none overlapping, all within the line.
bool wellFormed(const QList<ColourSpan> &spans, qsizetype size)
{
    // Holds the end of the span before. A start equal to it is allowed, since spans may touch, as
    // in two items side by side.
    qsizetype end = 0;
    for (const ColourSpan &span : spans) {
        if (span.length <= 0 || span.start < end || span.start + span.length > size)
            return false;
        end = span.start + span.length;
    }
    return true;
}

} // namespace

// How one line of wizard text is cut into coloured spans.
class tst_WizardColouring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spans_data();
    void spans();
    void everySpelling_data();
    void everySpelling();
    void unmatchedAsTheEngineFindsIt_data();
    void unmatchedAsTheEngineFindsIt();
};

// Rows give a line, its expected map and, where needed, other delimiters. A map has one character
// for each UTF-16 unit of its line.
void tst_WizardColouring::spans_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("map");

    // The delimiters come last and default to angle brackets, so that most rows show only line and
    // map.
    auto row = [](const char *name, const QString &line, const QString &map,
                  const QString &left = u"<"_s, const QString &right = u">"_s) {
        QTest::newRow(name) << line << left << right << map;
    };
    // Literal text and names.
    row("no delimiter", u"Private Sub Form_Load()"_s, u"......................."_s);
    row("empty line", QString(), QString());
    row("a name", u"x = <Name>"_s, u"....DNnnnD"_s);
    // Blanks are trimmed from an item and stay uncoloured.
    row("blanks around a name", u"< Who >"_s, u"D.Nnn.D"_s);
    // A tab is not trimmed, so this item is a three-character name and not the keyword.
    row("a tab belongs to the name", u"<\tIF>"_s, u"DNnnD"_s);
    row("two items side by side", u"<A><B>"_s, u"DNDDND"_s);
    row("an empty item", u"a<>b"_s, u".DD."_s);
    row("a name and a keyword after it", u"<A> <DATE>"_s, u"DND.DKkkkD"_s);
    // Keywords in any letter case and their short forms.
    row("keyword upper case", u"<NEWLINEOFF>"_s, u"DKkkkkkkkkkD"_s);
    row("keyword lower case", u"<newlineon>"_s, u"DKkkkkkkkkD"_s);
    row("short form", u"<NLF>"_s, u"DKkkD"_s);
    row("short form mixed case", u"<Nln>"_s, u"DKkkD"_s);
    row("blanks around a keyword", u"<  End  >"_s, u"D..Kkk..D"_s);
    row("one inner blank", u"<End If>"_s, u"DKkkkkkD"_s);
    // The spelling has to match the table exactly, which holds End If with one blank. With two it
    // is coloured as a name of seven characters.
    row("two inner blanks make a name", u"<End  If>"_s, u"DNnnnnnnD"_s);
    row("DATE anywhere on a line", u"Year <DATE>!"_s, u".....DKkkkD."_s);
    row("a keyword after text", u"a <NLF>"_s, u"..DKkkD"_s);
    row("a prompt name spelled as a keyword", u"<Pre>"_s, u"DKkkD"_s);
    // Numbers.
    row("a number item", u"<5>"_s, u"DUD"_s);
    row("a signed decimal number", u"< -2.5 >"_s, u"D.Uuuu.D"_s);
    row("digits and letters make a name", u"<5a>"_s, u"DNnD"_s);
    row("the number of TAB", u"<TAB> 4"_s, u"DKkkD.U"_s);
    row("the number of TBM", u"<tbm> -2 "_s, u"DKkkD.Uu."_s);
    row("the number of SECTION", u"<SECTION>2"_s, u"DKkkkkkkDU"_s);
    row("TAB without a number", u"<TAB> x"_s, u"DKkkD.."_s);
    // Doubled delimiters.
    row("doubled left delimiter", u"a << b"_s, u"..Ww.."_s);
    // The doubled delimiter stands for a literal one, and the next right delimiter goes with it as
    // text instead of being marked as stray.
    row("doubled, then its right delimiter", u"<<Name>"_s, u"Ww....."_s);
    // Pairs are taken from the left: the first two characters are the doubled delimiter and the
    // third opens the item.
    row("doubled, then an item", u"<<<Name>"_s, u"WwDNnnnD"_s);
    row("doubled twice", u"<<<<"_s, u"WwWw"_s);
    // The first right delimiter is used up by the doubled left one; the second has no partner and
    // is marked at 6.
    row("a second right after a doubled one is stray", u"<<a> b>"_s, u"Ww....R"_s);
    // Comments.
    row("comment", u"<'> a note <x"_s, u"Ccccccccccccc"_s);
    row("REM", u"<REM> note"_s, u"Cccccccccc"_s);
    // The span runs from the delimiter to the end of the line, with the indentation left out.
    row("rem with blanks, after indentation", u"  < rem >x"_s, u"..Cccccccc"_s);
    row("comment after text", u"x <'> c"_s, u"..Ccccc"_s);
    // Unmatched and stray delimiters.
    row("unmatched left delimiter", u"x <Name"_s, u"..L...."_s);
    row("two unmatched", u"a < b < c"_s, u"..L...L.."_s);
    row("unmatched after an item", u"<A> <B"_s, u"DND.L."_s);
    row("unmatched, then doubled and unmatched", u"a <x << y <"_s, u"..L..Ww...L"_s);
    // The single ones at 0 and 9 cover two characters each, and the doubled one at 4 covers four.
    row("unmatched two-character ones", u"[[a [[[[ [["_s, u"Ll..Wwww.Ll"_s, u"[["_s, u"]]"_s);
    row("stray right delimiter", u"If a > b Then"_s, u".....R......."_s);
    row("stray after an item", u"<A> > b"_s, u"DND.R.."_s);
    row("stray before an item", u"> <A>"_s, u"R.DND"_s);
    // What keywords make of the rest of their line.
    row("condition", u"<IF> Scope = \"Private\" AND NOT Overwrite THEN"_s,
        u"DKkD.Nnnnn...Sssssssss.Kkk.Kkk.Nnnnnnnnn.Kkkk"_s);
    // The rest of the line is read as a condition, where this sign compares. It is neither a
    // delimiter nor unmatched, so it gets no colour.
    row("comparison signs of a condition are no delimiters", u"<IF> Count < 5 THEN"_s,
        u"DKkD.Nnnnn...U.Kkkk"_s);
    row("condition operators and parentheses", u"<ElseIf> (A >= 10) or ISD ProjDir then"_s,
        u"DKkkkkkD..N....Uu..Kk.Kkk.Nnnnnnn.Kkkk"_s);
    row("ELSE IF with its condition", u"<ELSE IF> A THEN"_s, u"DKkkkkkkD.N.Kkkk"_s);
    // A string without its closing quote is coloured to the end of the line.
    row("condition still being typed", u"<IF> A = \"x"_s, u"DKkD.N...Ss"_s);
    row("a keyword in a condition", u"<IF> File = 1 THEN"_s, u"DKkD.Kkkk...U.Kkkk"_s);
    row("condition with blanks and tabs around", u"<IF>\t A THEN \t"_s, u"DKkD..N.Kkkk.."_s);
    row("nothing after IF", u"<IF>"_s, u"DKkD"_s);
    // The name in angle brackets is part of the quoted question, so nothing after the keyword is
    // coloured.
    row("prompt declaration is not scanned", u"<PROMPT> FB,T,\"Say <x>\",\"\""_s,
        u"DKkkkkkD.................."_s);
    row("short form of PROMPTNOW", u"<prn> YN,A,\"a\",Yes >"_s, u"DKkkD..............."_s);
    row("date pattern is not scanned", u"<DTF>mm<dd"_s, u"DKkkD....."_s);
    row("text after ELSE is not scanned", u"<ELSE> <x"_s, u"DKkkkD..."_s);
    row("definition", u"<DEFINE> Full = \"<First>_<Name>\""_s,
        u"DKkkkkkD.Nnnn....DNnnnnD.DNnnnD."_s);
    // The value is scanned for delimiters but the name is not: the sign at 7 belongs to the name,
    // and only the one at 11, after the equals sign, is unmatched.
    row("short form of DEFINE", u"<def> x< = <"_s, u"DKkkD.Nn...L"_s);
    // Without an equals sign there is neither name nor value, so the open delimiter is left
    // unmarked.
    row("definition without assignment", u"<DEF> x <y"_s, u"DKkkD....."_s);
    row("file name with a name", u"<FILE> <Name>.bas"_s, u"DKkkkD.DNnnnD...."_s);
    row("list value with a name", u"<PREFIX> \"(<Name>, \""_s, u"DKkkkkkD...DNnnnD..."_s);
    row("short form of SEPARATOR", u"<SEP> >"_s, u"DKkkD.R"_s);
    // Other delimiters.
    row("multi-character delimiters", u"x <%Name%> %> y <% z"_s, u"..DdNnnnDd.Rr...Ll.."_s, u"<%"_s,
        u"%>"_s);
    row("a keyword between <% %>", u"<%NLF%>"_s, u"DdKkkDd"_s, u"<%"_s, u"%>"_s);
    row("doubled [[", u"[[[[Name]]"_s, u"Wwww......"_s, u"[["_s, u"]]"_s);
    row("doubled [[ and an item", u"[[[[ [[A]] ]]"_s, u"Wwww.DdNDd.Rr"_s, u"[["_s, u"]]"_s);
    row("one [ is no delimiter", u"a[b] [[B]]"_s, u".....DdNDd"_s, u"[["_s, u"]]"_s);
    row("< and > are text with other delimiters", u"a < b > [IF] c < d THEN"_s,
        u"........DKkD.N...N.Kkkk"_s, u"["_s, u"]"_s);
    // With no right delimiter to look for, the left one is coloured as a delimiter and not as
    // unmatched.
    row("empty right delimiter", u"a<b"_s, u".D."_s, u"<"_s, QString());
    // Plain-text wizards.
    row("plain text", u"x <Name> <IF> y"_s, u"..............."_s, QString(), QString());
    // An empty left delimiter is enough to make the wizard plain text; the right one is then not
    // even marked as stray.
    row("plain text with a right delimiter", u"x <Name>"_s, u"........"_s, QString(), u">"_s);
    // Text beyond ASCII.
    row("non-ASCII text and name", u"Grüße <Näme> ☃ >"_s, u"......DNnnnD...R"_s);
    // The map has two characters for the one symbol, because spans count in QString units.
    row("a name of two UTF-16 units", u"<😀>"_s, u"DNnD"_s);
    row("non-ASCII delimiters", u"«Name» »«NLF»"_s, u"DNnnnD.RDKkkD"_s, u"«"_s, u"»"_s);
}

void tst_WizardColouring::spans()
{
    QFETCH(QString, line);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, map);
    QCOMPARE(map.size(), line.size()); // the row itself
    const QList<ColourSpan> spans = colourLine(line, left, right);
    // Must come before mapOf, which would write outside its string for a span that leaves the
    // line.
    QVERIFY(wellFormed(spans, line.size()));
    QCOMPARE(mapOf(spans, line.size()), map);
}

// Takes its rows from the engine's own table, so a spelling added there is tested without a change
// here. Each is written three ways: as in the table, in small letters and with a capital first
// letter.
void tst_WizardColouring::everySpelling_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<qint16>("code");
    for (const auto &[spelling, info] : keywordSpellings()) {
        QString mixed = spelling.toLower();
        mixed[0] = mixed[0].toUpper();
        for (const QString &written : {spelling, spelling.toLower(), mixed}) {
            const QByteArray name = written.toUtf8();
            QTest::newRow(name.constData()) << written << info.code;
        }
    }
}

// Puts the spelling between blanks and square brackets, so it starts at 2. "[ End If ]" must give
// three spans, the middle one from 2 with length 6.
void tst_WizardColouring::everySpelling()
{
    QFETCH(QString, spelling);
    QFETCH(qint16, code);
    const QString line = u"[ "_s + spelling + u" ]"_s;
    const QList<ColourSpan> spans = colourLine(line, u"["_s, u"]"_s);
    // Decided by code and not by spelling, so each written form of the comment keyword is covered.
    // Such a line is one span, delimiters and blanks included.
    if (code == Keyword::Rem) {
        QCOMPARE(spans, (QList<ColourSpan>{{ColourKind::Comment, 0, line.size()}}));
        return;
    }
    QCOMPARE(spans.size(), 3);
    QCOMPARE(spans.at(1), (ColourSpan{ColourKind::Keyword, 2, spelling.size()}));
}

// The unmatched left delimiter that stops a compile is the first one the colouring shows, and
// a line that the colouring shows none in compiles without "Unmatched Delimiter".
void tst_WizardColouring::unmatchedAsTheEngineFindsIt_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");

    // Rows state no expected result: the engine's answer is compared with the colouring, and the
    // names only say what to expect.
    auto row = [](const char *name, const QString &line, const QString &left = u"<"_s,
                  const QString &right = u">"_s) {
        QTest::newRow(name) << line << left << right;
    };
    row("after a name", u"x <VBVersion> <y"_s);
    row("after a doubled one", u"a << b <c"_s);
    row("in a file name", u"<FILE> x <y"_s);
    row("in a list value", u"<PREFIX> (<"_s);
    // The sign at 10 is part of the name. The one at 14 is unmatched, so the engine should report
    // 15.
    row("in a defined value, not in its name", u"<DEFINE> a< = <b"_s);
    row("after DATE", u"<DATE> <"_s);
    row("none in a condition", u"<IF> a < 5 THEN"_s);
    row("none in a declaration", u"<PROMPT> FB,T,\"<\",\"\""_s);
    row("none in a comment", u"<'> <"_s);
    row("none in a date pattern", u"<DTF> <"_s);
    row("none in a number argument", u"<TAB> <"_s);
    row("none after CLEAR", u"<CLEAR> <"_s);
    row("multi-character", u"x <%CurDir%> <%"_s, u"<%"_s, u"%>"_s);
    row("multi-character doubled", u"[[[[ ]] [[A"_s, u"[["_s, u"]]"_s);
    row("none with a stray right", u"a ]] b"_s, u"[["_s, u"]]"_s);
}

// Compiles the line on its own and looks for the first span marked as unmatched; both must find
// one or neither may.
void tst_WizardColouring::unmatchedAsTheEngineFindsIt()
{
    QFETCH(QString, line);
    QFETCH(QString, left);
    QFETCH(QString, right);
    TestCatalog catalog;
    QVERIFY(catalog.isValid());
    EngineRun run;
    run.text = line + u"\n"_s;
    run.compile = true;
    run.left = left;
    run.right = right;
    const QJsonObject report = run.run();
    // Any other message counts as no finding. A lone condition line may well fail to compile for
    // another reason, and that says nothing about delimiters.
    const bool engineFinds = report.value(u"msg"_s).toString() == u"Unmatched Delimiter"_s;

    const QList<ColourSpan> spans = colourLine(line, left, right);
    // The spans are in line order, so the first hit is also the leftmost.
    const auto unmatched = std::find_if(spans.begin(), spans.end(), [](const ColourSpan &s) {
        return s.kind == ColourKind::UnmatchedLeft;
    });
    QCOMPARE(engineFinds, unmatched != spans.end());
    // The iterator may be read here because the comparison above has shown that it is not at the
    // end. For the first row the span starts at 14 and the engine reports 15.
    if (engineFinds) // one-based in the stored text
        QCOMPARE(report.value(u"errorOffset"_s).toInt(), int(unmatched->start) + 1);
}

QTEST_GUILESS_MAIN(tst_WizardColouring)
#include "tst_wizardcolouring.moc"
