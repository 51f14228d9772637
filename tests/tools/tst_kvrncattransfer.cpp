// kvrncat export and import as scripts use them, on real catalogs and files: the command lines
// and their exit statuses, the printed questions and messages, the JSON report, answers from a
// file, and an import killed at random moments that leaves only whole wizards behind.

#include "support/testcatalog.h"
#include "support/transferbytes.h"

#include "core/catalogdb.h"
#include "core/sqldatabase.h"
#include "core/wizardrecord.h"
#include "library/transfer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Outcome
{
    // Stays apart from the statuses the tests expect, so a crash is never taken for a reported
    // failure.
    int exitCode = -1;
    QString out;
    QString err;
};

QString kvrncatPath()
{
    return QStringLiteral(KVRN_PROGRAM_DIR) + u"/kvrncat"_s;
}

// The program inherits this test's environment and current folder, so the callers pass the catalog
// and the files by their paths.
Outcome kvrncat(const QStringList &args)
{
    QProcess p;
    p.start(kvrncatPath(), args);
    // Two minutes at most, since the longest runs import a thousand wizards.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The callers check the result for being nonzero, which shows that the wizard was stored.
qint32 saveWizard(qint32 folder, const QString &name, const QString &text)
{
    return storeWizard(folder, name, text);
}

// Every wizard below `folder` as its path below it and its text, sorted.
QStringList wizardsBelow(qint32 folder, const QString &path = QString())
{
    const DBLoginScope login;
    QStringList lines;
    Recordset rows;
    DbError error;
    dbConnection()->openRecordset(u"Select wzd_id from Wizard where tree_id = %1"_s.arg(folder),
                                  rows, error);
    for (; !rows.eof(); rows.moveNext()) {
        WizardRecord w;
        w.ID = rows.field(0).toInt();
        QString ignored;
        WizardLoad(w, ignored);
        // Wizard Inner in Forms\Dialogs below `folder`, with the text "x | y", gives the line
        // "Forms\Dialogs\Inner|x | y". The first bar ends the path, and later ones belong to the
        // text.
        lines.append(path + w.Name + u'|' + w.Text);
    }
    // The record set can be used again here because the loop over the wizards is done with it.
    dbConnection()->openRecordset(
        u"Select tree_id, tree_name from Tree where tree_parent_id = %1"_s.arg(folder), rows,
        error);
    // Each call has its own record set, so the recursion does not disturb this loop. It ends
    // because the folders lie below each other without a ring.
    for (; !rows.eof(); rows.moveNext())
        lines += wizardsBelow(rows.field(0).toInt(), path + rows.field(1).toString() + u'\\');
    // The queries name no order, so the sorting makes the result comparable with a fixed list.
    lines.sort();
    return lines;
}

// The same JSON text, whatever its layout.
QString compactJson(const QString &text)
{
    // Parsing also evens out the order of an object's keys. Text that is not JSON becomes an empty
    // string and so cannot equal an expected report.
    return QString::fromUtf8(QJsonDocument::fromJson(text.toUtf8()).toJson(QJsonDocument::Compact));
}

} // namespace

// Qt Test calls init() and cleanup() around each test and around each row of commandLines(), so no
// row sees what another one imported.
class tst_KvrncatTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void commandLines_data();
    void commandLines();
    void exportedFileImportsElsewhere();
    void folderPathsAtTheDeepestLevel();
    void killedImportLeavesWholeWizards();

private:
    // Held by pointers so that both can be made anew for each test and be gone before the next
    // one.
    std::unique_ptr<TestCatalog> m_catalog;
    std::unique_ptr<QTemporaryDir> m_files;
    // The keys of the folders Forms, which is exported, and Target, which receives the imports;
    // init() sets both.
    qint32 m_forms = 0;
    qint32 m_target = 0;
};

void tst_KvrncatTransfer::init()
{
    m_catalog = std::make_unique<TestCatalog>();
    // A failed check in init() keeps the test from running on a catalog that is not there.
    QVERIFY(m_catalog->isValid());
    m_files = std::make_unique<QTemporaryDir>();
    // Root: About; Forms: About box; Forms\Dialogs: Inner; Target, empty.
    m_forms = storeFolder(RootFolderID, u"Forms"_s);
    // Needed only here, as the place for Inner; the tests reach this folder by its path.
    const qint32 dialogs = storeFolder(m_forms, u"Dialogs"_s);
    m_target = storeFolder(RootFolderID, u"Target"_s);
    QVERIFY(saveWizard(RootFolderID, u"About"_s, u"root"_s));
    QVERIFY(saveWizard(m_forms, u"About box"_s, u"Begin\r\nEnd"_s));
    QVERIFY(saveWizard(dialogs, u"Inner"_s, u"x | y"_s));
}

void tst_KvrncatTransfer::cleanup()
{
    // Without this, init() would create the next TestCatalog while the old one still lived, since
    // an assignment destroys the old object only after the new one is made.
    m_catalog.reset();
    m_files.reset();
}

void tst_KvrncatTransfer::commandLines_data()
{
    // In the arguments CATALOG, OUT (a file of the test's folder), FORMS (a transfer file of
    // Forms) and ANSWERS (a file holding `answers`) stand for their paths.
    QTest::addColumn<QStringList>("args");
    // Written to a file for each row, but read by the program only where the arguments name
    // ANSWERS.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QByteArray>("outBefore"); // "<none>": no file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");      // exactly; JSON compared as JSON
    QTest::addColumn<QString>("errHas");   // a part of standard error
    QTest::addColumn<QString>("outAfter"); // "same" or "written"
    QTest::addColumn<int>("imported");     // wizards below Target afterwards

    // The start that the rows for each command share. The program takes the catalog from here and
    // not from its settings.
    const QStringList ex{u"export"_s, u"--catalog"_s, u"CATALOG"_s};
    const QStringList im{u"import"_s, u"--catalog"_s, u"CATALOG"_s};
    const QByteArray none("<none>");
    // Without --json a question is printed after "? " and a message after "! ".
    const QString createForms = u"? Folder ' Catalog \\ Target \\ Forms' does not exist. Do you "
                                "want to create it?\n"_s;
    // Forms holds About box and, in Dialogs, Inner, which makes two. An export of the root adds
    // About and gives three.
    const QString exported2 = u"! Export complete. Number of wizards exported: 2\n"_s;

    // Usage errors.
    QTest::newRow("export without -o") << (ex + QStringList{u"Forms"_s}) << QString() << none << 2
                                       << QString() << u"missing -o"_s << u"same"_s << 0;
    QTest::newRow("export without a folder")
        << (ex + QStringList{u"-o"_s, u"OUT"_s}) << QString() << none << 2 << QString()
        << u"missing FOLDER-PATH"_s << u"same"_s << 0;
    QTest::newRow("--wizards without a path")
        << (ex + QStringList{u"-o"_s, u"OUT"_s, u"--wizards"_s}) << QString() << none << 2
        << QString() << u"--wizards without"_s << u"same"_s << 0;
    QTest::newRow("--wizards with a folder path")
        << (ex + QStringList{u"-o"_s, u"OUT"_s, u"Forms"_s, u"--wizards"_s, u"About"_s})
        << QString() << none << 2 << QString() << u"not both"_s << u"same"_s << 0;
    QTest::newRow("--answers for an export")
        << (ex + QStringList{u"--answers"_s, u"ANSWERS"_s, u"-o"_s, u"OUT"_s, u"Forms"_s})
        << u"yes"_s << none << 2 << QString() << u"answers"_s << u"same"_s << 0;
    QTest::newRow("--append for an import")
        << (im + QStringList{u"--append"_s, u"FORMS"_s, u"Target"_s}) << QString() << none << 2
        << QString() << u"append"_s << u"same"_s << 0;
    QTest::newRow("import without a folder")
        << (im + QStringList{u"FORMS"_s}) << QString() << none << 2 << QString()
        << u"missing FOLDER-PATH"_s << u"same"_s << 0;
    QTest::newRow("an unknown option")
        << (im + QStringList{u"--force"_s, u"FORMS"_s, u"Target"_s}) << QString() << none << 2
        << QString() << u"force"_s << u"same"_s << 0;
    // The answer is looked at when its question comes up, so the question is already printed when
    // the program ends with status 2.
    QTest::newRow("an answer the question does not offer")
        << (im + QStringList{u"--answers"_s, u"ANSWERS"_s, u"FORMS"_s, u"Target"_s}) << u"maybe\n"_s
        << none << 2 << createForms << u"'maybe'"_s << u"same"_s << 0;
    // With --json the questions are part of the report, and a usage error prints no report.
    // Standard output therefore stays empty, and a script never gets half a report.
    QTest::newRow("an answer the question does not offer, with --json: no JSON")
        << (im + QStringList{u"--json"_s, u"--answers"_s, u"ANSWERS"_s, u"FORMS"_s, u"Target"_s})
        << u"replace\n"_s << none << 2 << QString() << u"'replace'"_s << u"same"_s << 0;

    // Exports.
    QTest::newRow("a folder") << (ex + QStringList{u"-o"_s, u"OUT"_s, u"Forms"_s}) << QString()
                              << none << 0 << exported2 << QString() << u"written"_s << 0;
    // The case of the names, the blanks around them and a closing backslash make no difference,
    // and a leading "catalog" stands for the root.
    QTest::newRow("a folder path as catalog paths are read")
        << (ex + QStringList{u"-o"_s, u"OUT"_s, u" catalog \\ FORMS \\"_s}) << QString() << none
        << 0 << exported2 << QString() << u"written"_s << 0;
    // In the report the message stands in a list, without the "! " it has in plain output.
    QTest::newRow("the root as a backslash, with --json")
        << (ex + QStringList{u"--json"_s, u"-o"_s, u"OUT"_s, u"\\"_s}) << QString() << none << 0
        << u"{\"returnCode\":true,\"msg\":\"\",\"questions\":[],\"messages\":[\"Export "
           "complete. Number of wizards exported: 3\"]}"_s
        << QString() << u"written"_s << 0;
    QTest::newRow("an empty folder path names the root")
        << (ex + QStringList{u"-o"_s, u"OUT"_s, QString()}) << QString() << none << 0
        << u"! Export complete. Number of wizards exported: 3\n"_s << QString() << u"written"_s
        << 0;
    // One path begins with the catalog's name and the other does not; both are accepted.
    QTest::newRow("wizards in the order given")
        << (ex
            + QStringList{u"-o"_s, u"OUT"_s, u"--wizards"_s, u"Forms\\Dialogs\\Inner"_s,
                          u"CATALOG\\About"_s})
        << QString() << none << 0 << exported2 << QString() << u"written"_s << 0;
    // OUT holds "keep" beforehand, so a program that emptied the file before looking up the folder
    // would be found out.
    QTest::newRow("a folder that is not there: the file untouched")
        << (ex + QStringList{u"-o"_s, u"OUT"_s, u"Nowhere"_s}) << QString() << QByteArray("keep")
        << 1 << QString() << u"Invalid folder: Nowhere"_s << u"same"_s << 0;
    // The first wizard exists and the second does not. One missing wizard stops the whole export,
    // and nothing of the first is written.
    QTest::newRow("a wizard that is not there: the file untouched")
        << (ex + QStringList{u"-o"_s, u"OUT"_s, u"--wizards"_s, u"About"_s, u"Forms\\Gone"_s})
        << QString() << QByteArray("keep") << 1 << QString() << u"Wizard not found: Forms\\Gone"_s
        << u"same"_s << 0;
    // An append needs a transfer file to add to. It is refused here and must not leave a new,
    // empty file behind.
    QTest::newRow("an append to no file leaves none")
        << (ex + QStringList{u"--append"_s, u"-o"_s, u"OUT"_s, u"Forms"_s}) << QString() << none
        << 1 << QString() << u"not of the correct format"_s << u"same"_s << 0;
    QTest::newRow("an append to a text file leaves it")
        << (ex + QStringList{u"--append"_s, u"-o"_s, u"OUT"_s, u"Forms"_s}) << QString()
        << QByteArray("some text\n") << 1 << QString() << u"not of the correct format"_s
        << u"same"_s << 0;
    // A plain export does not ask what the file held, unlike the append in the row before.
    QTest::newRow("an export over a text file replaces it")
        << (ex + QStringList{u"-o"_s, u"OUT"_s, u"Forms"_s}) << QString()
        << QByteArray("some text\n") << 0 << exported2 << QString() << u"written"_s << 0;

    // Imports.
    QTest::newRow("no answers: the default, Cancel, ends quietly")
        << (im + QStringList{u"FORMS"_s, u"Target"_s}) << QString() << none << 0 << createForms
        << QString() << u"same"_s << 0;
    // One "all" also covers the folder Dialogs further down, so a single question is printed
    // although two folders are created.
    QTest::newRow("all, in any case and with blanks")
        << (im + QStringList{u"--answers"_s, u"ANSWERS"_s, u"FORMS"_s, u"Target"_s})
        << u"  ALL \n"_s << none << 0 << createForms << QString() << u"same"_s << 2;
    // "yes" counts for one question only, so Dialogs is asked about separately. The report gives
    // "Yes" in lower case, and the third line is never needed and so is no error.
    QTest::newRow("yes twice, with --json")
        << (im + QStringList{u"--json"_s, u"--answers"_s, u"ANSWERS"_s, u"FORMS"_s, u"Target"_s})
        << u"yes\nYes\nleft over\n"_s << none << 0
        << u"{\"returnCode\":true,\"msg\":\"\",\"questions\":[{\"text\":\"Folder ' Catalog \\\\ "
           "Target \\\\ Forms' does not exist. Do you want to create it?\",\"title\":\"Create "
           "Folder\",\"answer\":\"yes\"},{\"text\":\"Folder ' Catalog \\\\ Target \\\\ Forms \\\\ "
           "Dialogs' does not exist. Do you want to create it?\",\"title\":\"Create "
           "Folder\",\"answer\":\"yes\"}],\"messages\":[]}"_s
        << QString() << u"same"_s << 2;
    // No makes the import fail with status 1 and a message, while Cancel, in the rows around this
    // one, ends it with status 0.
    QTest::newRow("no aborts, with --json")
        << (im + QStringList{u"--json"_s, u"--answers"_s, u"ANSWERS"_s, u"FORMS"_s, u"Target"_s})
        << u"no"_s << none << 1
        << u"{\"returnCode\":false,\"msg\":\"Import aborted.\",\"questions\":[{\"text\":\"Folder "
           "' Catalog \\\\ Target \\\\ Forms' does not exist. Do you want to create "
           "it?\",\"title\":\"Create Folder\",\"answer\":\"no\"}],\"messages\":[]}"_s
        << QString() << u"same"_s << 0;
    // The second question finds no answer left and takes Cancel. Nothing is imported then, not
    // even About box, although creating its folder was agreed to.
    QTest::newRow("answers used up take the default")
        << (im + QStringList{u"--json"_s, u"--answers"_s, u"ANSWERS"_s, u"FORMS"_s, u"Target"_s})
        << u"yes\n"_s << none << 0
        << u"{\"returnCode\":true,\"msg\":\"\",\"questions\":[{\"text\":\"Folder ' Catalog \\\\ "
           "Target \\\\ Forms' does not exist. Do you want to create it?\",\"title\":\"Create "
           "Folder\",\"answer\":\"yes\"},{\"text\":\"Folder ' Catalog \\\\ Target \\\\ Forms \\\\ "
           "Dialogs' does not exist. Do you want to create it?\",\"title\":\"Create "
           "Folder\",\"answer\":\"cancel\"}],\"messages\":[]}"_s
        << QString() << u"same"_s << 0;
    // OUT does not exist here, and an import must not create it.
    QTest::newRow("a missing file")
        << (im + QStringList{u"OUT"_s, u"Target"_s}) << QString() << none << 1 << QString()
        << u"no such file"_s << u"same"_s << 0;
    QTest::newRow("a file that is not a transfer file")
        << (im + QStringList{u"OUT"_s, u"Target"_s}) << QString() << QByteArray("text\n") << 1
        << QString() << u"not an import file"_s << u"same"_s << 0;
    // Target exists but Sub does not. An import offers to create folders named in the file, not
    // the one it is told to import into.
    QTest::newRow("a folder that is not there")
        << (im + QStringList{u"FORMS"_s, u"Target\\Sub"_s}) << QString() << none << 1 << QString()
        << u"Invalid folder: Target\\Sub"_s << u"same"_s << 0;
}

void tst_KvrncatTransfer::commandLines()
{
    QFETCH(QStringList, args);
    QFETCH(QString, answers);
    QFETCH(QByteArray, outBefore);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errHas);
    QFETCH(QString, outAfter);
    QFETCH(int, imported);

    const QString outFile = m_files->filePath(u"out.kvw"_s);
    const QString forms = m_files->filePath(u"forms.kvw"_s);
    const QString answersFile = m_files->filePath(u"answers.txt"_s);
    {
        // Lives only for this block, so that the message of the job below is taken care of while
        // the transfer file is made.
        ScriptedMessages quiet; // the export's message
        QString error;
        // The library writes this file within the test process, so the import rows do not depend
        // on kvrncat's own export.
        QVERIFY2(RunTransferJob(u"01|%1|01|01|%2"_s.arg(forms).arg(m_forms), error),
                 qPrintable(error));
    }
    QVERIFY(writeFileBytes(answersFile, answers.toUtf8()));
    if (outBefore != "<none>")
        QVERIFY(writeFileBytes(outFile, outBefore));
    // Only a whole argument is replaced. "CATALOG\About" is left alone and reaches the program as
    // the path of a wizard.
    for (QString &arg : args) {
        if (arg == u"CATALOG"_s)
            arg = m_catalog->path();
        else if (arg == u"OUT"_s)
            arg = outFile;
        else if (arg == u"FORMS"_s)
            arg = forms;
        else if (arg == u"ANSWERS"_s)
            arg = answersFile;
    }
    const Outcome got = kvrncat(args);
    // Checked before the status, so that a failure shows what the program had to say.
    QVERIFY2(got.err.contains(errHas), qPrintable(got.err));
    QCOMPARE(got.exitCode, exitCode);
    // Reports are compared as JSON because their layout is free; plain output has to match to the
    // last character.
    if (out.startsWith(u'{'))
        QCOMPARE(compactJson(got.out), compactJson(out));
    else
        QCOMPARE(got.out, out);
    if (exitCode == 2)
        QVERIFY(!got.out.contains(u'{'));
    // For "written" the first four bytes are enough here, as they tell a transfer file from the
    // text that may have been there before.
    if (outAfter == u"same"_s)
        QCOMPARE(fileBytes(outFile), outBefore);
    else
        QVERIFY(fileBytes(outFile).startsWith(transferSignature()));
    // Counted in the catalog itself after the program has ended. Rows that export or fail expect
    // 0.
    QCOMPARE(wizardsBelow(m_target).size(), imported);
}

void tst_KvrncatTransfer::exportedFileImportsElsewhere()
{
    const QString file = m_files->filePath(u"all.kvw"_s);
    // Wizards named one by one are exported without a folder path, in contrast to the folder
    // appended next.
    Outcome got = kvrncat({u"export"_s, u"--catalog"_s, m_catalog->path(), u"-o"_s, file,
                           u"--wizards"_s, u"Forms\\Dialogs\\Inner"_s, u"About"_s});
    QCOMPARE(got.exitCode, 0);
    // The file now holds four records: Inner and About without a path, then About box and Inner
    // with theirs.
    got = kvrncat(
        {u"export"_s, u"--catalog"_s, m_catalog->path(), u"--append"_s, u"-o"_s, file, u"Forms"_s});
    QCOMPARE(got.exitCode, 0);
    // The two wizards without a path go into Target itself, the folder with its path.
    const QString answers = m_files->filePath(u"answers"_s);
    // Allows the folders Forms and Forms\Dialogs to be created in Target.
    QVERIFY(writeFileBytes(answers, "all\n"));
    got = kvrncat({u"import"_s, u"--catalog"_s, m_catalog->path(), u"--answers"_s, answers, file,
                   u"Target"_s});
    QCOMPARE(got.exitCode, 0);
    // Inner arrives twice, in Target itself and in Forms\Dialogs, because the two records differ
    // in their path.
    QCOMPARE(wizardsBelow(m_target),
             (QStringList{u"About|root"_s, u"Forms\\About box|Begin\r\nEnd"_s,
                          u"Forms\\Dialogs\\Inner|x | y"_s, u"Inner|x | y"_s}));
}

void tst_KvrncatTransfer::folderPathsAtTheDeepestLevel()
{
    // A chain D1 .. D32 below the root, as a move can make it, with Bottom in D32.
    QList<TreeClass> chain;
    QStringList names{u"CATALOG"_s};
    for (qint32 i = 1; i <= 32; ++i) {
        TreeClass folder;
        // The keys are set here so that each parent can be worked out: D1 is 501 in the root, D2
        // is 502 in 501, and so on to D32, which is 532 in 531.
        folder.ID = 500 + i;
        folder.ParentID = i == 1 ? RootFolderID : 500 + i - 1;
        folder.Name = u"D%1"_s.arg(i);
        chain.append(folder);
        names.append(folder.Name);
    }
    // Stores the whole chain as rows with the keys given above.
    QVERIFY(storeFolderRows(chain));
    QVERIFY(saveWizard(532, u"Bottom"_s, u"deep"_s));
    // 33 names in all: the catalog's name and the 32 folders.
    const QString deepest = names.join(u'\\');

    const QString deep = m_files->filePath(u"deep.kvw"_s);
    Outcome got = kvrncat({u"export"_s, u"--catalog"_s, m_catalog->path(), u"-o"_s, deep, deepest});
    QVERIFY2(got.exitCode == 0, qPrintable(got.err));
    const QString answers = m_files->filePath(u"answers"_s);
    QVERIFY(writeFileBytes(answers, "all\n")); // create D32 in Target
    got = kvrncat({u"import"_s, u"--catalog"_s, m_catalog->path(), u"--answers"_s, answers, deep,
                   u"Target"_s});
    QVERIFY2(got.exitCode == 0, qPrintable(got.err));
    // The exported path begins at the folder that was exported. Only D32 is created in Target and
    // not the 31 folders above it.
    QCOMPARE(wizardsBelow(m_target), QStringList{u"D32\\Bottom|deep"_s});

    const QString forms = m_files->filePath(u"forms.kvw"_s);
    // Exported as a single wizard and so without a path, which lets the next import put it
    // straight into the deepest folder.
    got = kvrncat({u"export"_s, u"--catalog"_s, m_catalog->path(), u"-o"_s, forms, u"--wizards"_s,
                   u"Forms\\About box"_s});
    QVERIFY2(got.exitCode == 0, qPrintable(got.err));
    // No answers are needed, as there is no folder to create and no wizard About box in D32 yet.
    got = kvrncat({u"import"_s, u"--catalog"_s, m_catalog->path(), forms, deepest});
    QVERIFY2(got.exitCode == 0, qPrintable(got.err));
    // Bottom is still there beside the new wizard, so the import has added to the folder.
    QCOMPARE(wizardsBelow(532), (QStringList{u"About box|Begin\r\nEnd"_s, u"Bottom|deep"_s}));
}

void tst_KvrncatTransfer::killedImportLeavesWholeWizards()
{
    // 1000 wizards; every tenth text is long enough to be stored in three pieces.
    constexpr int WizardCount = 1000;
    // The text expected for each name, looked up at the end for whatever wizards the kills have
    // left.
    QHash<QString, QString> texts;
    QList<TransferFields> records;
    for (int i = 0; i < WizardCount; ++i) {
        // The path stays empty, so the wizards go straight into the folder named on the command
        // line and no question about folders comes up.
        TransferFields record;
        record.name = "Wizard " + QByteArray::number(i);
        const QByteArray line = "Line of wizard " + QByteArray::number(i) + " | <Name>\r\n";
        // For wizard 0 the line has 27 bytes and is repeated 70000 / 27 = 2592 times, which makes
        // 69984 bytes. Wizard 7 gets 1 + 7 = 8 lines, and 50 lines are the most that a short text
        // has.
        record.text = line.repeated(i % 10 == 0 ? 70000 / line.size() : 1 + i % 50);
        texts.insert(QString::fromLatin1(record.name), QString::fromLatin1(record.text));
        records.append(record);
    }
    const QString file = m_files->filePath(u"thousand.kvw"_s);
    QVERIFY(writeFileBytes(file, transferFile(records)));

    // One whole import shows how long one takes; the kills fall anywhere within that time.
    const qint32 whole = storeFolder(RootFolderID, u"Whole"_s);
    QElapsedTimer clock;
    clock.start();
    Outcome got = kvrncat({u"import"_s, u"--catalog"_s, m_catalog->path(), file, u"Whole"_s});
    // Includes the start of the program, so the time drawn below can reach past the end of an
    // import.
    const qint64 importMs = clock.elapsed();
    QCOMPARE(got.exitCode, 0);
    QCOMPARE(wizardsBelow(whole).size(), WizardCount);

    for (int round = 1; round <= 6; ++round) {
        const QString folder = u"Round %1"_s.arg(round);
        // Each round has an empty folder of its own, so what an earlier kill left behind raises no
        // question about replacing.
        QVERIFY(storeFolder(RootFolderID, folder));
        QProcess p;
        p.start(kvrncatPath(), {u"import"_s, u"--catalog"_s, m_catalog->path(), file, folder});
        QVERIFY(p.waitForStarted());
        // bounded() leaves out its upper limit; the 1 added makes the full time possible and keeps
        // the limit above 0.
        QThread::msleep(QRandomGenerator::global()->bounded(qint64(importMs) + 1));
        p.kill(); // SIGKILL
        // The killed process must be gone before the catalog is used again, so that its locks are
        // released. How many wizards it stored is not checked, since any number may be right.
        p.waitForFinished();
    }

    // Replacing: each folder already holds every wizard of the file, and the import, told to
    // replace them all, is killed on the way. A wizard is deleted and saved again in one
    // transaction, so every folder still holds every wizard afterwards.
    const QString answers = m_files->filePath(u"all"_s);
    QVERIFY(writeFileBytes(answers, "all\n"));
    const QStringList replacing
        = {u"import"_s, u"--catalog"_s, m_catalog->path(), u"--answers"_s, answers, file};
    clock.restart();
    // Timed separately, because replacing also deletes and so need not take as long as the first
    // import.
    got = kvrncat(replacing + QStringList{u"Whole"_s});
    const qint64 replaceMs = clock.elapsed();
    QCOMPARE(got.exitCode, 0);
    QCOMPARE(wizardsBelow(whole).size(), WizardCount);
    for (int round = 1; round <= 4; ++round) {
        const QString folder = u"Round replaced %1"_s.arg(round);
        const qint32 key = storeFolder(RootFolderID, folder);
        QVERIFY(key);
        // A complete import fills the folder first, so that the one killed below finds each of its
        // wizards already there.
        QCOMPARE(kvrncat({u"import"_s, u"--catalog"_s, m_catalog->path(), file, folder}).exitCode,
                 0);
        QProcess p;
        p.start(kvrncatPath(), replacing + QStringList{folder});
        QVERIFY(p.waitForStarted());
        QThread::msleep(QRandomGenerator::global()->bounded(qint64(replaceMs) + 1));
        p.kill(); // SIGKILL
        p.waitForFinished();
        // A smaller number would mean a wizard was deleted without its new copy, a larger one that
        // an old copy stayed beside the new one.
        QCOMPARE(wizardsBelow(key).size(), WizardCount);
    }

    // Only whole wizards: each with all its pieces, in order, and the text it had.
    QCOMPARE(m_catalog->value(u"PRAGMA integrity_check"_s), u"ok"_s);
    // Counts the wizards whose stored number of pieces differs from the rows they have in
    // WizardDetail; a text cut off between two pieces would show here.
    QCOMPARE(m_catalog->value(u"Select count(*) from Wizard w where wzd_dtl_count <> (Select "
                              "count(*) from WizardDetail d where d.wzd_id = w.wzd_id)"_s),
             u"0"_s);
    // The reverse case: pieces whose wizard is missing.
    QCOMPARE(m_catalog->value(u"Select count(*) from WizardDetail d where not exists (Select * "
                              "from Wizard w where w.wzd_id = d.wzd_id)"_s),
             u"0"_s);
    const DBLoginScope login;
    Recordset rows;
    DbError error;
    // The pattern covers both kinds of rounds, "Round 1" as well as "Round replaced 1", but not
    // the folder Whole, whose imports were never killed.
    QVERIFY(dbConnection()->openRecordset(
        u"Select wzd_id from Wizard where tree_id in (Select tree_id from Tree where tree_name "
        "like 'Round %')"_s,
        rows, error));
    for (; !rows.eof(); rows.moveNext()) {
        WizardRecord w;
        w.ID = rows.field(0).toInt();
        QString loadError;
        QVERIFY2(WizardLoad(w, loadError), qPrintable(loadError));
        // Checked before the text, because value() returns an empty string for an unknown name and
        // the comparison would then blame the text.
        QVERIFY2(texts.contains(w.Name), qPrintable(w.Name));
        QCOMPARE(w.Text, texts.value(w.Name));
    }
}

// No GUI is needed here, as the work is done by the catalog library and by kvrncat in its own
// process.
QTEST_GUILESS_MAIN(tst_KvrncatTransfer)
#include "tst_kvrncattransfer.moc"
