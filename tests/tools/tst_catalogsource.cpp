/*
 * Tests the code that turns a folder of .wzd and .blk files into a catalog: readCatalogSource()
 * parses the folder into a CatalogSource and writeCatalog() stores that as a catalog file. Small
 * sources written into temporary folders check the parsing, the messages for faulty files and
 * names, and the folder paths. The starter source is compared with KVRN97.MDB in the program
 * folder, which has to be built before this test runs. Tests that read a catalog create a
 * TestCatalog first and then point the library at the file to check with dbSetDatabaseName().
 */
#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/wizardrecord.h"
#include "support/testcatalog.h"
#include "tools/kvrncat/catalogsource.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Creates the missing parent folders too, so a test can name a file several levels down in one
// call. A failed check returns from this helper, not from the test that called it.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QString starterCatalog()
{
    return QStringLiteral(KVRN_PROGRAM_DIR) + u"/KVRN97.MDB"_s;
}

QString starterSource()
{
    return QStringLiteral(KVRN_SOURCE_DIR) + u"/catalog"_s;
}

// Whether a line of usage notes goes on with the paragraph of the line before it: any line
// but a blank one or a list item ("- ", "* ", "1. ").
bool continuesParagraph(const QString &line)
{
    // Static, so the pattern is compiled once. The blank it wants after the marker keeps numbers
    // in running text from passing for list items: "1. Open" is an item, "1.5 times" is not.
    static const QRegularExpression listItem(u"^\\s*([-*]|\\d+[.)])\\s"_s);
    return !line.trimmed().isEmpty() && !listItem.match(line).hasMatch();
}

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name without
// that ending once for each row.
class tst_CatalogSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWizardsAndCodeBlocks();
    void faultsNameTheFile_data();
    void faultsNameTheFile();
    void namesAreTheLibrarys_data();
    void namesAreTheLibrarys();
    void foldersAreThoseBelowWizards_data();
    void foldersAreThoseBelowWizards();
    void starterCatalogHoldsItsSource();
    void starterNotesHoldAParagraphOnOneLine();
};

void tst_CatalogSource::readsWizardsAndCodeBlocks()
{
    QTemporaryDir dir;
    // The input mixes what has to be kept with what has to go: the blank line that ends the notes
    // is dropped, while the blanks around "indented" and the last line end of the text stay.
    writeFile(dir.filePath(u"wizards/Forms/Dialogs/About box.wzd"_s),
              "Description: An About box\nDelimiters: [[ ]]\nFavourite: 16 32\n"
              "== Notes\nLine one\nLine two\n\n== Text\n[[PROMPT]] x\n  indented  \n");
    writeFile(dir.filePath(u"wizards/Top.wzd"_s), "Delimiters: none\n== Text\n<b>");
    writeFile(dir.filePath(u"codeblocks/Author.blk"_s),
              "Prompt: Who?\nOverride: yes\n== Text\n    Your Name  \n\n");
    CatalogSource source;
    QString error;
    QVERIFY2(readCatalogSource(dir.path(), source, error), qPrintable(error));
    QCOMPARE(source.wizards.size(), 2);
    // The checks go by position, so they also rely on the reader's order: the wizard in
    // Forms/Dialogs comes before the one directly in wizards/.
    const SourceWizard &about = source.wizards.at(0);
    QCOMPARE(about.folderPath, QStringList({u"Forms"_s, u"Dialogs"_s}));
    QCOMPARE(about.name, u"About box"_s);
    QCOMPARE(about.description, u"An About box"_s);
    // The source has bare line feeds, and the reader turns them into the CR LF pairs that notes
    // and texts hold.
    QCOMPARE(about.notes, u"Line one\r\nLine two"_s);
    QCOMPARE(about.text, u"[[PROMPT]] x\r\n  indented  \r\n"_s);
    QCOMPARE(about.leftDelimiter, u"[["_s);
    QCOMPARE(about.rightDelimiter, u"]]"_s);
    QVERIFY(about.favourite16 && about.favourite32);
    const SourceWizard &top = source.wizards.at(1);
    QVERIFY(top.folderPath.isEmpty());
    // "Delimiters: none" gives an empty delimiter, not the word.
    QCOMPARE(top.leftDelimiter, QString());
    QCOMPARE(top.text, u"<b>"_s);
    QCOMPARE(source.codeBlocks.size(), 1);
    // A code block loses the line ends at its end, unlike a wizard's text, but keeps the blanks on
    // both sides of its line.
    QCOMPARE(source.codeBlocks[0].text, u"    Your Name  "_s);
    QVERIFY(source.codeBlocks[0].allowOverride);

    // Written into a catalog, everything reads back.
    TestCatalog catalog;
    const QString built = catalog.folder() + u"/built.mdb"_s;
    QVERIFY2(writeCatalog(source, built, error), qPrintable(error));
    // The calls below take no file name. Without this line they would not read the catalog just
    // built.
    dbSetDatabaseName(built);
    qint32 id = 0;
    QVERIFY2(WizardResolve(u"Forms\\Dialogs\\About box"_s, id, error), qPrintable(error));
    WizardRecord w;
    w.ID = id;
    QVERIFY(WizardLoad(w, error));
    QCOMPARE(w.Text, about.text);
    QCOMPARE(w.Help, about.notes);
    QString text;
    // The block comes from Author.blk and is found as 'author', so the case of a code block's name
    // makes no difference to this query.
    QVERIFY(
        DBFetch(u"select code_default from CodeBlock where code_name = 'author'"_s, error, text));
    QCOMPARE(text, u"    Your Name  "_s);
}

void tst_CatalogSource::faultsNameTheFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    QTest::newRow("no text section") << QByteArray("Description: x\n") << u"no '== Text' section"_s;
    // The line number follows the file name directly, as in "Bad.wzd:1:", so the expected part
    // begins with the colon.
    QTest::newRow("unknown key") << QByteArray("Colour: red\n== Text\n")
                                 << u":1: expected one of"_s;
    QTest::newRow("unknown section") << QByteArray("== Body\n") << u":1: unknown section 'Body'"_s;
    // Three characters are too many for a delimiter; the two of "[[" are accepted in
    // readsWizardsAndCodeBlocks().
    QTest::newRow("long delimiter")
        << QByteArray("Delimiters: <<< >\n== Text\n") << u"Delimiters takes"_s;
}

void tst_CatalogSource::faultsNameTheFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeFile(dir.filePath(u"wizards/Bad.wzd"_s), content);
    CatalogSource source;
    QString error;
    QVERIFY(!readCatalogSource(dir.path(), source, error));
    // The two parts are looked for separately because the path before them differs from run to
    // run.
    QVERIFY2(error.contains(u"Bad.wzd"_s) && error.contains(message), qPrintable(error));
}

void tst_CatalogSource::namesAreTheLibrarys_data()
{
    QTest::addColumn<QString>("file");    // below wizards/
    QTest::addColumn<QString>("message"); // after the path it names; empty: read
    // Exactly at the limit of 64 characters. The row for a folder name that is too long adds one
    // more "n" to make 65.
    const QString longest(64, u'n');

    QTest::newRow("blanks inside") << u"Forms and more/About box.wzd"_s << QString();
    QTest::newRow("the longest names") << longest + u'/' + longest + u".wzd"_s << QString();
    // Needs a file system where a backslash is an ordinary character of a file name, as on Linux;
    // elsewhere it would separate folders.
    QTest::newRow("a wizard name with a backslash")
        << u"Forms/a\\b.wzd"_s
        << u"wizards/Forms/a\\b.wzd: You can not have a backslash in a wizard name."_s;
    // The message names the folder at fault and not the wizard two levels further down.
    QTest::newRow("a folder name with a backslash")
        << u"Forms\\Old/Dialogs/x.wzd"_s
        << u"wizards/Forms\\Old: You can not have a backslash in a folder name."_s;
    QTest::newRow("a folder name too long")
        << u"Forms/"_s + longest + u"n/x.wzd"_s
        << u"wizards/Forms/"_s + longest + u"n: A folder name is limited to 64 characters."_s;
    QTest::newRow("a folder of blanks")
        << u"   /x.wzd"_s << u"wizards/   : A folder must have a name."_s;
    // The library would keep such a name without its blanks: not the name of the file.
    QTest::newRow("a blank before a wizard name")
        << u" About.wzd"_s
        << u"wizards/ About.wzd: a wizard name may not begin or end with a blank"_s;
    QTest::newRow("a blank after a folder name")
        << u"Forms /x.wzd"_s
        << u"wizards/Forms : a folder name may not begin or end with a blank"_s;
}

void tst_CatalogSource::namesAreTheLibrarys()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeFile(dir.filePath(u"wizards/"_s + file), "== Text\nx\n");
    CatalogSource source;
    QString error;
    const bool read = readCatalogSource(dir.path(), source, error);
    // An empty message marks the rows whose names are allowed; these must give exactly the one
    // wizard.
    if (message.isEmpty()) {
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(source.wizards.size(), 1);
    } else {
        QVERIFY(!read);
        // The whole error is compared. filePath() puts the temporary folder before the expected
        // text, which begins with the path below it.
        QCOMPARE(error, dir.filePath(message));
    }
}

void tst_CatalogSource::foldersAreThoseBelowWizards_data()
{
    QTest::addColumn<QString>("current"); // the current folder, below the temporary one
    QTest::addColumn<QString>("source");  // the source folder as given; ROOT: the temporary one

    // With an empty `current` the test runs in the temporary folder itself, where src lies.
    QTest::newRow("absolute") << QString() << u"ROOT/src"_s;
    QTest::newRow("absolute, with ..") << QString() << u"ROOT/other/../src"_s;
    QTest::newRow("relative") << QString() << u"src"_s;
    QTest::newRow("relative, with a final slash") << QString() << u"src/"_s;
    QTest::newRow("relative, with ..") << u"other"_s << u"../src"_s;
    QTest::newRow("the current folder") << u"src"_s << u"."_s;
}

void tst_CatalogSource::foldersAreThoseBelowWizards()
{
    QFETCH(QString, current);
    QFETCH(QString, source);
    QTemporaryDir dir;
    writeFile(dir.filePath(u"src/wizards/Forms/Dialogs/About box.wzd"_s), "== Text\nx\n");
    // This folder has to exist: one row makes it the current folder, another passes through it
    // with "other/../src".
    QDir().mkpath(dir.filePath(u"other"_s));
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process. It is set back before the first check,
    // since a failed check leaves the function at once and would keep the later tests in a folder
    // about to be removed.
    QDir::setCurrent(dir.filePath(current));
    CatalogSource read;
    QString error;
    const bool ok = readCatalogSource(source.replace(u"ROOT"_s, dir.path()), read, error);
    QDir::setCurrent(previous);
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(read.wizards.size(), 1);
    QCOMPARE(read.wizards.at(0).folderPath, QStringList({u"Forms"_s, u"Dialogs"_s}));
    QCOMPARE(read.wizards.at(0).name, u"About box"_s);
}

void tst_CatalogSource::starterCatalogHoldsItsSource()
{
    CatalogSource source;
    QString error;
    QVERIFY2(readCatalogSource(starterSource(), source, error), qPrintable(error));
    // With an empty source the loop below would have nothing to compare and would pass, so a
    // minimum is asked for first.
    QVERIFY(source.wizards.size() >= 8);
    QVERIFY(std::any_of(
        source.codeBlocks.cbegin(), source.codeBlocks.cend(),
        [](const SourceCodeBlock &b) { return b.allowOverride && !b.prompt.isEmpty(); }));

    TestCatalog scratch; // private settings; the catalog under test is the built one
    dbSetDatabaseName(starterCatalog());
    for (const SourceWizard &w : source.wizards) {
        // Folders Forms and Dialogs with wizard About box give "CATALOG\Forms\Dialogs\About box";
        // a wizard outside any folder gives "CATALOG\" and its name.
        const QString path
            = (QStringList(u"CATALOG"_s) + w.folderPath + QStringList(w.name)).join(u'\\');
        qint32 id = 0;
        QVERIFY2(WizardResolve(path, id, error), qPrintable(error));
        WizardRecord record;
        record.ID = id;
        QVERIFY2(WizardLoad(record, error), qPrintable(error));
        QCOMPARE(record.Text, w.text);
        QCOMPARE(record.Description, w.description);
        QVERIFY2(!record.Help.isEmpty(), qPrintable(w.name));
        // The comparison above would accept two empty descriptions, so being filled in is checked
        // separately.
        QVERIFY2(!record.Description.isEmpty(), qPrintable(w.name));
        QCOMPARE(record.LeftDelimiter, w.leftDelimiter);
    }
    QString count;
    QVERIFY(DBFetch(u"select count(*) from CodeBlock"_s, error, count));
    QCOMPARE(count.toInt(), source.codeBlocks.size());
    QVERIFY(DBFetch(u"pragma integrity_check"_s, error, count));
    QCOMPARE(count, u"ok"_s);
}

// The Notes window wraps the notes to its width, so a line break inside a paragraph shows as
// a ragged edge.
void tst_CatalogSource::starterNotesHoldAParagraphOnOneLine()
{
    CatalogSource source;
    QString error;
    QVERIFY2(readCatalogSource(starterSource(), source, error), qPrintable(error));
    for (const SourceWizard &w : source.wizards) {
        const QStringList lines = w.notes.split(u"\r\n"_s);
        // Starts at the second line because each line is judged with the one before it. "Line one"
        // followed by "Line two" fails; "Steps:" followed by "1. Open" passes, and so does any
        // line after a blank one.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QVERIFY2(lines.at(i - 1).trimmed().isEmpty() || !continuesParagraph(lines.at(i)),
                     qPrintable(w.name + u": "_s + lines.at(i)));
        }
    }
}

// Creates a QCoreApplication only, so the test needs no display. The .moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_CatalogSource)
#include "tst_catalogsource.moc"
