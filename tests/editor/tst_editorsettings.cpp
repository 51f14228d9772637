// The editor's settings in section "Wizard" of a private settings store: what a missing or
// unreadable key reads as, what the settings save writes and in which order, and that what it
// writes reads back.

#include "support/testcatalog.h"

#include "core/appinit.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "editor/editorsettings.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Tests that saving and reading the editor's settings agree on keys, fallbacks and text forms. A
// test first makes a PrivateConfigHome, then puts keys in the store if it needs them, and only
// then reads, mostly by constructing a Read. Results are compared as text: field() turns a named
// field of a Read into a string, so one data table can cover strings, numbers and flags, while
// stored() and storedKeys() look at what was written.
const QString Section = u"Wizard"_s;

// The numbers all differ, and bold differs from italic, so a reader that mixed up two of them
// would fail missingKeys. The data tables repeat these values as literals, so a change here has to
// be made there too.
EditorDesign design()
{
    EditorDesign d;
    d.fontName = u"Design Mono"_s;
    d.fontSize = 9;
    d.fontBold = false;
    d.fontItalic = true;
    d.formWidth = 7800;
    d.formHeight = 4095;
    d.formLeft = 1335;
    d.formTop = 2520;
    return d;
}

// The constructor does the reading, so the private store and the keys a test needs must be in
// place before a Read is declared. Seeing what was saved afterwards takes a second Read, as in
// saveReadsBack.
struct Read
{
    EditorSettings settings;
    EditorWindowSettings window;
    Read() { readEditorSettings(settings, window, design()); }
};

// The keys of section Wizard in the order the file holds them.
QStringList storedKeys()
{
    QStringList keys;
    for (const auto &entry : IniFile::readSection(settingsFile(appKey()), Section))
        keys.append(entry.first);
    return keys;
}

QString stored(const QString &key)
{
    // The default text tells an absent key from one stored with an empty value.
    return getSetting(appKey(), Section, key, u"<missing>"_s);
}

} // namespace

// Qt Test pairs each _data slot with the test of the same name and runs that test once per row, so
// the two names must change together.
class tst_EditorSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingKeys_data();
    void missingKeys();
    void unreadableValues_data();
    void unreadableValues();
    void negativePlaceReadsAsZero_data();
    void negativePlaceReadsAsZero();
    void saveWritesEveryKeyInOrder();
    void saveReadsBack();
    void windowState_data();
    void windowState();
    void formWindowStateRead_data();
    void formWindowStateRead();
};

void tst_EditorSettings::missingKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    QTest::newRow("font name: the design's") << u"fontName"_s << u"Design Mono"_s;
    QTest::newRow("font size: the design's") << u"fontSize"_s << u"9"_s;
    QTest::newRow("bold: the design's") << u"fontBold"_s << u"0"_s;
    QTest::newRow("italic: the design's") << u"fontItalic"_s << u"1"_s;
    QTest::newRow("width: the design's") << u"formWidth"_s << u"7800"_s;
    QTest::newRow("height: the design's") << u"formHeight"_s << u"4095"_s;
    QTest::newRow("left: the design's") << u"formLeft"_s << u"1335"_s;
    QTest::newRow("top: the design's") << u"formTop"_s << u"2520"_s;
    // design() sets none of the values from here on; they are the fallbacks readEditorSettings
    // gives by itself.
    QTest::newRow("tab width 4") << u"tabWidth"_s << u"4"_s;
    // Four landscape margins, then four portrait ones, in the order field() joins them.
    QTest::newRow("margins 0") << u"margins"_s << u"0 0 0 0 0 0 0 0"_s;
    QTest::newRow("left delimiter <") << u"leftDelimiter"_s << u"<"_s;
    QTest::newRow("right delimiter >") << u"rightDelimiter"_s << u">"_s;
    QTest::newRow("header printed") << u"printHeader"_s << u"1"_s;
    QTest::newRow("footer printed") << u"printFooter"_s << u"1"_s;
    QTest::newRow("date format") << u"dateFormat"_s << u"mm/dd/yyyy"_s;
    QTest::newRow("toolbar shown") << u"showToolBar"_s << u"1"_s;
    QTest::newRow("status bar shown") << u"showStatusBar"_s << u"1"_s;
    // Four empty entries joined by a bar leave three bars.
    QTest::newRow("no recent wizards") << u"lastFour"_s << u"|||"_s;
}

static QString field(const Read &r, const QString &name)
{
    const EditorSettings &s = r.settings;
    // Flags go through QString::number and come out as 0 or 1, not as the True and False of the
    // store.
    const QHash<QString, QString> fields{
        {u"fontName"_s, s.fontName},
        {u"fontSize"_s, QString::number(s.fontSize)},
        {u"fontBold"_s, QString::number(s.fontBold)},
        {u"fontItalic"_s, QString::number(s.fontItalic)},
        {u"formWidth"_s, QString::number(s.formWidth)},
        {u"formHeight"_s, QString::number(s.formHeight)},
        {u"formLeft"_s, QString::number(s.formLeft)},
        {u"formTop"_s, QString::number(s.formTop)},
        {u"tabWidth"_s, QString::number(s.tabWidth)},
        {u"leftDelimiter"_s, s.leftDelimiter},
        {u"rightDelimiter"_s, s.rightDelimiter},
        {u"printHeader"_s, QString::number(s.printHeader)},
        {u"printFooter"_s, QString::number(s.printFooter)},
        {u"dateFormat"_s, s.dateFormat},
        {u"showToolBar"_s, QString::number(r.window.showToolBar)},
        {u"showStatusBar"_s, QString::number(r.window.showStatusBar)},
        {u"lastFour"_s, QStringList(r.window.lastFour.begin(), r.window.lastFour.end()).join(u'|')},
    };
    if (name == u"margins") {
        QStringList m;
        // The default number format drops trailing zeros, so 0.5 gives "0.5" and a margin of 1
        // gives "1".
        for (double v : s.landscapeMargins)
            m.append(QString::number(v));
        for (double v : s.portraitMargins)
            m.append(QString::number(v));
        return m.join(u' ');
    }
    // No row expects this text, so a misspelt field name fails its row.
    return fields.value(name, u"<no field>"_s);
}

void tst_EditorSettings::missingKeys()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    PrivateConfigHome home;
    const Read r;
    // The fetched variable hides the function of the same name, hence the leading colons.
    QCOMPARE(::field(r, field), value);
}

void tst_EditorSettings::unreadableValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    QTest::newRow("a font size that is no number")
        << u"FontSize"_s << u"big"_s << u"fontSize"_s << u"9"_s;
    QTest::newRow("a Boolean that is none")
        << u"ShowToolBar"_s << u"perhaps"_s << u"showToolBar"_s << u"1"_s;
    QTest::newRow("a width that is no number")
        << u"FormWidth"_s << u"wide"_s << u"formWidth"_s << u"7800"_s;
    QTest::newRow("a tab width that is no number")
        << u"TabWidth"_s << u"x"_s << u"tabWidth"_s << u"4"_s;
    // 9.75 tells three outcomes apart: rounding gives 10, while both truncation and the design's
    // fallback would give 9.
    QTest::newRow("a real font size is rounded")
        << u"FontSize"_s << u"9.75"_s << u"fontSize"_s << u"10"_s;
    // The fallback is 1, so a 0 can only come from the stored text.
    QTest::newRow("False reads as false")
        << u"ShowStatusBar"_s << u"False"_s << u"showStatusBar"_s << u"0"_s;
    QTest::newRow("keys ignore letter case")
        << u"leftdelimiter"_s << u"[["_s << u"leftDelimiter"_s << u"[["_s;
}

void tst_EditorSettings::unreadableValues()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, value);
    PrivateConfigHome home;
    // Checked because a failed save would leave the key missing, and the fallback rows would then
    // pass without testing anything.
    QVERIFY(saveSetting(appKey(), Section, key, text));
    const Read r;
    QCOMPARE(::field(r, field), value);
}

void tst_EditorSettings::negativePlaceReadsAsZero_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // The expected 0 is not the design's 1335: a negative place is a readable value that is raised
    // to zero, not treated as missing.
    QTest::newRow("left") << u"FormLeft"_s << u"formLeft"_s << u"0"_s;
    QTest::newRow("top") << u"FormTop"_s << u"formTop"_s << u"0"_s;
}

void tst_EditorSettings::negativePlaceReadsAsZero()
{
    QFETCH(QString, key);
    QFETCH(QString, field);
    QFETCH(QString, value);
    PrivateConfigHome home;
    QVERIFY(saveSetting(appKey(), Section, key, -4500));
    const Read r;
    QCOMPARE(::field(r, field), value);
}

void tst_EditorSettings::saveWritesEveryKeyInOrder()
{
    PrivateConfigHome home;
    Read r;
    EditorWindowView view;
    // The view's place is written only in the normal state, which the width check of 9000 below
    // relies on.
    view.state = FormState::Normal;
    view.width = 9000;
    view.height = 6000;
    view.left = 150;
    view.top = 300;
    QVERIFY(saveEditorSettings(r.settings, r.window, view));
    QStringList order{u"FontName"_s,    u"FontSize"_s,      u"FontBold"_s,        u"FontItalic"_s,
                      u"ShowToolBar"_s, u"ShowStatusBar"_s, u"FormWindowState"_s, u"FormWidth"_s,
                      u"FormHeight"_s,  u"FormLeft"_s,      u"FormTop"_s,         u"TabWidth"_s};
    // All four landscape keys come before the first portrait key, numbered from 0, whereas the
    // LastFour keys count from 1.
    for (int i = 0; i < 4; ++i)
        order.append(u"LandScapeMargin"_s + QString::number(i));
    for (int i = 0; i < 4; ++i)
        order.append(u"PortraitMargin"_s + QString::number(i));
    order += QStringList{u"LeftDelimiter"_s, u"RightDelimiter"_s, u"DateFormat"_s,
                         u"PrintHeader"_s,   u"PrintFooter"_s,    u"LastFour1"_s,
                         u"LastFour2"_s,     u"LastFour3"_s,      u"LastFour4"_s};
    // Comparing whole lists also catches an extra or missing key: 12 + 8 + 9 make 29. Letter case
    // counts here, although reading ignores it.
    QCOMPARE(storedKeys(), order);
    // The text forms of the store.
    QCOMPARE(stored(u"FontItalic"_s), u"True"_s);
    QCOMPARE(stored(u"ShowToolBar"_s), u"True"_s);
    QCOMPARE(stored(u"FormWindowState"_s), u"0"_s);
    QCOMPARE(stored(u"FormWidth"_s), u"9000"_s);
    QCOMPARE(stored(u"LandScapeMargin0"_s), u"0"_s);
}

void tst_EditorSettings::saveReadsBack()
{
    PrivateConfigHome home;
    Read r;
    // Each value set from here on differs from its fallback, so a key that was not written would
    // read back differently and fail.
    r.settings.fontName = u"Courier New"_s;
    r.settings.fontSize = 12;
    r.settings.fontBold = true;
    r.settings.fontItalic = false;
    r.settings.tabWidth = 8;
    // The two sets differ at every index, so swapping landscape and portrait would show.
    r.settings.landscapeMargins = {0.5, 0.75, 1, 1.25};
    r.settings.portraitMargins = {1, 0.5, 0.25, 2};
    r.settings.leftDelimiter = u"[["_s;
    r.settings.rightDelimiter = u"]]"_s;
    r.settings.dateFormat = u"dd.mm.yyyy"_s;
    r.settings.printHeader = 0;
    r.settings.printFooter = 0;
    r.window.showToolBar = false;
    r.window.showStatusBar = false;
    // The backslashes must survive the store, and the two unused entries must come back empty.
    r.window.lastFour = {u"Catalog\\A"_s, u"Catalog\\B"_s, QString(), QString()};
    EditorWindowView view{FormState::Normal, 9000, 6000, 150, 300};
    QVERIFY(saveEditorSettings(r.settings, r.window, view));

    const Read back;
    // The place fields match only because the save also puts the view's place into r.settings,
    // which held the design's 7800 before.
    for (const QString &name :
         {u"fontName"_s, u"fontSize"_s, u"fontBold"_s, u"fontItalic"_s, u"tabWidth"_s, u"margins"_s,
          u"leftDelimiter"_s, u"rightDelimiter"_s, u"dateFormat"_s, u"printHeader"_s,
          u"printFooter"_s, u"showToolBar"_s, u"showStatusBar"_s, u"lastFour"_s, u"formWidth"_s,
          u"formHeight"_s, u"formLeft"_s, u"formTop"_s})
        QCOMPARE(field(back, name), field(r, name));
    // Literal values show that both sides hold the view's place and did not merely keep the same
    // old one.
    QCOMPARE(back.settings.formWidth, 9000);
    QCOMPARE(back.settings.formTop, 300);
}

void tst_EditorSettings::windowState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("storedState");
    QTest::addColumn<int>("storedWidth");

    // The store held state 2 and width 5000 before; the record holds width 7800.
    QTest::newRow("normal: its state and its place") << int(FormState::Normal) << u"0"_s << 9000;
    // Three widths tell the source apart: 5000 was stored before, 9000 is the view's and 7800 the
    // record's. Only the record's may be written here.
    QTest::newRow("maximised: its state, the place it had when normal")
        << int(FormState::Maximised) << u"2"_s << 7800;
    // The 2 is the value stored beforehand; the minimised state itself is not written, but the
    // width still is.
    QTest::newRow("minimised: the stored state stays")
        << int(FormState::Minimised) << u"2"_s << 7800;
}

void tst_EditorSettings::windowState()
{
    QFETCH(int, state);
    QFETCH(QString, storedState);
    QFETCH(int, storedWidth);
    PrivateConfigHome home;
    saveSetting(appKey(), Section, u"FormWindowState"_s, 2);
    saveSetting(appKey(), Section, u"FormWidth"_s, 5000);
    Read r;
    r.settings.formWidth = 7800;
    EditorWindowView view{FormState(state), 9000, 6000, 150, 300};
    QVERIFY(saveEditorSettings(r.settings, r.window, view));
    QCOMPARE(stored(u"FormWindowState"_s), storedState);
    QCOMPARE(stored(u"FormWidth"_s), QString::number(storedWidth));
}

void tst_EditorSettings::formWindowStateRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("state");
    // A null text means the key is left out of the store, so the result must be the state passed
    // in.
    QTest::newRow("missing: the current state") << QString() << 0 << 0;
    QTest::newRow("missing, maximised now: the current state") << QString() << 2 << 2;
    QTest::newRow("maximised") << u"2"_s << 0 << 2;
    // The current state differs from the stored one, so the 0 must come from the store.
    QTest::newRow("normal") << u"0"_s << 2 << 0;
    QTest::newRow("no state: the current one") << u"7"_s << 0 << 0;
    // 1 is the minimised state, which the save does not write, so reading it counts as no usable
    // state.
    QTest::newRow("minimised, never stored: the current one") << u"1"_s << 0 << 0;
    QTest::newRow("no number: the current one") << u"big"_s << 2 << 2;
}

void tst_EditorSettings::formWindowStateRead()
{
    QFETCH(QString, text);
    QFETCH(int, current);
    QFETCH(int, state);
    PrivateConfigHome home;
    // Tests for null, not empty: an empty text would still be stored as a value.
    if (!text.isNull())
        saveSetting(appKey(), Section, u"FormWindowState"_s, text);
    QCOMPARE(int(readFormWindowState(FormState(current))), state);
}

// Runs without an application object, so a test added here cannot use widgets or an event loop.
QTEST_APPLESS_MAIN(tst_EditorSettings)
#include "tst_editorsettings.moc"
