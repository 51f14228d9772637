// Transfer files over real catalogs in temporary folders: the Windows-1252 text, the bytes the
// export writes, export and import round trips, the questions of an import, and every file the
// import or an append refuses.

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/messagebox.h"
#include "core/sqldatabase.h"
#include "core/windows1252.h"
#include "core/wizardrecord.h"
#include "library/catalogchecks.h"
#include "library/transfer.h"
#include "library/transferfile.h"
#include "support/testcatalog.h"
#include "support/transferbytes.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The defaults are the usual delimiters and no favourite flags, so four strings in braces are
// enough for a plain wizard.
struct Wizard
{
    QString name;
    QString description;
    QString help;
    QString text;
    QString left = u"<"_s;
    QString right = u">"_s;
    qint16 addIn16 = 0;
    qint16 addIn32 = 0;
};

// Returns what storeWizardRecord returns, the key of the new wizard. The tests take 0 as a failed
// store.
qint32 saveWizard(qint32 folder, const Wizard &w)
{
    WizardRecord wizard;
    wizard.TreeID = folder;
    wizard.Name = w.name;
    wizard.Description = w.description;
    wizard.Help = w.help;
    wizard.Text = w.text;
    wizard.LeftDelimiter = w.left;
    wizard.RightDelimiter = w.right;
    wizard.AddIn16 = w.addIn16;
    wizard.AddIn32 = w.addIn32;
    return storeWizardRecord(wizard);
}

// Every wizard below `folder` as one line: its folder path below `folder` (each name followed
// by "\"), then all its fields; sorted.
QStringList contents(qint32 folder)
{
    const DBLoginScope login;
    // The start folder has an empty path, so wizards directly in it get lines that begin with "#".
    QHash<qint32, QString> paths{{folder, QString()}};
    QList<qint32> folders;
    QString error;
    // Parents have to come first, because a folder's path is built from the path already kept for
    // its parent. With Forms visited before Dialogs the paths become "Forms\" and
    // "Forms\Dialogs\"; in the other order the parent's path would be missing and value() would
    // silently give an empty string.
    walkFolderTree(
        folder, FolderOrder::ParentsFirst,
        [&](const TreeClass &f, QString &) {
            if (f.ID != folder)
                paths.insert(f.ID, paths.value(f.ParentID) + f.Name + u'\\');
            folders.append(f.ID);
            return true;
        },
        error);
    QStringList lines;
    for (const qint32 f : std::as_const(folders)) {
        Recordset keys;
        DbError dbError;
        dbConnection()->openRecordset(u"Select wzd_id from Wizard where tree_id = %1"_s.arg(f),
                                      keys, dbError);
        // The query gives only the keys; the fields come through WizardLoad, so a line shows a
        // wizard as the program reads it and not as the table stores it.
        for (; !keys.eof(); keys.moveNext()) {
            WizardRecord w;
            w.ID = keys.field(0).toInt();
            WizardLoad(w, error);
            // Empty fields leave their separators standing. Inner of the sample, listed from the
            // root, becomes "Forms\Dialogs\#Inner###x#[[#]]#1#0".
            lines.append(QStringList{paths.value(f), w.Name, w.Description, w.Help, w.Text,
                                     w.LeftDelimiter, w.RightDelimiter, QString::number(w.AddIn16),
                                     QString::number(w.AddIn32)}
                             .join(u'#'));
        }
    }
    // Rows come in no promised order, and an import gives new keys, so only sorted lists can be
    // compared.
    lines.sort();
    return lines;
}

// Turns the contents of a folder into what its parent would list. One prefix on every line leaves
// the sorted order as it was, so the result compares directly with contents().
QStringList prefixed(const QString &prefix, QStringList lines)
{
    for (QString &line : lines)
        line.prepend(prefix);
    return lines;
}

QString exportFolderJob(const QString &file, qint32 folder, bool append = false)
{
    return u"01|%1|%2|01|%3"_s.arg(file, append ? u"02"_s : u"01"_s).arg(folder);
}

// The parts are 02 for an import, the file and the key of the folder that receives the wizards.
QString importJob(const QString &file, qint32 folder)
{
    return u"02|%1|%2"_s.arg(file).arg(folder);
}

// Both the Create Folder and the Confirm Replace question are expected with exactly these flags.
constexpr int QuestionWithYesToAll
    = MessageButtons::YesNoYesToAllCancel | MessageButtons::DefaultButton4;

} // namespace

class tst_Transfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void everyByteSurvivesAReadAndAWrite();
    void codePageCharacters_data();
    void codePageCharacters();
    void charactersWithoutAByte_data();
    void charactersWithoutAByte();

    void readingOneField_data();
    void readingOneField();
    void exportWritesTheseBytes();
    void exportedBarAndAccentsComeBack();
    void favouriteStoredAsTrueExportsAsOne();
    void roundTrips_data();
    void roundTrips();
    void appendedTwiceAsksToReplace_data();
    void appendedTwiceAsksToReplace();
    void missingFolderQuestions_data();
    void missingFolderQuestions();
    void appendRefused_data();
    void appendRefused();
    void replaceStartsANewFile();
    void importIntoAFolderThatIsGone();
    void replaceThatFailsKeepsTheOldWizard();
    void importRefused_data();
    void importRefused();
    void textOneCharacterTooLong_data();
    void textOneCharacterTooLong();
    void textOutsideTheCodePage_data();
    void textOutsideTheCodePage();
    void transferJobs_data();
    void transferJobs();

private:
    // Root: About (a root wizard) and Forms with About box and Dialogs with Inner.
    void storeSample();
    // The directory is a new one for each test row, so a name can be used again without meeting an
    // older file.
    QString filePath(const QString &name) const { return m_files->filePath(name); }

    std::unique_ptr<TestCatalog> m_catalog;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<QTemporaryDir> m_files;
    qint32 m_forms = 0;
    qint32 m_dialogs = 0;
    qint32 m_target = 0;
    QList<qint32> m_keys; // About, About box, Inner
};

// Qt Test calls this before every test function and again before every data row, so each row
// starts with a fresh catalog, an empty script of answers and an empty directory.
void tst_Transfer::init()
{
    m_catalog = std::make_unique<TestCatalog>();
    QVERIFY(m_catalog->isValid());
    m_messages = std::make_unique<ScriptedMessages>();
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
}

// Qt Test calls this after a failed row too, so nothing a row has stored or scripted reaches the
// next one.
void tst_Transfer::cleanup()
{
    m_messages.reset();
    m_catalog.reset();
    m_files.reset();
}

// Target stays empty, as the place to import into. About box has the favourite flags 0 and 1 and
// Inner has 1 and 0, so an exchange of the two would show in contents().
void tst_Transfer::storeSample()
{
    m_forms = storeFolder(RootFolderID, u"Forms"_s);
    m_dialogs = storeFolder(m_forms, u"Dialogs"_s);
    m_target = storeFolder(RootFolderID, u"Target"_s);
    m_keys = {
        saveWizard(RootFolderID, {u"About"_s, u"Root wizard"_s, QString(), u"At the root"_s}),
        saveWizard(m_forms, {u"About box"_s, u"Shows the box"_s, u"Usage: pick a form"_s,
                             u"Begin <FormName>\r\nEnd"_s, u"<"_s, u">"_s, 0, 1}),
        saveWizard(m_dialogs, {u"Inner"_s, QString(), QString(), u"x"_s, u"[["_s, u"]]"_s, 1, 0}),
    };
    // A failing QVERIFY returns from this helper only: the test is marked as failed, but the
    // calling test function goes on.
    QVERIFY(!m_keys.contains(0));
}

void tst_Transfer::everyByteSurvivesAReadAndAWrite()
{
    QByteArray all;
    // The counter is an int because an 8-bit one could never reach 256, and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeWindows1252(all);
    // One character for each byte, even for the bytes to which Windows-1252 assigns none; without
    // that the way back could not give the same 256 bytes.
    QCOMPARE(text.size(), 256);
    QByteArray back;
    qsizetype bad = -1;
    QVERIFY(encodeWindows1252(text, back, bad));
    QCOMPARE(back, all);
}

// Bytes 80 to 9F are where Windows-1252 differs from Latin-1, so most rows lie there. From A0
// upwards the byte equals the character's code, as with E9 and U+00E9.
void tst_Transfer::codePageCharacters_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("byte");
    QTest::newRow("letter") << u"A"_s << 0x41;
    QTest::newRow("euro sign") << u"\u20AC"_s << 0x80;
    QTest::newRow("low single quote") << u"\u201A"_s << 0x82;
    QTest::newRow("left double quote") << u"\u201C"_s << 0x93;
    QTest::newRow("em dash") << u"\u2014"_s << 0x97;
    QTest::newRow("trade mark") << u"\u2122"_s << 0x99;
    QTest::newRow("Y with diaeresis") << u"\u0178"_s << 0x9F;
    QTest::newRow("undefined 81 reads as its control") << u"\u0081"_s << 0x81;
    QTest::newRow("undefined 9D reads as its control") << u"\u009D"_s << 0x9D;
    QTest::newRow("no-break space") << u"\u00A0"_s << 0xA0;
    QTest::newRow("e acute") << u"\u00E9"_s << 0xE9;
    QTest::newRow("y with diaeresis") << u"\u00FF"_s << 0xFF;
}

// Each row is checked in both directions, so a wrong pair in either table shows, even where
// decoding and encoding would agree with each other.
void tst_Transfer::codePageCharacters()
{
    QFETCH(QString, character);
    QFETCH(int, byte);
    QCOMPARE(decodeWindows1252(QByteArray(1, char(byte))), character);
    QByteArray bytes;
    qsizetype bad = -1;
    QVERIFY(encodeWindows1252(character, bytes, bad));
    QCOMPARE(bytes, QByteArray(1, char(byte)));
}

void tst_Transfer::charactersWithoutAByte_data()
{
    QTest::addColumn<QString>("text");
    // The index counts UTF-16 units and points at the first one that has no byte.
    QTest::addColumn<qsizetype>("badIndex");
    QTest::newRow("control 80, whose byte is the euro sign") << u"ab\u0080"_s << qsizetype(2);
    QTest::newRow("horizontal bar beside the dashes") << u"\u2015"_s << qsizetype(0);
    QTest::newRow("ideograph") << u"x\u4E2Dy"_s << qsizetype(1);
    // The text before the emoji, "ok ", takes the units 0 to 2, so the index is that of the first
    // half of the surrogate pair.
    QTest::newRow("emoji of two halves") << u"ok \U0001F600"_s << qsizetype(3);
}

void tst_Transfer::charactersWithoutAByte()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, badIndex);
    QByteArray bytes;
    qsizetype bad = -1;
    QVERIFY(!encodeWindows1252(text, bytes, bad));
    QCOMPARE(bad, badIndex);
}

// The test reads every row with a limit of 4 characters. Positions count the 4 length bytes first:
// "abcd" ends at 4 + 4 = 8, and an empty field at 4.
void tst_Transfer::readingOneField_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("askSkip");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("skipped");
    QTest::addColumn<qint64>("position"); // after the call
    // The bytes behind the field show that the read stops at the field's own end.
    const QByteArray four = transferField("abcd") + "next";
    QTest::newRow("as long as accepted")
        << four << false << true << u"abcd"_s << false << qint64(8);
    QTest::newRow("empty") << transferField("") << false << true << QString() << false << qint64(4);
    QTest::newRow("a Windows-1252 byte")
        << transferField("\x80") << false << true << u"\u20AC"_s << false << qint64(5);
    // Skipping moves past the whole field, 4 + 5 = 9, so the next one can be read. Without the
    // skip the position stays at 4, just behind the length.
    QTest::newRow("too long, passed over when asked")
        << (transferField("abcde") + "next") << true << false << QString() << true << qint64(9);
    QTest::newRow("too long, not passed over")
        << (transferField("abcde") + "next") << false << false << QString() << false << qint64(4);
    // Skipping is allowed here and still does not happen: a negative length gives no distance to
    // move, so it counts as corrupt.
    QTest::newRow("a negative length")
        << transferLength(-2) << true << false << QString() << false << qint64(4);
    // The length promises 4 bytes and 3 are there; they are consumed before the failure shows,
    // hence 4 + 3 = 7.
    QTest::newRow("cut short") << transferField("abcd").chopped(1) << false << false << QString()
                               << false << qint64(7);
}

void tst_Transfer::readingOneField()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, askSkip);
    QFETCH(bool, read);
    QFETCH(QString, text);
    QFETCH(bool, skipped);
    QFETCH(qint64, position);
    QBuffer file(&bytes);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Failing rows expect an empty text, so this value shows whether the call clears its output
    // when it fails.
    QString got = u"stale"_s;
    QString error;
    bool wasSkipped = false;
    // The pointer is what permits skipping; with null a field over the limit is simply an error. A
    // skipped field returns false with the same error text as a corrupt one, so a caller can tell
    // them apart only by the flag.
    QCOMPARE(ReadTransferField(file, 4, got, error, askSkip ? &wasSkipped : nullptr), read);
    QCOMPARE(got, text);
    QCOMPARE(wasSkipped, skipped);
    QCOMPARE(file.pos(), position);
    QCOMPARE(error, read ? QString()
                         : u"Either the selected file is not an import file, or it is corrupt. "
                           "Import aborted."_s);
}

void tst_Transfer::exportWritesTheseBytes()
{
    const qint32 forms = storeFolder(RootFolderID, u"Forms"_s);
    const qint32 dialogs = storeFolder(forms, u"Dialogs"_s);
    // Description and text end in blanks that are missing from the expected fields below, while
    // the blanks inside the text have to stay.
    QVERIFY(saveWizard(forms, {u"About"_s, u"Shows the box   "_s, u"Notes \u00E9"_s,
                               u"A | B\r\n\u20AC \u00FC  "_s, u"<<"_s, u">>"_s, 1, 0}));
    QVERIFY(saveWizard(dialogs, {u"Inner"_s, QString(), QString(), u"x"_s}));
    const QString file = filePath(u"forms.kvw"_s);
    QString error;
    QVERIFY2(RunTransferJob(exportFolderJob(file, forms), error), qPrintable(error));

    // The subfolder's wizards come first; trailing blanks are gone; "|" is itself.
    TransferFields inner;
    inner.path = "Forms\\Dialogs\\";
    inner.name = "Inner";
    inner.text = "x";
    TransferFields about;
    about.path = "Forms\\";
    about.name = "About";
    about.description = "Shows the box";
    about.help = "Notes \xE9";
    about.text = "A | B\r\n\x80 \xFC";
    about.left = "<<";
    about.right = ">>";
    about.addIn16 = "1";
    // The first record is spelled out as literal bytes, so the helper that builds the expected
    // files in the other tests is itself measured against something independent of it.
    QByteArray expected("\x3A\xDD\x15\x02", 4);
    // Each field is a 32-bit length, lowest byte first, and then its bytes. "Forms\Dialogs\" has 5
    // + 1 + 7 + 1 = 14 characters, which is 0E.
    expected += QByteArray("\x0E\x00\x00\x00", 4) + "Forms\\Dialogs\\";
    expected += QByteArray("\x05\x00\x00\x00", 4) + "Inner";
    // An empty field is a zero length with nothing behind it, so two of them make 8 zero bytes.
    expected += QByteArray(8, '\0');                     // description, usage notes
    expected += QByteArray("\x01\x00\x00\x00", 4) + "x"; // text
    expected += QByteArray("\x01\x00\x00\x00", 4) + "<"; // left delimiter
    expected += QByteArray("\x01\x00\x00\x00", 4) + ">"; // right delimiter
    expected += QByteArray("\x01\x00\x00\x00", 4) + "0"; // 16-bit favourite
    expected += QByteArray("\x01\x00\x00\x00", 4) + "0"; // 32-bit favourite
    QCOMPARE(expected, transferFile({inner}));           // the helper below builds the same bytes
    QCOMPARE(fileBytes(file), transferFile({inner, about}));
    QCOMPARE(m_messages->asked.size(), 1);
    // The count of 2 takes in the wizard of the subfolder.
    QCOMPARE(m_messages->asked.at(0).text, u"Export complete. Number of wizards exported: 2"_s);
}

void tst_Transfer::exportedBarAndAccentsComeBack()
{
    const qint32 from = storeFolder(RootFolderID, u"From"_s);
    const qint32 to = storeFolder(RootFolderID, u"To"_s);
    const Wizard w{u"Caf\u00E9 | bar"_s, u"\u201Cquoted\u201D | \u00BD"_s, u"a|b|c"_s,
                   u"|| <x> \u2026 \u00C5\r\n|"_s};
    QVERIFY(saveWizard(from, w));
    const QString file = filePath(u"bar.kvw"_s);
    QString error;
    QVERIFY2(RunTransferJob(exportFolderJob(file, from), error), qPrintable(error));
    // The catalog stores "|" in a form of its own; the file has the byte 7C.
    const QByteArray bytes = fileBytes(file);
    // The helper puts the length in front, so this search checks the count too: the name is 10
    // bytes, with one each for the accented letter and the bar. A bar left in its stored form
    // would not match.
    QVERIFY(bytes.contains(transferField("Caf\xE9 | bar")));
    QVERIFY(bytes.contains(transferField("\x93quoted\x94 | \xBD")));
    QVERIFY(bytes.contains(transferField("a|b|c")));
    QVERIFY(bytes.contains(transferField("|| <x> \x85 \xC5\r\n|")));
    // From is the only folder missing below To, so a single answer is enough.
    m_messages->answers = {MessageResponse::Yes}; // create From
    QVERIFY2(RunTransferJob(importJob(file, to), error), qPrintable(error));
    // The wizard arrives in a new folder From below To, which is why its line gains that prefix.
    QCOMPARE(contents(to), prefixed(u"From\\"_s, contents(from)));
}

void tst_Transfer::favouriteStoredAsTrueExportsAsOne()
{
    // Catalogs written by other programs may store True as -1.
    const qint32 folder = storeFolder(RootFolderID, u"Old"_s);
    const qint32 key = saveWizard(folder, {u"Fav"_s, QString(), QString(), QString()});
    StatementList statements;
    // Written by direct SQL, because the value -1 has to reach the table as it is.
    statements.add(
        u"Update Wizard set wzd_addin16 = -1, wzd_addin32 = -1 where wzd_id = %1"_s.arg(key));
    QString error;
    QVERIFY2(DBExecute(statements, error), qPrintable(error));
    const QString file = filePath(u"fav.kvw"_s);
    QVERIFY2(RunTransferJob(exportFolderJob(file, folder), error), qPrintable(error));
    TransferFields fav;
    fav.path = "Old\\";
    fav.name = "Fav";
    // The export has to turn -1 into 1, since the import refuses a record whose flag is "-1", as a
    // row of importRefused shows.
    fav.addIn16 = "1";
    fav.addIn32 = "1";
    QCOMPARE(fileBytes(file), transferFile({fav}));
}

void tst_Transfer::roundTrips_data()
{
    QTest::addColumn<QString>("exported"); // "root", "Forms" or "list"
    QTest::newRow("the root: its wizards without a path, the others below") << u"root"_s;
    QTest::newRow("a folder: its name heads every path") << u"Forms"_s;
    QTest::newRow("a list selection: no paths") << u"list"_s;
}

void tst_Transfer::roundTrips()
{
    QFETCH(QString, exported);
    storeSample();
    QStringList expected;
    QString job;
    const QString file = filePath(u"round.kvw"_s);
    if (exported == u"root"_s) {
        // Taken before the import: Target lies below the root, so afterwards this list would hold
        // the imported copies as well.
        expected = contents(RootFolderID);
        job = exportFolderJob(file, RootFolderID);
    } else if (exported == u"Forms"_s) {
        expected = prefixed(u"Forms\\"_s, contents(m_forms));
        job = exportFolderJob(file, m_forms);
    } else {
        // Inner and About, in the order of the selection, without their folders.
        job = u"01|%1|01|02|%2|%3"_s.arg(file).arg(m_keys.at(2)).arg(m_keys.at(0));
        // The file has Inner first, but contents() sorts its lines, so About leads here. Without
        // paths both wizards land directly in Target.
        expected = QStringList{
            u"#About#Root wizard##At the root#<#>#0#0"_s,
            u"#Inner###x#[[#]]#1#0"_s,
        };
    }
    QString error;
    QVERIFY2(RunTransferJob(job, error), qPrintable(error));
    QCOMPARE(m_messages->asked.size(), 1);
    QVERIFY(m_messages->asked.at(0).text.startsWith(u"Export complete."_s));

    m_messages->asked.clear();
    // One answer covers all the folders to be created. The list selection has no paths, so no
    // folder can be missing there.
    m_messages->answers = {MessageResponse::YesToAll};
    bool rebuilt = false;
    TransferHost host;
    // The assignment notes the call, and its value, true, tells the job that the rebuild
    // succeeded.
    host.rebuildOutline = [&](QString &) {
        return rebuilt = true;
    };
    QVERIFY2(RunTransferJob(importJob(file, m_target), error, host), qPrintable(error));
    QVERIFY(error.isEmpty());
    QVERIFY(rebuilt);
    QCOMPARE(contents(m_target), expected);
}

void tst_Transfer::appendedTwiceAsksToReplace_data()
{
    QTest::addColumn<QList<int>>("answers"); // after Yes to All for the folders
    QTest::addColumn<int>("replaceQuestions");
    QTest::newRow("yes to each") << QList<int>{MessageResponse::Yes, MessageResponse::Yes} << 2;
    QTest::newRow("yes to all asks once") << QList<int>{MessageResponse::YesToAll} << 1;
    QTest::newRow("no keeps the first")
        << QList<int>{MessageResponse::No, MessageResponse::No} << 2;
}

void tst_Transfer::appendedTwiceAsksToReplace()
{
    QFETCH(QList<int>, answers);
    QFETCH(int, replaceQuestions);
    storeSample();
    const QString once = filePath(u"once.kvw"_s);
    const QString twice = filePath(u"twice.kvw"_s);
    QString error;
    QVERIFY(RunTransferJob(exportFolderJob(once, m_forms), error));
    // The first export creates the file and the next one appends the same records to it.
    QVERIFY(RunTransferJob(exportFolderJob(twice, m_forms), error));
    QVERIFY2(RunTransferJob(exportFolderJob(twice, m_forms, true), error), qPrintable(error));
    // Leaves out the 4 signature bytes. An append adds records only, so the signature has to
    // appear once, at the start of the file.
    const QByteArray records = fileBytes(once).mid(4);
    QCOMPARE(fileBytes(twice), transferSignature() + records + records);

    m_messages->asked.clear();
    // The first answer is used up by the Create Folder question; the row's answers then go to the
    // replace questions.
    m_messages->answers = QList<int>{MessageResponse::YesToAll} + answers;
    QVERIFY2(RunTransferJob(importJob(twice, m_target), error), qPrintable(error));
    QCOMPARE(m_messages->asked.size(), 1 + replaceQuestions);
    // Index 0 is the folder question. Inner is the first wizard asked about, because an export
    // writes the wizards of subfolders before those of the folder itself.
    const auto &first = m_messages->asked.at(1);
    QCOMPARE(first.text, u"Wizard 'Inner' already exists in the target folder. Do you want to "
                         "replace it?"_s);
    QCOMPARE(first.title, u"Confirm Replace"_s);
    QCOMPARE(first.buttons, QuestionWithYesToAll);
    if (replaceQuestions == 2)
        QCOMPARE(m_messages->asked.at(2).text,
                 u"Wizard 'About box' already exists in the target folder. Do you want to "
                 "replace it?"_s);
    // Both copies in the file are equal, so replacing and keeping lead to the same contents. What
    // this line rules out is a wizard that is missing or there twice.
    QCOMPARE(contents(m_target), prefixed(u"Forms\\"_s, contents(m_forms)));
}

void tst_Transfer::missingFolderQuestions_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("imported");
    // The last column counts the wizards that reach Target: 3 is the whole file, 1 is About alone,
    // which is stored before the first question comes up.
    QTest::newRow("yes to all asks once")
        << QList<int>{MessageResponse::YesToAll} << true << QString() << 1 << 3;
    // The path "Forms\Dialogs\" of Inner needs two folders and so two answers. About box comes
    // afterwards and finds Forms already there.
    QTest::newRow("yes asks for each folder")
        << QList<int>{MessageResponse::Yes, MessageResponse::Yes} << true << QString() << 2 << 3;
    // No and Cancel both stop the import and keep what is stored. No makes the job fail with a
    // message, while Cancel counts as a success without one.
    QTest::newRow("no aborts") << QList<int>{MessageResponse::No} << false << u"Import aborted."_s
                               << 1 << 1;
    QTest::newRow("cancel ends quietly")
        << QList<int>{MessageResponse::Cancel} << true << QString() << 1 << 1;
    // Forms has been created by then, but Inner belongs in Dialogs and is not stored, so About
    // remains the only wizard.
    QTest::newRow("cancel at the second folder keeps the first")
        << QList<int>{MessageResponse::Yes, MessageResponse::Cancel} << true << QString() << 2 << 1;
}

void tst_Transfer::missingFolderQuestions()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(int, questions);
    QFETCH(int, imported);
    // Only Target matters here; the records to import are built by hand below.
    storeSample();
    // The root's own wizard About needs no folder; it comes after those of the subfolders, so
    // write it first by hand: About, then Forms\Dialogs\Inner, then Forms\About box.
    TransferFields about;
    about.name = "About";
    TransferFields inner;
    inner.path = "Forms\\Dialogs\\";
    inner.name = "Inner";
    TransferFields box;
    box.path = "Forms\\";
    box.name = "About box";
    const QString file = filePath(u"folders.kvw"_s);
    QVERIFY(writeFileBytes(file, transferFile({about, inner, box})));
    m_messages->answers = answers;
    QString got;
    QCOMPARE(RunTransferJob(importJob(file, m_target), got), ok);
    QCOMPARE(got, error);
    QCOMPARE(m_messages->asked.size(), questions);
    const auto &first = m_messages->asked.at(0);
    QCOMPARE(first.text,
             u"Folder ' Catalog \\ Target \\ Forms' does not exist. Do you want to create it?"_s);
    QCOMPARE(first.title, u"Create Folder"_s);
    QCOMPARE(first.buttons, QuestionWithYesToAll);
    // The question shows the full path from the root, now one level deeper than the first.
    if (questions == 2)
        QCOMPARE(m_messages->asked.at(1).text,
                 u"Folder ' Catalog \\ Target \\ Forms \\ Dialogs' does not exist. Do you want to "
                 "create it?"_s);
    QCOMPARE(contents(m_target).size(), imported);
}

void tst_Transfer::appendRefused_data()
{
    QTest::addColumn<QByteArray>("before"); // "<none>": no file
    // The signature is right, but a single byte cannot be a record.
    QTest::newRow("five bytes") << (transferSignature() + 'x');
    // Import accepts such a file as one with nothing to do, as importRefused shows; append does
    // not.
    QTest::newRow("the signature alone") << transferSignature();
    QTest::newRow("a text file") << QByteArray("Just some text\nof two lines\n");
    QTest::newRow("no file") << QByteArray("<none>");
}

void tst_Transfer::appendRefused()
{
    QFETCH(QByteArray, before);
    storeSample();
    const QString file = filePath(u"append.kvw"_s);
    if (before != "<none>")
        QVERIFY(writeFileBytes(file, before));
    QString error;
    QVERIFY(!RunTransferJob(exportFolderJob(file, m_forms, true), error));
    QCOMPARE(error, u"The selected file is not of the correct format. Select another file or "
                    "utilize the replace option. Export aborted."_s);
    QCOMPARE(fileBytes(file), before);
    QVERIFY(m_messages->asked.isEmpty());
}

void tst_Transfer::replaceStartsANewFile()
{
    storeSample();
    const QString file = filePath(u"text.kvw"_s);
    // Append refuses a plain text file; replace does not look at the old content and has to leave
    // none of it behind.
    QVERIFY(writeFileBytes(file, "Just some text\n"));
    QString error;
    QVERIFY2(RunTransferJob(exportFolderJob(file, m_dialogs), error), qPrintable(error));
    TransferFields inner;
    // A path begins with the exported folder itself. Its parent Forms does not appear, although
    // Dialogs lies inside it.
    inner.path = "Dialogs\\";
    inner.name = "Inner";
    inner.text = "x";
    inner.left = "[[";
    inner.right = "]]";
    inner.addIn16 = "1";
    QCOMPARE(fileBytes(file), transferFile({inner}));
}

void tst_Transfer::importIntoAFolderThatIsGone()
{
    const qint32 target = storeFolder(RootFolderID, u"Target"_s);
    TransferFields record;
    record.name = "First";
    const QString file = filePath(u"gone.kvw"_s);
    QVERIFY(writeFileBytes(file, transferFile({record})));
    {
        // The folder is deleted through a second connection, as another program might do it, so
        // the code under test gets no notice. The block closes that connection before the import
        // starts.
        DbError error;
        auto other = SqlDatabase::open(m_catalog->path(), error);
        QVERIFY(other);
        QVERIFY(other->execute(u"Delete from Tree where tree_id = %1"_s.arg(target), error));
    }
    // Taken after the deletion, so that any difference later can only come from the import.
    const QStringList before = m_catalog->dump();
    bool rebuilt = false;
    TransferHost host;
    host.rebuildOutline = [&](QString &) {
        return rebuilt = true;
    };
    QString error;
    QVERIFY(!RunTransferJob(importJob(file, target), error, host));
    QCOMPARE(error, folderGoneMessage());
    QCOMPARE(m_catalog->dump(), before);
    // An import that stored nothing leaves the outline alone.
    QVERIFY(!rebuilt);
}

void tst_Transfer::replaceThatFailsKeepsTheOldWizard()
{
    // Target holds First ("old"); the file brings First ("new"), and the answer is Yes. Each
    // statement of the import fails in turn: First is then either the old wizard or the new
    // one, never gone.
    const qint32 target = storeFolder(RootFolderID, u"Target"_s);
    TransferFields record;
    record.name = "First";
    record.text = "new";
    const QString file = filePath(u"replace.kvw"_s);
    QVERIFY(writeFileBytes(file, transferFile({record})));
    const QString oldLine = u"#First###old#<#>#0#0"_s;
    const QString newLine = u"#First###new#<#>#0#0"_s;
    bool failedAfterTheQuestion = false;
    // Round n lets the nth statement of the import fail. The loop ends with the first round whose
    // failure is never reached: if the import ran 12 statements, round 13 would pass undisturbed
    // and finish the test.
    for (int n = 1;; ++n) {
        // Stops the test if the import never gets through without reaching the failure, which
        // would otherwise loop for ever.
        QVERIFY(n < 200);
        {
            const DBLoginScope login;
            StatementList &statements = dbStatementList();
            // The details go first, because the inner select finds them through the Wizard rows
            // that the next statement deletes.
            statements.add(u"Delete from WizardDetail where wzd_id in (Select wzd_id from Wizard "
                           "where tree_id = %1)"_s.arg(target));
            statements.add(u"Delete from Wizard where tree_id = %1"_s.arg(target));
            QString error;
            QVERIFY2(DBExecute(statements, error), qPrintable(error));
        }
        // Every round starts from the old wizard again, since an earlier round may have left the
        // new one.
        QVERIFY(saveWizard(target, {u"First"_s, QString(), QString(), u"old"_s}));
        m_messages->asked.clear();
        m_messages->answers = {MessageResponse::Yes};
        QString error;
        // Set just before the job, so the statements that prepare the round are not counted.
        sqlFailNthStatement(n);
        const bool ok = RunTransferJob(importJob(file, target), error);
        // Has to be read before the next line, which takes the pending failure away. Without that
        // line the queries of contents() could run into it.
        const bool reached = !sqlFailurePending();
        sqlFailNthStatement(0);
        const QStringList now = contents(target);
        // Nothing failed in this round, so it also checks that an undisturbed import really
        // replaces the wizard.
        if (!reached) {
            QVERIFY2(ok, qPrintable(error));
            QCOMPARE(now, QStringList{newLine});
            break;
        }
        // Either line is accepted, because a job may still succeed although one of its statements
        // failed.
        QVERIFY2(now == QStringList{oldLine} || now == QStringList{newLine},
                 qPrintable(u"statement %1: %2"_s.arg(n).arg(now.join(u','))));
        // A job that fails after the question was asked has to leave the old wizard, not the new
        // one.
        if (!ok && !m_messages->asked.isEmpty()) {
            failedAfterTheQuestion = true;
            QCOMPARE(now, QStringList{oldLine});
        }
    }
    QVERIFY(failedAfterTheQuestion); // the failures did fall within the replace
    // SQLite answers "ok" when it finds no damage in the database file.
    QCOMPARE(m_catalog->value(u"PRAGMA integrity_check"_s), u"ok"_s);
}

void tst_Transfer::importRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("imported");
    QTest::addColumn<bool>("rebuilt");
    const QString corrupt
        = u"Either the selected file is not an import file, or it is corrupt. Import aborted."_s;
    TransferFields good;
    good.name = "First";
    good.text = "kept";
    const QStringList first{u"#First###kept#<#>#0#0"_s};
    const QByteArray goodFile = transferFile({good});
    // Puts an intact record in front of the altered one. Rows built this way expect First to be
    // imported and the outline rebuilt even when the second record is refused: an import keeps
    // what it stored before the error.
    const auto withSecond = [&](auto change) {
        TransferFields second;
        second.name = "Second";
        change(second);
        return transferFile({good, second});
    };

    // Only the last signature byte differs and the record behind it is intact, so the signature
    // alone has to cause the refusal.
    QTest::newRow("wrong signature: nothing read, outline as it was")
        << (QByteArray("\x3A\xDD\x15\x03") + goodFile.mid(4)) << corrupt << QStringList() << false;
    QTest::newRow("a text file") << QByteArray("Dear reader,\nthis is text.\n") << corrupt
                                 << QStringList() << false;
    QTest::newRow("three bytes") << QByteArray("\x3A\xDD\x15") << corrupt << QStringList() << false;
    // No error text means that the job succeeds; the outline is rebuilt although nothing was
    // added.
    QTest::newRow("the signature alone: nothing to do")
        << transferSignature() << QString() << QStringList() << true;
    // This row and the next enclose the limit: 65 characters are refused, 64 are stored.
    QTest::newRow("a 65-character name")
        << withSecond([](TransferFields &r) { r.name = QByteArray(65, 'n'); }) << corrupt << first
        << true;
    QTest::newRow("a 64-character name is fine")
        << withSecond([](TransferFields &r) { r.name = QByteArray(64, 'n'); }) << QString()
        << (first + QStringList{u"#"_s + QString(64, u'n') + u"####<#>#0#0"_s}) << true;
    QTest::newRow("an empty name")
        << withSecond([](TransferFields &r) { r.name.clear(); }) << corrupt << first << true;
    QTest::newRow("a favourite flag -1")
        << withSecond([](TransferFields &r) { r.addIn32 = "-1"; }) << corrupt << first << true;
    QTest::newRow("a favourite flag 7")
        << withSecond([](TransferFields &r) { r.addIn16 = "7"; }) << corrupt << first << true;
    QTest::newRow("a delimiter of three characters")
        << withSecond([](TransferFields &r) { r.left = "<<<"; }) << corrupt << first << true;
    // 10000 letters and the closing backslash make 10001 characters.
    QTest::newRow("a path of 10001 characters")
        << withSecond([](TransferFields &r) { r.path = QByteArray(10000, 'p') + '\\'; }) << corrupt
        << first << true;
    // Without the C++ escapes the path is A\\B\, with nothing between the two backslashes. It has
    // an error text of its own, which repeats the path.
    QTest::newRow("a path with an empty folder name")
        << withSecond([](TransferFields &r) { r.path = "A\\\\B\\"; })
        << u"Invalid tree name in import file:A\\\\B\\"_s << first << true;
    // Built field by field: an empty path, the name, and then the bad length where the description
    // should start.
    QTest::newRow("a negative length")
        << (goodFile + transferField("") + transferField("Neg") + transferLength(-5)) << corrupt
        << first << true;
    // The length stands where the next record would begin and must not pass for the normal end of
    // the file.
    QTest::newRow("a length of -1 at the end of the file")
        << (goodFile + transferLength(-1)) << corrupt << first << true;
    const QByteArray second = withSecond([](TransferFields &r) { r.text = "cut short"; });
    // Path, name, description and usage notes of the second record take 4 + 10 + 4 + 4 = 22 bytes
    // and the length of the text 4 more, so 30 bytes end after "cut ", in the middle of the text.
    QTest::newRow("cut in the middle of a record")
        << second.left(goodFile.size() + 30) << u"Unexpected end of file."_s << first << true;
    // The last field is a length and one digit. Without 2 bytes the digit is gone and so is one of
    // the 4 length bytes.
    QTest::newRow("cut in the last length")
        << second.chopped(2) << u"Unexpected end of file."_s << first << true;
    // A text over the limit normally leads to the question whether to skip it. Here only 3 of the
    // promised bytes exist, and the end of the file has to be noticed before anything is asked.
    QTest::newRow("cut in a text longer than accepted")
        << (goodFile + transferField("") + transferField("Big") + transferField("")
            + transferField("") + transferLength(TransferLimit::Text + 1) + "abc")
        << u"Unexpected end of file."_s << first << true;
}

void tst_Transfer::importRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QStringList, imported);
    QFETCH(bool, rebuilt);
    const qint32 target = storeFolder(RootFolderID, u"Target"_s);
    const QString file = filePath(u"refused.kvw"_s);
    QVERIFY(writeFileBytes(file, bytes));
    bool wasRebuilt = false;
    TransferHost host;
    host.rebuildOutline = [&](QString &) {
        return wasRebuilt = true;
    };
    QString got;
    // A row without an error text expects success, every other row a failure.
    QCOMPARE(RunTransferJob(importJob(file, target), got, host), error.isEmpty());
    QCOMPARE(got, error);
    QCOMPARE(contents(target), imported);
    QCOMPARE(wasRebuilt, rebuilt);
    QVERIFY(m_messages->asked.isEmpty());
    QCOMPARE(m_catalog->value(u"PRAGMA integrity_check"_s), u"ok"_s);
}

void tst_Transfer::textOneCharacterTooLong_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("imported");
    // The lists are sorted like those of contents(), so After stands before Before although the
    // file has them the other way round.
    QTest::newRow("yes skips only that one")
        << int(MessageResponse::Yes)
        << QStringList{u"#After###a#<#>#0#0"_s, u"#Before###b#<#>#0#0"_s};
    // After is never read, but the job still counts as a success and Before stays.
    QTest::newRow("no ends quietly")
        << int(MessageResponse::No) << QStringList{u"#Before###b#<#>#0#0"_s};
}

void tst_Transfer::textOneCharacterTooLong()
{
    QFETCH(int, answer);
    QFETCH(QStringList, imported);
    const qint32 target = storeFolder(RootFolderID, u"Target"_s);
    TransferFields before;
    before.name = "Before";
    before.text = "b";
    TransferFields big;
    // This folder does not exist. The size has to be settled before the folders are, or the user
    // would be asked to create one for a wizard that is then skipped.
    big.path = "Never\\";
    big.name = "Big";
    // One character over the limit, the smallest text that brings up the question.
    big.text = QByteArray(TransferLimit::Text + 1, 't');
    TransferFields after;
    after.name = "After";
    after.text = "a";
    const QString file = filePath(u"big.kvw"_s);
    QVERIFY(writeFileBytes(file, transferFile({before, big, after})));
    m_messages->answers = {answer};
    QString error;
    QVERIFY2(RunTransferJob(importJob(file, target), error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(m_messages->asked.size(), 1);
    QCOMPARE(m_messages->asked.at(0).text, u"'Big' is too large for this version. File will be "
                                           "skipped, continue with import"_s);
    QCOMPARE(m_messages->asked.at(0).buttons, int(MessageButtons::YesNo));
    QCOMPARE(contents(target), imported); // and no folder Never for the skipped one
    QCOMPARE(m_catalog->value(u"Select count(*) from Tree where tree_name = 'Never'"_s), u"0"_s);
}

void tst_Transfer::textOutsideTheCodePage_data()
{
    QTest::addColumn<QString>("mode"); // "new", "replace" or "append"
    QTest::newRow("a new file is not made") << u"new"_s;
    QTest::newRow("the replaced file stays as it was") << u"replace"_s;
    QTest::newRow("an append is taken back") << u"append"_s;
}

void tst_Transfer::textOutsideTheCodePage()
{
    QFETCH(QString, mode);
    const qint32 folder = storeFolder(RootFolderID, u"Mixed"_s);
    // This wizard could be exported on its own, so the test also shows that one bad wizard stops
    // the whole export and nothing of the good one remains.
    QVERIFY(saveWizard(folder, {u"Plain"_s, QString(), QString(), u"fine"_s}));
    QVERIFY(saveWizard(folder, {u"Wide"_s, QString(), QString(), u"one \u4E2D two"_s}));
    const QString file = filePath(u"wide.kvw"_s);
    TransferFields old;
    old.name = "Old";
    // The mark for a missing file, which fileBytes gives as well; the comparison after the export
    // thus also finds a file that should not be there.
    const QByteArray before = mode == u"new"_s ? QByteArray("<none>") : transferFile({old});
    if (mode != u"new"_s)
        QVERIFY(writeFileBytes(file, before));
    QString error;
    QVERIFY(!RunTransferJob(exportFolderJob(file, folder, mode == u"append"_s), error));
    QCOMPARE(error, u"The text of wizard 'Wide' holds the character U+4E2D, which a transfer "
                    "file cannot hold. Export aborted."_s);
    QCOMPARE(fileBytes(file), before);
    // Hidden files are listed too, so a temporary file left by the failed export would show.
    QCOMPARE(QDir(m_files->path()).entryList(QDir::Files | QDir::Hidden),
             mode == u"new"_s ? QStringList() : QStringList{u"wide.kvw"_s});
    QVERIFY(m_messages->asked.isEmpty());
}

void tst_Transfer::transferJobs_data()
{
    QTest::addColumn<QString>("job"); // FILE and FOLDER stand for a good file and folder
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("imported");
    const QString invalid = u"Invalid wizard name."_s;
    QTest::newRow("empty") << QString() << false << invalid << 0;
    QTest::newRow("blanks") << u"   "_s << false << invalid << 0;
    QTest::newRow("an empty part") << u"02||FOLDER"_s << false << invalid << 0;
    // The four parts at the front and 997 more make 1001.
    QTest::newRow("1001 parts") << (u"01|FILE|01|02"_s + u"|5"_s.repeated(997)) << false << invalid
                                << 0;
    QTest::newRow("an import without its folder") << u"02|FILE"_s << false << invalid << 0;
    // The empty part before a leading bar is passed over, whereas the empty part in the middle of
    // "02||FOLDER" makes the job invalid.
    QTest::newRow("blanks around parts, a leading bar")
        << u"  | 02 | FILE | FOLDER  "_s << true << QString() << 1;
    // Only the leading digits count: 0002 is read as 2, and with a folder key of 5 the last part
    // "5xyz" is read as 5.
    QTest::newRow("numbers with leading zeros and text after them")
        << u"0002|FILE|FOLDERxyz"_s << true << QString() << 1;
    // An unknown first part is not an error: the job reports success and leaves the catalog alone.
    QTest::newRow("another first part does nothing")
        << u"03|FILE|FOLDER"_s << true << QString() << 0;
    QTest::newRow("an import into no folder")
        << u"02|FILE|0"_s << false << folderGoneMessage() << 0;
}

void tst_Transfer::transferJobs()
{
    QFETCH(QString, job);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(int, imported);
    const qint32 target = storeFolder(RootFolderID, u"Target"_s);
    TransferFields one;
    one.name = "One";
    const QString file = filePath(u"job.kvw"_s);
    QVERIFY(writeFileBytes(file, transferFile({one})));
    // The temporary path and the folder's key exist only now, so the rows carry words in their
    // place.
    job.replace(u"FILE"_s, file).replace(u"FOLDER"_s, QString::number(target));
    QString got;
    QCOMPARE(RunTransferJob(job, got), ok);
    // Rows that expect no error leave the text unchecked; their result and the number of imported
    // wizards decide.
    if (!error.isEmpty())
        QCOMPARE(got, error);
    QCOMPARE(contents(target).size(), imported);
}

// Runs with a QCoreApplication, without any GUI; the questions are answered by ScriptedMessages
// and no window is needed.
QTEST_GUILESS_MAIN(tst_Transfer)
#include "tst_transfer.moc"
