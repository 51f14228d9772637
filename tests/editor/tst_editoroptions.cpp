// The checks and the store of the editor's settings dialog, without the dialog: each refused
// entry with its message and the box it names, and what an accepted one stores.

#include "editor/editoroptions.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

// Turns settings into the dialog's texts, alters those texts, and compares what checkOptions
// reports and what storeOptions writes back. The rows of checks_data hold functions, not entries:
// checks() builds valid entries from default settings with optionsEntries, lets the row change
// them and then checks them, so a row states only what differs. The metatype declarations let
// OptionsBox and those functions travel as test columns through QFETCH. store() starts from
// hand-written entries instead, to follow untidy but accepted texts into an EditorSettings.
Q_DECLARE_METATYPE(OptionsBox)
Q_DECLARE_METATYPE(std::function<void(OptionsEntries &)>)

using Change = std::function<void(OptionsEntries &)>;

class tst_EditorOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesOfTheSettings();
    void checks_data();
    void checks();
    void store();
};

void tst_EditorOptions::entriesOfTheSettings()
{
    EditorSettings s;
    s.tabWidth = 8;
    // The entries hold both arrays in one list: indexes 0 to 3 are the portrait margins, 4 to 7
    // the landscape ones.
    s.portraitMargins = {0.5, 1, 1.25, 0};
    // A value this small shows that margins are written out in plain decimals: 0.0000001 must not
    // become 1e-07.
    s.landscapeMargins = {0.75, 0, 0, 0.0000001};
    s.leftDelimiter = u"{{"_s;
    s.rightDelimiter = u"}}"_s;
    s.dateFormat = u"dd.mm.yy"_s;
    s.printHeader = 0;
    s.printFooter = 1;
    const OptionsEntries e = optionsEntries(s);
    QCOMPARE(e.tabWidth, u"8"_s);
    const std::array<QString, 8> margins
        = {u"0.5"_s, u"1"_s, u"1.25"_s, u"0"_s, u"0.75"_s, u"0"_s, u"0"_s, u"0.0000001"_s};
    QCOMPARE(e.margins, margins);
    QCOMPARE(e.leftDelimiter, u"{{"_s);
    QCOMPARE(e.rightDelimiter, u"}}"_s);
    QCOMPARE(e.dateFormat, u"dd.mm.yy"_s);
    QVERIFY(!e.printHeader);
    QVERIFY(e.printFooter);
    // What the dialog starts with passes its own checks.
    QVERIFY(checkOptions(e).passed());
}

void tst_EditorOptions::checks_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<OptionsBox>("box");
    QTest::addColumn<int>("margin");
    const QString margins = u"All print margins must be numerics."_s;
    const QString numeric = u"Tab width must be a numeric."_s;
    const QString integer = u"Tab width must be an integer."_s;
    const QString needRight
        = u"If you enter a left delimiter you must also enter a right delimiter."_s;
    const QString needLeft
        = u"If you enter a right delimiter you must also enter a left delimiter."_s;
    // The margin index is compared only when the box is Margin, so -1 here just fills the column.
    QTest::newRow("as they are") << Change([](OptionsEntries &) {}) << QString() << OptionsBox::None
                                 << -1;
    QTest::newRow("letters in a landscape margin, the rest correct")
        << Change([](OptionsEntries &e) { e.margins[6] = u"one"_s; }) << margins
        << OptionsBox::Margin << 6;
    // Indexes 5 and 2 both fail, and the lower one is reported although it was changed last. An
    // empty margin counts as not numeric.
    QTest::newRow("the first margin that fails has the focus") << Change([](OptionsEntries &e) {
        e.margins[5] = u"x"_s;
        e.margins[2] = u""_s;
    }) << margins << OptionsBox::Margin << 2;
    // Both entries are wrong, so the message shows which check runs first. A decimal comma is
    // refused.
    QTest::newRow("margins before the tab width") << Change([](OptionsEntries &e) {
        e.margins[7] = u"1,5"_s;
        e.tabWidth = u"wide"_s;
    }) << margins << OptionsBox::Margin << 7;
    QTest::newRow("decimal and signed margins") << Change([](OptionsEntries &e) {
        e.margins[0] = u" .5 "_s;
        e.margins[1] = u"-0.25"_s;
    }) << QString() << OptionsBox::None << -1;
    QTest::newRow("tab width not a number")
        << Change([](OptionsEntries &e) { e.tabWidth = u"4 spaces"_s; }) << numeric
        << OptionsBox::TabWidth << -1;
    QTest::newRow("tab width empty") << Change([](OptionsEntries &e) { e.tabWidth.clear(); })
                                     << numeric << OptionsBox::TabWidth << -1;
    QTest::newRow("tab width 4.0 is whole")
        << Change([](OptionsEntries &e) { e.tabWidth = u"4.0"_s; }) << QString() << OptionsBox::None
        << -1;
    QTest::newRow("tab width 4.5") << Change([](OptionsEntries &e) { e.tabWidth = u"4.5"_s; })
                                   << integer << OptionsBox::TabWidth << -1;
    // 40000 is a whole number but exceeds 32767, the largest qint16, so it gets the integer
    // message and not the numeric one.
    QTest::newRow("tab width past a 16-bit number")
        << Change([](OptionsEntries &e) { e.tabWidth = u"40000"_s; }) << integer
        << OptionsBox::TabWidth << -1;
    // The cleared right delimiter would be refused too, but the tab width is checked earlier.
    QTest::newRow("tab width before the delimiters") << Change([](OptionsEntries &e) {
        e.tabWidth = u"2.5"_s;
        e.rightDelimiter.clear();
    }) << integer << OptionsBox::TabWidth << -1;
    // Blanks alone count as no delimiter. The box named is the one still to be filled in, not the
    // one that has text.
    QTest::newRow("a left delimiter alone")
        << Change([](OptionsEntries &e) { e.rightDelimiter = u"   "_s; }) << needRight
        << OptionsBox::RightDelimiter << -1;
    QTest::newRow("a right delimiter alone")
        << Change([](OptionsEntries &e) { e.leftDelimiter.clear(); }) << needLeft
        << OptionsBox::LeftDelimiter << -1;
    QTest::newRow("no delimiters at all") << Change([](OptionsEntries &e) {
        e.leftDelimiter = u" "_s;
        e.rightDelimiter.clear();
    }) << QString() << OptionsBox::None << -1;
    QTest::newRow("delimiters of eight characters") << Change([](OptionsEntries &e) {
        e.leftDelimiter = u"<<<<<<<<"_s;
        e.rightDelimiter = u">>>>>>>>"_s;
    }) << QString() << OptionsBox::None << -1;
}

void tst_EditorOptions::checks()
{
    QFETCH(Change, change);
    QFETCH(QString, message);
    QFETCH(OptionsBox, box);
    QFETCH(int, margin);
    // The default settings must pass the checks, or every row would fail for a reason of its own;
    // the first row proves that they do.
    OptionsEntries e = optionsEntries(EditorSettings{});
    change(e);
    const OptionsCheck check = checkOptions(e);
    QCOMPARE(check.message, message);
    QCOMPARE(check.box, box);
    QCOMPARE(check.passed(), message.isEmpty());
    if (box == OptionsBox::Margin)
        QCOMPARE(check.margin, margin);
}

void tst_EditorOptions::store()
{
    OptionsEntries e;
    // The first four texts go to portrait and the last four to landscape; " 3 " must lose its
    // blanks and -1 must keep its sign.
    e.margins = {u"0.5"_s, u"1"_s, u"1.5"_s, u"2"_s, u"0.25"_s, u" 3 "_s, u"-1"_s, u"0"_s};
    // Accepted as whole despite the blanks and the decimal point, and stored as the number 8.
    e.tabWidth = u" 8.0 "_s;
    e.leftDelimiter = u"  [[ "_s;
    e.rightDelimiter = u" ]]"_s;
    e.dateFormat = u" yyyy-mm-dd  "_s;
    e.printHeader = false;
    e.printFooter = true;
    QVERIFY(checkOptions(e).passed());
    EditorSettings s;
    s.fontName = u"Courier"_s;
    storeOptions(e, s);
    QCOMPARE(s.tabWidth, qint16(8));
    QCOMPARE(s.portraitMargins, (std::array<double, 4>{0.5, 1, 1.5, 2}));
    QCOMPARE(s.landscapeMargins, (std::array<double, 4>{0.25, 3, -1, 0}));
    QCOMPARE(s.leftDelimiter, u"[["_s);
    QCOMPARE(s.rightDelimiter, u"]]"_s);
    QCOMPARE(s.dateFormat, u"yyyy-mm-dd"_s);
    QCOMPARE(s.printHeader, qint16(0));
    QCOMPARE(s.printFooter, qint16(1));
    QCOMPARE(s.fontName, u"Courier"_s); // what the dialog does not edit stays
}

QTEST_APPLESS_MAIN(tst_EditorOptions)
#include "tst_editoroptions.moc"
