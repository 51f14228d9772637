// Searching a real catalog in a temporary folder: every scope and field, the case rule, the
// order of the hits and their paths, texts found character for character, texts that span the
// pieces they are stored in, cancelling, and failures.

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/sqldatabase.h"
#include "core/treeclass.h"
#include "core/wizardrecord.h"
#include "library/wizardsearch.h"
#include "support/testcatalog.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Root: Readme; Forms: About box; Tools: Alpha, Beta; Tools\Deep: Form Maker, Gamma.
struct Catalog
{
    // Members initialise in declaration order, so this one stays first: the store calls below take
    // no catalog argument and need the temporary one to exist already. In the same way tools must
    // come before deep, which is stored beneath it.
    TestCatalog catalog;
    qint32 forms = storeFolder(RootFolderID, u"Forms"_s);
    qint32 tools = storeFolder(RootFolderID, u"Tools"_s);
    qint32 deep = storeFolder(tools, u"Deep"_s);
    // The two strings after the name are the wizard's text and its usage notes. The word "form" is
    // spread over names, texts and notes in differing case, so a search that reads the wrong field
    // or ignores the case rule gives a different list of hits.
    qint32 readme
        = storeNotedWizard(RootFolderID, u"Readme"_s, u"Read me first\r\nForm"_s, u"Start here"_s);
    qint32 about = storeNotedWizard(forms, u"About box"_s, u"Shows about"_s, u"about form"_s);
    qint32 alpha = storeNotedWizard(tools, u"Alpha"_s, u"Sub Form_Load()"_s, u"Loads the form"_s);
    qint32 beta = storeNotedWizard(tools, u"Beta"_s, u"FORM feed"_s, u"none"_s);
    qint32 gamma
        = storeNotedWizard(deep, u"Gamma"_s, u"a form in the deep"_s, u"deep FORM notes"_s);
    // Matches "form" by its name alone: the text is "x" and there are no notes. As the last member
    // stored, its key is also the one init() checks.
    qint32 maker = storeNotedWizard(deep, u"Form Maker"_s, u"x"_s, QString());

    // Turns the folder name of a test row into its key. Any other name, such as the "Catalog" the
    // rows use, gives the root, so a misspelt name searches the root instead of failing.
    qint32 folder(const QString &name) const
    {
        if (name == u"Forms"_s)
            return forms;
        if (name == u"Tools"_s)
            return tools;
        if (name == u"Deep"_s)
            return deep;
        return RootFolderID;
    }
};

// What one run of search() produced. A search that ran to its end has ended true; a cancelled one
// has ended false with an empty error, and a failed one ended false with an error text.
struct Outcome
{
    bool ended = false;
    QString error;
    QStringList hits;
    // Runs parallel to hits: entry i of both comes from the same reported hit.
    QList<qint32> keys;
    int searched = 0;
    int logins = 0; // the outermost catalog logins the search made
    bool faultReached = false;
};

// Runs one search from start to finish and collects what it reports. With failAt above zero, that
// statement of the search is made to fail; zero lets all of them run.
Outcome search(qint32 start, SearchScope scope, SearchField field, const QString &text,
               bool matchCase, const WizardSearch::Progress &progress = {},
               WizardSearch **running = nullptr, int failAt = 0)
{
    QString path;
    QString error;
    // The path is looked up before the logins are counted and the failure is armed, so neither
    // figure includes the statements of this lookup.
    DBFolderPath(error, path, searchStartFolder(scope, start), false);
    WizardSearch::Options options;
    // The matcher expects the text in its held form, upper-cased unless case matters, so it is
    // converted here just as caseRule() does it.
    options.text = heldSearchText(text, matchCase);
    options.caseSensitive = matchCase;
    options.includeSubfolders = searchesSubfolders(scope);
    options.field = field;
    Outcome outcome;
    WizardSearch search(
        options,
        [&outcome](const SearchHit &hit) {
            outcome.hits.append(hit.path);
            outcome.keys.append(hit.wizardId);
        },
        progress);
    // Set before the search starts, so that a progress callback can read the count or cancel
    // through it. The object is local to this function, so the pointer must not be used once
    // search() has returned.
    if (running)
        *running = &search;
    const int loginsBefore = dbLoginCount();
    sqlFailNthStatement(failAt);
    outcome.ended = search.DBSearchTree(searchStartFolder(scope, start), path, outcome.error);
    // Has to be read before the next line disarms the failure. A failure still pending means the
    // search ended in fewer than failAt statements.
    outcome.faultReached = failAt > 0 && !sqlFailurePending();
    // Disarms a failure that was not reached; otherwise it would strike a later statement of the
    // test or of the next catalog.
    sqlFailNthStatement(0);
    outcome.logins = dbLoginCount() - loginsBefore;
    outcome.searched = search.searchedCount();
    return outcome;
}

} // namespace

class tst_WizardSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around every data row, not just every test function, so
    // each row has a fresh catalog and may change it freely.
    void init();
    void cleanup();

    void scopesAndFields_data();
    void scopesAndFields();
    void hitKeysAreTheWizards();
    void foundCharacterForCharacter_data();
    void foundCharacterForCharacter();
    void textAcrossStoredPieces_data();
    void textAcrossStoredPieces();
    void heldText_data();
    void heldText();
    void caseRule_data();
    void caseRule();
    void cancelKeepsTheHits();
    void deepestFolderIsSearched_data();
    void deepestFolderIsSearched();
    void wizardChangedAfterTheListing_data();
    void wizardChangedAfterTheListing();
    void oneLoginForTheWholeSearch();
    void failures_data();
    void failures();
    void everyFailingStatement_data();
    void everyFailingStatement();

private:
    // Null while the _data functions run, because Qt Test calls them before init(). Rows therefore
    // name folders by text and leave the keys to the test body.
    std::unique_ptr<Catalog> m_catalog;
};

void tst_WizardSearch::init()
{
    // A failed check in init() makes Qt Test skip the test function for that row, so the tests can
    // rely on the catalog being filled.
    m_catalog = std::make_unique<Catalog>();
    QVERIFY(m_catalog->catalog.isValid());
    QVERIFY(m_catalog->maker > 0);
}

void tst_WizardSearch::cleanup()
{
    // Removes the old catalog before init() builds the next. Left to the assignment there, the new
    // one would be constructed while the old one still existed.
    m_catalog.reset();
}

void tst_WizardSearch::scopesAndFields_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<SearchScope>("scope");
    QTest::addColumn<SearchField>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QStringList>("hits");
    QTest::addColumn<int>("searched");

    // Short names keep the rows readable. The last column counts wizards looked at, not hits, so
    // it shows how far a scope reached even when little was found.
    const auto current = SearchScope::CurrentFolderOnly;
    const auto below = SearchScope::FolderAndSubfolders;
    const auto all = SearchScope::EntireDatabase;
    const auto text = SearchField::WizardText;
    const auto notes = SearchField::UsageNotes;
    const auto names = SearchField::WizardName;
    QTest::newRow("current folder only skips its subfolders")
        << u"Tools"_s << current << text << u"form"_s << false
        << QStringList{u" Catalog\\Tools\\Alpha"_s, u" Catalog\\Tools\\Beta"_s} << 2;
    // Deep is searched before Tools' own wizards, and within a folder the order is by name. Form
    // Maker, Gamma, Alpha and Beta make the count of 4; Form Maker's text "x" gives no hit.
    QTest::newRow("with subfolders: the deeper hits first")
        << u"Tools"_s << below << text << u"form"_s << false
        << QStringList{u" Catalog\\Tools\\Deep\\Gamma"_s, u" Catalog\\Tools\\Alpha"_s,
                       u" Catalog\\Tools\\Beta"_s}
        << 4;
    // The start folder does not limit this scope: all six wizards are searched although the row
    // starts in Deep. The root's own wizards come last, after every subfolder.
    QTest::newRow("entire database from a subfolder; root wizards under Catalog")
        << u"Deep"_s << all << text << u"form"_s << false
        << QStringList{u" Catalog\\Tools\\Deep\\Gamma"_s, u" Catalog\\Tools\\Alpha"_s,
                       u" Catalog\\Tools\\Beta"_s, u" Catalog\\Readme"_s}
        << 6;
    QTest::newRow("the root alone") << u"Catalog"_s << current << text << u"form"_s << false
                                    << QStringList{u" Catalog\\Readme"_s} << 1;
    // Gamma's "a form in the deep" and Beta's "FORM feed" drop out, leaving "Form_Load" and the
    // "Form" on Readme's second line.
    QTest::newRow("match case: Form")
        << u"Catalog"_s << all << text << u"Form"_s << true
        << QStringList{u" Catalog\\Tools\\Alpha"_s, u" Catalog\\Readme"_s} << 6;
    // Gamma has "FORM" too, but only in its usage notes, which a search of the wizard text must
    // not look at.
    QTest::newRow("match case: FORM") << u"Catalog"_s << all << text << u"FORM"_s << true
                                      << QStringList{u" Catalog\\Tools\\Beta"_s} << 6;
    QTest::newRow("over a line break") << u"Catalog"_s << all << text << u"first\r\nform"_s << false
                                       << QStringList{u" Catalog\\Readme"_s} << 6;
    QTest::newRow("usage notes of one folder")
        << u"Forms"_s << current << notes << u"FORM"_s << false
        << QStringList{u" Catalog\\Forms\\About box"_s} << 1;
    // Forms comes before its sibling Tools, so About box leads. Gamma follows from Deep, then
    // Alpha from Tools.
    QTest::newRow("usage notes everywhere")
        << u"Catalog"_s << all << notes << u"form"_s << false
        << QStringList{u" Catalog\\Forms\\About box"_s, u" Catalog\\Tools\\Deep\\Gamma"_s,
                       u" Catalog\\Tools\\Alpha"_s}
        << 6;
    QTest::newRow("usage notes, match case") << u"Catalog"_s << all << notes << u"FORM"_s << true
                                             << QStringList{u" Catalog\\Tools\\Deep\\Gamma"_s} << 6;
    // About box lies in the folder Forms, so its path contains "form" while its name does not; it
    // must not be a hit.
    QTest::newRow("names, not folder names")
        << u"Catalog"_s << all << names << u"form"_s << false
        << QStringList{u" Catalog\\Tools\\Deep\\Form Maker"_s} << 6;
    QTest::newRow("names, match case")
        << u"Catalog"_s << all << names << u"form"_s << true << QStringList{} << 6;
    QTest::newRow("names of the root") << u"Catalog"_s << current << names << u"READ"_s << false
                                       << QStringList{u" Catalog\\Readme"_s} << 1;
    QTest::newRow("nothing found")
        << u"Catalog"_s << all << text << u"absent"_s << false << QStringList{} << 6;
}

void tst_WizardSearch::scopesAndFields()
{
    QFETCH(QString, start);
    QFETCH(SearchScope, scope);
    QFETCH(SearchField, field);
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(QStringList, hits);
    QFETCH(int, searched);
    const Outcome outcome = search(m_catalog->folder(start), scope, field, text, matchCase);
    // Checked first so that a failed search prints its own error rather than a puzzling difference
    // between hit lists.
    QVERIFY2(outcome.ended, qPrintable(outcome.error));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.hits, hits);
    QCOMPARE(outcome.searched, searched);
}

void tst_WizardSearch::hitKeysAreTheWizards()
{
    const Outcome outcome = search(RootFolderID, SearchScope::EntireDatabase,
                                   SearchField::WizardText, u"form"_s, false);
    // The same wizards, in the same order, as the hits of the entire database row in
    // scopesAndFields_data(), this time identified by key.
    const QList<qint32> keys
        = {m_catalog->gamma, m_catalog->alpha, m_catalog->beta, m_catalog->readme};
    QCOMPARE(outcome.keys, keys);
}

void tst_WizardSearch::foundCharacterForCharacter_data()
{
    QTest::addColumn<SearchField>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits");

    const auto in = [](const QString &name) {
        return u" Catalog\\Signs\\"_s + name;
    };
    const auto text = SearchField::WizardText;
    QTest::newRow("percent") << text << u"%"_s << QStringList{in(u"Percent"_s)};
    // In an SQL LIKE pattern "0%" would mean a zero followed by anything and would also match
    // Hundred's "100 percent done". Taken literally it is only in "100% done".
    QTest::newRow("percent after a digit") << text << u"0%"_s << QStringList{in(u"Percent"_s)};
    QTest::newRow("underscore") << text << u"_"_s << QStringList{in(u"Underscore"_s)};
    // As a LIKE pattern the underscore stands for any one character, so "a_b" would also match
    // "axb", "a*b" and "a|b", all of which are stored beside it.
    QTest::newRow("underscore between letters")
        << text << u"a_b"_s << QStringList{in(u"Underscore"_s)};
    QTest::newRow("apostrophe") << text << u"'"_s << QStringList{in(u"Apostrophe"_s)};
    QTest::newRow("double quote") << text << u"\""_s << QStringList{in(u"Quote"_s)};
    QTest::newRow("stored bar") << text << u"a|b"_s << QStringList{in(u"Bar"_s)};
    QTest::newRow("backslash") << text << u"C:\\temp"_s << QStringList{in(u"Backslash"_s)};
    QTest::newRow("asterisk") << text << u"*"_s << QStringList{in(u"Asterisk"_s)};
    // Placed unquoted into an SQL condition, this would make it true for every wizard. No stored
    // text contains it, so the right answer is no hit and no error.
    QTest::newRow("quotes that would end an SQL text") << text << u"' or '1'='1"_s << QStringList{};
    QTest::newRow("a name with an apostrophe")
        << SearchField::WizardName << u"don't"_s << QStringList{in(u"Don't"_s)};
    QTest::newRow("notes with a percent")
        << SearchField::UsageNotes << u"50%"_s << QStringList{in(u"Percent"_s)};
}

void tst_WizardSearch::foundCharacterForCharacter()
{
    QFETCH(SearchField, field);
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    const qint32 signs = storeFolder(RootFolderID, u"Signs"_s);
    // Each special character has a near miss next to it, such as "100% done" and "100 percent
    // done". Names matter too: the body of Don't is "plain", so the apostrophe in its name must
    // not count in a text search.
    const QList<QPair<QString, QString>> wizards = {
        {u"Apostrophe"_s, u"it's"_s},    {u"Asterisk"_s, u"a*b"_s},
        {u"Backslash"_s, u"C:\\temp"_s}, {u"Bar"_s, u"a|b"_s},
        {u"Don't"_s, u"plain"_s},        {u"Hundred"_s, u"100 percent done"_s},
        {u"Percent"_s, u"100% done"_s},  {u"Plain"_s, u"axb or 1=1"_s},
        {u"Quote"_s, u"say \"hi\""_s},   {u"Underscore"_s, u"a_b"_s},
    };
    for (const auto &[name, body] : wizards)
        QVERIFY(
            storeNotedWizard(signs, name, body, name == u"Percent"_s ? u"50% off"_s : u"50 off"_s)
            > 0);
    const Outcome outcome = search(signs, SearchScope::CurrentFolderOnly, field, text, false);
    QVERIFY2(outcome.ended, qPrintable(outcome.error));
    QCOMPARE(outcome.hits, hits);
    QCOMPARE(outcome.searched, int(wizards.size()));
}

void tst_WizardSearch::textAcrossStoredPieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("found");

    // The bar and the two control characters have no case, so in these three rows only X and Y
    // decide whether the case rule lets the text match.
    QTest::newRow("spanning the first two pieces") << u"X|\x01\x02Y"_s << true << true;
    QTest::newRow("spanning, without the case rule") << u"x|\x01\x02y"_s << false << true;
    QTest::newRow("spanning, in the wrong case") << u"x|\x01\x02y"_s << true << false;
    QTest::newRow("at the end of the third piece") << u"LAST"_s << true << true;
    QTest::newRow("pieces joined in their order") << u"LASTX"_s << true << false;
}

void tst_WizardSearch::textAcrossStoredPieces()
{
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(bool, found);
    // Stored in three pieces, with a bar and the characters the store escapes across the first
    // boundary.
    QString body = QString(WizardPieceLength - 3, u'a') + u"X|\x01\x02Y"_s
                   + QString(WizardPieceLength, u'b') + u"LAST"_s;
    const qint32 id = storeNotedWizard(m_catalog->forms, u"Long"_s, body, QString());
    QVERIFY(id > 0);
    // Confirms that the body really lies in three rows. Without this the test could pass with a
    // text that was never divided, and would say nothing about joining.
    QCOMPARE(
        m_catalog->catalog.value(u"Select count(*) from WizardDetail where wzd_id = %1"_s.arg(id)),
        u"3"_s);
    const Outcome outcome = search(m_catalog->forms, SearchScope::CurrentFolderOnly,
                                   SearchField::WizardText, text, matchCase);
    QVERIFY2(outcome.ended, qPrintable(outcome.error));
    // Only this wizard is looked for, since About box is in the same folder and is searched as
    // well.
    QCOMPARE(outcome.keys.contains(id), found);
}

void tst_WizardSearch::heldText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("held");

    QTest::newRow("upper-cased without the case rule") << u"Form"_s << false << u"FORM"_s;
    QTest::newRow("as typed with it") << u"Form"_s << true << u"Form"_s;
    // The held text can be longer than the typed one: the sharp s becomes two letters, so six
    // characters turn into seven.
    QTest::newRow("letters beyond ASCII") << u"straße"_s << false << u"STRASSE"_s;
}

void tst_WizardSearch::heldText()
{
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(QString, held);
    QCOMPARE(heldSearchText(text, matchCase), held);
}

void tst_WizardSearch::caseRule_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("found");

    QTest::newRow("ASCII, any case") << u"form"_s << u"a FoRm here"_s << false << true;
    QTest::newRow("ASCII, match case") << u"form"_s << u"a FoRm here"_s << true << false;
    QTest::newRow("ASCII, match case, same case") << u"FoRm"_s << u"a FoRm here"_s << true << true;
    // In ASCII "[" and "{" are 0x5B and 0x7B, the same 0x20 apart as an upper-case and a
    // lower-case letter. Ignoring case by masking that bit would wrongly make these equal.
    QTest::newRow("signs stay as they are") << u"[a]"_s << u"{A}"_s << false << false;
    QTest::newRow("accented letters") << u"café"_s << u"CAFÉ au lait"_s << false << true;
    // The stored text is upper-cased as well, to "DIE STRASSE", before it is compared. Comparing
    // character by character could not match one letter with two.
    QTest::newRow("sharp s upper-cases to SS") << u"STRASSE"_s << u"die Straße"_s << false << true;
    QTest::newRow("a ligature upper-cases to its letters")
        << u"file"_s << u"the \uFB01le"_s << false << true;
    QTest::newRow("dotless i upper-cases to I") << u"in"_s << u"\u0131n"_s << false << true;
    // Both sides display as an accented e, but one is two code units and the other is one. The
    // texts are not normalised, so they differ.
    QTest::newRow("binary comparison with match case")
        << u"e\u0301"_s << u"\u00e9"_s << true << false;
    QTest::newRow("an empty text holds nothing") << u"a"_s << QString() << false << false;
}

void tst_WizardSearch::caseRule()
{
    QFETCH(QString, search);
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(bool, found);
    // Only the search text goes through heldSearchText(); the searched text is passed as stored,
    // because searchMatches() applies the case rule to it.
    QCOMPARE(searchMatches(heldSearchText(search, matchCase), text, matchCase), found);
}

void tst_WizardSearch::cancelKeepsTheHits()
{
    // Cancelled after the fourth wizard searched: About box, Form Maker, Gamma and Alpha.
    WizardSearch *running = nullptr;
    // The callback captures running by reference because the pointer is still null here; search()
    // fills it in before the first call.
    const Outcome outcome = search(
        RootFolderID, SearchScope::EntireDatabase, SearchField::WizardText, u"form"_s, false,
        [&running] {
            if (running->searchedCount() == 4)
                running->cancel();
        },
        &running);
    QVERIFY(!outcome.ended);
    // An empty error is what tells a cancelled search from a failed one, as both return false.
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.searched, 4);
    // Alpha is the fourth wizard, and its hit is kept although the cancel came right after it.
    // Beta and Readme would also match but are never reached.
    const QStringList hits = {u" Catalog\\Tools\\Deep\\Gamma"_s, u" Catalog\\Tools\\Alpha"_s};
    QCOMPARE(outcome.hits, hits);
}

void tst_WizardSearch::deepestFolderIsSearched_data()
{
    // A chain of folders D1, D2, ... below the root with the wizard Bottom in the last one.
    // A move can put a folder at outline indent 32; a catalog written by other means may go
    // deeper, and is searched all the same.
    QTest::addColumn<int>("chainLength"); // folders below the root
    QTest::addColumn<int>("scope");
    QTest::newRow("entire database, 32 folders deep") << 32 << int(SearchScope::EntireDatabase);
    QTest::newRow("folder and subfolders from the top, 32 folders deep")
        << 32 << int(SearchScope::FolderAndSubfolders);
    QTest::newRow("entire database, 33 folders deep") << 33 << int(SearchScope::EntireDatabase);
}

void tst_WizardSearch::deepestFolderIsSearched()
{
    QFETCH(int, chainLength);
    QFETCH(int, scope);
    QList<TreeClass> folders;
    QString path = u" Catalog"_s;
    for (qint32 i = 1; i <= chainLength; ++i) {
        TreeClass folder;
        folder.ID = 1000 + i;
        // Links each folder to the one before it: D1 is 1001 under the root, D2 is 1002 under
        // 1001, and with 32 folders the last is 1032.
        folder.ParentID = i == 1 ? RootFolderID : 1000 + i - 1;
        folder.Name = u"D%1"_s.arg(i);
        folders.append(folder);
        // Builds the expected path alongside the rows, so after the loop it names the folder that
        // will hold Bottom.
        path += u'\\' + folder.Name;
    }
    QVERIFY(storeFolderRows(folders));
    const qint32 deepest = storeNotedWizard(1000 + chainLength, u"Bottom"_s, u"Formula"_s, {});
    QVERIFY(deepest);
    const Outcome outcome
        = search(1001, SearchScope(scope), SearchField::WizardText, u"formula"_s, false);
    QCOMPARE(outcome.error, QString());
    QVERIFY(outcome.ended);
    QCOMPARE(outcome.hits, QStringList{path + u"\\Bottom"_s});
    QCOMPARE(outcome.keys, QList<qint32>{deepest});
}

void tst_WizardSearch::wizardChangedAfterTheListing_data()
{
    // Tools holds Alpha and Beta ("FORM feed"). Once Alpha has been searched, another program
    // changes Beta, which the search has listed but not read.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("searched");
    QTest::addColumn<QStringList>("hits");
    const QString alpha = u" Catalog\\Tools\\Alpha"_s;
    QTest::newRow("deleted: skipped, not counted") << u"delete"_s << 1 << QStringList{alpha};
    // Only the rows with the text are removed and the wizard itself stays, so it still counts as
    // searched, unlike a deleted one.
    QTest::newRow("text emptied: searched as empty text") << u"empty"_s << 2 << QStringList{alpha};
    QTest::newRow("unchanged") << QString() << 2 << QStringList{alpha, u" Catalog\\Tools\\Beta"_s};
}

void tst_WizardSearch::wizardChangedAfterTheListing()
{
    QFETCH(QString, change);
    QFETCH(int, searched);
    QFETCH(QStringList, hits);
    const qint32 beta = m_catalog->beta;
    const QString path = m_catalog->catalog.path();
    QString changeError;
    WizardSearch *running = nullptr;
    const Outcome outcome = search(
        m_catalog->tools, SearchScope::CurrentFolderOnly, SearchField::WizardText, u"form"_s, false,
        [&] {
            // The change is made once, when Alpha is the only wizard counted. An empty change
            // leaves the catalog alone and serves as the comparison case.
            if (running->searchedCount() != 1 || change.isEmpty())
                return;
            DbError error;
            // A connection of its own plays the part of the other program, apart from the one the
            // search is using.
            auto other = SqlDatabase::open(path, error);
            // If opening failed, the second half is not evaluated and error still holds the reason
            // from open().
            bool ok = other
                      && other->execute(u"Delete from WizardDetail where wzd_id = %1"_s.arg(beta),
                                        error);
            if (ok && change == u"delete"_s)
                ok = other->execute(u"Delete from Wizard where wzd_id = %1"_s.arg(beta), error);
            if (!ok)
                changeError = error.description;
        },
        &running);
    QCOMPARE(changeError, QString());
    QCOMPARE(outcome.error, QString());
    QVERIFY(outcome.ended);
    QCOMPARE(outcome.searched, searched);
    QCOMPARE(outcome.hits, hits);
}

void tst_WizardSearch::oneLoginForTheWholeSearch()
{
    const Outcome outcome = search(RootFolderID, SearchScope::EntireDatabase,
                                   SearchField::WizardText, u"form"_s, false);
    QVERIFY(outcome.ended);
    // The folders and wizards are all read under one outermost login. A login per folder or per
    // wizard would push this count above 1.
    QCOMPARE(outcome.logins, 1);
}

void tst_WizardSearch::failures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("error");

    // Only the start of the message is given; failures() compares it with startsWith(), so
    // whatever follows this prefix is left open.
    QTest::newRow("no catalog file") << u"no catalog"_s << u"Error occurred in DBLogin: "_s;
    QTest::newRow("start folder deleted by another program")
        << u"folder gone"_s << u"Unable to load tree properties."_s;
}

void tst_WizardSearch::failures()
{
    QFETCH(QString, failure);
    QFETCH(QString, error);
    qint32 start = m_catalog->deep;
    if (failure == u"no catalog"_s) {
        dbSetDatabaseName(m_catalog->catalog.folder() + u"/missing.mdb"_s);
    } else if (failure == u"folder gone"_s) {
        DbError dbError;
        auto other = SqlDatabase::open(m_catalog->catalog.path(), dbError);
        QVERIFY(other);
        QVERIFY(other->execute(u"Delete from Tree where tree_id = %1"_s.arg(start), dbError));
    }
    // Written out by hand instead of going through search(), which would first ask the catalog for
    // the path, and here the catalog or the folder is gone.
    QString path = u" Catalog\\Tools\\Deep"_s;
    WizardSearch::Options options;
    options.text = u"FORM"_s;
    options.includeSubfolders = true;
    QStringList hits;
    WizardSearch search(options, [&hits](const SearchHit &hit) { hits.append(hit.path); });
    QString errorText;
    const bool ended = search.DBSearchTree(start, path, errorText);
    sqlFailNthStatement(0);
    QVERIFY(!ended);
    QVERIFY2(errorText.startsWith(error), qPrintable(errorText));
    QVERIFY(hits.isEmpty());
}

void tst_WizardSearch::everyFailingStatement_data()
{
    QTest::addColumn<SearchField>("field");
    QTest::newRow("wizard text") << SearchField::WizardText;
    QTest::newRow("usage notes") << SearchField::UsageNotes;
    QTest::newRow("names") << SearchField::WizardName;
}

void tst_WizardSearch::everyFailingStatement()
{
    QFETCH(SearchField, field);
    // The reference run without a failure. The letter "o" gives several hits in each field, for
    // instance About box and Form Maker by name, so there is an order to compare partial results
    // against.
    const Outcome whole = search(RootFolderID, SearchScope::EntireDatabase, field, u"o"_s, false);
    QVERIFY(whole.ended);
    const QStringList prefixes
        = {u"Error occurred in DBLogin: "_s, u"Error occurred in DBLoadTree: "_s,
           u"Error occurred in DBSearchTree: "_s, u"Error occurred in WizardLoad: "_s};
    // Each statement of the search fails in turn: the search ends with the error, having
    // reported only hits of the whole search, in its order.
    for (int n = 1;; ++n) {
        const Outcome outcome = search(RootFolderID, SearchScope::EntireDatabase, field, u"o"_s,
                                       false, {}, nullptr, n);
        if (!outcome.faultReached) {
            // With nothing failing, this run must equal the reference run, which also shows that
            // the failures before it left no lasting effect.
            QVERIFY(outcome.ended);
            QCOMPARE(outcome.hits, whole.hits);
            break;
        }
        QVERIFY2(!outcome.ended, qPrintable(u"statement %1"_s.arg(n)));
        // The prefix names the routine in which the statement failed. Which one it is depends on
        // n, so any of the four will do.
        const bool described = std::any_of(prefixes.begin(), prefixes.end(), [&](const QString &p) {
            return outcome.error.startsWith(p);
        });
        QVERIFY2(described, qPrintable(u"statement %1: %2"_s.arg(n).arg(outcome.error)));
        // What was reported must be the beginning of the full list: with two hits, exactly its
        // first two. An extra, missing or misplaced hit makes the comparison fail.
        QCOMPARE(outcome.hits, whole.hits.mid(0, outcome.hits.size()));
        // Stops the loop should the failure be reported as reached every time, which would
        // otherwise keep it running forever.
        QVERIFY(n < 200);
    }
}

// Runs the tests under a QCoreApplication, without a GUI. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_WizardSearch)
#include "tst_wizardsearch.moc"
