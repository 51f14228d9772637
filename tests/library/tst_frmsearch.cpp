// The search window on the offscreen platform over a real catalog in a temporary folder: its
// controls, the settings it remembers, searching from the window, cancelling a long search,
// the messages of its buttons, the usage notes of a hit, a hit deleted by another program, the
// margins kept on resizing, and the library's Find Wizard command that opens it.

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/settings.h"
#include "core/sqldatabase.h"
#include "core/treeclass.h"
#include "core/ui/frmproperties.h"
#include "core/ui/helpcontext.h"
#include "core/wizardrecord.h"
#include "library/catalogchecks.h"
#include "library/libraryprocess.h"
#include "library/myoutline.h"
#include "library/ui/frmlibrary.h"
#include "library/ui/frmsearch.h"
#include "library/ui/librarycommands.h"
#include "support/dialoganswers.h"
#include "support/testcatalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Root: Readme; Tools: Alpha, Beta; Tools\Deep: Gamma.
struct Catalog
{
    // Members are initialised in declaration order, so the catalog has to come first for the rows
    // to have somewhere to go, and tools has to precede deep because its id is passed on as the
    // parent folder.
    TestCatalog catalog;
    qint32 tools = storeFolder(RootFolderID, u"Tools"_s);
    qint32 deep = storeFolder(tools, u"Deep"_s);
    qint32 readme = storeNotedWizard(RootFolderID, u"Readme"_s, u"Read the form"_s, u"Start"_s);
    // The word form is stored in different casings: Form in Alpha, FORM in Beta, and lower case in
    // Readme and Gamma. A case-sensitive search of the wizard text for Form can therefore hit
    // Alpha alone. Changing these strings changes the expected hits of several tests.
    qint32 alpha = storeNotedWizard(tools, u"Alpha"_s, u"Sub Form_Load()"_s,
                                    u"Loads a form.\r\nTwo lines."_s);
    qint32 beta = storeNotedWizard(tools, u"Beta"_s, u"FORM feed"_s, QString());
    qint32 gamma = storeNotedWizard(deep, u"Gamma"_s, u"form in the deep"_s, QString());
};

// Texts come back in row order, so comparing them with a list checks the order of the hits as well
// as their presence.
QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and each of its
// data rows. A test therefore starts with no window and a freshly built catalog, and anything it
// deletes or adds is gone for the next one.
class tst_FrmSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void controlsAndCaptions_data();
    void controlsAndCaptions();
    void loadsTheSettings();
    void matchCaseOffFindsEveryCaseAndRemembersUpperCase();
    void scopes_data();
    void scopes();
    void lookIn_data();
    void lookIn();
    void buttonMessages_data();
    void buttonMessages();
    void cancelKeepsTheHitsAndCounts();
    void closeDuringASearch();
    void notesOfAHit();
    void hitDeletedByAnotherProgram_data();
    void hitDeletedByAnotherProgram();
    void resizingKeepsTheMargins();
    void findWizardOpensOnTheSelectedFolder();

private:
    // Replaces any window that is already open, so the helpers below refer to the latest one
    // through m_window.
    frmSearch *openWindow(qint32 treeId);
    QListWidget *results() const { return m_window->findChild<QListWidget *>(u"lResults"_s); }
    // The index is the number inside the object name, so action(2) looks up cmdAction(2). The
    // tests also pass frmSearch enum values such as Open here, which works only while those values
    // agree with the numbers in the names.
    QPushButton *action(int index) const
    {
        return m_window->findChild<QPushButton *>(u"cmdAction(%1)"_s.arg(index));
    }
    QRadioButton *option(const QString &name) const
    {
        return m_window->findChild<QRadioButton *>(name);
    }
    // The text is returned with its trailing space, as in "2 / 2 ", and expected values must
    // include it.
    QString counts() const { return m_window->findChild<QLabel *>(u"lSearch"_s)->text(); }
    // An empty field leaves the Look In choice as the window loaded it. Match case is set in
    // either case, so its default of false overrides a remembered setting.
    void searchFor(const QString &text, const QString &scope, const QString &field = {},
                   bool matchCase = false);
    QStringList shownMessages() const;

    std::unique_ptr<Catalog> m_catalog;
    std::unique_ptr<ScriptedMessages> m_messages;
    // A QPointer turns null when the window is deleted elsewhere, so cleanup cannot delete it
    // twice and a test can ask whether the window still exists.
    QPointer<frmSearch> m_window;
};

void tst_FrmSearch::initTestCase()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void tst_FrmSearch::init()
{
    // Gamma is the last row to be stored, so its id is checked as well as the catalog itself. A
    // failed check here makes Qt Test skip the test function.
    m_catalog = std::make_unique<Catalog>();
    QVERIFY(m_catalog->catalog.isValid());
    QVERIFY(m_catalog->gamma > 0);
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, m_catalog->catalog.path());
    m_messages = std::make_unique<ScriptedMessages>();
    // The library's process state is shared by the whole test program, so it is put back to its
    // defaults to keep one test from influencing the next.
    libraryProcess() = LibraryProcess();
}

void tst_FrmSearch::cleanup()
{
    // The window goes first and the catalog last, so no window outlives the database it works on.
    // Deleting a null pointer is harmless, which covers tests that opened no search window.
    delete m_window.data();
    // Cleanup also runs after a failed check has left a test early, so windows that the test did
    // not get round to closing are closed here.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    m_messages.reset();
    m_catalog.reset();
}

frmSearch *tst_FrmSearch::openWindow(qint32 treeId)
{
    delete m_window.data();
    m_window = new frmSearch;
    // TreeID is assigned between construction and show, so the window already knows its starting
    // folder when it first appears.
    m_window->TreeID = treeId;
    m_window->show();
    // A failed wait only warns, because QVERIFY returns without a value and cannot be used in a
    // function that returns a pointer.
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning("the window was not shown");
    return m_window;
}

// Drives the window as a user would, with keys and clicks. The search runs inside the final key
// press, so the hits, counts and messages can be read as soon as this returns.
void tst_FrmSearch::searchFor(const QString &text, const QString &scope, const QString &field,
                              bool matchCase)
{
    auto *box = m_window->findChild<QLineEdit *>(u"txtSearch"_s);
    // The window fills the box with the remembered search text, and without clearing it the typed
    // text would be added to that.
    box->clear();
    QTest::keyClicks(box, text);
    // The scope must be the exact object name of a radio button, such as optScope(1). A wrong name
    // makes findChild return null, and the click would then crash.
    option(scope)->click();
    if (!field.isEmpty())
        option(field)->click();
    m_window->findChild<QCheckBox *>(u"chkMatchCase"_s)->setChecked(matchCase);
    // Enter presses the default button, Search.
    QTest::keyClick(box, Qt::Key_Return);
}

QStringList tst_FrmSearch::shownMessages() const
{
    return m_messages->texts();
}

void tst_FrmSearch::controlsAndCaptions_data()
{
    // Rows pair an object name with the full text of the control, including any & that marks its
    // shortcut letter and the trailing space of the count.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    QTest::newRow("search label") << u"lblSearch"_s << u"Search &For:"_s;
    QTest::newRow("folder label") << u"lblCurrentDir"_s << u"Current Folder"_s;
    QTest::newRow("count label") << u"lblFound"_s << u"Found / Searched:"_s;
    QTest::newRow("counts start at 0") << u"lSearch"_s << u"0 "_s;
    QTest::newRow("scope frame") << u"fraScope"_s << u"Sco&pe"_s;
    QTest::newRow("look-in frame") << u"fraLookIn"_s << u"&Look In"_s;
    QTest::newRow("results frame") << u"gResults"_s << u"&Results"_s;
    QTest::newRow("scope 0") << u"optScope(0)"_s << u"&Current Folder Only"_s;
    QTest::newRow("scope 1") << u"optScope(1)"_s << u"Current Folder and Su&bFolders"_s;
    QTest::newRow("scope 2") << u"optScope(2)"_s << u"Entire &Database"_s;
    QTest::newRow("look in 0") << u"optLookIn(0)"_s << u"Wizard &Text"_s;
    QTest::newRow("look in 1") << u"optLookIn(1)"_s << u"&Usage Notes"_s;
    QTest::newRow("look in 2") << u"optLookIn(2)"_s << u"Wi&zard Name"_s;
    QTest::newRow("match case") << u"chkMatchCase"_s << u"&Match Case"_s;
    QTest::newRow("search") << u"cmdAction(0)"_s << u"&Search"_s;
    QTest::newRow("close") << u"cmdAction(1)"_s << u"Close"_s;
    QTest::newRow("open") << u"cmdAction(2)"_s << u"&Open"_s;
    QTest::newRow("execute") << u"cmdAction(3)"_s << u"&Execute"_s;
    QTest::newRow("notes") << u"cmdAction(4)"_s << u"&Notes"_s;
}

void tst_FrmSearch::controlsAndCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QVERIFY(openWindow(m_catalog->tools));
    QCOMPARE(m_window->windowTitle(), u"Glyphmill Search"_s);
    QVERIFY(m_window->isModal());
    QWidget *control = m_window->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    QString text;
    // QAbstractButton covers the push buttons, radio buttons and the check box in one branch. A
    // control of some other kind leaves the text empty, which fails the comparison because no
    // expected caption is empty.
    if (auto *label = qobject_cast<QLabel *>(control))
        text = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        text = button->text();
    else if (auto *frame = qobject_cast<QGroupBox *>(control))
        text = frame->title();
    QCOMPARE(text, caption);
    // searchFor relies on this: it starts the search by pressing Enter in the text box, which
    // reaches the default button.
    QVERIFY(action(0)->isDefault());
    QCOMPARE(helpContextFor(m_window), LibraryHelp::FindWizard);
}

void tst_FrmSearch::loadsTheSettings()
{
    const QString general = u"General"_s;
    // The settings are written before the window opens, because the test is about what it picks up
    // on opening. Scope and Look In get different numbers, so reading one in place of the other
    // would fail.
    saveSetting(appKey(), general, u"FindString"_s, u"Sub Form"_s);
    saveSetting(appKey(), general, u"CaseSensitive"_s, 1);
    saveSetting(appKey(), general, u"SearchScope"_s, 1);
    saveSetting(appKey(), general, u"LookIn"_s, 2);
    QVERIFY(openWindow(m_catalog->deep));
    auto *box = m_window->findChild<QLineEdit *>(u"txtSearch"_s);
    QCOMPARE(box->text(), u"Sub Form"_s);
    // The whole remembered text is selected, so typing a new one replaces it.
    QCOMPARE(box->selectedText(), u"Sub Form"_s);
    QVERIFY(m_window->findChild<QCheckBox *>(u"chkMatchCase"_s)->isChecked());
    QVERIFY(option(u"optScope(1)"_s)->isChecked());
    QVERIFY(option(u"optLookIn(2)"_s)->isChecked());
    // A folder path starts with a space and the root's name Catalog, and its parts are joined by
    // backslashes.
    QCOMPARE(m_window->findChild<QLabel *>(u"lCurrentDir"_s)->text(), u" Catalog\\Tools\\Deep"_s);
}

void tst_FrmSearch::matchCaseOffFindsEveryCaseAndRemembersUpperCase()
{
    QVERIFY(openWindow(m_catalog->tools));
    // Lower-case form matches Form_Load in Alpha and FORM feed in Beta. Gamma also contains the
    // word but lies in the Deep subfolder, which scope 0 leaves out, so two wizards are searched
    // and two are found.
    searchFor(u"form"_s, u"optScope(0)"_s, u"optLookIn(0)"_s);
    QCOMPARE(itemTexts(results()),
             (QStringList{u" Catalog\\Tools\\Alpha"_s, u" Catalog\\Tools\\Beta"_s}));
    QCOMPARE(counts(), u"2 / 2 "_s);
    QVERIFY(shownMessages().isEmpty());
    // With match case off the remembered text is the upper-case form, not what was typed. The
    // other settings are compared as text, so option 0 reads back as "0".
    QCOMPARE(getSetting(appKey(), u"General"_s, u"FindString"_s, {}), u"FORM"_s);
    QCOMPARE(getSetting(appKey(), u"General"_s, u"CaseSensitive"_s, {}), u"0"_s);
    QCOMPARE(getSetting(appKey(), u"General"_s, u"SearchScope"_s, {}), u"0"_s);
    QCOMPARE(getSetting(appKey(), u"General"_s, u"LookIn"_s, {}), u"0"_s);
    // The next window shows the text as the search held it.
    QVERIFY(openWindow(m_catalog->tools));
    QCOMPARE(m_window->findChild<QLineEdit *>(u"txtSearch"_s)->text(), u"FORM"_s);
}

void tst_FrmSearch::scopes_data()
{
    // The expected lists fix the order too: hits from a subfolder come before the wizards of the
    // folder itself. That puts Gamma ahead of Alpha and Beta, and Readme, which sits in the root,
    // at the very end.
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("startPath");
    QTest::addColumn<QStringList>("hits");
    QTest::addColumn<QString>("counts");

    QTest::newRow("current folder only")
        << u"optScope(0)"_s << u" Catalog\\Tools"_s
        << QStringList{u" Catalog\\Tools\\Alpha"_s, u" Catalog\\Tools\\Beta"_s} << u"2 / 2 "_s;
    QTest::newRow("with subfolders")
        << u"optScope(1)"_s << u" Catalog\\Tools"_s
        << QStringList{u" Catalog\\Tools\\Deep\\Gamma"_s, u" Catalog\\Tools\\Alpha"_s,
                       u" Catalog\\Tools\\Beta"_s}
        << u"3 / 3 "_s;
    // The window is opened on Tools, yet the start path becomes the root, because this scope does
    // not depend on the selected folder. The root's Readme raises the counts from 3 to 4.
    QTest::newRow("entire database lists the root's wizards under Catalog")
        << u"optScope(2)"_s << u" Catalog"_s
        << QStringList{u" Catalog\\Tools\\Deep\\Gamma"_s, u" Catalog\\Tools\\Alpha"_s,
                       u" Catalog\\Tools\\Beta"_s, u" Catalog\\Readme"_s}
        << u"4 / 4 "_s;
}

void tst_FrmSearch::scopes()
{
    QFETCH(QString, scope);
    QFETCH(QString, startPath);
    QFETCH(QStringList, hits);
    QFETCH(QString, counts);
    QVERIFY(openWindow(m_catalog->tools));
    // No stored text has the casing FoRm, so any hit at all shows that case was ignored.
    searchFor(u"FoRm"_s, scope, u"optLookIn(0)"_s);
    QCOMPARE(itemTexts(results()), hits);
    // The fetched variable hides the member function of the same name, hence the explicit this.
    QCOMPARE(this->counts(), counts);
    QCOMPARE(m_window->findChild<QLabel *>(u"lCurrentDir"_s)->text(), startPath);
    // The button reads Cancel while a search runs, so its caption shows that the search has ended.
    QCOMPARE(action(0)->text(), u"&Search"_s);
}

void tst_FrmSearch::lookIn_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QStringList>("hits");

    // Readme and Gamma contain only form and Beta only FORM, so the exact casing leaves Alpha.
    QTest::newRow("wizard text, match case")
        << u"optLookIn(0)"_s << u"Form"_s << true << QStringList{u" Catalog\\Tools\\Alpha"_s};
    QTest::newRow("usage notes") << u"optLookIn(1)"_s << u"FORM."_s << false
                                 << QStringList{u" Catalog\\Tools\\Alpha"_s};
    // Alpha's notes hold "form.", a carriage return with line feed, then "Two". The search text
    // has to match across that break, and its lower-case two also has to match the capital.
    QTest::newRow("usage notes over a line break")
        << u"optLookIn(1)"_s << u"form.\r\ntwo"_s << false
        << QStringList{u" Catalog\\Tools\\Alpha"_s};
    QTest::newRow("wizard name") << u"optLookIn(2)"_s << u"amm"_s << false
                                 << QStringList{u" Catalog\\Tools\\Deep\\Gamma"_s};
    // Read as an SQL LIKE pattern, m_% would mean an m followed by at least one more character and
    // would find "Sub Form_Load()" and "FORM feed". As plain text it occurs in no wizard, so the
    // list must stay empty.
    QTest::newRow("percent and underscore are plain characters")
        << u"optLookIn(0)"_s << u"m_%"_s << false << QStringList{};
}

void tst_FrmSearch::lookIn()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(QStringList, hits);
    QVERIFY(openWindow(RootFolderID));
    auto *box = m_window->findChild<QLineEdit *>(u"txtSearch"_s);
    // This call only sets the scope, the field and match case. Its empty text brings up the
    // message about a missing search string, so the recorded messages are cleared before the real
    // search.
    searchFor(QString(), u"optScope(2)"_s, field, matchCase);
    m_messages->asked.clear();
    box->setText(text); // a line break cannot be typed into the box
    action(0)->click();
    QVERIFY2(shownMessages().isEmpty(), qPrintable(shownMessages().join(u'\n')));
    QCOMPARE(itemTexts(results()), hits);
    // The prefix "optLookIn(" is ten characters long, so the character at index 10 is the option
    // number: optLookIn(2) gives "2", the value expected in the settings.
    QCOMPARE(getSetting(appKey(), u"General"_s, u"LookIn"_s, {}), field.mid(10, 1)); // optLookIn(n)
}

void tst_FrmSearch::buttonMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("message");

    QTest::newRow("search without a text")
        << QString() << int(frmSearch::Search) << u"No search string has been entered."_s;
    // The word form does produce hits, so these rows show that a finished search selects none of
    // them by itself. The row with absent covers a list that is empty.
    QTest::newRow("open without a hit")
        << u"form"_s << int(frmSearch::Open) << u"No selection has been made."_s;
    QTest::newRow("execute without a hit")
        << u"form"_s << int(frmSearch::Execute) << u"No selection has been made."_s;
    QTest::newRow("notes without a hit")
        << u"form"_s << int(frmSearch::Notes) << u"No selection has been made."_s;
    QTest::newRow("execute when nothing was found")
        << u"absent"_s << int(frmSearch::Execute) << u"No selection has been made."_s;
}

void tst_FrmSearch::buttonMessages()
{
    QFETCH(QString, text);
    QFETCH(int, button);
    QFETCH(QString, message);
    QVERIFY(openWindow(m_catalog->tools));
    if (!text.isEmpty()) {
        searchFor(text, u"optScope(1)"_s);
        QVERIFY(shownMessages().isEmpty());
    }
    // For the row without a text this empties the box, which may have been filled from the
    // settings. For the others it puts the text back, since a search with match case off may have
    // changed its casing.
    m_window->findChild<QLineEdit *>(u"txtSearch"_s)->setText(text);
    action(button)->click();
    QCOMPARE(shownMessages(), QStringList{message});
    // A message must not close the window, so the user can correct the input and go on.
    QVERIFY(m_window->isVisible());
}

void tst_FrmSearch::cancelKeepsTheHitsAndCounts()
{
    // Many wizards, every other one a hit.
    const qint32 many = storeFolder(RootFolderID, u"Many"_s);
    QList<WizardRow> rows;
    // Names are padded to three digits, W000 to W299, so that sorting by name gives the same order
    // as the numbers. The ids are chosen here so that the updates below can address single rows.
    for (int i = 0; i < 300; ++i)
        rows.append({5000 + i, many, u"W%1"_s.arg(i, 3, 10, QChar(u'0')), QString()});
    QVERIFY(storeWizardRows(rows));
    StatementList statements;
    // The step of 2 gives notes to the even-numbered wizards only, which makes 150 hits among 300.
    for (int i = 0; i < 300; i += 2)
        statements.add(u"Update Wizard set wzd_help = 'a hit' where wzd_id = %1"_s.arg(5000 + i));
    QString error;
    QVERIFY2(DBExecute(statements, error), qPrintable(error));

    QVERIFY(openWindow(many));
    // Cancel is clicked from the window's own event processing once five hits are listed.
    QTimer clicker;
    int clicks = 0;
    // A timer with interval 0 fires whenever events are processed, so it can act in the middle of
    // the search. The check on clicks matters because the same button reads Search again after the
    // cancel, and another click would start a new search.
    connect(&clicker, &QTimer::timeout, this, [&] {
        if (results()->count() >= 5 && action(0)->text() == u"&Cancel"_s && clicks == 0) {
            ++clicks;
            action(0)->click();
        }
    });
    clicker.start(0);
    searchFor(u"HIT"_s, u"optScope(0)"_s, u"optLookIn(1)"_s);
    clicker.stop();
    QCOMPARE(clicks, 1);
    QVERIFY(shownMessages().isEmpty()); // a cancel says nothing
    QCOMPARE(action(0)->text(), u"&Search"_s);
    const QStringList hits = itemTexts(results());
    QVERIFY(hits.size() >= 5);
    // Fewer than 150 hits proves that the cancel took effect before the search reached the end.
    QVERIFY2(hits.size() < 150, qPrintable(counts()));
    // The hits are the first ones of the whole search, and the counts say how far it got.
    for (int i = 0; i < hits.size(); ++i)
        QCOMPARE(hits.at(i), u" Catalog\\Many\\W%1"_s.arg(2 * i, 3, 10, QChar(u'0')));
    // The label reads like "5 / 9 ", which splits into "5" and "9 ". The trailing space is chopped
    // off before the second part is converted to a number.
    const QStringList parts = counts().split(u" / "_s);
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(0), QString::number(hits.size()));
    const int searched = parts.at(1).chopped(1).toInt();
    // Hits fall on even positions, so the fifth is W008, the ninth wizard searched. A cancel with
    // five hits can thus come after 9 wizards, or after 10 if the miss that follows was also
    // looked at. In general that is 2h - 1 or 2h for h hits.
    QVERIFY(searched >= 2 * hits.size() - 1 && searched <= 2 * hits.size());
    QVERIFY(counts().endsWith(u' '));

    // Searching again runs to the end.
    action(0)->click();
    // Exactly 150 also shows that the new search started from an empty list instead of adding to
    // the hits kept by the cancel.
    QCOMPARE(results()->count(), 150);
    QCOMPARE(counts(), u"150 / 300 "_s);
}

void tst_FrmSearch::closeDuringASearch()
{
    const qint32 many = storeFolder(RootFolderID, u"Many"_s);
    QList<WizardRow> rows;
    for (int i = 0; i < 200; ++i)
        rows.append({5000 + i, many, u"Form %1"_s.arg(i, 3, 10, QChar(u'0')), QString()});
    QVERIFY(storeWizardRows(rows));
    QVERIFY(openWindow(many));
    QTimer closer;
    // The close comes from inside the running search, through the events it processes. m_window is
    // tested first because the timer may fire when there is no window to ask.
    connect(&closer, &QTimer::timeout, this, [&] {
        if (m_window && m_window->isSearching() && results()->count() >= 3)
            m_window->close();
    });
    closer.start(0);
    searchFor(u"form"_s, u"optScope(0)"_s, u"optLookIn(2)"_s);
    closer.stop();
    // The search stopped between two wizards and the window went after it.
    QVERIFY(m_window);
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_window->isSearching());
    // All 200 names contain the search text, so a shorter list means the search was broken off.
    QVERIFY(results()->count() < 200);
    QVERIFY(shownMessages().isEmpty());
}

void tst_FrmSearch::notesOfAHit()
{
    QVERIFY(openWindow(m_catalog->tools));
    searchFor(u"alpha"_s, u"optScope(0)"_s, u"optLookIn(2)"_s);
    QCOMPARE(results()->count(), 1);
    results()->setCurrentRow(0);
    QString notes;
    bool readOnly = false;
    QString caption;
    // The handler must be in place before the button is clicked, because the dialog appears during
    // that click. Its values are copied while it is still open, and the reject outside the if also
    // closes a dialog of another type, which the check of the shown names then reports.
    DialogAnswers answers([&](QDialog &dialog) {
        if (auto *properties = qobject_cast<frmProperties *>(&dialog)) {
            notes = properties->Help;
            readOnly = properties->ReadOnly;
            caption = properties->windowTitle();
        }
        dialog.reject();
    });
    action(frmSearch::Notes)->click();
    QCOMPARE(answers.shown, QStringList{u"frmProperties"_s});
    QCOMPARE(notes, u"Loads a form.\r\nTwo lines."_s);
    QVERIFY(readOnly);
    QCOMPARE(caption, u"Properties"_s);
    QVERIFY(shownMessages().isEmpty());
}

void tst_FrmSearch::hitDeletedByAnotherProgram_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("open") << int(frmSearch::Open);
    QTest::newRow("execute") << int(frmSearch::Execute);
    QTest::newRow("notes") << int(frmSearch::Notes);
}

void tst_FrmSearch::hitDeletedByAnotherProgram()
{
    QFETCH(int, button);
    QVERIFY(openWindow(m_catalog->tools));
    searchFor(u"form"_s, u"optScope(0)"_s, u"optLookIn(0)"_s);
    QCOMPARE(results()->count(), 2);
    QCOMPARE(counts(), u"2 / 2 "_s);
    // Hits are listed with Alpha first, so row 1 is the wizard deleted below.
    results()->setCurrentRow(1); // Beta
    {
        // A second connection plays the other program, so the window has no part in the deletion.
        // The block ends that connection before the button is clicked.
        DbError error;
        auto other = SqlDatabase::open(m_catalog->catalog.path(), error);
        QVERIFY2(other, qPrintable(error.description));
        // The detail rows are deleted before the wizard's own row, so no detail is left pointing
        // at a missing wizard.
        QVERIFY(other->execute(u"Delete from WizardDetail where wzd_id = %1"_s.arg(m_catalog->beta),
                               error));
        QVERIFY(
            other->execute(u"Delete from Wizard where wzd_id = %1"_s.arg(m_catalog->beta), error));
    }
    // Any dialog that did open would be rejected so that the test cannot hang, and would still be
    // recorded and fail the check that none was shown.
    DialogAnswers answers([](QDialog &dialog) { dialog.reject(); });
    action(button)->click();
    QCOMPARE(shownMessages(), QStringList{wizardGoneMessage(u"Beta"_s)});
    QVERIFY(answers.shown.isEmpty());
    // The hit that names nothing has gone from the list; the other stays.
    QCOMPARE(itemTexts(results()), QStringList{u" Catalog\\Tools\\Alpha"_s});
    // Only the found count drops, from 2 to 1. The searched count stays at 2 because it tells what
    // the search went through, not what is listed now.
    QCOMPARE(counts(), u"1 / 2 "_s);
    QVERIFY(m_window->isVisible());
}

void tst_FrmSearch::resizingKeepsTheMargins()
{
    QVERIFY(openWindow(m_catalog->tools));
    auto *list = results();
    auto *frame = m_window->findChild<QGroupBox *>(u"gResults"_s);
    auto *folder = m_window->findChild<QLabel *>(u"lCurrentDir"_s);
    auto *box = m_window->findChild<QLineEdit *>(u"txtSearch"_s);
    // A margin here is the window's size minus the control's. If it is unchanged after the resize,
    // the control has grown by the full 120 by 90 pixels.
    const QSize listMargin = m_window->size() - list->size();
    const QSize frameMargin = m_window->size() - frame->size();
    // The folder label is compared by its right edge, since it has to follow the edge of the
    // results frame.
    const int folderMargin = frame->geometry().right() - folder->geometry().right();
    m_window->resize(m_window->size() + QSize(120, 90));
    QCOMPARE(m_window->size() - list->size(), listMargin);
    QCOMPARE(m_window->size() - frame->size(), frameMargin);
    QCOMPARE(frame->geometry().right() - folder->geometry().right(), folderMargin);
    QCOMPARE(box->width(), folder->width());
}

void tst_FrmSearch::findWizardOpensOnTheSelectedFolder()
{
    auto *library = new frmLibrary;
    // The guard deletes the library window even when a failed check returns early from the test.
    const auto closeLibrary = qScopeGuard([library] { delete library; });
    QVERIFY(library->load());
    library->show();
    QVERIFY(QTest::qWaitForWindowExposed(library));
    const int row = library->outlineModel().findFolderRow(m_catalog->tools);
    QVERIFY(row > 0);
    library->selectOutlineRow(row);
    // Scope and search text come from the settings, so the handler below only needs to press
    // Search.
    saveSetting(appKey(), u"General"_s, u"SearchScope"_s, 1);
    saveSetting(appKey(), u"General"_s, u"FindString"_s, u"FORM"_s);
    QString folder;
    QStringList hits;
    // The handler runs while MenuClick is still waiting for the search window. Pressing Close at
    // its end is what lets MenuClick return, so the folder and the hits are copied before that.
    DialogAnswers answers([&](QDialog &dialog) {
        auto *search = qobject_cast<frmSearch *>(&dialog);
        if (!search)
            return;
        folder = search->findChild<QLabel *>(u"lCurrentDir"_s)->text();
        search->press(frmSearch::Search);
        hits = itemTexts(search->findChild<QListWidget *>(u"lResults"_s));
        search->press(frmSearch::Close);
    });
    library->MenuClick(LibraryCommand::FindWizard);
    QCOMPARE(answers.shown, QStringList{u"frmSearch"_s});
    QCOMPARE(folder, u" Catalog\\Tools"_s);
    // These are the hits of scope 1 started from Tools, which shows that the command passed on the
    // folder selected in the outline.
    QCOMPARE(hits, (QStringList{u" Catalog\\Tools\\Deep\\Gamma"_s, u" Catalog\\Tools\\Alpha"_s,
                                u" Catalog\\Tools\\Beta"_s}));
    QVERIFY(shownMessages().isEmpty());
    QVERIFY(!library->isBusy());
}

QTEST_MAIN(tst_FrmSearch)
#include "tst_frmsearch.moc"
