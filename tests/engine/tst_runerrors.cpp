/*
 * Checks the message and the text span of failing runs, one table row for each faulty wizard text.
 * The errors() test runs or compiles the text through EngineRun, reads the JSON report and works
 * out the expected offset by searching for the row's anchor in the stored text. Offsets count from
 * 1 and include both characters of a line break. A second test covers a block left open at the end
 * of the text, which a compile reports and a normal run lets pass.
 */
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "core/crlf.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Every message of a run, with the span it reports. The expected offset is where `anchor`
// first stands in the wizard text (as stored, CR LF), moved by `shift`.
class tst_RunErrors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errors_data();
    void errors();
    void openBlockAtTheEnd_data();
    void openBlockAtTheEnd();
};

void tst_RunErrors::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("compile");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("right");

    // The default is Yes, so a block under <IF> A THEN is one that the run enters.
    const QString yn = u"<PROMPT> YN,A,\"a\",Yes\n"_s;
    const QString kind = u"<PROMPT> SS,Kind,\"k\",\"A\",\"B\",\"C\",2\n"_s;
    // The anchor is searched from the start of the text and its first match counts; shift moves on
    // from there when the faulty line repeats an earlier one.
    auto row = [](const char *name, const QString &text, bool compile, const QString &msg,
                  const QString &anchor, int shift, int length, const QString &right = u">"_s) {
        QTest::newRow(name) << text << compile << msg << anchor << shift << length << right;
    };

    // Scanner and keyword positions.
    row("unmatched delimiter", u"x <Name\n"_s, false, u"Unmatched Delimiter"_s, u"<Name"_s, 0, 5);
    // For a misplaced keyword the span runs from its left delimiter to the end of the line: <'>
    // and the two characters after it make 5.
    row("comment after text", u"x <'> c\n"_s, false, u"Keyword must appear at beginning of line."_s,
        u"<'>"_s, 0, 5);
    row("keyword after an item", u"<DATE><NLF>\n"_s, false,
        u"Keyword must appear at beginning of line."_s, u"<NLF>"_s, 0, 5);
    row("number in the text", u"<5>\n"_s, false,
        u"This keyword may not appear at the beginning of a line."_s, u"<5>"_s, 0, 3);
    row("THEN first on its line", u"<THEN>\n"_s, false,
        u"This keyword may not appear at the beginning of a line."_s, u"<THEN>"_s, 0, 6);
    row("THEN after text", u"a <THEN>\n"_s, false, u"Keyword must appear at beginning of line."_s,
        u"<THEN>"_s, 0, 6);
    row("operator in the text", u"<OR> x\n"_s, false,
        u"This keyword may not appear at the beginning of a line."_s, u"<OR>"_s, 0, 6);
    // One blank inside END IF still gives the keyword, as a later row shows; with two blanks the
    // item is looked up as a name, and the message keeps both.
    row("two inner blanks make a name", u"<End  If>\n"_s, false,
        u"Unable to find definition for 'End  If'"_s, u"End  If"_s, 0, 7);
    // The span starts right after the delimiter, blank included, but its length is that of the
    // trimmed name: the blank is at index 4, so the offset is 5 and the length 3.
    row("unknown name, blanks around", u"Hi < Who >\n"_s, false,
        u"Unable to find definition for 'Who'"_s, u" Who"_s, 0, 3);
    // With an empty right delimiter the item ends where it begins, so the name is empty and the
    // span has length 0, placed at the character after the left delimiter.
    row("empty right delimiter", u"a<b\n"_s, false, u"Unable to find definition for ''"_s, u"b"_s,
        0, 0, QString());

    // Blocks.
    QString nested;
    for (int i = 0; i < 21; ++i)
        nested += u"<IF> A THEN\n"_s;
    // The 21st line is the one reported. Each line has 11 characters and a CR LF, so it starts 20
    // * 13 = 260 after the first <IF>.
    row("21 nested blocks", yn + nested, false, u"Too many nested ifs. Limit is 20."_s, u"<IF>"_s,
        20 * 13, 11);
    row("ELSEIF without IF", u"<ELSEIF> A THEN\n"_s, false,
        u"There is no matching 'If' for this 'ElseIf."_s, u"<ELSEIF>"_s, 0, 15);
    row("ELSEIF after ELSE", yn + u"<IF> A THEN\n<ELSE>\n<ELSEIF> A THEN\n<ENDIF>\n"_s, false,
        u"An 'ElseIf' may not follow an 'Else' within the same 'If' Block."_s, u"<ELSEIF>"_s, 0,
        15);
    row("ELSE without IF", u"<ELSE>\n"_s, false, u"There is no matching 'If' for this 'Else."_s,
        u"<ELSE>"_s, 0, 6);
    // The anchor matches at the first <ELSE>; the shift of 8 passes its 6 characters and the CR LF
    // to reach the second, which is the one at fault.
    row("two ELSE", yn + u"<IF> A THEN\n<ELSE>\n<ELSE>\n<ENDIF>\n"_s, false,
        u"Multiple 'Else' keywords in one if block."_s, u"<ELSE>\r\n<ELSE>"_s, 8, 6);
    row("ELSE with a comment", yn + u"<IF> A THEN\n<ELSE> ' no\n<ENDIF>\n"_s, false,
        u"The 'Else' keyword must appear on a line by itself."_s, u"<ELSE>"_s, 0, 11);
    // B is No, so the outer block is skipped, yet the <ELSE> of the block nested in it is still
    // checked.
    row("misplaced ELSE in a skipped block",
        u"<PROMPT> YN,B,\"b\",No\n<IF> B THEN\n<IF> B THEN\n<ELSE> x\n<ENDIF>\n<ENDIF>\n"_s, false,
        u"The 'Else' keyword must appear on a line by itself."_s, u"<ELSE>"_s, 0, 8);
    row("ENDIF without IF", u"<ENDIF>\n"_s, false, u"There is no matching 'If' for this 'Endif."_s,
        u"<ENDIF>"_s, 0, 7);
    row("END IF with text", yn + u"<IF> A THEN\n<END IF> x\n"_s, false,
        u"The 'Endif' keyword must appear on a line by itself."_s, u"<END IF>"_s, 0, 10);

    // Text generation keywords.
    row("NEWLINEON with text", u"<NLN> x\n"_s, false,
        u"The 'NewLineOn' keyword must appear on a line by itself."_s, u"<NLN>"_s, 0, 7);
    row("NEWLINEOFF with text", u"<NEWLINEOFF> x\n"_s, false,
        u"The 'NewLineOff' keyword must appear on a line by itself."_s, u"<NEWLINEOFF>"_s, 0, 14);
    row("TAB without number", u"<TAB>\n"_s, false, u"Syntax error on 'TAB' Line"_s, u"<TAB>"_s, 0,
        5);
    row("TABMOVE with a word", u"<TBM> four\n"_s, false, u"Syntax error on 'TAB' Line"_s,
        u"<TBM>"_s, 0, 10);
    // The limit holds for negative numbers too.
    row("TAB beyond 256", u"<TAB> -257\n"_s, false, u"Maximum tab limit is 256"_s, u"<TAB>"_s, 0,
        10);
    // Moves add up: the first 60 passes, the second would reach 120. The shift of 10 is the first
    // line's 8 characters and its CR LF.
    row("TABMOVE past 100", u"<TBM> 60\n<TBM> 60\n"_s, false, u"Syntax error on 'SPC' Line"_s,
        u"<TBM> 60\r\n<TBM>"_s, 10, 8);
    row("SECTION without number", u"<SECTION>\n"_s, false, u"Syntax error on 'SECTION' Line."_s,
        u"<SECTION>"_s, 0, 9);
    row("SECTION beyond 5000", u"<SECTION> 5001\n"_s, false, u"Syntax Error"_s, u"<SECTION>"_s, 0,
        14);
    row("SECTION 5", u"<SECTION> 5\n"_s, false, u"Section must be between 1 and 4."_s,
        u"<SECTION>"_s, 0, 11);
    row("SECTION 0 in a compile", u"<SECTION> 0\n"_s, true, u"Section must be between 1 and 4."_s,
        u"<SECTION>"_s, 0, 11);
    row("END with text", u"<END> now\n"_s, false,
        u"The 'End' keyword must appear on a line by itself."_s, u"<END>"_s, 0, 9);
    row("words after a closing quote", u"<PREFIX> \"a\" b\n"_s, false,
        u"Illegal characters after ending quote."_s, u"<PREFIX>"_s, 0, 14);
    // No message is expected here, but the run still fails and reports the span of the line.
    row("quoted value without its quotes at the ends", u"<SEP> a\"b\n"_s, false, QString(),
        u"<SEP>"_s, 0, 9);

    // Declarations.
    row("nothing after PROMPT", u"<PROMPT> x\n"_s, false, u"Prompt line not complete."_s,
        u"<PROMPT>"_s, 0, 10);
    row("unknown prompt type", u"<PRM> XY,a,\"q\",1\n"_s, false, u"Invalid prompt type."_s,
        u"<PRM>"_s, 0, 16);
    row("one comma only", u"<PROMPT> YN,a\n"_s, false, u"Invalid syntax on prompt line."_s,
        u"<PROMPT>"_s, 0, 13);
    row("prompt text unquoted", u"<PROMPT> YN,a,q,Yes\n"_s, false,
        u"Invalid syntax on prompt line."_s, u"<PROMPT>"_s, 0, 19);
    row("yes/no default other than yes or no", u"<PROMPT> YN,a,\"q\",Maybe\n"_s, false,
        u"Invalid syntax on prompt line."_s, u"<PROMPT>"_s, 0, 23);
    row("text after a fill-in default", u"<PROMPT> FB,a,\"q\",\"x\" y\n"_s, false,
        u"Invalid syntax on prompt line."_s, u"<PROMPT>"_s, 0, 23);
    row("unclosed choice", u"<PROMPT> SS,a,\"q\",\"A\",\"B,1\n"_s, false,
        u"Invalid syntax on prompt line."_s, u"<PROMPT>"_s, 0, 26);
    row("name with a blank", u"<PROMPT> YN,My Name,\"q\",Yes\n"_s, false,
        u"Prompt name may not contain spaces."_s, u"<PROMPT>"_s, 0, 27);
    // Names are compared without regard to case, while the anchor search does regard it and so
    // finds the second line.
    row("redefinition", u"<PROMPT> YN,Ok,\"q\",Yes\n<PROMPT> YN,ok,\"q\",No\n"_s, false,
        u"Redefinition not allowed."_s, u"<PROMPT> YN,ok"_s, 0, 21);
    // The null character counts as one in the length: 24 with it.
    row("null character among the choices", u"<PROMPT> SS,a,\"q\",\"A\""_s + QChar(0) + u",1\n"_s,
        false, u"You can't have a null character in a prompt string."_s, u"<PROMPT>"_s, 0, 24);
    row("default above the choices", u"<PROMPT> MS,a,\"q\",\"A\",\"B\",\"C\",1,4\n"_s, false,
        u"Invalid default"_s, u"<PROMPT>"_s, 0, 33);
    // A zero is refused when another default follows it. Alone it passes the declaration, as the
    // row with a single select without default relies on.
    row("zero before the last comma", u"<PROMPT> MS,a,\"q\",\"A\",\"B\",\"C\",0,1\n"_s, false,
        u"Invalid default"_s, u"<PROMPT>"_s, 0, 33);
    row("two defaults for a single select", u"<PROMPT> SS,a,\"q\",\"A\",\"B\",\"C\",1,3\n"_s, false,
        u"You can only have one default for single select (SS) prompts. For multiple defaults "
        "use a multiple select (MS) prompt."_s,
        u"<PROMPT>"_s, 0, 33);
    row("DEFINE without equals", u"<DEFINE> x y\n"_s, false, u"Expected to see an assignment."_s,
        u"<DEFINE>"_s, 0, 12);
    row("DEFINE with words after the quote", u"<DEF> x = \"a\" b\n"_s, false,
        u"Illegal characters after ending quote."_s, u"<DEF>"_s, 0, 15);
    row("DEFINE value without its quotes at the ends", u"<DEF> x = a\"b\n"_s, false, QString(),
        u"<DEF>"_s, 0, 13);

    // Names resolved in the text.
    row("multiple select in the text", u"<PROMPT> MS,P,\"p\",\"A\",\"B\",1\n<P>\n"_s, true,
        u"Ambiguous reference, use a single select prompt in this context."_s, u"P>"_s, 0, 1);
    row("single select without default in the text", u"<PROMPT> SS,K,\"k\",\"A\",\"B\",0\n<K>\n"_s,
        true, u"Invalid default"_s, u"K>"_s, 0, 1);
    row("single select without choices in the text", u"<PROMPT> SS,K,\"k\",\n<K>\n"_s, true,
        u"Error parsing decision string."_s, u"K>"_s, 0, 1);
    // The same text as in the row above, but run instead of compiled: the place stays the same and
    // the message changes.
    row("select without choices asked", u"<PROMPT> SS,K,\"k\",\n<K>\n"_s, false, u"Syntax error."_s,
        u"K>"_s, 0, 1);
    row("immediate prompt after text", u"x <PRN> YN,A,\"a\",Yes\n"_s, false,
        u"Keyword must appear at beginning of line."_s, u"<PRN>"_s, 0, 18);
    // An immediate prompt is asked at its own line, so the span is the declaration and not a later
    // use of the name.
    row("immediate prompt that cannot be shown", u"<PRN> SS,K,\"k\",\n"_s, false,
        u"Duplicate delcaration."_s, u"<PRN>"_s, 0, 15);

    // Conditions.
    row("nothing after IF", u"<IF>\n"_s, false, u"Unexpected end of line."_s, u"<IF>"_s, 0, 4);
    row("open parenthesis", yn + u"<IF> (A THEN\n"_s, false, u"Unbalanced parenthesis."_s,
        u"<IF>"_s, 0, 12);
    row("closing parenthesis first", yn + u"<IF> A) THEN\n"_s, false,
        u"Right parenthesis has no matching left."_s, u"<IF>"_s, 0, 12);
    row("open quote", yn + u"<IF> A = \"x THEN\n"_s, false, u"Unbalanced quotation marks."_s,
        u"<IF>"_s, 0, 16);
    row("no THEN", yn + u"<IF> A\n"_s, false, u"Missing 'Then' KeyWord"_s, u"<IF>"_s, 0, 6);
    // THEN has to be the last thing on the line; even a comment after it gives the message for a
    // missing THEN.
    row("comment after THEN", yn + u"<IF> A THEN ' x\n"_s, false, u"Missing 'Then' KeyWord"_s,
        u"<IF>"_s, 0, 15);
    row("keyword in a condition", u"<IF> Date THEN\n"_s, false, u"Unexpected KeyWord."_s, u"<IF>"_s,
        0, 14);
    row("NOT before a comparison", yn + u"<IF> NOT A = 1 THEN\n"_s, false, u"Syntax Error"_s,
        u"<IF>"_s, 0, 19);
    row("operand missing", yn + u"<IF> A AND THEN\n"_s, false, u"Syntax Error"_s, u"<IF>"_s, 0, 15);
    row("a literal alone", u"<IF> \"x\" THEN\n"_s, false, u"Syntax Error"_s, u"<IF>"_s, 0, 13);
    // The value is checked against the choices A, B and C of the declaration, and the message
    // quotes the one that is not among them.
    row("no such choice", kind + u"<IF> Kind = \"D\" THEN\n"_s, false,
        u"'D' is not a valid choice for this prompt."_s, u"<IF>"_s, 0, 20);
    row("choice number too large", kind + u"<IF> Kind = 30001 THEN\n"_s, false,
        u"Invalid index value"_s, u"<IF>"_s, 0, 22);
    row("select compared with a name", kind + yn + u"<IF> Kind = A THEN\n"_s, false,
        u"Expected string or numeric"_s, u"<IF>"_s, 0, 18);
    row("yes/no compared", yn + u"<IF> A = 1 THEN\n"_s, false, u"Syntax Error"_s, u"<IF>"_s, 0, 15);
    row("ISVAR of a yes/no", yn + u"<IF> ISVAR A THEN\n"_s, false, u"Syntax Error"_s, u"<IF>"_s, 0,
        17);
}

void tst_RunErrors::errors()
{
    QFETCH(QString, text);
    QFETCH(bool, compile);
    QFETCH(QString, msg);
    QFETCH(QString, anchor);
    QFETCH(int, shift);
    QFETCH(int, length);
    QFETCH(QString, right);
    TestCatalog catalog;
    EngineRun run;
    run.text = text;
    run.compile = compile;
    run.right = right;
    const QJsonObject report = run.run();
    // Checked first, so that a fault in the answer script is not mistaken for the error under
    // test.
    QCOMPARE(report.value(u"scriptError"_s).toString(), QString());
    QCOMPARE(report.value(u"returnCode"_s).toBool(), false);
    QCOMPARE(report.value(u"msg"_s).toString(), msg);
    // Searched in the stored text, because the rows are written with bare line feeds and the
    // reported offsets count CR LF.
    const qsizetype at = toStoredText(text).indexOf(anchor);
    // A missing anchor would give -1 and turn the expected offset into the bare shift, so the test
    // stops here instead.
    QVERIFY2(at >= 0, qPrintable(anchor));
    // The index counts from 0 and the report from 1: in "x <Name" the delimiter is at index 2 and
    // is reported as 3.
    QCOMPARE(report.value(u"errorOffset"_s).toInt(), int(at) + 1 + shift);
    QCOMPARE(report.value(u"errorLength"_s).toInt(), length);
}

void tst_RunErrors::openBlockAtTheEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");

    // Written with CR LF, unlike the other rows, so that its size is already that of the stored
    // text: 23 + 13 + 1 = 37 characters.
    const QString body = u"<PROMPT> YN,A,\"a\",Yes\r\n<IF> A THEN\r\nx"_s;
    // The error is placed just past the end of the text: 37 characters and the CR LF make 39, so
    // the offset is 40.
    QTest::newRow("last line with its break") << body + u"\r\n"_s << int(body.size()) + 3;
    // The offset is the same as with the break, as if the last line had ended with CR LF.
    QTest::newRow("last line without a break") << body << int(body.size()) + 3;
}

void tst_RunErrors::openBlockAtTheEnd()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    TestCatalog catalog;
    EngineRun run;
    run.text = text;
    run.compile = true;
    const QJsonObject report = run.run();
    QCOMPARE(report.value(u"msg"_s).toString(), u"'If' without 'Endif'."_s);
    QCOMPARE(report.value(u"errorOffset"_s).toInt(), offset);
    // The position lies behind the last character, so there is nothing to mark.
    QCOMPARE(report.value(u"errorLength"_s).toInt(), 0);

    // A normal run of the same text shows its results.
    run.compile = false;
    // The same EngineRun is used again with only the compile flag changed, so the difference in
    // outcome comes from that flag.
    const QJsonObject normal = run.run();
    QCOMPARE(normal.value(u"returnCode"_s).toBool(), true);
    QCOMPARE(normal.value(u"results"_s).toArray().size(), 1);
}

QTEST_GUILESS_MAIN(tst_RunErrors)
#include "tst_runerrors.moc"
