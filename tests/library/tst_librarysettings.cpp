/*
 * Checks with Qt Test how the library window's settings go to and from the settings file. For
 * reading, a row's keys are put into the store, `readLibrarySettings` builds the record, and
 * `fields` flattens it into text lines that are compared with an expected list. For writing, a
 * filled record goes through `writeLibrarySettings`, and `directoryKeys` lists what the file then
 * holds. `init` and `cleanup` give each run its own `PrivateConfigHome`, so runs share no stored
 * keys.
 */
#include "core/appinit.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "library/librarysettings.h"
#include "support/testcatalog.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The library window's settings as the settings store keeps them: every key with its default,
// values that cannot be read, and what the window writes as it closes.
class tst_LibrarySettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name: `init` and `cleanup` run around every test function and
    // every data row, and a slot ending in `_data` supplies the rows for the test it is named
    // after. Renaming one of a pair breaks the link.
    void init();
    void cleanup();
    void reading_data();
    void reading();
    void wizardSectionIsRead();
    void writing_data();
    void writing();
    void writtenSettingsReadBack();

private:
    // Held from `init` to `cleanup`, so it lives exactly as long as one run.
    std::unique_ptr<PrivateConfigHome> m_config;
};

namespace {

using Keys = QList<QPair<QString, QString>>;

// Must return void, because QVERIFY leaves the function with a bare return. A failure ends only
// this helper; the calling test is marked as failed but runs on.
void store(const QString &section, const Keys &keys)
{
    for (const auto &[key, value] : keys)
        QVERIFY(saveSetting(appKey(), section, key, value));
}

// The values of the record as "Key=value" lines, in the order of the table of settings.
QStringList fields(const LibrarySettings &s)
{
    // The lists are compared position by position, so order and spelling must match `defaults` and
    // the expected rows. Switches and the font size go through `settingText` to get the text form
    // the rows use, such as True or 9.75.
    return {u"SortMethod=%1"_s.arg(s.SortMethod),
            u"ShowToolBar=%1"_s.arg(settingText(s.ShowToolBar)),
            u"ShowStatusBar=%1"_s.arg(settingText(s.ShowStatusBar)),
            u"FormWidth=%1"_s.arg(s.FormWidth),
            u"FormHeight=%1"_s.arg(s.FormHeight),
            u"FormLeft=%1"_s.arg(s.FormLeft),
            u"FormTop=%1"_s.arg(s.FormTop),
            u"FormSplit=%1"_s.arg(s.FormSplit),
            u"TreeID=%1"_s.arg(s.TreeID),
            u"WizardID=%1"_s.arg(s.WizardID),
            u"FontName="_s + s.FontName,
            u"FontBold=%1"_s.arg(settingText(s.FontBold)),
            u"FontItalic=%1"_s.arg(settingText(s.FontItalic)),
            u"FontSize=%1"_s.arg(settingText(s.FontSize)),
            u"FormWindowState=%1"_s.arg(s.FormWindowState)};
}

// What an empty store gives when the window state passed in is 0; the last line follows that
// argument.
QStringList defaults()
{
    return {u"SortMethod=801"_s,   u"ShowToolBar=True"_s,       u"ShowStatusBar=True"_s,
            u"FormWidth=7875"_s,   u"FormHeight=4695"_s,        u"FormLeft=1950"_s,
            u"FormTop=2085"_s,     u"FormSplit=3675"_s,         u"TreeID=0"_s,
            u"WizardID=0"_s,       u"FontName=MS Sans Serif"_s, u"FontBold=False"_s,
            u"FontItalic=False"_s, u"FontSize=9.75"_s,          u"FormWindowState=0"_s};
}

// `lines` with the values of `changes` ("Key=value") in place of theirs.
QStringList with(QStringList lines, const QStringList &changes)
{
    for (const QString &change : changes) {
        // The equals sign is kept in the prefix, so a longer key that merely begins the same does
        // not match. "FormWindowState=2" gives "FormWindowState=", which replaces
        // "FormWindowState=0" in its old position. A change whose key is in no line has no effect.
        const QString key = change.section(u'=', 0, 0) + u'=';
        for (QString &line : lines) {
            if (line.startsWith(key))
                line = change;
        }
    }
    return lines;
}

// Reads the section straight from the file, not through `readLibrarySettings`, so a key that was
// not written shows as absent instead of being filled with its default.
QStringList directoryKeys()
{
    QStringList lines;
    for (const auto &[key, value] : IniFile::readSection(settingsFile(appKey()), u"Directory"_s))
        lines.append(key + u'=' + value);
    return lines;
}

} // namespace

void tst_LibrarySettings::init()
{
    m_config = std::make_unique<PrivateConfigHome>();
}

void tst_LibrarySettings::cleanup()
{
    // Destroys the old object before the next `init` builds another; assignment alone would
    // construct the new one while the old still existed.
    m_config.reset();
}

void tst_LibrarySettings::reading_data()
{
    QTest::addColumn<Keys>("stored");
    QTest::addColumn<int>("currentState");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("nothing stored: the defaults") << Keys{} << 0 << defaults();
    // With no key stored, the argument 2 ends up in the record. The next row shows the reverse: a
    // stored 2 wins over the argument 0.
    QTest::newRow("no FormWindowState: the state the window has")
        << Keys{} << 2 << with(defaults(), {u"FormWindowState=2"_s});
    QTest::newRow("every key stored")
        << Keys{{u"SortMethod"_s, u"802"_s},      {u"ShowToolBar"_s, u"False"_s},
                {u"ShowStatusBar"_s, u"False"_s}, {u"FormWidth"_s, u"9000"_s},
                {u"FormHeight"_s, u"6000"_s},     {u"FormLeft"_s, u"300"_s},
                {u"FormTop"_s, u"450"_s},         {u"FormSplit"_s, u"2000"_s},
                {u"TreeID"_s, u"1234"_s},         {u"WizardID"_s, u"-1"_s},
                {u"FontName"_s, u"Courier"_s},    {u"FontBold"_s, u"True"_s},
                {u"FontItalic"_s, u"True"_s},     {u"FontSize"_s, u"12"_s},
                {u"FormWindowState"_s, u"2"_s}}
        << 0 << QStringList{u"SortMethod=802"_s,  u"ShowToolBar=False"_s, u"ShowStatusBar=False"_s,
                            u"FormWidth=9000"_s,  u"FormHeight=6000"_s,   u"FormLeft=300"_s,
                            u"FormTop=450"_s,     u"FormSplit=2000"_s,    u"TreeID=1234"_s,
                            u"WizardID=-1"_s,     u"FontName=Courier"_s,  u"FontBold=True"_s,
                            u"FontItalic=True"_s, u"FontSize=12"_s,       u"FormWindowState=2"_s};
    QTest::newRow("a negative place is taken as 0")
        << Keys{{u"FormLeft"_s, u"-4000"_s}, {u"FormTop"_s, u"-15"_s}} << 0
        << with(defaults(), {u"FormLeft=0"_s, u"FormTop=0"_s});
    // The readable FontItalic among the bad values shows that one failure does not stop the other
    // keys from being read.
    QTest::newRow("values that cannot be read keep their defaults")
        << Keys{{u"SortMethod"_s, u"by name"_s}, {u"ShowToolBar"_s, u"maybe"_s},
                {u"FormWidth"_s, u"wide"_s},     {u"FontSize"_s, u"large"_s},
                {u"FontBold"_s, u""_s},          {u"FontItalic"_s, u"True"_s}}
        << 0 << with(defaults(), {u"FontItalic=True"_s});
    // 803 falls back to 801, while 802 is kept in the row with every key stored.
    QTest::newRow("a sort order that is none reads as by name")
        << Keys{{u"SortMethod"_s, u"803"_s}} << 0 << defaults();
    // The limits differ by field: the width stops at the 32-bit maximum, 2147483647, and the
    // window state at the 16-bit one, 32767.
    QTest::newRow("numbers too large for their type are held at its limit")
        << Keys{{u"FormWidth"_s, u"99999999999"_s}, {u"FormWindowState"_s, u"99999"_s}} << 0
        << with(defaults(), {u"FormWidth=2147483647"_s, u"FormWindowState=32767"_s});
    // The value is in lower case too: "false" is read as False.
    QTest::newRow("keys in another letter case")
        << Keys{{u"showtoolbar"_s, u"false"_s}, {u"TREEID"_s, u"7"_s}} << 0
        << with(defaults(), {u"ShowToolBar=False"_s, u"TreeID=7"_s});
}

void tst_LibrarySettings::reading()
{
    QFETCH(Keys, stored);
    QFETCH(int, currentState);
    store(u"Directory"_s, stored);
    QTEST(fields(readLibrarySettings(qint16(currentState))), "expected");
}

void tst_LibrarySettings::wizardSectionIsRead()
{
    // The first read sees an empty store and checks the defaults. The second, in the same config
    // home, must pick up the values stored in between.
    LibrarySettings s = readLibrarySettings(0);
    QCOMPARE(s.tabWidth, 4);
    QCOMPARE(s.dateFormat, u"mm/dd/yyyy"_s);
    QCOMPARE(s.leftDelimiter, u"<"_s);
    QCOMPARE(s.rightDelimiter, u">"_s);
    QCOMPARE(s.print.printHeader, 1);
    QCOMPARE(s.print.portraitMargins[2], 0.0);
    store(u"Wizard"_s, {{u"TabWidth"_s, u"8"_s},
                        {u"DateFormat"_s, u"dd.mm.yyyy"_s},
                        {u"LeftDelimiter"_s, u"[["_s},
                        {u"RightDelimiter"_s, u"]]"_s},
                        {u"PrintHeader"_s, u"0"_s},
                        {u"PortraitMargin2"_s, u"1.5"_s}});
    s = readLibrarySettings(0);
    QCOMPARE(s.tabWidth, 8);
    QCOMPARE(s.dateFormat, u"dd.mm.yyyy"_s);
    QCOMPARE(s.leftDelimiter, u"[["_s);
    QCOMPARE(s.rightDelimiter, u"]]"_s);
    QCOMPARE(s.print.printHeader, 0);
    QCOMPARE(s.print.portraitMargins[2], 1.5);
}

void tst_LibrarySettings::writing_data()
{
    QTest::addColumn<int>("windowState");
    QTest::addColumn<int>("formWidth");
    QTest::addColumn<QStringList>("written");
    // The order is part of the test, and the rows below cut this list by position: index 0 is the
    // window state, and 6 to 10 run from FormWidth to FormSplit. Moving a line means adjusting
    // those cuts.
    const QStringList all = {u"FormWindowState=2"_s,  u"SortMethod=802"_s,   u"ShowToolBar=False"_s,
                             u"ShowStatusBar=True"_s, u"TreeID=1001"_s,      u"WizardID=-1"_s,
                             u"FormWidth=9000"_s,     u"FormHeight=5000"_s,  u"FormLeft=0"_s,
                             u"FormTop=150"_s,        u"FormSplit=2500"_s,   u"FontName=Courier"_s,
                             u"FontBold=True"_s,      u"FontItalic=False"_s, u"FontSize=12.5"_s};
    QTest::newRow("maximised: every key, in order") << 2 << 9000 << all;
    QTest::newRow("normal") << 0 << 9000 << with(all, {u"FormWindowState=0"_s});
    QTest::newRow("minimised: no window state") << 1 << 9000 << all.mid(1);
    // Joins indexes 0 to 5 with 11 onwards, so a width of 0 must also keep height, left, top and
    // split out of the file, although `writing` sets them.
    QTest::newRow("no width: no size and place")
        << 0 << 0 << with(all.mid(0, 6) + all.mid(11), {u"FormWindowState=0"_s});
}

void tst_LibrarySettings::writing()
{
    QFETCH(int, windowState);
    QFETCH(int, formWidth);
    // ShowStatusBar and FontItalic are left at the record's own defaults, which the expected list
    // holds as True and False. The window state is passed as an argument below, not set in the
    // record.
    LibrarySettings s;
    s.SortMethod = 802;
    s.ShowToolBar = false;
    s.TreeID = 1001;
    s.WizardID = -1;
    s.FormWidth = formWidth;
    s.FormHeight = 5000;
    s.FormLeft = 0;
    s.FormTop = 150;
    s.FormSplit = 2500;
    s.FontName = u"Courier"_s;
    s.FontBold = true;
    s.FontSize = 12.5;
    QVERIFY(writeLibrarySettings(s, qint16(windowState)));
    QTEST(directoryKeys(), "written");
}

void tst_LibrarySettings::writtenSettingsReadBack()
{
    // Keys of other programs in the section stay; the window's own come back as written.
    store(u"Directory"_s, {{u"ImportFolder"_s, u"/tmp"_s}, {u"TreeID"_s, u"5"_s}});
    // The stored TreeID of 5 must give way to 77. The width keeps its default, which has to be
    // non-zero for FormSplit to be written and come back as 1500.
    LibrarySettings s;
    s.TreeID = 77;
    s.FormSplit = 1500;
    s.FontSize = 11;
    QVERIFY(writeLibrarySettings(s, 0));
    QCOMPARE(getSetting(appKey(), u"Directory"_s, u"ImportFolder"_s, QString()), u"/tmp"_s);
    QCOMPARE(fields(readLibrarySettings(0)), fields(s));
}

// Supplies a main without a GUI application, so no display is needed. The moc file is included
// below because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(tst_LibrarySettings)
#include "tst_librarysettings.moc"
