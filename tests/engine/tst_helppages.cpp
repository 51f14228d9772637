/*
 * Reads the help pages from disk and holds them against the programs' lookup functions and against
 * the engine. The helpers turn a page name into HTML, and the HTML into a title, plain text, links
 * or marked example blocks; they keep no results, so each check reads its pages anew. Rows come
 * from the folder itself, from the context table and from the keyword table, so a new page or
 * keyword is tested without a change here. Examples take the longest path: readExamples collects
 * them, examples_data makes rows of them, and examples() runs each one in a catalog of its own.
 */
#include "support/enginerun.h"
#include "support/testcatalog.h"

#include "core/crlf.h"
#include "core/helptopics.h"
#include "core/ui/frmproperties.h"
#include "editor/ui/frmcodeblockdtl.h"
#include "editor/ui/frmcodeblocklist.h"
#include "engine/keywords.h"
#include "engine/ui/frmresults.h"
#include "library/ui/librarycommands.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QtTest>

using namespace Qt::StringLiterals;

// The help pages as written in the source tree: a page for every help context number and every
// keyword the programs know, links that lead somewhere, and examples that run in the engine as
// the pages say they do.
class tst_HelpPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contextTopics_data();
    void contextTopics();
    void contextsOfTheCodeAreListed_data();
    void contextsOfTheCodeAreListed();
    void keywordPages_data();
    void keywordPages();
    void oneKeywordOnePage();
    void namesAndNumbers_data();
    void namesAndNumbers();
    void pages_data();
    void pages();
    void indexListsEveryPage();
    void examples_data();
    void examples();
};

namespace {

// KVRN_SOURCE_DIR has to be a string literal, since it is joined with the folder name at compile
// time. The slash at the end matters: callers append the page name directly.
QString helpSource()
{
    return QStringLiteral(KVRN_SOURCE_DIR "/help/");
}

// A page that can't be opened reads as empty text rather than as an error. The tests that ask for
// a title then fail, as empty text has none.
QString readPage(const QString &page)
{
    QFile file(helpSource() + page);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Trimmed, so a title made only of blanks counts as missing.
QString titleOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.metaInformation(QTextDocument::DocumentTitle).trimmed();
}

// Parsing resolves entities and drops the tags, so a search in the result finds only what a reader
// of the page sees as text.
QString plainTextOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// Every page of the help, relative to its folder.
QStringList allPages()
{
    QStringList pages;
    QDirIterator it(helpSource(), {u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages.append(QDir(helpSource()).relativeFilePath(it.next()));
    // The iterator promises no order; sorting keeps the test rows in the same order on each
    // machine.
    pages.sort();
    return pages;
}

// The pages and files a page links to, relative to the help folder; links to other sites
// are left out.
QStringList linksOf(const QString &page)
{
    // The capture ends at a quote or a #, and the rest of the address is matched but dropped:
    // "a.html#top" gives "a.html". A link within the page, such as "#top", gives an empty capture
    // and is skipped below, as is a target with a colon.
    static const QRegularExpression href(uR"(href="([^"#]*)[^"]*")"_s);
    const QString folder = QFileInfo(page).path();
    QStringList links;
    for (const QRegularExpressionMatch &m : href.globalMatch(readPage(page))) {
        const QString target = m.captured(1);
        if (!target.isEmpty() && !target.contains(u':'))
            links.append(QDir::cleanPath(folder + u'/' + target));
    }
    // Targets were resolved against the folder of the linking page: "../a.html" in
    // "keywords/b.html" becomes "a.html". That is the form allPages() returns, so the two can be
    // compared as strings.
    return links;
}

// &amp; has to be replaced last. The page writes a literal "&lt;" as "&amp;lt;"; with &amp;
// replaced first, the result would be unescaped a second time and end up as "<".
QString unescapeHtml(QString text)
{
    text.replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&#39;"_s, u"'"_s)
        .replace(u"&amp;"_s, u"&"_s);
    // As in HTML, a line break right after <pre> belongs to no line.
    return text.startsWith(u'\n') ? text.mid(1) : text;
}

struct Example
{
    QString text;
    QString answers;
    // Tells an example without an output block, whose result isn't compared, from one that is
    // expected to generate nothing.
    bool hasOutput = false;
    QString output;
};

struct CodeBlock
{
    QString name;
    QString text;
};

// The marked blocks of a page: <pre class="example"> holds a wizard, an "answers" or "output"
// block after it the answer script it is run with and what it generates; "codeblock" blocks,
// named by data-name, are code blocks the page's examples use.
void readExamples(const QString &html, QList<Example> &examples, QList<CodeBlock> &codeBlocks)
{
    // The body match is lazy, so it stops at the first </pre> instead of running on to the last
    // one of the page. Attributes must be written exactly in this form and order; a block with
    // another attribute is passed over without a message. The raw string needs its own delimiter
    // because the pattern itself contains a parenthesis followed by a quote.
    static const QRegularExpression pre(
        uR"re(<pre class="(example|answers|output|codeblock)"(?: data-name="([^"]*)")?>(.*?)</pre>)re"_s,
        QRegularExpression::DotMatchesEverythingOption);
    // Matches come in page order, which is what ties answers and output to the latest example
    // before them. An answers or output block ahead of the first example has nothing to belong to
    // and is dropped with a warning. A second block of the same kind replaces the first.
    for (const QRegularExpressionMatch &m : pre.globalMatch(html)) {
        const QString kind = m.captured(1);
        const QString body = unescapeHtml(m.captured(3));
        if (kind == u"example"_s)
            examples.append({body, QString(), false, QString()});
        else if (kind == u"codeblock"_s)
            codeBlocks.append({m.captured(2), body});
        else if (examples.isEmpty())
            qWarning("an %s block before the page's first example", qPrintable(kind));
        else if (kind == u"answers"_s)
            examples.last().answers = body;
        else {
            examples.last().hasOutput = true;
            examples.last().output = body;
        }
    }
}

} // namespace

void tst_HelpPages::contextTopics_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("page");
    for (const HelpContextTopic &topic : helpContextTopics())
        QTest::addRow("%d", topic.context) << topic.context << topic.page;
}

void tst_HelpPages::contextTopics()
{
    QFETCH(int, context);
    QFETCH(QString, page);
    QVERIFY2(QFileInfo::exists(helpSource() + page), qPrintable(page));
    QVERIFY2(!titleOf(readPage(page)).isEmpty(), qPrintable(page));
    QCOMPARE(helpPageForContext(context), page); // each number listed once
}

// These constants can't be enumerated, so a new help context in the code needs a row added here by
// hand.
void tst_HelpPages::contextsOfTheCodeAreListed_data()
{
    QTest::addColumn<int>("context");
    QTest::newRow("properties, edit") << frmProperties::EditHelpContext;
    QTest::newRow("properties, read-only") << frmProperties::ReadOnlyHelpContext;
    QTest::newRow("results window") << frmResults::HelpContext;
    QTest::newRow("editor: the code block list") << frmCodeBlockList::HelpContext;
    QTest::newRow("editor: a code block") << frmCodeBlockDtl::HelpContext;
    QTest::newRow("library: Contents") << LibraryHelp::Contents;
    QTest::newRow("library: Support") << LibraryHelp::Support;
    QTest::newRow("library: Create Folder") << LibraryHelp::CreateFolder;
    QTest::newRow("library: Rename, a folder") << LibraryHelp::RenameFolder;
    QTest::newRow("library: Delete, a folder") << LibraryHelp::DeleteFolder;
    QTest::newRow("library: Copy, a folder") << LibraryHelp::CopyFolder;
    QTest::newRow("library: Cut, a folder") << LibraryHelp::MoveFolder;
    QTest::newRow("library: Rename, a wizard") << LibraryHelp::RenameWizard;
    QTest::newRow("library: Delete, wizards") << LibraryHelp::DeleteWizards;
    QTest::newRow("library: Copy, wizards") << LibraryHelp::CopyWizards;
    QTest::newRow("library: Cut, wizards") << LibraryHelp::MoveWizards;
    QTest::newRow("library: Find Wizard") << LibraryHelp::FindWizard;
}

void tst_HelpPages::contextsOfTheCodeAreListed()
{
    QFETCH(int, context);
    // Only asks that the number is known; contextTopics() looks at the pages themselves.
    QVERIFY(!helpPageForContext(context).isEmpty());
}

void tst_HelpPages::keywordPages_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<int>("helpContext");
    // The cast matters, as QFETCH needs the exact type the column was declared with.
    for (const auto &[spelling, info] : keywordSpellings())
        QTest::addRow("%s", qPrintable(spelling)) << spelling << int(info.helpContext);
}

void tst_HelpPages::keywordPages()
{
    QFETCH(QString, spelling);
    QFETCH(int, helpContext);
    const QString page = helpTopicForKeyword(spelling);
    // Also catches a spelling without a page, since an empty name has no such prefix.
    QVERIFY(page.startsWith(u"keywords/"_s));
    const QString html = readPage(page);
    QVERIFY2(!titleOf(html).isEmpty(), qPrintable(page));
    // The page shows the spelling that leads to it, short forms included.
    QVERIFY2(plainTextOf(html).contains(spelling), qPrintable(page));
    // The lookup must ignore letter case and, in the next line, blanks around the spelling.
    QCOMPARE(helpTopicForKeyword(spelling.toLower()), page);
    QCOMPARE(helpTopicForKeyword(u"  "_s + spelling + u" "_s), page);
    // The editor's help on a keyword asks for its help context.
    QVERIFY(!helpPageForContext(helpContext).isEmpty());
}

void tst_HelpPages::oneKeywordOnePage()
{
    // Every spelling of a keyword leads to one page, and no two keywords share one.
    QHash<qint16, QString> pageOfCode;
    QSet<QString> pages;
    for (const auto &[spelling, info] : keywordSpellings()) {
        const QString page = helpTopicForKeyword(spelling);
        // The first spelling of a code records its page, and later ones are only compared with it.
        // They must not reach the check below, where their own page, already in the set, would
        // look like one shared by two keywords.
        if (pageOfCode.contains(info.code)) {
            QCOMPARE(page, pageOfCode.value(info.code));
            continue;
        }
        QVERIFY2(!pages.contains(page), qPrintable(spelling));
        pageOfCode.insert(info.code, page);
        pages.insert(page);
    }
}

void tst_HelpPages::namesAndNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("page");
    QTest::newRow("a name") << u"FormName"_s << QString();
    // Blanks inside a spelling count, unlike those around it, so this one leads to no page.
    QTest::newRow("two blanks inside") << u"End  If"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    // Numbers have no page of their own and lead to the one on conditions, with or without sign,
    // decimals and surrounding blanks.
    QTest::newRow("a number") << u"5"_s << u"conditions.html"_s;
    QTest::newRow("a signed decimal number") << u" -2.5 "_s << u"conditions.html"_s;
}

void tst_HelpPages::namesAndNumbers()
{
    QFETCH(QString, text);
    QFETCH(QString, page);
    QCOMPARE(helpTopicForKeyword(text), page);
}

void tst_HelpPages::pages_data()
{
    QTest::addColumn<QString>("page");
    for (const QString &page : allPages())
        QTest::newRow(qPrintable(page)) << page;
}

void tst_HelpPages::pages()
{
    QFETCH(QString, page);
    QVERIFY(!titleOf(readPage(page)).isEmpty());
    for (const QString &link : linksOf(page))
        QVERIFY2(QFileInfo::exists(helpSource() + link), qPrintable(link));
    // The program folder holds the page as written.
    QFile installed(QStringLiteral(KVRN_PROGRAM_DIR "/help/") + page);
    // Opened here and not through readPage(), so a missing copy fails as such and not as a
    // difference in text.
    QVERIFY(installed.open(QIODevice::ReadOnly));
    // Neither file is opened in text mode, so a difference in line breaks alone fails too.
    QCOMPARE(QString::fromUtf8(installed.readAll()), readPage(page));
}

void tst_HelpPages::indexListsEveryPage()
{
    const QStringList links = linksOf(helpIndexPage());
    // Only links on the index page itself count; a page reached through another page is reported.
    // The index is left out below, as it needn't link to itself.
    const QSet<QString> linked(links.cbegin(), links.cend());
    for (const QString &page : allPages()) {
        if (page != helpIndexPage())
            QVERIFY2(linked.contains(page), qPrintable(page));
    }
}

void tst_HelpPages::examples_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<bool>("hasOutput");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("blockNames");
    QTest::addColumn<QStringList>("blockTexts");
    for (const QString &page : allPages()) {
        QList<Example> examples;
        QList<CodeBlock> blocks;
        readExamples(readPage(page), examples, blocks);
        // Two parallel lists, matched by position when the blocks are stored. Each example gets
        // all code blocks of its page, including those that stand after it.
        QStringList names, texts;
        for (const CodeBlock &block : blocks) {
            names.append(block.name);
            texts.append(block.text);
        }
        for (qsizetype i = 0; i < examples.size(); ++i) {
            const Example &e = examples.at(i);
            QTest::addRow("%s #%d", qPrintable(page), int(i + 1))
                << e.text << e.answers << e.hasOutput << e.output << names << texts;
        }
    }
}

void tst_HelpPages::examples()
{
    QFETCH(QString, text);
    QFETCH(QString, answers);
    QFETCH(bool, hasOutput);
    QFETCH(QString, output);
    QFETCH(QStringList, blockNames);
    QFETCH(QStringList, blockTexts);
    TestCatalog catalog;
    QVERIFY(catalog.isValid());
    // Stored before the first run, because the example may insert these blocks by name.
    for (qsizetype i = 0; i < blockNames.size(); ++i)
        QVERIFY(storeCodeBlock(blockNames.at(i), toStoredText(blockTexts.at(i))));

    EngineRun run;
    run.text = text;
    // A compile generates every branch, so it also covers parts of the example that the page's
    // answers never reach. Its result isn't compared, only its success.
    run.compile = true;
    QJsonObject report = run.run();
    QVERIFY2(report.value(u"returnCode"_s).toBool(), qPrintable(report.value(u"msg"_s).toString()));

    run.compile = false;
    // The same EngineRun is used again: the text stays, and the answer script is set only now,
    // after the compile.
    run.answers = answers;
    report = run.run();
    // Looked at first, so a mistake in the page's answers is reported as that. The key is in the
    // report only when the script went wrong.
    QVERIFY2(!report.contains(u"scriptError"_s),
             qPrintable(report.value(u"scriptError"_s).toString()));
    QVERIFY2(report.value(u"returnCode"_s).toBool(), qPrintable(report.value(u"msg"_s).toString()));
    // The page holds the output with plain line breaks, which are converted to the stored form
    // before comparing. Without an output block a successful run is enough.
    if (hasOutput)
        QCOMPARE(report.value(u"result"_s).toString(), toStoredText(output));
}

// Needs an application object with GUI support, since QTextDocument works with fonts.
QTEST_MAIN(tst_HelpPages)
#include "tst_helppages.moc"
