// The development window's rules that need no window: the list of recent wizards, where the
// controls go when the window changes size, and what Clear and the prompt insertion take from
// the stored text.

#include "editor/developmentlayout.h"
#include "editor/edittext.h"
#include "editor/recentwizards.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The data tables carry these types through QVariant in addColumn and QFETCH, so they are declared
// here, in the global namespace and ahead of their first use.
Q_DECLARE_METATYPE(RecentWizards)
Q_DECLARE_METATYPE(DevelopmentMeasures)
Q_DECLARE_METATYPE(DevelopmentLayout)

namespace {

// Fills the list from its front and leaves the remaining entries empty. The index is not checked,
// so a caller passes no more entries than the list holds.
RecentWizards list(std::initializer_list<QString> entries)
{
    RecentWizards l;
    size_t i = 0;
    for (const QString &e : entries)
        l[i++] = e;
    return l;
}

// Keeps the empty entries, so an expected list must name all four places, with {} for an empty
// one.
QStringList entries(const RecentWizards &l)
{
    return QStringList(l.begin(), l.end());
}

// The design's window: 7800 wide, 4095 high below a menu bar of 300 twips.
DevelopmentMeasures design(bool toolbar = true, bool status = true)
{
    DevelopmentMeasures m;
    m.windowWidth = 7800;
    m.windowHeight = 4095;
    m.widthAllowance = 0;
    m.topAllowance = 300;
    m.toolbarVisible = toolbar;
    m.frameHeight = 585;
    m.statusVisible = status;
    m.statusHeight = 255;
    m.insOvrWidth = 480;
    return m;
}

} // namespace

class tst_DevelopmentRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recentList_data();
    void recentList();
    void recentCaptions_data();
    void recentCaptions();
    void layout_data();
    void layout();
    void clearTakes_data();
    void clearTakes();
    void lineStartOfCaret_data();
    void lineStartOfCaret();
};

void tst_DevelopmentRules::recentList_data()
{
    QTest::addColumn<RecentWizards>("before");
    QTest::addColumn<QString>("newFile");
    QTest::addColumn<QStringList>("after");

    // The paths differ in more than letter case, so each counts as a wizard of its own.
    const QString a = u"Catalog\\Forms\\About"_s;
    const QString b = u"Catalog\\Tools\\Header"_s;
    const QString c = u"Catalog\\Readme"_s;
    const QString d = u"Catalog\\Modules\\Class"_s;
    const QString e = u"Catalog\\Modules\\Standard"_s;
    QTest::newRow("the first wizard of an empty list")
        << list({}) << a << QStringList{a, {}, {}, {}};
    QTest::newRow("a new wizard goes first, the others move down")
        << list({a, b}) << c << QStringList{c, a, b, {}};
    QTest::newRow("a fifth wizard pushes the last one out")
        << list({a, b, c, d}) << e << QStringList{e, a, b, c};
    // c leaves its old third place, a and b move down into the gap, and the fourth place stays
    // empty.
    QTest::newRow("a wizard opened again moves to the top, once")
        << list({a, b, c}) << c << QStringList{c, a, b, {}};
    // The new spelling wins: the stored upper-case entry goes, and b stands first as it was just
    // passed in.
    QTest::newRow("letter case does not make another entry")
        << list({a, b.toUpper(), c}) << b << QStringList{b, a, c, {}};
    QTest::newRow("the blank of the root's name is dropped")
        << list({a}) << u" Catalog\\Readme"_s << QStringList{c, a, {}, {}};
    QTest::newRow("an empty text changes nothing")
        << list({a, b}) << QString() << QStringList{a, b, {}, {}};
    QTest::newRow("blanks alone change nothing")
        << list({a, b}) << u"   "_s << QStringList{a, b, {}, {}};
    // The empty entry moves along with its neighbours: {a, "", c, ""} becomes {d, a, "", c}, and
    // only the empty last entry drops out.
    QTest::newRow("a gap in a stored list stays where it was")
        << list({a, {}, c}) << d << QStringList{d, a, {}, c};
}

void tst_DevelopmentRules::recentList()
{
    QFETCH(RecentWizards, before);
    QFETCH(QString, newFile);
    QFETCH(QStringList, after);
    QCOMPARE(entries(withRecentWizard(before, newFile)), after);
}

void tst_DevelopmentRules::recentCaptions_data()
{
    QTest::addColumn<RecentWizards>("recent");
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("none") << list({}) << QStringList();
    QTest::newRow("two, each with its digit as access key")
        << list({u"Catalog\\A"_s, u"Catalog\\B"_s})
        << QStringList{u"&1. Catalog\\A"_s, u"&2. Catalog\\B"_s};
    QTest::newRow("four") << list({u"W"_s, u"X"_s, u"Y"_s, u"Z"_s})
                          << QStringList{u"&1. W"_s, u"&2. X"_s, u"&3. Y"_s, u"&4. Z"_s};
    // Y is stored in the third place but gets no caption, since the captions stop at the first
    // empty entry.
    QTest::newRow("an empty entry ends the list")
        << list({u"W"_s, {}, u"Y"_s}) << QStringList{u"&1. W"_s};
    // Qt reads a single & in a menu text as the mark of the access key, so one that belongs to the
    // name has to be doubled.
    QTest::newRow("an & of a name shows as itself")
        << list({u"Catalog\\Save & Load"_s}) << QStringList{u"&1. Catalog\\Save && Load"_s};
}

void tst_DevelopmentRules::recentCaptions()
{
    QFETCH(RecentWizards, recent);
    QFETCH(QStringList, captions);
    QCOMPARE(recentWizardCaptions(recent), captions);
}

void tst_DevelopmentRules::layout_data()
{
    QTest::addColumn<DevelopmentMeasures>("measures");
    // text top, width, height; frame width; status top, width; label left
    QTest::addColumn<QList<int>>("expected");

    // Usable height: 4095 - 300 = 3795; less the frame 3210; less the status bar 2955.
    QTest::newRow("toolbar and status bar shown")
        << design() << QList<int>{585, 7800, 2955, 7800, 3540, 7320, 7320};
    // 3795 less the status bar's 255 leaves 3540 for the text; the status bar still starts at
    // 3540, because the text now begins at 0.
    QTest::newRow("without the toolbar the text starts at the top")
        << design(false, true) << QList<int>{0, 7800, 3540, 0, 3540, 7320, 7320};
    // A hidden status bar reports 0 for its top, its width and its label, not the place it would
    // have had.
    QTest::newRow("without the status bar the text takes its height")
        << design(true, false) << QList<int>{585, 7800, 3210, 7800, 0, 0, 0};
    QTest::newRow("neither") << design(false, false) << QList<int>{0, 7800, 3795, 0, 0, 0, 0};
    DevelopmentMeasures allowance = design();
    allowance.widthAllowance = 60;
    // 7800 - 60 = 7740 for the text and the frame, and 7740 - 480 = 7260 for the status text and
    // the label's left edge.
    QTest::newRow("the width allowance is kept free at the right")
        << allowance << QList<int>{585, 7740, 2955, 7740, 3540, 7260, 7260};
    DevelopmentMeasures tiny = design();
    tiny.windowWidth = 300;
    tiny.windowHeight = 900;
    // The height left is 900 - 300 - 585 - 255 = -240, which becomes 0, so the status bar sits
    // right below the frame at 585. The status width, 300 - 480 = -180, becomes 0 too.
    QTest::newRow("a window too small for its controls gives no negative size")
        << tiny << QList<int>{585, 300, 0, 300, 585, 0, 0};
}

void tst_DevelopmentRules::layout()
{
    QFETCH(DevelopmentMeasures, measures);
    QFETCH(QList<int>, expected);
    const DevelopmentLayout l = layoutDevelopmentWindow(measures);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((QList<int>{l.textTop, l.textWidth, l.textHeight, l.frameWidth, l.statusTop,
                         l.statusWidth, l.insOvrLeft}),
             expected);
    // The toolbar's width is checked only while it is shown; the test lays down nothing about it
    // when hidden.
    if (measures.toolbarVisible)
        QCOMPARE(l.toolbarWidth, l.frameWidth);
}

void tst_DevelopmentRules::clearTakes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");

    QTest::newRow("a letter") << u"ab\r\ncd"_s << 1 << 1 << 1;
    // Offset 2 is the carriage return and 3 its line feed; taking just one of them would leave
    // half a line break in the stored text.
    QTest::newRow("a line break: the pair") << u"ab\r\ncd"_s << 2 << 2 << 2;
    QTest::newRow("the first letter of the next line") << u"ab\r\ncd"_s << 4 << 4 << 1;
    QTest::newRow("a tab") << u"\tx"_s << 0 << 0 << 1;
    QTest::newRow("the end: nothing") << u"ab"_s << 2 << 2 << 0;
    QTest::newRow("an empty text: nothing") << QString() << 0 << 0 << 0;
    QTest::newRow("a carriage return alone is one character") << u"a\rb"_s << 1 << 1 << 1;
    QTest::newRow("a carriage return at the very end") << u"a\r"_s << 1 << 1 << 1;
    // A caret of 9 in a text of two characters is brought back to 2, with nothing left to take.
    QTest::newRow("a caret past the end") << u"ab"_s << 9 << 2 << 0;
}

void tst_DevelopmentRules::clearTakes()
{
    QFETCH(QString, stored);
    QFETCH(int, caret);
    QFETCH(int, start);
    QFETCH(int, length);
    const TextRange r = clearRange(stored, caret);
    QCOMPARE(r.start, start);
    QCOMPARE(r.length, length);
}

void tst_DevelopmentRules::lineStartOfCaret_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("start");

    // The lines start at 0, 5, 10 and 12, since each line break counts as two characters; the
    // text's size is 16.
    const QString text = u"one\r\ntwo\r\n\r\nfour"_s;
    QTest::newRow("the start of the text") << text << 0 << 0;
    QTest::newRow("inside the first line") << text << 1 << 0;
    QTest::newRow("the end of the first line") << text << 3 << 0;
    QTest::newRow("the start of the second line") << text << 5 << 5;
    QTest::newRow("inside the second line") << text << 7 << 5;
    // The character at 10 is the empty line's own carriage return, so the search must stop at the
    // break before the caret and not step over it.
    QTest::newRow("an empty line") << text << 10 << 10;
    QTest::newRow("the end of the text") << text << int(text.size()) << 12;
}

void tst_DevelopmentRules::lineStartOfCaret()
{
    QFETCH(QString, stored);
    QFETCH(int, caret);
    QFETCH(int, start);
    QCOMPARE(lineStart(stored, caret), start);
}

// The rules are plain functions on values, so the test runs without an application object.
QTEST_APPLESS_MAIN(tst_DevelopmentRules)
#include "tst_developmentrules.moc"
