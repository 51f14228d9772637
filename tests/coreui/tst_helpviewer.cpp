/*
 * Drives the help window and the functions behind it: the page a context number or page name leads
 * to, the window's place, its history, its search and its closing by Escape. The tests reach the
 * window through showHelp and showHelpPage, which share one viewer, so its state can carry over
 * from one test to the next. The help folder is shared too: initTestCase sets it, search swaps in
 * a temporary one, and cleanup puts the program's folder back. A function ending in _data fills
 * the rows that the test of the same name fetches by column.
 */
#include "core/helptopics.h"
#include "core/ui/helpplacement.h"
#include "core/ui/helpsearch.h"
#include "core/ui/helpviewer.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_HelpViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void topics_data();
    void topics();
    void pages_data();
    void pages();
    void placementRule_data();
    void placementRule();
    void placedBesideItsCaller_data();
    void placedBesideItsCaller();
    void backAndForwardAfterFollowingALink();
    void homeAndIndex();
    void search_data();
    void search();
    void escapeCloses_data();
    void escapeCloses();
    void usableWhileAModalWindowWaits();

private:
    QString m_programHelp;
};

namespace {

// Looks the action up by object name among the viewer's children at any depth. A name that matches
// nothing gives null, and the callers use the result unchecked, so the names must be those the
// viewer gives its actions.
QAction *action(HelpViewer *viewer, const char *name)
{
    return viewer->findChild<QAction *>(QString::fromLatin1(name));
}

// The links of the page shown, as pages relative to `folder`.
QStringList shownLinks(HelpViewer *viewer, const QString &folder)
{
    // Links are written relative to the page they stand on, so the shown page's own address is
    // needed to resolve them.
    const QUrl shown = viewer->browser()->source();
    QStringList links;
    const QTextDocument *document = viewer->browser()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A fragment is a run of text in one format, so a link whose format changes midway
            // would be listed once for each run.
            const QTextCharFormat format = it.fragment().charFormat();
            // On sub/epsilon.html, a link to "../beta.html" resolves to the full path and comes
            // out as "beta.html".
            if (format.isAnchor())
                links.append(QDir(folder).relativeFilePath(
                    shown.resolved(QUrl(format.anchorHref())).toLocalFile()));
        }
    }
    return links;
}

// The three-string arg fills the places in one pass, so a percent sign inside a title or body is
// not taken for a place marker. A failing QVERIFY leaves only this function; the calling test runs
// on with the failure recorded.
void writePage(const QString &path, const QString &title, const QString &body,
               const QString &head = QString())
{
    // QFile::open creates a file but not its folder, which "sub/epsilon.html" needs.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(u"<html><head><title>%1</title>%2</head><body><p>%3</p></body></html>"_s
                   .arg(title, head, body)
                   .toUtf8());
}

} // namespace

void tst_HelpViewer::initTestCase()
{
    // The topics sit in the program folder; the test runs from its own.
    m_programHelp = QStringLiteral(KVRN_PROGRAM_DIR) + u"/help"_s;
    // Has to happen before the first showHelp, which takes its pages from this folder.
    HelpViewer::setHelpFolder(m_programHelp);
}

// Runs after each data row, not just after each test function. The search rows leave the help
// folder pointing at a temporary directory that is deleted when the row ends.
void tst_HelpViewer::cleanup()
{
    HelpViewer::setHelpFolder(m_programHelp);
}

void tst_HelpViewer::topics_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("title");

    QTest::newRow("properties") << 119 << u"Wizard properties"_s;
    QTest::newRow("usage notes") << 261 << u"Usage notes"_s;
    QTest::newRow("contents") << 0 << u"Quorvane Tesselo 97 Help"_s;
    QTest::newRow("the contents' own number") << 1 << u"Quorvane Tesselo 97 Help"_s;
    QTest::newRow("a keyword's topic") << 209 << u"PROMPT keyword"_s;
    // Numbers 0, 1 and 9999 must end at the same title: a number without a topic falls back to the
    // contents instead of failing.
    QTest::newRow("unknown number shows the contents") << 9999 << u"Quorvane Tesselo 97 Help"_s;
}

void tst_HelpViewer::topics()
{
    QFETCH(int, context);
    QFETCH(QString, title);
    HelpViewer *viewer = showHelp(context);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->browser()->documentTitle(), title);
    QCOMPARE(viewer->windowTitle(), title);
    // Compares pointers: asking for another topic must reuse the open window, not make a second
    // one.
    QCOMPARE(showHelp(119), viewer); // one help window for the process
}

void tst_HelpViewer::pages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("shown");

    // The keyword is looked up while the table is built, so this row checks both the lookup of
    // "tbm" and that the page it names can be shown.
    QTest::newRow("a keyword by its short form")
        << helpTopicForKeyword(u"tbm"_s) << u"keywords/tabmove.html"_s;
    QTest::newRow("a missing page shows the contents") << u"nothing.html"_s << helpContentsPage();
    QTest::newRow("no page shows the contents") << QString() << helpContentsPage();
}

void tst_HelpViewer::pages()
{
    QFETCH(QString, page);
    QFETCH(QString, shown);
    HelpViewer *viewer = showHelpPage(page);
    // Compared relative to the help folder, so the expected names do not depend on where the
    // program folder lies.
    QCOMPARE(QDir(m_programHelp).relativeFilePath(viewer->browser()->source().toLocalFile()),
             shown);
}

void tst_HelpViewer::placementRule_data()
{
    QTest::addColumn<QRect>("caller");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("place");

    const QRect screen(0, 0, 800, 600);
    // The caller covers x from 0 to 199, and 200 + 300 = 500 fits in 800, so the help starts at
    // 200 with the caller's top.
    QTest::newRow("room on the right")
        << QRect(0, 50, 200, 300) << QSize(300, 200) << screen << QRect(200, 50, 300, 200);
    // To the right it would end at 500 + 300 + 300 = 1100, past 800; to the left it starts at 500
    // - 300 = 200.
    QTest::newRow("room on the left only")
        << QRect(500, 100, 300, 300) << QSize(300, 200) << screen << QRect(200, 100, 300, 200);
    // The right side would end at 650 + 300 = 950 and the left would start at 150 - 300 = -150, so
    // the caller's own corner is used.
    QTest::newRow("no room on either side: over it")
        << QRect(150, 50, 500, 300) << QSize(300, 200) << screen << QRect(150, 50, 300, 200);
    // With the caller's top it would end at 500 + 200 = 700, so it moves up to 600 - 200 = 400.
    QTest::newRow("kept above the screen's bottom")
        << QRect(0, 500, 200, 300) << QSize(300, 200) << screen << QRect(200, 400, 300, 200);
    // The size is cut to 800 by 600 as well as the position being moved to the corner.
    QTest::newRow("larger than the screen")
        << QRect(100, 100, 200, 200) << QSize(1000, 700) << screen << screen;
    // The limits come from the screen's own rectangle, which starts at x 800 here: 1000 + 300 =
    // 1300 is within its end at 1600.
    QTest::newRow("a screen beside the first")
        << QRect(800, 0, 200, 300) << QSize(300, 200) << QRect(800, 0, 800, 600)
        << QRect(1000, 0, 300, 200);
}

void tst_HelpViewer::placementRule()
{
    QFETCH(QRect, caller);
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(QRect, place);
    QCOMPARE(helpWindowPlace(caller, size, available), place);
}

void tst_HelpViewer::placedBesideItsCaller_data()
{
    QTest::addColumn<bool>("callerAtTheLeft");
    QTest::newRow("caller at the left of the screen: help to its right") << true;
    QTest::newRow("caller at the right edge: help to its left") << false;
}

void tst_HelpViewer::placedBesideItsCaller()
{
    QFETCH(bool, callerAtTheLeft);
    // Opened once without a caller just to learn how much room the help window takes, frame
    // included.
    const QSize helpSize = showHelp()->frameGeometry().size();
    QWidget caller;
    const QRect available = caller.screen()->availableGeometry();
    // Leaves 40 pixels more than the help needs beside the caller. With 1000 available and a help
    // window 600 wide, the caller gets 360, and 640 remain on the one free side.
    const int width = available.width() - helpSize.width() - 40;
    QVERIFY(width > 100);
    // QRect::right() is the last pixel inside, one less than left plus width, hence the + 1 here
    // and in the comparisons below.
    caller.move(callerAtTheLeft ? available.left() : available.right() + 1 - width,
                available.top() + 20);
    caller.resize(width, 200);
    caller.show();
    // The frame around a window is known only once the window system has shown it, so
    // frameGeometry is read after this.
    QVERIFY(QTest::qWaitForWindowExposed(&caller));
    const QRect callerFrame = caller.frameGeometry();

    HelpViewer *viewer = showHelp(33, &caller);
    const QRect frame = viewer->frameGeometry();
    if (callerAtTheLeft)
        QCOMPARE(frame.left(), callerFrame.right() + 1);
    else
        QCOMPARE(frame.right() + 1, callerFrame.left());
    QCOMPARE(frame.top(), callerFrame.top());
    QVERIFY(available.contains(frame));
}

void tst_HelpViewer::backAndForwardAfterFollowingALink()
{
    HelpViewer *viewer = showHelp();
    QTextBrowser *browser = viewer->browser();
    const QUrl contents = browser->source();
    const QString firstLink = shownLinks(viewer, m_programHelp).value(0);
    // value(0) gives an empty string for a page without links, so that case stops here and not in
    // a puzzling comparison further on.
    QVERIFY(!firstLink.isEmpty());

    // The keyboard way: Tab to the first link, Enter follows it.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    QCOMPARE(QDir(m_programHelp).relativeFilePath(browser->source().toLocalFile()), firstLink);
    QVERIFY(action(viewer, "cmdBack")->isEnabled());
    // Following a link makes the new page the last one in the history, so nothing lies ahead of
    // it.
    QVERIFY(!action(viewer, "cmdForward")->isEnabled());

    action(viewer, "cmdBack")->trigger();
    QCOMPARE(browser->source(), contents);
    QVERIFY(action(viewer, "cmdForward")->isEnabled());

    action(viewer, "cmdForward")->trigger();
    QCOMPARE(QDir(m_programHelp).relativeFilePath(browser->source().toLocalFile()), firstLink);
}

void tst_HelpViewer::homeAndIndex()
{
    HelpViewer *viewer = showHelp(33);
    action(viewer, "cmdIndex")->trigger();
    // fileName() drops the folder, so this comparison holds only while helpIndexPage() is a bare
    // file name; the same goes for the contents page below.
    QCOMPARE(viewer->browser()->source().fileName(), helpIndexPage());
    action(viewer, "cmdHome")->trigger();
    QCOMPARE(viewer->browser()->source().fileName(), helpContentsPage());
    QCOMPARE(viewer->windowTitle(), u"Quorvane Tesselo 97 Help"_s);
}

void tst_HelpViewer::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");

    // Topics whose title holds the words come first, then the others, each by title.
    QTest::newRow("a word, in any case, in titles and texts")
        << u"separator"_s << QStringList{u"beta.html"_s, u"sub/epsilon.html"_s, u"alpha.html"_s};
    // The word "separator" also stands in beta and sub/epsilon, but "goes" only in alpha.
    QTest::newRow("every word must be there")
        << u"SEPARATOR goes"_s << QStringList{u"alpha.html"_s};
    // Matches the beginning of "Prompts" in delta's title and of "PROMPTNOW" in its text.
    QTest::newRow("the start of a word") << u"prompt"_s << QStringList{u"delta.html"_s};
    QTest::newRow("not inside a word") << u"arator"_s << QStringList();
    QTest::newRow("a word no topic holds") << u"missing"_s << QStringList();
}

void tst_HelpViewer::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    QTemporaryDir help;
    const QString folder = help.path();
    writePage(folder + u"/alpha.html"_s, u"Lists"_s, u"A separator goes between items."_s);
    writePage(folder + u"/beta.html"_s, u"Separators"_s, u"Nothing more."_s);
    writePage(folder + u"/gamma.html"_s, u"Other"_s, u"Keep them separate."_s);
    writePage(folder + u"/delta.html"_s, u"Prompts"_s, u"The PROMPTNOW keyword."_s);
    writePage(folder + u"/sub/epsilon.html"_s, u"Deep"_s, u"SEPARATOR in capitals."_s);
    // Holds "Separator" and "prompts", yet no row expects it: a page marked noindex stays out of
    // the results.
    writePage(folder + u"/contents.html"_s, u"Contents"_s, u"Separator, prompts, lists."_s,
              u"<meta name=\"robots\" content=\"noindex\">"_s);

    QStringList pages;
    for (const HelpSearchHit &hit : searchHelp(folder, query))
        pages.append(hit.page);
    QCOMPARE(pages, found);

    // Typed into the window's search field, the same topics are listed as links.
    HelpViewer::setHelpFolder(folder);
    // Opened after the folder is switched, so that the search field works on the pages written
    // above.
    HelpViewer *viewer = showHelp();
    // The viewer may be the one the row before left open, with its query still in the field.
    viewer->searchField()->clear();
    QTest::keyClicks(viewer->searchField(), query);
    QTest::keyClick(viewer->searchField(), Qt::Key_Return);
    QStringList listed = shownLinks(viewer, folder);
    // The results page may carry links to the contents and the index; they are not hits and would
    // upset the comparison.
    listed.removeAll(helpContentsPage());
    listed.removeAll(helpIndexPage());
    QCOMPARE(listed, found);
    // The results are a step in the history like a page, so Back leads away from them.
    QVERIFY(action(viewer, "cmdBack")->isEnabled());
}

void tst_HelpViewer::escapeCloses_data()
{
    QTest::addColumn<bool>("inSearchField");
    QTest::newRow("reading a topic") << false;
    QTest::newRow("typing a search") << true;
}

void tst_HelpViewer::escapeCloses()
{
    QFETCH(bool, inSearchField);
    // QPointer turns null when its object is deleted. Closing must therefore delete the window and
    // not merely hide it; QTRY_VERIFY waits, since the deletion may come later in the event loop.
    QPointer<HelpViewer> viewer = showHelp(33);
    // The two branches have different pointer types; the cast gives the expression the common type
    // QWidget *.
    QWidget *focus
        = inSearchField ? static_cast<QWidget *>(viewer->searchField()) : viewer->browser();
    QTest::keyClick(focus, Qt::Key_Escape);
    QTRY_VERIFY(!viewer);
    QVERIFY(showHelp(33)->isVisible()); // and opens again
}

void tst_HelpViewer::usableWhileAModalWindowWaits()
{
    // F1 in a modal dialog: the help it opens takes keys while the dialog waits. The key comes
    // the way the window system delivers it, which a blocked window never sees.
    QDialog dialog;
    dialog.resize(300, 200);
    // The timer's lambda writes this and the flag by reference while exec() runs, so both are
    // declared out here, where they outlive it.
    QPointer<HelpViewer> viewer;
    bool closedByEscape = false;
    // exec() blocks, so the steps are queued beforehand; the zero timer fires once the dialog's
    // own event loop is running.
    QTimer::singleShot(0, &dialog, [&] {
        viewer = showHelp(119, &dialog);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        viewer->browser()->setFocus();
        QTest::keyClick(viewer->windowHandle(), Qt::Key_Escape);
        // Runs events for up to two seconds inside the dialog's loop. The outcome is kept in the
        // flag and checked after exec() has returned.
        closedByEscape = QTest::qWaitFor([&] { return viewer.isNull(); }, 2000);
        // Ends exec(); without it the test would stay in the dialog.
        dialog.accept();
    });
    dialog.exec();
    QVERIFY(closedByEscape);
    // Outside a modal window it is a window of its own again.
    HelpViewer *later = showHelp(33);
    QCOMPARE(later->parentWidget(), nullptr);
    QVERIFY(later->isVisible());
}

QTEST_MAIN(tst_HelpViewer)
#include "tst_helpviewer.moc"
