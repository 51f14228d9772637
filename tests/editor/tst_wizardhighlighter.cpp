#include "core/ui/textboxes.h"
#include "editor/ui/wizardhighlighter.h"

#include <QHash>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The colours of a block: one character per character, '.' where it has none, else the
// letter of its kind: D delimiter, K keyword, N name, U number, S string, C comment,
// W doubled delimiter, L unmatched left delimiter, R stray right delimiter; '?' for a format
// of no kind.
QString coloursOf(const QTextBlock &block)
{
    static const char letters[] = "DKNUSCWLR";
    QString map(block.length() - 1, u'.');
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        QChar letter = u'?';
        for (int kind = 0; kind < int(sizeof letters) - 1; ++kind) {
            if (range.format == WizardHighlighter::formatOf(ColourKind(kind)))
                letter = QLatin1Char(letters[kind]);
        }
        for (int i = 0; i < range.length; ++i)
            map[range.start + i] = letter;
    }
    return map;
}

// The colours of every block, "|" between two blocks.
QString coloursOf(const QTextDocument *document)
{
    QStringList maps;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        maps.append(coloursOf(block));
    return maps.join(u'|');
}

// Counts the blocks it colours, by block number.
class CountingHighlighter : public WizardHighlighter
{
public:
    using WizardHighlighter::WizardHighlighter;
    QHash<int, int> coloured;

protected:
    void highlightBlock(const QString &text) override
    {
        ++coloured[currentBlock().blockNumber()];
        WizardHighlighter::highlightBlock(text);
    }
};

// A wizard text box with a highlighter, shown.
struct ColouredBox
{
    WizardTextBox box;
    CountingHighlighter *highlighter;
    explicit ColouredBox(const QString &text, const QString &left = u"<"_s,
                         const QString &right = u">"_s)
    {
        setBoxText(&box, text);
        highlighter = new CountingHighlighter(box.document());
        highlighter->setDelimiters(left, right);
        box.show();
        box.setFocus();
        highlighter->coloured.clear();
    }
    QTextBlock block(int n) const { return box.document()->findBlockByNumber(n); }
    // Types `keys` at `position` of the text (as boxText holds it).
    void typeAt(qsizetype position, const QString &keys)
    {
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(boxPosition(box.document(), position));
        box.setTextCursor(cursor);
        QTest::keyClicks(&box, keys);
    }
};

} // namespace

class tst_WizardHighlighter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blocks_data();
    void blocks();
    void newDelimitersColourAgain_data();
    void newDelimitersColourAgain();
    void coloursWithoutBeingTold();
    void itemAcrossTheHiddenBreak();
    void typingRecoloursTheWholeLongLine();
    void aVeryLongLineIsShownPlain();
    void aVeryLongBlockIsShownPlain();
    void typingRecoloursItsLineOnly_data();
    void typingRecoloursItsLineOnly();
};

void tst_WizardHighlighter::blocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("colours");

    auto row = [](const char *name, const QString &text, const QString &colours,
                  const QString &left = u"<"_s, const QString &right = u">"_s) {
        QTest::newRow(name) << text << left << right << colours;
    };
    row("lines of a wizard",
        u"<PROMPT> FB,T,\"t\",\"\"\nPrivate Sub <T>()\n<IF> A THEN\n<'> note\n<ENDIF>"_s,
        u"DKKKKKKD............|............DND..|DKKD.N.KKKK|CCCCCCCC|DKKKKKD"_s);
    row("an unmatched delimiter ends with its line", u"x <Name\nx >"_s, u"..L....|..R"_s);
    row("empty lines", u"<A>\n\n<B>"_s, u"DND||DND"_s);
    row("doubled and multi-character", u"[[[[ [[NLF]]\n]]"_s, u"WWWW.DDKKKDD|RR"_s, u"[["_s,
        u"]]"_s);
    row("plain-text wizard", u"<A>\n<IF> x"_s, u"...|......"_s, QString(), QString());
}

void tst_WizardHighlighter::blocks()
{
    QFETCH(QString, text);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, colours);
    QTextDocument document(text);
    auto *highlighter = new WizardHighlighter(&document);
    highlighter->setDelimiters(left, right);
    QCOMPARE(coloursOf(&document), colours);
    QCOMPARE(document.toPlainText(), text);
}

void tst_WizardHighlighter::newDelimitersColourAgain_data()
{
    QTest::addColumn<bool>("undo"); // the document keeps an undo stack
    QTest::newRow("with undo") << true;
    QTest::newRow("without undo") << false;
}

void tst_WizardHighlighter::newDelimitersColourAgain()
{
    QFETCH(bool, undo);
    const QString text = u"<A> [[NLF]] <'>\n%B%"_s;
    QTextDocument document(text);
    document.setUndoRedoEnabled(undo);
    auto *highlighter = new WizardHighlighter(&document);
    document.setModified(false);
    const int undoSteps = document.availableUndoSteps();
    QSignalSpy changed(&document, &QTextDocument::contentsChanged);
    highlighter->setDelimiters(u"<"_s, u">"_s);
    QCOMPARE(coloursOf(&document), u"DND.........CCC|..."_s);
    highlighter->setDelimiters(u"[["_s, u"]]"_s);
    QCOMPARE(coloursOf(&document), u"....DDKKKDD....|..."_s);
    highlighter->setDelimiters(u"%"_s, u"%"_s);
    QCOMPARE(coloursOf(&document), u"...............|DND"_s);
    highlighter->setDelimiters(QString(), QString());
    QCOMPARE(coloursOf(&document), u"...............|..."_s);
    // The text is as it was, and as far as its readers know, it never changed.
    QCOMPARE(document.toPlainText(), text);
    QVERIFY(!document.isModified());
    QCOMPARE(document.availableUndoSteps(), undoSteps);
    QCOMPARE(changed.count(), 0);
}

void tst_WizardHighlighter::coloursWithoutBeingTold()
{
    QTextDocument document(u"<A> [B]"_s);
    auto *highlighter = new WizardHighlighter(&document);
    QTRY_COMPARE(coloursOf(&document), u"DND...."_s);
    QCOMPARE(highlighter->leftDelimiter(), u"<"_s);
    QCOMPARE(highlighter->rightDelimiter(), u">"_s);
}

// A line longer than two segments, with an item across the first hidden break, one across
// the second, and a line after it.
void tst_WizardHighlighter::itemAcrossTheHiddenBreak()
{
    const QString first = QString(SegmentLength - 3, u'x') + u"<Name>"_s;
    const QString second = QString(SegmentLength - 6, u'y') + u"<DATE>"_s + u" <5>"_s;
    const QString third = QString(SegmentLength - 300, u'z') + u" >"_s;
    ColouredBox box(first + second + third + u"\n<A>"_s);
    QCOMPARE(box.box.document()->blockCount(), 4); // the text box holds the line in three
    QCOMPARE(coloursOf(box.block(0)).right(4), u".DNN"_s);
    QCOMPARE(coloursOf(box.block(1)).left(6), u"NND..."_s);
    QCOMPARE(coloursOf(box.block(1)).right(5), u"..DKK"_s);
    QCOMPARE(coloursOf(box.block(2)).left(8), u"KKD.DUD."_s);
    QCOMPARE(coloursOf(box.block(2)).right(2), u".R"_s);
    QCOMPARE(coloursOf(box.block(3)), u"DND"_s);
}

// An unmatched left delimiter in the first segment of a long line takes its right one in the
// third: the whole line is coloured again, the lines around it are not.
void tst_WizardHighlighter::typingRecoloursTheWholeLongLine()
{
    const QString longLine = u"<A> <"_s + QString(3 * SegmentLength, u'n');
    ColouredBox box(u"<B>\n"_s + longLine + u"\n<C>"_s);
    const int lastOfLine = box.box.document()->blockCount() - 2;
    QVERIFY(lastOfLine >= 3);
    QCOMPARE(coloursOf(box.block(1)).left(6), u"DND.L."_s);

    box.typeAt(4 + longLine.size(), u">"_s);
    QCOMPARE(coloursOf(box.block(1)).left(6), u"DND.DN"_s);
    for (int n = 2; n < lastOfLine; ++n)
        QCOMPARE(coloursOf(box.block(n)), QString(box.block(n).length() - 1, u'N'));
    QCOMPARE(coloursOf(box.block(lastOfLine)).right(2), u"ND"_s);
    QVERIFY(!box.highlighter->coloured.contains(0));
    QVERIFY(!box.highlighter->coloured.contains(lastOfLine + 1));
    for (int n = 1; n <= lastOfLine; ++n)
        QVERIFY2(box.highlighter->coloured.value(n) > 0, qPrintable(QString::number(n)));

    QTest::keyClick(&box.box, Qt::Key_Backspace);
    QCOMPARE(coloursOf(box.block(1)).left(6), u"DND.L."_s);
    QCOMPARE(coloursOf(box.block(2)), QString(box.block(2).length() - 1, u'.'));
    QCOMPARE(boxText(box.box.document()), u"<B>\n"_s + longLine + u"\n<C>"_s);
}

// A line of more than four segments is shown plain, also once an edit makes it so; the
// lines around it keep their colours.
void tst_WizardHighlighter::aVeryLongLineIsShownPlain()
{
    const QString line = u"<A> "_s + QString(4 * SegmentLength - 8, u'n') + u" <B>"_s;
    ColouredBox box(u"<C>\n"_s + line + u"\n<D>"_s);
    QCOMPARE(coloursOf(box.block(1)).left(3), u"DND"_s);

    box.typeAt(4 + 10, u"x"_s);
    const int lastOfLine = box.box.document()->blockCount() - 2;
    for (int n = 1; n <= lastOfLine; ++n)
        QCOMPARE(coloursOf(box.block(n)), QString(box.block(n).length() - 1, u'.'));
    QCOMPARE(coloursOf(box.block(0)), u"DND"_s);
    QCOMPARE(coloursOf(box.block(lastOfLine + 1)), u"DND"_s);

    QTest::keyClick(&box.box, Qt::Key_Backspace);
    QCOMPARE(coloursOf(box.block(1)).left(3), u"DND"_s);
    QCOMPARE(coloursOf(box.block(lastOfLine)).right(3), u"DND"_s);
}

// A line held in one long block (a plain text box, or one that an edit joined) is shown
// plain beyond the same length.
void tst_WizardHighlighter::aVeryLongBlockIsShownPlain()
{
    const QString item = u"<A> "_s;
    QTextDocument document(item + QString(4 * SegmentLength - 4, u'n') + u"\n"_s + item
                           + QString(4 * SegmentLength - 3, u'n'));
    auto *highlighter = new WizardHighlighter(&document);
    highlighter->setDelimiters(u"<"_s, u">"_s);
    QCOMPARE(document.blockCount(), 2);
    QCOMPARE(coloursOf(document.firstBlock()).left(4), u"DND."_s);
    QCOMPARE(coloursOf(document.lastBlock()).left(4), u"...."_s);
}

// Typing on a line colours that line (in a long one, the blocks whose colours change) and
// nothing else.
void tst_WizardHighlighter::typingRecoloursItsLineOnly_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QList<int>>("blocks"); // of the line, those coloured again

    QTest::newRow("a left delimiter makes a name of the text after it")
        << u"a Name> b"_s << 2 << u"<"_s << u"......R.."_s << u"..DNNNND.."_s << QList<int>{0};
    QTest::newRow("a right delimiter ends an unmatched name")
        << u"x <Name y"_s << 7 << u">"_s << u"..L......"_s << u"..DNNNND.."_s << QList<int>{0};
    QTest::newRow("a comment marker")
        << u"<> a <b>"_s << 1 << u"'"_s << u"DD...DND"_s << u"CCCCCCCCC"_s << QList<int>{0};
    const QString filler(SegmentLength, u'f');
    QTest::newRow("text in the middle segment of a long line")
        << (u"<A>"_s + filler + filler + filler) << int(SegmentLength + 100) << u"x"_s << u"DND"_s
        << u"DND"_s << QList<int>{1};
}

void tst_WizardHighlighter::typingRecoloursItsLineOnly()
{
    QFETCH(QString, line);
    QFETCH(int, at);
    QFETCH(QString, keys);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QList<int>, blocks);
    QStringList lines(40, u"<Name> a > b <c"_s);
    const int lineAt = 20;
    lines[lineAt] = line;
    ColouredBox box(lines.join(u'\n'));
    const int first = lineAt; // the block the line starts in: one block a line before it
    QCOMPARE(coloursOf(box.block(first)).left(before.size()), before);
    qsizetype position = 0;
    for (int i = 0; i < lineAt; ++i)
        position += lines.at(i).size() + 1;

    box.typeAt(position + at, keys);
    QCOMPARE(coloursOf(box.block(first)).left(after.size()), after);
    QList<int> coloured = box.highlighter->coloured.keys();
    std::sort(coloured.begin(), coloured.end());
    QList<int> expected;
    for (int n : std::as_const(blocks))
        expected.append(first + n);
    QCOMPARE(coloured, expected);
    QCOMPARE(coloursOf(box.block(first - 1)), u"DNNNND...R...L."_s);
}

QTEST_MAIN(tst_WizardHighlighter)
#include "tst_wizardhighlighter.moc"
