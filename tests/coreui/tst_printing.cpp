/*
 * Checks how text is laid out on printed pages: wrapping, header and footer, page breaks and
 * margins. Most tests print to Recorder, a surface with fixed measures that notes each text drawn,
 * so the expected results can be worked out by hand. PageSetup comes first and fills the
 * PageLayout that PageHeader, PrintWrapped and PageFooter then share, and print() runs the four in
 * that order. The last test sends the same calls through a painter into a PDF file.
 */
#include "core/ui/pageprinter.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A page 6000 twips wide and 3000 high on which every character is 100 twips wide and a line
// 200 high; it records what is printed where.
class Recorder : public PrintSurface
{
public:
    struct Item
    {
        // Taken from the page counter at the moment of drawing, so a text printed after newPage
        // belongs to the next page.
        int page;
        double x;
        double y;
        QString text;
        bool bold;
        bool underline;
    };
    QList<Item> items;
    int page = 1;
    // Only the reported orientation changes with this flag; the page size stays 6000 by 3000, so
    // the margin test sees nothing but the choice of margins.
    bool upright = true;

    QSizeF pageSize() const override { return QSizeF(6000, 3000); }
    bool portrait() const override { return upright; }
    double textWidth(const QString &text, const QFont &) const override
    {
        return 100.0 * text.size();
    }
    double textHeight(const QString &, const QFont &) const override { return 200; }
    void drawText(double x, double y, const QString &text, const QFont &font) override
    {
        // Blank texts are left out, so an empty line in the source leaves no entry.
        if (!text.trimmed().isEmpty())
            items.append({page, x, y, text, font.bold(), font.underline()});
    }
    void newPage() override { ++page; }

    // The body lines: texts printed at the left margin.
    QStringList lines(double left = 0) const
    {
        QStringList out;
        for (const Item &i : items) {
            // The bold header and the page number are sifted out here. The positions are compared
            // exactly, so `left` has to be the very value the printer draws at.
            if (i.x == left && !i.text.startsWith(u"Page# "_s) && !i.bold)
                out.append(i.text);
        }
        return out;
    }
};

// The margins keep the defaults of PrintOptions; marginsByOrientation sets its own.
PrintOptions options(int header, int footer)
{
    PrintOptions o;
    o.printHeader = header;
    o.printFooter = footer;
    return o;
}

// A single PageFooter call closes the last page; the footers of earlier pages have to come from
// PrintWrapped when it turns the page.
QList<Recorder::Item> print(Recorder &recorder, const QString &text, const PrintOptions &o)
{
    PagePrinter printer(recorder);
    PageLayout layout;
    PageSetup(layout, printer, u"Title"_s, o);
    PageHeader(layout, printer, o);
    PrintWrapped(layout, printer, text, o);
    PageFooter(layout, printer, o);
    return recorder.items;
}

} // namespace

class tst_Printing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrapping_data();
    void wrapping();
    void headerAndFooter_data();
    void headerAndFooter();
    void pageBreaks();
    void marginsByOrientation_data();
    void marginsByOrientation();
    void printsIntoAPdf();
};

void tst_Printing::wrapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines"); // 60 characters fit a line

    const QString sixty = u"x"_s.repeated(60);
    QTest::newRow("lines that fit")
        << u"first line\r\nsecond"_s << QStringList{u"first line"_s, u"second"_s};
    QTest::newRow("lone line feeds break lines too")
        << u"one\ntwo"_s << QStringList{u"one"_s, u"two"_s};
    QTest::newRow("an empty line") << u"a\r\n\r\nb"_s << QStringList{u"a"_s, u"b"_s};
    // The text has 4 + 13 * 5 = 69 characters. Eleven words end at 59 and the twelfth would pass
    // 60, so the cut falls after 59 and the other two words follow, indented by the same four
    // blanks.
    QTest::newRow("cut after the last blank that fits")
        << (u"    "_s + u"word "_s.repeated(13))
        << QStringList{u"    "_s + u"word "_s.repeated(11), u"    word word "_s};
    // The comma is character 56 and the ten letters after it would reach 66, so the line ends
    // right after the comma.
    QTest::newRow("cut after punctuation")
        << (u"a"_s.repeated(55) + u",bbbbbbbbbb"_s)
        << QStringList{u"a"_s.repeated(55) + u","_s, u"bbbbbbbbbb"_s};
    // With 63 characters and nowhere to break, the cut falls at the full width of 60.
    QTest::newRow("a word longer than the width is cut")
        << (sixty + u"yyy"_s) << QStringList{sixty, u"yyy"_s};
    const QString deep = u" "_s.repeated(40);
    // A cut after the last blank would print 40 blanks and leave the word, indented by 40 again,
    // for ever. It is cut at 60 instead: 20 letters now, and 20 more behind the repeated
    // indentation.
    QTest::newRow("a deep indentation before a long word still makes progress")
        << (deep + u"x"_s.repeated(40))
        << QStringList{deep + u"x"_s.repeated(20), deep + u"x"_s.repeated(20)};
    // 4 + 18 * 3 = 58 characters fit; the nineteenth "ab " would end at 61.
    QTest::newRow("tabs indent the continuation") // a tab prints as four blanks
        << (u"\t"_s + u"ab "_s.repeated(25))
        << QStringList{u"    "_s + u"ab "_s.repeated(18), u"    "_s + u"ab "_s.repeated(7)};
    // Lines far longer than a printed line are cut in turn all the same.
    QStringList words(33, u"word "_s.repeated(12));
    // Twelve words of five characters fill a line, so 400 words make 33 full lines (396 words) and
    // one of 4.
    words.append(u"word "_s.repeated(4));
    QTest::newRow("a long line of words") << u"word "_s.repeated(400) << words;
    // 1000 = 16 * 60 + 40.
    QStringList cut(16, sixty);
    cut.append(u"x"_s.repeated(40));
    QTest::newRow("a long word") << u"x"_s.repeated(1000) << cut;
    // 700 = 11 * 60 + 40. The text after the line break must start a line of its own, not fill up
    // the one with 40.
    QStringList before(11, sixty);
    before << u"x"_s.repeated(40) << u"end"_s;
    QTest::newRow("a long word, then a line") << (u"x"_s.repeated(700) + u"\r\nend"_s) << before;
}

void tst_Printing::wrapping()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    Recorder recorder;
    // Printed without header and footer, so that the recorded items are body text alone.
    print(recorder, text, options(0, 0));
    QCOMPARE(recorder.lines(), lines);
}

void tst_Printing::headerAndFooter_data()
{
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("footer");

    QTest::newRow("both") << 1 << 1;
    QTest::newRow("no header") << 0 << 1;
    QTest::newRow("no footer") << 1 << 0;
}

void tst_Printing::headerAndFooter()
{
    QFETCH(int, header);
    QFETCH(int, footer);
    Recorder recorder;
    print(recorder, u"body"_s, options(header, footer));
    bool title = false, page = false, product = false;
    // No expected position is negative, so a body that was never printed fails the last
    // comparison.
    double bodyY = -1;
    for (const auto &i : recorder.items) {
        if (i.text == u"Title"_s) {
            title = true;
            QVERIFY(i.bold && i.underline);
            // "Title" has five characters and is 500 wide, which puts it at x 2750.
            QCOMPARE(i.x, (6000 - 500) / 2.0); // centred
        }
        page = page || i.text == u"Page# 1"_s;
        product = product || i.text == u"Quorvane Tesselo 97"_s;
        if (i.text == u"body"_s)
            bodyY = i.y;
    }
    QCOMPARE(title, header == 1);
    QCOMPARE(page, footer == 1);
    QCOMPARE(product, footer == 1);
    QCOMPARE(bodyY, header == 1 ? 200.0 + 2 * 200 : 0.0); // below the title and two lines
}

void tst_Printing::pageBreaks()
{
    Recorder recorder;
    QStringList many;
    for (int i = 1; i <= 30; ++i)
        many.append(u"line %1"_s.arg(i));
    print(recorder, many.join(u"\r\n"_s), options(1, 1));
    // 3000 high, 200 a line: title and two lines at the top, three lines for the footer: ten
    // body lines a page.
    QCOMPARE(recorder.page, 3);
    int pagesWithFooter = 0;
    for (const auto &i : recorder.items) {
        if (i.text.startsWith(u"Page# "_s)) {
            ++pagesWithFooter;
            // Compares the printed number with the recorder's own count, so a footer drawn after
            // the page was turned would be found out.
            QCOMPARE(i.text, u"Page# %1"_s.arg(i.page));
        }
    }
    QCOMPARE(pagesWithFooter, 3);
    // Shows that no line is dropped or printed twice where a page ends.
    QCOMPARE(recorder.lines().size(), 30);
    for (const auto &i : recorder.items) {
        // The header takes 600, so the first body line stands at 600 and the tenth at 600 + 9 *
        // 200 = 2400.
        if (i.text.startsWith(u"line"_s))
            QVERIFY(i.y >= 600 && i.y <= 2400);
    }
}

void tst_Printing::marginsByOrientation_data()
{
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<double>("left"); // twips
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");

    // Margins are given in inches and laid out in twips, 1440 to the inch: 0.5 becomes 720 and
    // 0.25 becomes 360.
    QTest::newRow("portrait") << true << 1440.0 << 720.0 << 360.0 << 720.0;
    QTest::newRow("landscape") << false << 2880.0 << 1440.0 << 720.0 << 1080.0;
}

void tst_Printing::marginsByOrientation()
{
    QFETCH(bool, portrait);
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, top);
    QFETCH(double, bottom);
    Recorder recorder;
    recorder.upright = portrait;
    PagePrinter printer(recorder);
    PrintOptions o = options(0, 0);
    // In the order left, right, top, bottom. The two sets differ in all four values, so picking
    // the wrong one shows in each comparison.
    o.portraitMargins = {1, 0.5, 0.25, 0.5};
    o.landscapeMargins = {2, 1, 0.5, 0.75};
    PageLayout layout;
    PageSetup(layout, printer, u"T"_s, o);
    QCOMPARE(layout.Left, left);
    // Portrait gives 6000 - 1440 - 720 = 3840 and landscape 6000 - 2880 - 1440 = 1680.
    QCOMPARE(layout.Width, 6000 - left - right);
    QCOMPARE(layout.Top, top);
    QCOMPARE(layout.Height, 3000 - top - bottom);
    QCOMPARE(layout.LineHeight, 200.0);
    // One line is held back at the bottom: in portrait 360 + 1920 - 200 = 2080.
    QCOMPARE(layout.BodyBottom, layout.Top + layout.Height - 200);
}

void tst_Printing::printsIntoAPdf()
{
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(u"out.pdf"_s));
    {
        // The inner block ends the painter before the size is checked below; the PDF is completed
        // only when painting ends.
        QPainter painter(&pdf);
        PainterSurface surface(pdf, painter);
        PagePrinter printer(surface);
        // Chosen before PageSetup, which fixes the line height for the whole print.
        printer.Font = QFont(u"Sans"_s, 10);
        PageLayout layout;
        const PrintOptions o = options(1, 1);
        PageSetup(layout, printer, u"Results"_s, o);
        // An A4 page is about 11906 twips wide but only 595 points, so a width in the wrong unit
        // fails here.
        QVERIFY(layout.Width > 10000); // an A4 or Letter page, in twips
        PageHeader(layout, printer, o);
        PrintWrapped(layout, printer, u"Sub Main()\r\n    MsgBox \"Hi\"\r\nEnd Sub"_s, o);
        PageFooter(layout, printer, o);
    }
    QVERIFY(QFileInfo(dir.filePath(u"out.pdf"_s)).size() > 500);
}

QTEST_MAIN(tst_Printing)
#include "tst_printing.moc"
