/*
 * Checks the behaviour added to text boxes: the Insert key and overwriting, Tab as block indent,
 * line breaks between widget and stored text, and very long lines held as several blocks called
 * segments. Box wires the key routines to a plain editor, WizardBox to the one that cuts long
 * lines; the tests press keys and compare the text that comes back. The insert mode, the clipboard
 * and the mouse pointer belong to the whole process, so the tests set or restore them around their
 * steps. Small helpers for centring and fonts are covered as well.
 */
#include "core/crlf.h"
#include "core/insertmode.h"
#include "core/ui/textboxes.h"

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A text box wired to the key routines, holding `text` with `from`..`to` selected.
struct Box
{
    QPlainTextEdit edit;
    // Receives "INS" or "OVR" when the mode changes; it stays empty until then.
    QLabel indicator;
    Box(const QString &text, int from, int to)
    {
        attachEditKeys(&edit, &indicator);
        edit.setPlainText(text);
        // textCursor() returns a copy, so the selection takes effect only with setTextCursor. The
        // anchor is set at `from` and the cursor ends at `to`.
        QTextCursor c = edit.textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
        edit.show();
        edit.setFocus();
    }
    QString selected() const
    {
        // Qt separates the lines of a selection by U+2029; they are turned into line feeds so that
        // the result compares with ordinary strings.
        return edit.textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }
};

// A line of `length` letters in turn, so that a character lost, doubled or moved shows.
QString letters(qsizetype length)
{
    QString line;
    line.reserve(length);
    // Runs from a to z and starts over, so neighbouring letters always differ and a shift by one
    // place is seen at once.
    for (qsizetype i = 0; i < length; ++i)
        line += QChar(char16_t(u'a' + i % 26));
    return line;
}

// A line of three segments; the first break between two of them stands at SegmentLength.
const QString threeSegments = letters(2 * SegmentLength + 100);

// A wizard text box holding `text`, wired to the key routines as the windows wire it.
struct WizardBox
{
    WizardTextBox edit;
    QLabel indicator;
    explicit WizardBox(const QString &text)
    {
        attachEditKeys(&edit, &indicator);
        // setBoxText cuts the long lines of a WizardTextBox into segments, each a block of the
        // document. With threeSegments the blocks hold SegmentLength, SegmentLength and 100
        // characters.
        setBoxText(&edit, text);
        edit.show();
        edit.setFocus();
    }
    // Joins the segments again. toPlainText would not do here, as it gives a line feed at each
    // break between blocks.
    QString text() const { return boxText(edit.document()); }
    // Selects `from` to `to` of the text; at the break between two segments, at the end of
    // the first when `endOfSegment` is set, else at the start of the second.
    void select(qsizetype from, qsizetype to, bool endOfSegment = false)
    {
        QTextCursor cursor = edit.textCursor();
        // Positions in the text and in the document drift apart, since each break between segments
        // takes up a place in the document but none in the text.
        cursor.setPosition(boxPosition(edit.document(), from));
        cursor.setPosition(boxPosition(edit.document(), to), QTextCursor::KeepAnchor);
        // One place in the text is two in the document here: the end of one segment and the start
        // of the next. boxPosition gives the later one, and a step back by one crosses the break.
        // The first block has nothing before it, and a real selection is left as it is.
        if (endOfSegment && from == to && cursor.atBlockStart() && cursor.blockNumber() > 0)
            cursor.setPosition(cursor.position() - 1);
        edit.setTextCursor(cursor);
    }
    // Why the blocks of the document do not hold the text in segments, if they do not: a
    // block longer than two segments, or one that starts inside a character.
    QString unsegmented() const
    {
        for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            // Twice the length is allowed because editing may let a segment grow; only past that
            // does it have to be cut.
            if (text.size() > 2 * SegmentLength)
                return u"block %1 holds %2 characters"_s.arg(block.blockNumber()).arg(text.size());
            // A low surrogate at the front means a pair was torn apart; a mark there has lost the
            // letter it sits on. Empty blocks are passed over, as front() needs at least one
            // character.
            if (!text.isEmpty() && (text.front().isLowSurrogate() || text.front().isMark()))
                return u"block %1 starts inside a character"_s.arg(block.blockNumber());
        }
        return QString();
    }
};

// Sends the keys of a sequence one after another as clicks. A QKeySequence holds four keys at
// most, which sets the limit for the longest row below.
void typeKeys(QWidget *widget, const QKeySequence &keys)
{
    for (int i = 0; i < keys.count(); ++i)
        QTest::keyClick(widget, keys[i].key(), keys[i].keyboardModifiers());
}

} // namespace

class tst_TextBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row. The mode outlives a text box, so a row that ends in overwrite
    // mode would otherwise change the next one.
    void init() { setInsertMode(true); }
    void insertKey_data();
    void insertKey();
    void typingLeavesTheMode_data();
    void typingLeavesTheMode();
    void blockIndent_data();
    void blockIndent();
    void overwrite_data();
    void overwrite();
    void centring_data();
    void centring();
    void copyFont();
    void lineBreaksAtTheWidgetEdge_data();
    void lineBreaksAtTheWidgetEdge();
    void longLinesKeepTheirText_data();
    void longLinesKeepTheirText();
    void otherBoxesKeepTheirBlocks();
    void keysAtASegmentBreak_data();
    void keysAtASegmentBreak();
    void editsAcrossASegmentBreak_data();
    void editsAcrossASegmentBreak();
    void hourglassCursor();
};

void tst_TextBoxes::insertKey_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("flips");

    QTest::newRow("alone") << int(Qt::NoModifier) << true;
    QTest::newRow("with Shift") << int(Qt::ShiftModifier) << false;
    QTest::newRow("with Ctrl") << int(Qt::ControlModifier) << false;
    QTest::newRow("with Alt") << int(Qt::AltModifier) << false;
    // The keypad modifier says where the key is, not that another key is held, so it must not stop
    // the change of mode.
    QTest::newRow("on the keypad") << int(Qt::KeypadModifier) << true;
}

void tst_TextBoxes::insertKey()
{
    QFETCH(int, modifiers);
    QFETCH(bool, flips);
    Box box(u"abc"_s, 0, 0);
    QTest::keyClick(&box.edit, Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(InsertMode(), !flips);
    // The label starts empty. Where the key is ignored it must stay so, which shows that the
    // routine did not even rewrite the unchanged mode.
    QCOMPARE(box.indicator.text(), flips ? u"OVR"_s : QString());
    // A second press has to lead back, and now the label is filled: "INS", not the empty text of
    // the start.
    if (flips) {
        QTest::keyClick(&box.edit, Qt::Key_Insert);
        QVERIFY(InsertMode());
        QCOMPARE(box.indicator.text(), u"INS"_s);
    }
}

void tst_TextBoxes::typingLeavesTheMode_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("insert") << true << int(Qt::NoModifier);
    QTest::newRow("insert, with Shift") << true << int(Qt::ShiftModifier);
    QTest::newRow("overwrite") << false << int(Qt::NoModifier);
    QTest::newRow("overwrite, with Shift") << false << int(Qt::ShiftModifier);
}

void tst_TextBoxes::typingLeavesTheMode()
{
    // Every printable character is typed and none of them is taken for a key such as Insert.
    QFETCH(bool, insert);
    QFETCH(int, modifiers);
    Box box(u"xyz"_s, 0, 0);
    setInsertMode(insert);
    // Fills the label first, so that any change made by typing can be told from the text it held
    // before.
    showInsOvr(&box.indicator);
    const QString indicator = box.indicator.text();
    // The range takes in characters whose code equals the key code of an editing key, such as "-"
    // with 45, the key code of Insert. The loop ends with c at 127, which still fits a signed
    // char.
    for (char c = 0x20; c <= 0x7e; ++c) {
        const QString typed(QLatin1Char{c});
        // Text and cursor are put back in each round, so one character's result does not depend on
        // the one before.
        box.edit.setPlainText(u"xyz"_s);
        box.edit.moveCursor(QTextCursor::Start);
        QTest::keyClick(&box.edit, c, Qt::KeyboardModifiers(modifiers));
        QVERIFY2(InsertMode() == insert, qPrintable(typed));
        QCOMPARE(box.indicator.text(), indicator);
        // Typing "A" at the start gives "Axyz" when inserting and "Ayz" when overwriting, where
        // the x is replaced.
        QCOMPARE(box.edit.toPlainText(), typed + (insert ? u"xyz"_s : u"yz"_s));
    }
}

void tst_TextBoxes::blockIndent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("result");
    // The changed text stays selected: result from `from` up to the end of the change.

    QTest::newRow("outdent a tab, a blank, a letter")
        << u"\tone\n two\nthree"_s << 0 << 14 << true << u"one\ntwo\nthree"_s;
    // The selection of 4 characters ends behind the second break, at the very start of line "c".
    // That line holds nothing selected and so gets no tab.
    QTest::newRow("indent, no tab after the final break")
        << u"a\nb\nc"_s << 0 << 4 << false << u"\ta\n\tb\nc"_s;
    // Within one line the tab goes in front of the selected text, not to the start of the line,
    // and the selected word is kept.
    QTest::newRow("indent inside one line")
        << u"hello world"_s << 6 << 11 << false << u"hello \tworld"_s;
    // Each line has two blanks or tabs in front and loses just one of them.
    QTest::newRow("outdent removes one character a line")
        << u"\t\tx\n  y"_s << 0 << 6 << true << u"\tx\n y"_s;
}

void tst_TextBoxes::blockIndent()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, shift);
    QFETCH(QString, result);
    Box box(text, from, to);
    // Negative when outdenting: the first row goes from 15 characters to 13, so -2.
    const int changedBy = int(result.size() - text.size());
    // Qt delivers Shift+Tab as Key_Backtab, so that is the key to send, together with the
    // modifier.
    QTest::keyClick(&box.edit, shift ? Qt::Key_Backtab : Qt::Key_Tab,
                    shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(box.edit.toPlainText(), result);
    // The new text stays selected from the same start.
    QCOMPARE(box.edit.textCursor().selectionStart(), from);
    // The selection grows or shrinks with the text: in the second row 4 + 2 = 6 characters,
    // "\ta\n\tb\n".
    QCOMPARE(box.selected(), result.mid(from, to - from + changedBy));
}

void tst_TextBoxes::overwrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("result");

    QTest::newRow("replaces the next character") << u"abc"_s << 1 << int(Qt::Key_X) << u"axc"_s;
    // At the end of a line the next character is the break itself, so overwriting joins the two
    // lines.
    QTest::newRow("replaces the line break at a line's end")
        << u"abc\ndef"_s << 3 << int(Qt::Key_X) << u"abcxdef"_s;
    // Nothing follows the cursor, so there is nothing to replace and the text grows.
    QTest::newRow("appends at the end of the text") << u"abc"_s << 3 << int(Qt::Key_Y) << u"abcy"_s;
    QTest::newRow("backspace works as usual") << u"abc"_s << 1 << int(Qt::Key_Backspace) << u"bc"_s;
    // Enter inserts even in overwrite mode; the "b" after the cursor is kept.
    QTest::newRow("Enter breaks the line") << u"abc"_s << 1 << int(Qt::Key_Return) << u"a\nbc"_s;
}

void tst_TextBoxes::overwrite()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(int, key);
    QFETCH(QString, result);
    Box box(text, at, at);
    // Set after the start of the row because init() has switched to insert mode.
    setInsertMode(false);
    QTest::keyClick(&box.edit, Qt::Key(key));
    QCOMPARE(box.edit.toPlainText(), result);
}

void tst_TextBoxes::centring_data()
{
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("topLeft");

    // Half the spare room on either side: 100 + (400 - 200) / 2 = 200 across and 100 + (300 - 100)
    // / 2 = 200 down.
    QTest::newRow("over a window")
        << QRect(100, 100, 400, 300) << QSize(200, 100) << QPoint(200, 200);
    QTest::newRow("over the screen")
        << QRect(0, 0, 1000, 800) << QSize(200, 100) << QPoint(400, 350);
    // Centred it would start at (700, 600) and end at (1100, 900), outside the 1000 by 800 bounds,
    // so it moves back to (600, 500).
    QTest::newRow("held at the right and bottom")
        << QRect(800, 700, 200, 100) << QSize(400, 300) << QPoint(600, 500);
    // Centred it would start at (-150, -100); both are raised to 0.
    QTest::newRow("held at the left and top")
        << QRect(0, 0, 100, 100) << QSize(400, 300) << QPoint(0, 0);
}

void tst_TextBoxes::centring()
{
    QFETCH(QRect, target);
    QFETCH(QSize, size);
    QFETCH(QPoint, topLeft);
    QCOMPARE(centerRect(target, size, QRect(0, 0, 1000, 800)).topLeft(), topLeft);
}

void tst_TextBoxes::copyFont()
{
    QLabel target;
    QFont source(u"Serif"_s, 14);
    source.setBold(true);
    source.setItalic(true);
    // The size is noted beforehand because the third argument asks CopyFont to leave it alone and
    // take over only the family and style. The call without it, further down, copies the 14 points
    // too.
    const qreal size = target.font().pointSizeF();
    CopyFont(&target, source, true);
    QCOMPARE(target.font().family(), source.family());
    QCOMPARE(target.font().pointSizeF(), size);
    QVERIFY(target.font().bold() && target.font().italic());
    CopyFont(&target, source);
    QCOMPARE(target.font().pointSizeF(), 14.0);
}

void tst_TextBoxes::lineBreaksAtTheWidgetEdge_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("widgetPosition");
    QTest::addColumn<int>("storedPosition");

    QTest::newRow("no breaks") << u"abc"_s << u"abc"_s << 2 << 2;
    // The widget counts a break as one character and the stored text as two, so position 4, behind
    // two breaks, becomes 4 + 2 = 6.
    QTest::newRow("after two breaks") << u"a\r\nb\r\nc"_s << u"a\nb\nc"_s << 4 << 6;
    // Standing in front of a break adds nothing; only breaks already passed count.
    QTest::newRow("on a break") << u"a\r\nb"_s << u"a\nb"_s << 1 << 1;
    // Position 2 is the end of the widget text and maps to 3, the end of the stored text.
    QTest::newRow("past the end") << u"a\r\n"_s << u"a\n"_s << 2 << 3;
}

void tst_TextBoxes::lineBreaksAtTheWidgetEdge()
{
    QFETCH(QString, stored);
    QFETCH(QString, widget);
    QFETCH(int, widgetPosition);
    QFETCH(int, storedPosition);
    // The same pair of texts and positions is checked in both directions, so the conversions have
    // to undo each other.
    QCOMPARE(toWidgetText(stored), widget);
    QCOMPARE(toStoredText(widget), stored);
    QCOMPARE(toStoredPosition(widget, widgetPosition), storedPosition);
    QCOMPARE(toWidgetPosition(stored, storedPosition), widgetPosition);
}

void tst_TextBoxes::longLinesKeepTheirText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // the text the box gives back

    const QString longLine = letters(5 * SegmentLength / 2);
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one line of two and a half segments") << longLine << longLine;
    // The long line is exactly three segments, followed by an empty line and a final break, so
    // breaks between segments have to be told from real ones standing next to them.
    const QString mixed = u"short\n"_s + letters(3 * SegmentLength) + u"\n\nend\n"_s;
    QTest::newRow("long and short lines") << mixed << mixed;
    // CR LF and a lone CR each come back as a single line feed.
    QTest::newRow("CR LF and CR breaks")
        << u"a\r\n"_s + longLine + u"\rb"_s << u"a\n"_s + longLine + u"\nb"_s;
    // Rounds of characters such that a segment's end meets the second half of a surrogate
    // pair, or a combining mark.
    auto rounds = [](const QString &round) {
        QString text;
        // Whole rounds are added until five segments are reached, so the text may run slightly
        // over but never ends within a character.
        while (text.size() < 5 * SegmentLength)
            text += round;
        return text;
    };
    // A round here is five UTF-16 units: one for the a, two for the surrogate pair, one for the e
    // and one for its accent. The next text adds a "b" and so has six, which shifts the places
    // where breaks fall.
    const QString pairs = rounds(u"a\U0001F600e\u0301"_s);
    QTest::newRow("surrogate pairs") << pairs << pairs;
    const QString marks = rounds(u"a\U0001F600e\u0301b"_s);
    QTest::newRow("combining marks") << marks << marks;
    // QTextDocument::toPlainText would turn U+00A0 into a blank and U+2028 into a line feed; the
    // box has to give both back unchanged.
    const QString kept = u"no\u00a0break\u2028line separator"_s + longLine;
    QTest::newRow("no-break spaces and line separators") << kept << kept;
}

void tst_TextBoxes::longLinesKeepTheirText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    WizardBox box(text);
    QCOMPARE(box.text(), shown);
    QVERIFY2(box.unsegmented().isEmpty(), qPrintable(box.unsegmented()));
    // Loading and cutting the text must not leave a step the user could undo.
    QVERIFY(!box.edit.document()->isUndoAvailable());
    box.edit.selectAll();
    QCOMPARE(selectedWidgetText(box.edit.textCursor()), shown);
    // A known content, because copying an empty selection leaves the clipboard as it was: the
    // empty row expects "before" to be still there.
    QApplication::clipboard()->setText(u"before"_s);
    box.edit.copy();
    QCOMPARE(QApplication::clipboard()->text(), shown.isEmpty() ? u"before"_s : shown);
}

void tst_TextBoxes::otherBoxesKeepTheirBlocks()
{
    // Their readers take toPlainText, which would see the break between segments as a line
    // break: a long line stays one block, also when Tab indents it.
    Box box(QString(), 0, 0);
    // The same call that cuts lines in a WizardTextBox must leave a plain editor's line whole.
    setBoxText(&box.edit, threeSegments);
    box.edit.selectAll();
    QTest::keyClick(&box.edit, Qt::Key_Tab);
    QCOMPARE(box.edit.toPlainText(), u'\t' + threeSegments);
    // Checked after the indent, since replacing the selected text is another moment at which the
    // line could get cut.
    QCOMPARE(box.edit.document()->blockCount(), 1);
}

void tst_TextBoxes::keysAtASegmentBreak_data()
{
    QTest::addColumn<bool>("endOfSegment"); // the cursor at the end of the first segment
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("result");
    QTest::addColumn<qsizetype>("cursorAt"); // in the text

    // The cursor stands at the break: between characters S - 1 and S of the text.
    const qsizetype S = SegmentLength;
    const QString line = threeSegments;
    // The results are made by plain string edits on the uncut line, so they are independent of how
    // the box divides it.
    const QString withX = QString(line).insert(S, u'x');
    const QString overwritten = QString(line).replace(S, 1, u"x"_s);
    // Each row runs with the cursor on either side of the break. Text and cursor position must
    // come out the same, since the user sees one unbroken line.
    for (bool end : {false, true}) {
        const char *where = end ? "at the end of a segment" : "at the start of a segment";
        // Returns a pointer because a lambda's deduced return type would drop the reference newRow
        // gives. In the rows, Right and Left must pass one character and not stop at the break:
        // from S, Right leads to S + 1, and the letter typed there leaves the cursor at S + 2.
        auto row = [&](const char *what) {
            return &QTest::newRow(
                qPrintable(QString::fromLatin1(what) + u", "_s + QString::fromLatin1(where)));
        };
        *row("a letter") << end << true << QKeySequence(Qt::Key_X) << withX << S + 1;
        *row("overwriting a letter")
            << end << false << QKeySequence(Qt::Key_X) << overwritten << S + 1;
        *row("backspace") << end << true << QKeySequence(Qt::Key_Backspace)
                          << QString(line).remove(S - 1, 1) << S - 1;
        *row("delete") << end << true << QKeySequence(Qt::Key_Delete) << QString(line).remove(S, 1)
                       << S;
        *row("Enter") << end << true << QKeySequence(Qt::Key_Return)
                      << QString(line).insert(S, u'\n') << S + 1;
        *row("Enter overwriting") << end << false << QKeySequence(Qt::Key_Return)
                                  << QString(line).insert(S, u'\n') << S + 1;
        *row("Right, a letter") << end << true << QKeySequence(u"Right, X"_s)
                                << QString(line).insert(S + 1, u'x') << S + 2;
        *row("Left, a letter") << end << true << QKeySequence(u"Left, X"_s)
                               << QString(line).insert(S - 1, u'x') << S;
        *row("Shift+Right, a letter")
            << end << true << QKeySequence(u"Shift+Right, X"_s) << overwritten << S + 1;
        *row("Shift+Left, delete") << end << true << QKeySequence(u"Shift+Left, Del"_s)
                                   << QString(line).remove(S - 1, 1) << S - 1;
    }
}

void tst_TextBoxes::keysAtASegmentBreak()
{
    QFETCH(bool, endOfSegment);
    QFETCH(bool, insert);
    QFETCH(QKeySequence, keys);
    WizardBox box(threeSegments);
    box.select(SegmentLength, SegmentLength, endOfSegment);
    // Makes sure the cursor really is on the side the row names; otherwise both halves of the
    // table could test the same place.
    QCOMPARE(box.edit.textCursor().atBlockEnd(), endOfSegment);
    // Set after the box is ready and before any key is sent; init() left insert mode on.
    setInsertMode(insert);
    typeKeys(&box.edit, keys);
    QTEST(box.text(), "result");
    // Converted to a position in the text first, since the document's own count includes the
    // breaks between segments.
    QTEST(textPosition(box.edit.document(), box.edit.textCursor().position()), "cursorAt");
    QVERIFY2(box.unsegmented().isEmpty(), qPrintable(box.unsegmented()));
}

void tst_TextBoxes::editsAcrossASegmentBreak_data()
{
    // The selections run from S - 5 to S + 5, five characters on each side of the first break; S +
    // 10 lies inside the second segment.
    QTest::addColumn<qsizetype>("from"); // the selection, in the text
    QTest::addColumn<qsizetype>("to");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("copied"); // the clipboard then

    const qsizetype S = SegmentLength;
    const QString line = threeSegments;
    const QString across = line.mid(S - 5, 10);
    // Mixes a bare line feed with CR LF; once pasted, both are plain line feeds, while the
    // clipboard keeps its text.
    const QString lines = u"1\n2\r\n3"_s;
    QTest::newRow("lines pasted into a segment keep their breaks")
        << S + 10 << S + 10 << lines << QKeySequence(QKeySequence::Paste)
        << QString(line).insert(S + 10, u"1\n2\n3"_s) << lines;
    // Capitals stand out from the small letters of the line, so the pasted part can be made out in
    // a failure message.
    const QString longLine = letters(3 * SegmentLength).toUpper();
    QTest::newRow("a long line pasted")
        << S + 10 << S + 10 << longLine << QKeySequence(QKeySequence::Paste)
        << QString(line).insert(S + 10, longLine) << longLine;
    QTest::newRow("pasted over a selection across a break")
        << S - 5 << S + 5 << lines << QKeySequence(QKeySequence::Paste)
        << QString(line).replace(S - 5, 10, u"1\n2\n3"_s) << lines;
    // What reaches the clipboard is ten characters in one piece, with no line feed where the
    // segments meet.
    QTest::newRow("copied across a break")
        << S - 5 << S + 5 << QString() << QKeySequence(QKeySequence::Copy) << line << across;
    QTest::newRow("cut across a break")
        << S - 5 << S + 5 << QString() << QKeySequence(QKeySequence::Cut)
        << QString(line).remove(S - 5, 10) << across;
    // Undo has to bring back the text in one step even though the deletion touched two blocks.
    QTest::newRow("deleted across a break, undone")
        << S - 5 << S + 5 << QString() << QKeySequence(u"Del, Ctrl+Z"_s) << line << QString();
    QTest::newRow("Enter in a segment, undone")
        << S + 10 << S + 10 << QString() << QKeySequence(u"Return, Ctrl+Z"_s) << line << QString();
    // Unlike a break between segments, the break typed here is part of the text, so redo must put
    // it back as a line feed.
    QTest::newRow("Enter in a segment, undone, redone")
        << S + 10 << S + 10 << QString() << QKeySequence(u"Return, Ctrl+Z, Ctrl+Shift+Z"_s)
        << QString(line).insert(S + 10, u'\n') << QString();
    // The pasted line makes the first segment twice as long; joined to the next, it is cut.
    const QString segment = letters(SegmentLength).toUpper();
    // The paste at 10 makes the first block 2 * S long, which is still allowed. End goes to its
    // end, Shift+Right selects the character at 2 * S, and Del removes it. Joined with the S - 1
    // characters left of the next segment, the block would hold 3 * S - 1, more than unsegmented()
    // accepts.
    QTest::newRow("segments joined past twice the length")
        << qsizetype(10) << qsizetype(10) << segment
        << QKeySequence(u"Ctrl+V, End, Shift+Right, Del"_s)
        << QString(line).insert(10, segment).remove(2 * S, 1) << segment;
    // Both blocks belong to one line, so a single tab goes in at the start of the selection and
    // none at the start of the second segment.
    QTest::newRow("Tab indents a selection across a break")
        << S - 5 << S + 5 << QString() << QKeySequence(Qt::Key_Tab)
        << QString(line).insert(S - 5, u'\t') << QString();
}

void tst_TextBoxes::editsAcrossASegmentBreak()
{
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, to);
    QFETCH(QString, clipboard);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, copied);
    WizardBox box(threeSegments);
    box.select(from, to);
    // Filled before the keys are sent, both as the text to paste and as a known state to compare
    // with afterwards.
    QApplication::clipboard()->setText(clipboard);
    typeKeys(&box.edit, keys);
    QTEST(box.text(), "result");
    // An empty `copied` means that the keys must leave the clipboard alone.
    QCOMPARE(QApplication::clipboard()->text(), copied.isEmpty() ? clipboard : copied);
    QVERIFY2(box.unsegmented().isEmpty(), qPrintable(box.unsegmented()));
}

void tst_TextBoxes::hourglassCursor()
{
    CursorPointerDisplay display;
    // The display is a local object handed over by address, so it has to be taken out again at the
    // end, before it is destroyed.
    setPointerDisplay(&display);
    PushMousePointer(MousePointer::Hourglass);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Pushes nest: with two of them, the first pop must leave the wait cursor in place and only
    // the second may remove it.
    PushMousePointer(MousePointer::Hourglass);
    PopMousePointer();
    QVERIFY(QGuiApplication::overrideCursor());
    PopMousePointer();
    QVERIFY(!QGuiApplication::overrideCursor());
    setPointerDisplay(nullptr);
}

QTEST_MAIN(tst_TextBoxes)
#include "tst_textboxes.moc"
