/*
 * Exercises IniFile against real files, then the settings functions and PrintOptions, which get
 * their values from such a file. Most tests write a file as plain text or through IniFile, then
 * compare the whole text or the value read back, so stray changes to neighbouring lines show up
 * too. The program also serves as its own child process: started with --write-keys, it runs
 * writeKeys instead of the tests, which lets several processes write one file at the same time.
 */
#include "core/inifile.h"
#include "core/printoptions.h"
#include "core/settings.h"
#include "support/testcatalog.h"

#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives a null string, which compares equal to an empty one.
QString readAll(const QString &path)
{
    // Opened without QIODevice::Text, so CR LF reaches the comparisons unchanged.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Has to return void, because a failing QVERIFY leaves the function with a plain return.
void writeAll(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Child process: writes `count` keys named <prefix>1.. into section Race of `path`.
int writeKeys(const QString &path, const QString &prefix, int count)
{
    // The value is the key's own number, so the parent can work out what belongs under a key
    // without being told.
    for (int i = 1; i <= count; ++i) {
        QString error;
        if (!IniFile::writeValue(path, u"Race"_s, prefix + QString::number(i), QString::number(i),
                                 &error)) {
            // The message reaches the test's output because the parent forwards the child's error
            // channel; the exit code 1 fails the test there.
            fprintf(stderr, "write failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

} // namespace

// The tests work in a temporary folder or a PrivateConfigHome of their own, so none depends on
// what another left behind. A slot ending in _data fills the table for the slot of the same name.
class tst_IniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWithDefault();
    void namesIgnoreCase();
    void keepsOtherLines();
    void writesIntoExistingSection();
    void deletesSection();
    void replacesSection_data();
    void replacesSection();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void readIntoBuffer_data();
    void readIntoBuffer();
    void unreadableFileIsNotReplaced();
    void settingsStoreTextForms();
    void concurrentWritersLoseNothing();
    void printOptionsFromTheSettings();
};

void tst_IniFile::readsWithDefault()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"missing.ini"_s);
    // Three ways to end at the default: no file here, then a section without the key, then a key
    // that stands only under another section.
    QCOMPARE(IniFile::readValue(path, u"General"_s, u"Key"_s, u"dflt"_s), u"dflt"_s);
    writeAll(path, u"[General]\nOther=1\n"_s);
    QCOMPARE(IniFile::readValue(path, u"General"_s, u"Key"_s, u"dflt"_s), u"dflt"_s);
    QCOMPARE(IniFile::readValue(path, u"Nope"_s, u"Other"_s, u"dflt"_s), u"dflt"_s);
    QCOMPARE(IniFile::readValue(path, u"General"_s, u"Other"_s, u"dflt"_s), u"1"_s);
}

void tst_IniFile::namesIgnoreCase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.ini"_s);
    QVERIFY(IniFile::writeValue(path, u"AddIn32"_s, u"LookIn"_s, u"3"_s));
    QCOMPARE(IniFile::readValue(path, u"Addin32"_s, u"Lookin"_s, QString()), u"3"_s);
    // Writing under a third spelling has to find the existing line. A comparison that minded case
    // would append a second section and leave 3 in the first.
    QVERIFY(IniFile::writeValue(path, u"ADDIN32"_s, u"LOOKIN"_s, u"4"_s));
    QCOMPARE(readAll(path), u"[AddIn32]\nLookIn=4\n"_s); // first spelling kept, one key
}

void tst_IniFile::keepsOtherLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"VB.INI"_s);
    const QString original = u"; made by hand\r\n[Visual Basic]\r\nvb32location = C:\\VB\r\n"
                             "\r\n[Add-Ins32]\r\nOther.Connect=0\r\n"_s;
    writeAll(path, original);
    // The section is asked for in other letters' case, and the added line must end in CR LF like
    // the lines around it.
    QVERIFY(
        IniFile::writeValue(path, u"add-ins32"_s, u"QuorvaneTesseloAddIn.Application"_s, u"1"_s));
    QCOMPARE(readAll(path), u"; made by hand\r\n[Visual Basic]\r\nvb32location = C:\\VB\r\n"
                            "\r\n[Add-Ins32]\r\nOther.Connect=0\r\n"
                            "QuorvaneTesseloAddIn.Application=1\r\n"_s);
    // The blanks around the equals sign in the file belong neither to the key nor to the value.
    QCOMPARE(IniFile::readValue(path, u"Visual Basic"_s, u"VB32Location"_s, QString()),
             u"C:\\VB"_s);
}

void tst_IniFile::writesIntoExistingSection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.ini"_s);
    writeAll(path, u"[A]\nx=1\n\n[B]\ny=2\n"_s);
    // The new key goes after the section's last entry and before the blank line, so the gap ahead
    // of [B] stays. A new section is put at the end with a blank line in front.
    QVERIFY(IniFile::writeValue(path, u"a"_s, u"z"_s, u"3"_s));
    QVERIFY(IniFile::writeValue(path, u"C"_s, u"w"_s, u"4"_s));
    QCOMPARE(readAll(path), u"[A]\nx=1\nz=3\n\n[B]\ny=2\n\n[C]\nw=4\n"_s);
}

void tst_IniFile::deletesSection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.ini"_s);
    writeAll(path, u"[A]\nx=1\n\n[B]\ny=2\n[C]\nz=3\n"_s);
    QVERIFY(IniFile::deleteSection(path, u"b"_s));
    // Only the header and entries of [B] go; the blank line above it counts as part of [A] and
    // stays.
    QCOMPARE(readAll(path), u"[A]\nx=1\n\n[C]\nz=3\n"_s);
    // Deleting what is not there succeeds, and for a missing file it must not create one.
    QVERIFY(IniFile::deleteSection(path, u"Missing"_s));
    QVERIFY(IniFile::deleteSection(dir.filePath(u"none.ini"_s), u"A"_s));
    QVERIFY(!QFile::exists(dir.filePath(u"none.ini"_s)));
}

void tst_IniFile::replacesSection_data()
{
    QTest::addColumn<QString>("before"); // empty: no file
    QTest::addColumn<QString>("after");

    QTest::newRow("no file") << u""_s << u"[List]\nCount=1\nName=\" a\"\n"_s;
    QTest::newRow("no such section")
        << u"[A]\nx=1\n"_s << u"[A]\nx=1\n\n[List]\nCount=1\nName=\" a\"\n"_s;
    // The header keeps its spelling, while the old keys and the note inside the section go. The
    // blank line before [B] survives.
    QTest::newRow("between others, in other letters' case")
        << u"[A]\nx=1\n[LIST]\nName=old\n; note\nOld=2\n\n[B]\ny=2\n"_s
        << u"[A]\nx=1\n[LIST]\nCount=1\nName=\" a\"\n\n[B]\ny=2\n"_s;
    QTest::newRow("last") << u"[List]\nName=old\n"_s << u"[List]\nCount=1\nName=\" a\"\n"_s;
}

void tst_IniFile::replacesSection()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.ini"_s);
    if (!before.isEmpty())
        writeAll(path, before);
    // The value begins with a blank, so it is stored in quotes; unquoted, the blank would be lost
    // as padding after the equals sign.
    QVERIFY(IniFile::replaceSection(path, u"List"_s, {{u"Count"_s, u"1"_s}, {u"Name"_s, u" a"_s}}));
    QCOMPARE(readAll(path), after);
}

void tst_IniFile::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored"); // the line as it stands in the file

    QTest::newRow("plain") << u"KVRN97.MDB"_s << u"k=KVRN97.MDB"_s;
    QTest::newRow("empty") << u""_s << u"k="_s;
    // A backslash is an escape only inside a quoted value, so ordinary paths are stored unquoted
    // and undoubled.
    QTest::newRow("backslashes stay plain") << u"C:\\P\\A.VBP"_s << u"k=C:\\P\\A.VBP"_s;
    QTest::newRow("equals sign") << u"a=b"_s << u"k=a=b"_s;
    QTest::newRow("blanks at the ends") << u"  x "_s << u"k=\"  x \""_s;
    QTest::newRow("line breaks") << u"a\r\nb"_s << u"k=\"a\\r\\nb\""_s;
    // A value that itself starts with a quote would be taken for the quoted form on reading, so it
    // is quoted and its own quotes are escaped.
    QTest::newRow("leading quote") << u"\"q\""_s << u"k=\"\\\"q\\\"\""_s;
    // A control character without a short escape is written as \x and two hex digits, here \x01.
    QTest::newRow("tab and control") << (u"a\tb"_s + QChar(1)) << u"k=\"a\\tb\\x01\""_s;
    QTest::newRow("non-ASCII") << u"Grüße ∑"_s << u"k=Grüße ∑"_s;
}

void tst_IniFile::valuesRoundTrip()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.ini"_s);
    QVERIFY(IniFile::writeValue(path, u"S"_s, u"k"_s, value));
    QCOMPARE(readAll(path).split(u'\n').value(1), stored);
    QCOMPARE(IniFile::readValue(path, u"S"_s, u"k"_s, u"dflt"_s), value);
}

void tst_IniFile::readIntoBuffer_data()
{
    QTest::addColumn<QString>("stored"); // the section's line; empty for none
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<QString>("read");

    const QString pad = u"x"_s.repeated(300);
    QTest::newRow("short value") << u"k=1"_s << 255 << u"1"_s;
    QTest::newRow("missing key gives the default") << QString() << 255 << u"NotFound"_s;
    QTest::newRow("cut at character code 0") << u"k=\"1\\x00trailing\""_s << 255 << u"1"_s;
    // The key exists, so the result is empty text and not the default.
    QTest::newRow("character code 0 first gives empty text")
        << u"k=\"\\x00abc\""_s << 255 << QString();
    // One place is set aside for the terminating zero: of 300 characters a buffer of 255 takes
    // 254.
    QTest::newRow("longer than the buffer keeps one less than its size")
        << (u"k="_s + pad) << 255 << pad.left(254);
    QTest::newRow("exactly what the buffer holds")
        << (u"k="_s + pad.left(254)) << 255 << pad.left(254);
    QTest::newRow("a larger buffer") << (u"k="_s + pad) << 1024 << pad;
    // The default passes through the same buffer: size 4 leaves three characters of NotFound.
    QTest::newRow("the default is cut too") << QString() << 4 << u"Not"_s;
    QTest::newRow("a buffer of one character holds nothing") << u"k=1"_s << 1 << QString();
}

void tst_IniFile::readIntoBuffer()
{
    QFETCH(QString, stored);
    QFETCH(int, bufferSize);
    QFETCH(QString, read);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"VB.INI"_s);
    // With nothing stored the section is followed by an empty line only, so the key is missing.
    writeAll(path, u"[Add-Ins32]\n"_s + stored + u"\n"_s);
    QCOMPARE(IniFile::readValueIntoBuffer(path, u"Add-Ins32"_s, u"k"_s, u"NotFound"_s, bufferSize),
             read);
}

void tst_IniFile::unreadableFileIsNotReplaced()
{
    QTemporaryDir dir;
    // A folder where the file should be: nothing can be read, nothing may be lost.
    const QString path = dir.filePath(u"a.ini"_s);
    // Creates a folder named a.ini, which makes opening it as a file fail.
    QVERIFY(QDir().mkpath(path));
    QString error;
    QVERIFY(!IniFile::writeValue(path, u"S"_s, u"k"_s, u"v"_s, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
}

void tst_IniFile::settingsStoreTextForms()
{
    PrivateConfigHome home;
    // Booleans are stored as the words True and False, and numbers with a point as decimal sign.
    QVERIFY(saveSetting(u"QuorvaneTesselo"_s, u"Wizard"_s, u"ShowToolBar"_s, false));
    QVERIFY(saveSetting(u"QuorvaneTesselo"_s, u"Wizard"_s, u"FontSize"_s, 9.75));
    QVERIFY(saveSetting(u"QuorvaneTesselo"_s, u"Directory"_s, u"TreeID"_s, -1));
    QCOMPARE(settingsFile(u"QuorvaneTesselo"_s),
             home.path() + u"/QuorvaneTesselo/QuorvaneTesselo.ini"_s);
    QCOMPARE(readAll(settingsFile(u"QuorvaneTesselo"_s)),
             u"[Wizard]\nShowToolBar=False\nFontSize=9.75\n\n[Directory]\nTreeID=-1\n"_s);
    QCOMPARE(getSetting(u"QuorvaneTesselo"_s, u"wizard"_s, u"fontsize"_s, u"8"_s), u"9.75"_s);
    QCOMPARE(getSetting(u"QuorvaneTesselo"_s, u"Wizard"_s, u"TabWidth"_s, u"4"_s), u"4"_s);

    // Starts as true, so the false checked next can only have come from the parsed text. The
    // return value tells whether the text was understood.
    bool flag = true;
    QVERIFY(settingToBool(u"False"_s, flag) && !flag);
    QVERIFY(!settingToBool(u"maybe"_s, flag));
    qint64 number = 0;
    QVERIFY(settingToInt(u" 801 "_s, number) && number == 801);
    QVERIFY(!settingToInt(u"x"_s, number));

    // Without a key name the whole section goes; the check on TreeID shows that the other section
    // stays.
    QVERIFY(deleteSetting(u"QuorvaneTesselo"_s, u"Wizard"_s));
    QCOMPARE(getSetting(u"QuorvaneTesselo"_s, u"Wizard"_s, u"FontSize"_s, u"8"_s), u"8"_s);
    QCOMPARE(getSetting(u"QuorvaneTesselo"_s, u"Directory"_s, u"TreeID"_s, u"0"_s), u"-1"_s);
}

void tst_IniFile::concurrentWritersLoseNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shared.ini"_s);
    constexpr int Writers = 4;
    constexpr int Keys = 100;
    QList<QProcess *> writers;
    // The writers are all started before the first wait, so that their writes overlap. Prefixes
    // w0_ to w3_ keep their keys apart.
    for (int w = 0; w < Writers; ++w) {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {u"--write-keys"_s, path, u"w%1_"_s.arg(w), QString::number(Keys)});
        writers.append(p);
    }
    for (QProcess *p : writers) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    const auto entries = IniFile::readSection(path, u"Race"_s);
    // 4 writers with 100 keys make 400 entries. A writer that saved from an outdated copy of the
    // file would wipe out keys of another and lower the count. With the loop below finding every
    // expected key, 400 also rules out duplicates.
    QCOMPARE(entries.size(), Writers * Keys);
    for (int w = 0; w < Writers; ++w) {
        for (int i = 1; i <= Keys; ++i) {
            QCOMPARE(IniFile::readValue(path, u"Race"_s, u"w%1_%2"_s.arg(w).arg(i), QString()),
                     QString::number(i));
        }
    }
}

void tst_IniFile::printOptionsFromTheSettings()
{
    PrivateConfigHome home;
    // Read before anything is saved, so these are the built-in defaults.
    const PrintOptions defaults = PrintOptions::read();
    QCOMPARE(defaults.printHeader, 1);
    QCOMPARE(defaults.printFooter, 1);
    QCOMPARE(defaults.portraitMargins[0], 0.0);
    QVERIFY(saveSetting(u"QuorvaneTesselo"_s, u"Wizard"_s, u"PrintFooter"_s, 0));
    // The number at the end of the name is the index, counted from 0: portraitmargin2 fills
    // portraitMargins[2], in whatever letter case.
    QVERIFY(saveSetting(u"QuorvaneTesselo"_s, u"wizard"_s, u"portraitmargin2"_s, 0.5));
    QVERIFY(saveSetting(u"QuorvaneTesselo"_s, u"Wizard"_s, u"LandScapeMargin3"_s, u"oops"_s));
    const PrintOptions read = PrintOptions::read();
    QCOMPARE(read.printFooter, 0);
    QCOMPARE(read.printHeader, 1);
    QCOMPARE(read.portraitMargins[2], 0.5);
    QCOMPARE(read.landscapeMargins[3], 0.0); // unreadable: the default
}

int main(int argc, char **argv)
{
    // The child takes path, prefix and count after the flag; any other number of arguments ends it
    // with exit code 2.
    return testMainWithChild<tst_IniFile>(argc, argv, u"--write-keys"_s, [](const QStringList &a) {
        return a.size() == 3 ? writeKeys(a.at(0), a.at(1), a.at(2).toInt()) : 2;
    });
}

#include "tst_inifile.moc"
