// The add-in's logic without a bus: the favourites it reads for each edition (the count, the
// captions, the wizard paths) and its line in "VB.INI".

#include "support/testcatalog.h"

#include "addin/addinedition.h"
#include "addin/addinregistration.h"
#include "addin/quickpicks.h"
#include "core/appinit.h"
#include "core/inifile.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Entries = QList<QPair<QString, QString>>;

// Any value but 16 gives the 32-bit edition, so a mistyped bits value in a data row would go
// unnoticed here. The rows pass only 16 and 32.
const AddInEdition &edition(int bits)
{
    return bits == 16 ? addInEdition16() : addInEdition32();
}

// The favourites as "caption|path".
QStringList shown(const QList<QuickPick> &picks)
{
    QStringList lines;
    for (const QuickPick &pick : picks)
        lines.append(pick.caption + u'|' + pick.fileName);
    return lines;
}

// Builds a whole section: Count first, then one Folder and Wizard pair per favourite, numbered
// from 1. A pair is written for every number up to count, with no cap, so favorites(70) really
// holds 70 pairs and the cut to 64 has to come from the reader.
Entries favorites(int count, const QString &folder = u" Catalog\\Forms"_s)
{
    Entries entries{{u"Count"_s, QString::number(count)}};
    for (int i = 1; i <= count; ++i) {
        entries.append({u"Folder"_s + QString::number(i), folder});
        entries.append({u"Wizard"_s + QString::number(i), u"Wizard "_s + QString::number(i)});
    }
    return entries;
}

// A file that can't be opened gives the same empty result as an empty one. It is read without text
// mode, so line ends reach the comparison as they are stored.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data", so the two must be renamed together.
class tst_QuickPicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void countIsTheLeadingNumberCapped_data();
    void countIsTheLeadingNumberCapped();
    void favoritesOfEachEdition_data();
    void favoritesOfEachEdition();
    void listedInVbIni_data();
    void listedInVbIni();

private:
    std::unique_ptr<PrivateConfigHome> m_config;
};

// Runs before every data row, not just once per test, so files written for one row can't decide
// the next. The PrivateConfigHome has to exist before settingsFolder() is asked for and created.
void tst_QuickPicks::init()
{
    m_config = std::make_unique<PrivateConfigHome>();
    QVERIFY(QDir().mkpath(settingsFolder()));
}

void tst_QuickPicks::cleanup()
{
    m_config.reset();
}

void tst_QuickPicks::countIsTheLeadingNumberCapped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("a number") << u"3"_s << 3;
    QTest::newRow("none") << u"0"_s << 0;
    QTest::newRow("the most shown") << u"64"_s << 64;
    QTest::newRow("70 shows 64") << u"70"_s << 64;
    // Twenty digits don't fit a 64-bit integer, so this row fails if the number wraps round before
    // it is capped.
    QTest::newRow("a huge number shows 64") << u"99999999999999999999"_s << 64;
    QTest::newRow("a number past what a double holds shows 64") << u"1e400"_s << 64;
    // The sign still counts when the size is out of range: 0 here, 64 for the positive twin above.
    QTest::newRow("a negative number past what a double holds") << u"-1e400"_s << 0;
    QTest::newRow("empty text") << QString() << 0;
    QTest::newRow("no number") << u"many"_s << 0;
    QTest::newRow("text after the number") << u"12 favourites"_s << 12;
    QTest::newRow("blanks before it") << u"  7"_s << 7;
    QTest::newRow("negative") << u"-3"_s << 0;
    // With 3.5 below, this tells the rounding apart from rounding halves up, which would give 3
    // here.
    QTest::newRow("a fraction rounds half to even, down") << u"2.5"_s << 2;
    QTest::newRow("a fraction rounds half to even, up") << u"3.5"_s << 4;
    // Reading only the leading digits would give 1.
    QTest::newRow("an exponent") << u"1e1"_s << 10;
}

void tst_QuickPicks::countIsTheLeadingNumberCapped()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(quickPickCount(text), count);
}

void tst_QuickPicks::favoritesOfEachEdition_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<Entries>("settings"); // section AddIn32 of the settings store
    QTest::addColumn<Entries>("suiteIni"); // section AddIn16 of "KVRN97.INI"
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("size");

    // Count must stay the first entry: the rows below use two.mid(1) to drop it and keep the
    // pairs.
    const Entries two{{u"Count"_s, u"2"_s},
                      {u"Folder1"_s, u" Catalog"_s},
                      {u"Wizard1"_s, u"About Box"_s},
                      {u"Folder2"_s, u" Catalog\\Forms\\Dialogs"_s},
                      {u"Wizard2"_s, u"Login"_s}};
    const QStringList twoShown{u"&1. About Box| Catalog\\About Box"_s,
                               u"&2. Login| Catalog\\Forms\\Dialogs\\Login"_s};
    for (const int bits : {32, 16}) {
        const QByteArray b = QByteArray::number(bits) + "-bit: ";
        const Entries none;
        // Puts the list under test in the store that belongs to the edition, and the other list in
        // the other store. For 32 bits own goes to settings, for 16 bits to suiteIni, so both
        // editions share the same expectations.
        auto row = [&](const char *name, const Entries &own, const Entries &other,
                       const QStringList &expected, int size) {
            QTest::newRow((b + name).constData()) << bits << (bits == 32 ? own : other)
                                                  << (bits == 32 ? other : own) << expected << size;
        };
        row("its own list, in order", two, none, twoShown, 2);
        row("the other edition's list is not read", none, two, {}, 0);
        row("a missing Count shows none", Entries{two.mid(1)}, none, {}, 0);
        row("Count 0 shows none", Entries{{u"Count"_s, u"0"_s}} + two.mid(1), none, {}, 0);
        row("missing folder and name read as 0", Entries{{u"Count"_s, u"2"_s}}, none,
            {u"&1. 0|0\\0"_s, u"&2. 0|0\\0"_s}, 2);
        // Pairs 65 to 70 are stored but must not show. Only the last line is given, so size
        // carries the check on the length.
        row("Count 70 shows 64", favorites(70), none,
            {u"&64. Wizard 64| Catalog\\Forms\\Wizard 64"_s}, 64);
        // The accelerator falls on the digit 1; the path is the stored folder text as it is.
        row("favourite 12", favorites(12, u"Catalog\\My Folder "_s), none,
            {u"&12. Wizard 12|Catalog\\My Folder \\Wizard 12"_s}, 12);
        // The third favourite has no stored pair, yet it still takes a line instead of ending the
        // list early.
        row("a count larger than the list", Entries{{u"Count"_s, u"3"_s}} + two.mid(1), none,
            twoShown + QStringList{u"&3. 0|0\\0"_s}, 3);
    }
}

void tst_QuickPicks::favoritesOfEachEdition()
{
    QFETCH(int, bits);
    // The alias is needed here: the comma in the spelled-out pair type would split the macro's
    // arguments.
    QFETCH(Entries, settings);
    QFETCH(Entries, suiteIni);
    QFETCH(QStringList, expected);
    QFETCH(int, size);
    // Both stores are written for every row, even with an empty list, before anything is read.
    QVERIFY(saveSettingSection(appKey(), u"AddIn32"_s, settings));
    QVERIFY(IniFile::replaceSection(iniFilePath(iniFileName()), u"AddIn16"_s, suiteIni));
    const QStringList picks = shown(readQuickPicks(edition(bits)));
    // The size is compared first because the offset below relies on it. With 64 picks and one
    // expected line, mid(63) leaves the last pick; when every line is given, the offset is 0 and
    // the whole list is compared.
    QCOMPARE(picks.size(), size);
    // Long lists are checked by their last entry.
    QCOMPARE(picks.mid(size - expected.size()), expected);
}

void tst_QuickPicks::listedInVbIni_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("before"); // the file's bytes; empty: no file
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("32-bit, no file: the line is written")
        << 32 << QByteArray() << QByteArray("[Add-Ins32]\nQuorvaneTesseloAddIn.Application=1\n");
    QTest::newRow("16-bit, no file: its own section")
        << 16 << QByteArray() << QByteArray("[Add-Ins16]\nQuorvaneTesseloAddIn16.Application=1\n");
    QTest::newRow("switched off: switched on, the rest kept")
        << 32
        << QByteArray("[Visual Basic]\r\nvbpath=/opt/vb\r\n[Add-Ins32]\r\nOther.Connect=1\r\n"
                      "QuorvaneTesseloAddIn.Application=0\r\n")
        << QByteArray("[Visual Basic]\r\nvbpath=/opt/vb\r\n[Add-Ins32]\r\nOther.Connect=1\r\n"
                      "QuorvaneTesseloAddIn.Application=1\r\n");
    // Section and key match whatever their case, and blanks around the equals sign don't matter.
    // The bytes must come back unchanged, with the comment and lower case kept.
    QTest::newRow("already listed: the file is left alone")
        << 32 << QByteArray("[add-ins32]\r\n; kept\r\nquorvanetesseloaddin.application = 1\r\n")
        << QByteArray("[add-ins32]\r\n; kept\r\nquorvanetesseloaddin.application = 1\r\n");
    // The new section follows a blank line and uses the CRLF line ends the file already has.
    QTest::newRow("the other edition listed only: this one is added")
        << 16 << QByteArray("[Add-Ins32]\r\nQuorvaneTesseloAddIn.Application=1\r\n")
        << QByteArray("[Add-Ins32]\r\nQuorvaneTesseloAddIn.Application=1\r\n\r\n[Add-Ins16]\r\n"
                      "QuorvaneTesseloAddIn16.Application=1\r\n");
    // The whole value has to be 1, unlike Count, where a leading number is enough.
    QTest::newRow("a value that only starts with 1 is rewritten")
        << 32 << QByteArray("[Add-Ins32]\nQuorvaneTesseloAddIn.Application=10\n")
        << QByteArray("[Add-Ins32]\nQuorvaneTesseloAddIn.Application=1\n");
}

void tst_QuickPicks::listedInVbIni()
{
    QFETCH(int, bits);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // The block also closes the file, which flushes the bytes before isListedInVbIni reads them.
    if (!before.isEmpty()) {
        QFile file(vbIniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    // A row whose bytes don't change is one where the add-in was already listed, so the two
    // columns also give the expected answer before the call.
    QCOMPARE(isListedInVbIni(edition(bits)), before == after);
    QString error;
    QVERIFY2(listInVbIni(edition(bits), error), qPrintable(error));
    QCOMPARE(fileBytes(vbIniPath()), after);
    QVERIFY(isListedInVbIni(edition(bits)));
}

QTEST_GUILESS_MAIN(tst_QuickPicks)
#include "tst_quickpicks.moc"
