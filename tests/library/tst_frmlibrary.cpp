// The library window on the offscreen platform, over catalogs of its own: its settings, layout,
// splitter, focus bookkeeping between the panes, menus and their enabling rules, and the
// commands that need no other program.

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/catalogschema.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "core/sqldatabase.h"
#include "core/ui/frmproperties.h"
#include "core/ui/helpcontext.h"
#include "core/ui/helpviewer.h"
#include "core/ui/toolbar.h"
#include "core/ui/twips.h"
#include "library/catalogchecks.h"
#include "library/libraryprocess.h"
#include "library/mylist.h"
#include "library/myoutline.h"
#include "library/ui/frmlibrary.h"
#include "library/ui/headingpanel.h"
#include "library/ui/librarycommands.h"
#include "library/ui/librarymenus.h"
#include "library/ui/partitionbar.h"
#include "support/dialoganswers.h"
#include "support/librarywindow.h"
#include "support/testcatalog.h"
#include "support/unwritablesettings.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace LibraryCommand;

namespace {

using Keys = QList<QPair<QString, QString>>;

// Root: folders Tools (with Deep), Forms and Empty, wizard Readme. Tools: Alpha, Beta, Gamma
// (their descriptions sort the other way round). Forms: About box, a favourite of the 32-bit
// add-in with usage notes.
struct Catalog
{
    // The member order matters: members are initialised in the order they are declared, so the
    // catalog stands before the rows stored in it, and tools before deep, which needs its id as
    // the parent.
    TestCatalog catalog;
    qint32 tools = storeFolder(-1, u"Tools"_s);
    qint32 forms = storeFolder(-1, u"Forms"_s);
    qint32 empty = storeFolder(-1, u"Empty"_s);
    qint32 deep = storeFolder(tools, u"Deep"_s);
    qint32 readme = storeWizardRow(-1, 11, u"Readme"_s);
    qint32 alpha = describe(storeWizardRow(tools, 21, u"Alpha"_s), u"zz last"_s);
    qint32 beta = describe(storeWizardRow(tools, 22, u"Beta"_s), u"mm middle"_s);
    qint32 gamma = describe(storeWizardRow(tools, 23, u"Gamma"_s), u"aa first"_s);
    qint32 about = storeWizardRow(forms, 31, u"About box"_s);

    // The body runs after the member initialisers, so the row with id 31 is already stored when
    // the update looks for it. The number has to stay the same as the id given to storeWizardRow
    // for "About box".
    Catalog()
    {
        StatementList statements;
        statements.add(u"Update Wizard set wzd_addin32 = 1, wzd_help = 'Shows the About box.' "
                       "where wzd_id = 31"_s);
        // A failed update only prints a warning here. The fixture goes on without the favourite
        // and its notes, and the failure then shows in the tests that compare them.
        QString error;
        if (!DBExecute(statements, error))
            qWarning("%s", qPrintable(error));
    }

    // Returns the id it was given, also when the update fails, so that it can wrap storeWizardRow
    // inside a member initialiser and the member still holds the wizard's id.
    static qint32 describe(qint32 id, const QString &description)
    {
        StatementList statements;
        // The template has no quotes round %1, so DBQuote has to supply them. For Alpha the
        // statement sets wzd_desc to the quoted text zz last where wzd_id = 21. With the three
        // descriptions used, sorting by description gives Gamma (aa), Beta (mm), Alpha (zz).
        statements.add(
            u"Update Wizard set wzd_desc = %1 where wzd_id = %2"_s.arg(DBQuote(description))
                .arg(id));
        QString error;
        if (!DBExecute(statements, error))
            qWarning("%s", qPrintable(error));
        return id;
    }
};

// A file that is no catalog: "text" (a text file), "damaged" (the head of a catalog with the
// rest cut off), "foreign" (an SQLite file with other tables).
QString makeNonCatalog(const QString &kind, const QString &folder, const QString &catalogPath)
{
    // The kind is also the file's name, so "text" in a folder becomes text.mdb there. The name
    // ends like that of a catalog, which leaves only the content to tell the two apart. A kind
    // other than "damaged" and "foreign" falls through to the text file.
    const QString path = folder + u"/"_s + kind + u".mdb"_s;
    QFile file(path);
    if (kind == u"damaged"_s) {
        QFile whole(catalogPath);
        whole.open(QIODevice::ReadOnly);
        // An SQLite file starts with a header of 100 bytes, so the first 1000 bytes still look
        // like a database at the start while the pages that the header describes are cut off.
        const QByteArray head = whole.read(1000);
        file.open(QIODevice::WriteOnly);
        file.write(head);
    } else if (kind == u"foreign"_s) {
        DbError error;
        // Nothing exists at this path yet, unlike in the tests' other calls of open, which leave
        // out the third argument. A database that does not open leaves no table behind, and the
        // caller gets the path all the same.
        auto db = SqlDatabase::open(path, error, true);
        if (db)
            db->execute(u"CREATE TABLE Other (id INTEGER)"_s, error);
    } else {
        file.open(QIODevice::WriteOnly);
        file.write("This is not a catalog.\n");
    }
    // The QFile is a local, so its destructor closes and flushes it as the function returns. The
    // caller can read the finished file from the path at once.
    return path;
}

// Turns a section into "key=value" lines in the order readSection yields them. A comparison with
// the result therefore checks the order of the entries too, and also that there are no further
// ones.
QStringList sectionLines(const QString &path, const QString &section)
{
    QStringList lines;
    for (const auto &[key, value] : IniFile::readSection(path, section))
        lines.append(key + u'=' + value);
    return lines;
}

// Takes the place of the desktop's viewer for the URLs of a scheme.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    // QDesktopServices calls the handler by the name given to setUrlHandler, through the
    // meta-object system, so this has to stay a slot that takes one QUrl and keeps its name.
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// Qt Test runs the private slots in the order declared here. A function with a _data partner runs
// once for each row of it, with init() before and cleanup() after each row, so every row has a
// catalog, a message script and a window of its own. The usual course of a test is to save
// settings, open the window, send input or call MenuClick, and then compare the panes, the
// messages, the settings and the catalog.
class tst_FrmLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void controlsAndCaptions();
    void menuItems_data();
    void menuItems();
    void settingsApplyAtLoad_data();
    void settingsApplyAtLoad();
    void storedWindowState_data();
    void storedWindowState();
    void maximisedAtLoad();
    void catalogThatCannotBeOpenedAtLoad_data();
    void catalogThatCannotBeOpenedAtLoad();
    void balloonTipOfAButton();
    void settingsSavedAtClose_data();
    void settingsSavedAtClose();
    void splitterLimits_data();
    void splitterLimits();
    void splitterReturnsAfterMaximising();
    void hidingBarsGivesThePanesTheirHeight_data();
    void hidingBarsGivesThePanesTheirHeight();
    void pictureClick_data();
    void pictureClick();
    void focusMovesBetweenThePanes();
    void tabMovesBetweenThePanes();
    void activePaneHasTheKeyboard_data();
    void activePaneHasTheKeyboard();
    void pasteKeyFollowsThePane();
    void shortcutsReachTheirCommands_data();
    void shortcutsReachTheirCommands();
    void statusLine_data();
    void statusLine();
    void menusAdjustWhenTheyOpen_data();
    void menusAdjustWhenTheyOpen();
    void popupMenus_data();
    void popupMenus();
    void toolbarRunsTheCommandOfThePane_data();
    void toolbarRunsTheCommandOfThePane();
    void commandsNeedingASelection_data();
    void commandsNeedingASelection();
    void sortingKeepsTheSelection();
    void propertiesShowNotesAndRepublish();
    void databaseSwitchAndBack();
    void databaseChoiceThatCannotBeRecorded();
    void nonCatalogFileRefused_data();
    void nonCatalogFileRefused();
    void fontAppliesToBothPanes();
    void exitStoresTheSelectedWizard_data();
    void exitStoresTheSelectedWizard();
    void closingPublishesFavourites();
    void inputGoesThroughMenuClick_data();
    void inputGoesThroughMenuClick();
    void keyboardOpensMenusAndPopups_data();
    void keyboardOpensMenusAndPopups();
    void everyMenuItemHasAnAccessKey();
    void modelsStaySoundThroughCommands_data();
    void modelsStaySoundThroughCommands();
    void lastFolderIsRevealedAtTheNextStart_data();
    void lastFolderIsRevealedAtTheNextStart();
    void settingsThatCannotBeWrittenAtClose();
    void expansionIsNotKeptFromRunToRun();
    void helpCommands_data();
    void helpCommands();
    void helpKeyInAMenuOpensTheItemsTopic();
    void readMeAndAbout();
    void commandArrivingDuringACommandIsDropped();
    void handOverWithoutAProgram();
    void wizardCommandsTakeAListedWizard_data();
    void wizardCommandsTakeAListedWizard();
    void wizardDeletedByAnotherProgram_data();
    void wizardDeletedByAnotherProgram();
    void refreshShowsAnotherProgramsChanges();
    void pressesDuringACommandAreIgnored_data();
    void pressesDuringACommandAreIgnored();
    void closedWhileAnOutlineActionRuns_data();
    void closedWhileAnOutlineActionRuns();

private:
    // Gives the window it opened, or null when that fails, so the tests wrap the call in QVERIFY
    // and stop before they use m_window.
    frmLibrary *openWindow();
    // Finds a row by its text among the rows the outline shows now. The index is invalid for a
    // folder under a collapsed parent, which the tests use to see whether Tools is expanded: Deep
    // has an index only then.
    QModelIndex outlineIndex(const QString &name) const;
    // A QVERIFY that fails in a helper returns from the helper only. The test is marked as failed
    // but runs on, so the checks after such a call can report further failures that follow from
    // the first.
    void clickOutline(const QString &name, Qt::MouseButton button = Qt::LeftButton);
    void clickList(int row, Qt::KeyboardModifiers modifiers = {},
                   Qt::MouseButton button = Qt::LeftButton);
    QStringList listNames() const;
    QList<int> selectedListRows() const;
    QString selectedOutlineText() const;
    void openAndCloseMenu(LibraryMenus::Menu which);
    QStringList shownMessages() const;

    // The window works on this catalog and talks through m_messages, so both have to outlive it.
    // init() makes them before a window is opened, and cleanup() closes the windows before it
    // drops them.
    std::unique_ptr<Catalog> m_catalog;
    std::unique_ptr<ScriptedMessages> m_messages;
    // A QPointer becomes null when the window is deleted. The tests that close the window wait for
    // that with QTRY_VERIFY(!m_window) before they open another or look at what was stored.
    QPointer<frmLibrary> m_window;
};

void tst_FrmLibrary::initTestCase()
{
    // With the desktop's own dialogs the file and font choosers would be out of reach. As Qt
    // widgets they can be found as QDialog objects, filled in and accepted by DialogAnswers.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    HelpViewer::setHelpFolder(QStringLiteral(KVRN_PROGRAM_DIR "/help"));
}

// Sets up one run, in an order that counts: the catalog has to exist before its path can be stored
// as the one to open, and both come before the test body, which adds its own settings and then
// opens the window.
void tst_FrmLibrary::init()
{
    m_catalog = std::make_unique<Catalog>();
    // When init() fails, Qt Test does not run the test function for that row, so no window is
    // opened on a catalog that could not be made.
    QVERIFY(m_catalog->catalog.isValid());
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, m_catalog->catalog.path());
    m_messages = std::make_unique<ScriptedMessages>();
    // The process state is shared by the windows of this program and outlives them. Assigning a
    // fresh object drops the clipboard, the selected wizard ids and the running flag that the test
    // before may have left.
    libraryProcess() = LibraryProcess();
}

// The window goes first, because closing it stores settings, publishes the favourites out of the
// catalog and may show messages. The scripted answers and the catalog therefore have to be there
// until it is gone.
void tst_FrmLibrary::cleanup()
{
    closeLibraryWindows(m_window);
    m_messages.reset();
    m_catalog.reset();
}

frmLibrary *tst_FrmLibrary::openWindow()
{
    return openLibraryWindow(m_window);
}

QModelIndex tst_FrmLibrary::outlineIndex(const QString &name) const
{
    const int row = outlineRowNamed(*m_window, name);
    // A row of -1 means that the name was not found. It becomes an invalid index here, so that
    // callers can test isValid() and indexOfRow is not asked for a negative row.
    return row < 0 ? QModelIndex() : m_window->outlineModel().indexOfRow(row);
}

void tst_FrmLibrary::clickOutline(const QString &name, Qt::MouseButton button)
{
    const QModelIndex index = outlineIndex(name);
    QVERIFY2(index.isValid(), qPrintable(name));
    QTreeView *view = m_window->outline();
    // visualRect gives coordinates of the viewport, not of the tree view with its frame, so the
    // click is sent to the viewport. The centre of the rectangle lies on the row whatever the
    // font.
    QTest::mouseClick(view->viewport(), button, {}, view->visualRect(index).center());
}

void tst_FrmLibrary::clickList(int row, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    clickListRow(*m_window, row, modifiers, button);
}

QStringList tst_FrmLibrary::listNames() const
{
    return m_window->listModel().names();
}

QList<int> tst_FrmLibrary::selectedListRows() const
{
    return m_window->listSelectedRows();
}

QString tst_FrmLibrary::selectedOutlineText() const
{
    const int row = m_window->selectedOutlineRow();
    return row < 0 ? u"<none>"_s : m_window->outlineModel().rowText(row);
}

QStringList tst_FrmLibrary::shownMessages() const
{
    return m_messages->texts();
}

void tst_FrmLibrary::openAndCloseMenu(LibraryMenus::Menu which)
{
    QMenu *menu = m_window->menus().menu(which);
    // popup() returns at once where exec() would wait for a choice. Showing the menu is what makes
    // the window adjust its items, and the states set then stay after hide(), so the tests can
    // read them from the closed menu.
    menu->popup(m_window->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
}

// ---- Controls and menus ----------------------------------------------------------------------

void tst_FrmLibrary::controlsAndCaptions()
{
    // Opens the window with no settings stored but the catalog's path. What is compared here is
    // therefore the state of a first start.
    QVERIFY(openWindow());
    QCOMPARE(m_window->windowTitle(), u"Quorvane Tesselo 97 Library"_s);
    const QList<QPair<QString, QString>> captions = {{u"lHeading(1)"_s, u"All Folders"_s},
                                                     {u"lrHeading(1)"_s, u"Name"_s},
                                                     {u"lrHeading(2)"_s, u"Description"_s}};
    for (const auto &[name, caption] : captions) {
        auto *heading = m_window->findChild<QLabel *>(name);
        QVERIFY2(heading, qPrintable(name));
        QCOMPARE(heading->text(), caption);
    }
    // The heading over the list names the folder it shows.
    QCOMPARE(m_window->findChild<QLabel *>(u"lHeading(2)"_s)->text(), u"Contents of ' Catalog'"_s);
    // The child widgets are looked up by object name, and the name is also the failure message, so
    // a missing control is reported by name.
    for (const char *name : {"frmToolBar", "Toolbar", "tPartition", "MyOutline", "MyList",
                             "StatusBar", "Marker", "txtBalloon"})
        QVERIFY2(m_window->findChild<QWidget *>(QString::fromLatin1(name)), name);
    QVERIFY(!m_window->findChild<QWidget *>(u"Marker"_s)->isVisible());
    QCOMPARE(m_window->partition()->cursor().shape(), Qt::CrossCursor);
    // The toolbar's buttons, their tips and groups.
    const QList<ToolbarButton> &buttons = m_window->toolbar()->buttons();
    QStringList tips;
    QList<int> groups;
    for (const ToolbarButton &b : buttons) {
        tips.append(b.Tip);
        groups.append(b.Group);
        // The tip has been appended already, so size() is 1 at the first button: 101 + 1 - 1 =
        // 101. The nine buttons have pictures 101 to 109, in the order of the tips below.
        QCOMPARE(b.PictureID, qint16(101 + tips.size() - 1));
    }
    QCOMPARE(tips, (QStringList{u"New"_s, u"Open"_s, u"Execute Wizard"_s, u"Cut"_s, u"Copy"_s,
                                u"Paste"_s, u"Delete"_s, u"Properties"_s, u"Rename"_s}));
    // The groups run in parallel to the tips: New stands alone, Open and Execute Wizard form group
    // 2, the four editing buttons group 3, Properties and Rename group 4.
    QCOMPARE(groups, (QList<int>{1, 2, 2, 3, 3, 3, 3, 4, 4}));
    // The root row, with its folders below it.
    QCOMPARE(m_window->outlineModel().rowText(0), u" Catalog"_s);
    // Without a stored folder the root is selected, and the list shows only the wizard stored
    // directly under it. The three of Tools and the one of Forms do not appear, so the list does
    // not gather wizards from the folders below.
    QCOMPARE(selectedOutlineText(), u" Catalog"_s);
    QCOMPARE(listNames(), QStringList{u"Readme"_s});
}

// One row for each item of the menus, with the id as the row's name. The menu is given by its
// title. The items of the Wizard Sort submenu are looked for in the submenu, not in View, which
// holds only the entry 304 that opens it.
void tst_FrmLibrary::menuItems_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    // The shortcut defaults to an empty key sequence. A row without a key therefore checks as well
    // that the item has none, as for the pop-up menu's Cut and Copy, whose counterparts in Edit do
    // have keys.
    const auto row
        = [](int id, const char *menu, const QString &caption, QKeySequence shortcut = {}) {
              QTest::addRow("%d", id) << id << QString::fromLatin1(menu) << caption << shortcut;
          };
    row(101, "&File", u"&New Wizard"_s);
    row(102, "&File", u"&Open Wizard"_s, QKeySequence(u"Ctrl+O"_s));
    row(103, "&File", u"&Execute Wizard"_s, QKeySequence(u"F5"_s));
    row(105, "&File", u"New &Folder..."_s);
    row(107, "&File", u"&Delete"_s, QKeySequence(u"Del"_s));
    row(108, "&File", u"Rena&me"_s);
    row(109, "&File", u"P&roperties"_s);
    row(111, "&File", u"Ex&port..."_s);
    row(112, "&File", u"&Import..."_s);
    row(114, "&File", u"E&xit"_s);
    row(201, "&Edit", u"Cu&t"_s, QKeySequence(u"Ctrl+X"_s));
    row(202, "&Edit", u"&Copy"_s, QKeySequence(u"Ctrl+C"_s));
    row(203, "&Edit", u"&Paste"_s, QKeySequence(u"Ctrl+V"_s));
    row(205, "&Edit", u"Select &All"_s, QKeySequence(u"Ctrl+A"_s));
    row(206, "&Edit", u"&Invert Selection"_s);
    row(301, "&View", u"&Toolbar"_s);
    row(302, "&View", u"&Status Bar"_s);
    row(304, "&View", u"&Wizard Sort"_s);
    row(801, "&Wizard Sort", u"by &Name"_s);
    row(802, "&Wizard Sort", u"by &Description"_s);
    row(701, "Fo&lder", u"E&xpand One Level"_s);
    row(702, "Fo&lder", u"Expand &Branch"_s);
    row(703, "Fo&lder", u"&Collapse Branch"_s);
    row(705, "Fo&lder", u"&Refresh"_s);
    row(401, "&Tools", u"&Find WIzard...."_s);
    row(403, "&Tools", u"Fo&nt"_s);
    row(405, "&Tools", u"&Database..."_s);
    row(501, "&Help", u"&Contents"_s, QKeySequence(u"F1"_s));
    row(502, "&Help", u"&Search for Help On..."_s);
    row(503, "&Help", u"&Support"_s);
    row(505, "&Help", u"&Read Me..."_s);
    row(507, "&Help", u"&About Quorvane Tesselo 97..."_s);
    row(601, "Popup", u"Create &Folder"_s);
    row(602, "Popup", u"&Open Wizard"_s);
    row(603, "Popup", u"&Execute Wizard"_s);
    row(604, "Popup", u"&Expand Branch"_s);
    row(606, "Popup", u"Cu&t"_s);
    row(607, "Popup", u"&Copy"_s);
    row(608, "Popup", u"&Paste"_s);
    row(610, "Popup", u"&Delete"_s);
    row(611, "Popup", u"Re&name"_s);
    row(613, "Popup", u"P&roperties"_s);
    // An empty caption marks a separator: the test compares isSeparator() with caption.isEmpty().
    // The empty menu title skips the check of the menu that holds it.
    for (int separator : {104, 106, 110, 113, 204, 303, 704, 402, 404, 504, 506, 605, 609, 612})
        row(separator, "", QString());
}

void tst_FrmLibrary::menuItems()
{
    QFETCH(int, id);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QVERIFY(openWindow());
    QAction *item = m_window->menus().item(id);
    QVERIFY(item);
    QCOMPARE(item->objectName(), u"MenuID(%1)"_s.arg(id));
    QCOMPARE(item->isSeparator(), caption.isEmpty());
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
    if (!menu.isEmpty()) {
        const QList<QMenu *> menus = m_window->findChildren<QMenu *>();
        // Looks for the menu whose own actions contain the item. An item of a submenu is an action
        // of that submenu only, so 801 is found in "&Wizard Sort" and its title is what gets
        // compared.
        const auto owner = std::find_if(menus.cbegin(), menus.cend(),
                                        [&](QMenu *m) { return m->actions().contains(item); });
        QVERIFY(owner != menus.cend());
        QCOMPARE((*owner)->title(), menu);
    }
    // The pop-up menu is no menu of the bar.
    const QList<QAction *> bar = m_window->menuBar()->actions();
    // The comparison of the whole list fixes both the order of the menus and their number, so a
    // pop-up menu added to the bar by mistake would show up as a seventh title.
    QStringList titles;
    for (QAction *a : bar)
        titles.append(a->text());
    QCOMPARE(titles, (QStringList{u"&File"_s, u"&Edit"_s, u"&View"_s, u"Fo&lder"_s, u"&Tools"_s,
                                  u"&Help"_s}));
}

// ---- Settings -------------------------------------------------------------------------------

void tst_FrmLibrary::settingsApplyAtLoad_data()
{
    // Places and sizes are stored in twips, 15 to the pixel here. The design size of 7875 by 4695
    // is a window of 525 by 313 pixels at 130, 139, and the design splitter at 3675 stands at
    // pixel 245. The QRect only carries the four numbers.
    QTest::addColumn<Keys>("stored");
    QTest::addColumn<QRect>("place");    // twips: left, top, width, height
    QTest::addColumn<int>("split");      // twips
    QTest::addColumn<QString>("folder"); // selected in the outline
    QTest::addColumn<QStringList>("list");
    const QStringList root{u"Readme"_s};
    QTest::newRow("design size and place")
        << Keys{} << QRect(1950, 2085, 7875, 4695) << 3675 << u" Catalog"_s << root;
    // All five values lie within the limits and come back unchanged. 2400 twips are 160 pixels,
    // clear of the 80 that each pane keeps.
    QTest::newRow("kept place and splitter")
        << Keys{{u"FormLeft"_s, u"300"_s},
                {u"FormTop"_s, u"150"_s},
                {u"FormWidth"_s, u"9000"_s},
                {u"FormHeight"_s, u"6000"_s},
                {u"FormSplit"_s, u"2400"_s}}
        << QRect(300, 150, 9000, 6000) << 2400 << u" Catalog"_s << root;
    // Only the two stored keys change. Left and top are raised to 0, while the size and the
    // splitter keep their design values.
    QTest::newRow("a negative place opens at 0")
        << Keys{{u"FormLeft"_s, u"-3000"_s}, {u"FormTop"_s, u"-45"_s}} << QRect(0, 0, 7875, 4695)
        << 3675 << u" Catalog"_s << root;
    // The splitter keeps 1190 twips (80 pixels) from either side of a window 525 pixels wide.
    QTest::newRow("a splitter beyond the window's right edge")
        << Keys{{u"FormSplit"_s, u"20000"_s}} << QRect(1950, 2085, 7875, 4695) << (525 - 80) * 15
        << u" Catalog"_s << root;
    // The limit is 1190 twips, which is 79.3 pixels. The splitter stands on whole pixels, so the
    // least place is pixel 80, or 1200 twips, and the row expects 80 * 15 rather than 1190.
    QTest::newRow("a splitter at the left edge")
        << Keys{{u"FormSplit"_s, u"0"_s}} << QRect(1950, 2085, 7875, 4695) << 80 * 15
        << u" Catalog"_s << root;
    QTest::newRow("a negative splitter")
        << Keys{{u"FormSplit"_s, u"-600"_s}} << QRect(1950, 2085, 7875, 4695) << 80 * 15
        << u" Catalog"_s << root;
    // 4500 twips make a window of 300 pixels, where the splitter can go no further right than 300
    // - 80 = 220 pixels, or 3300 twips. The stored 3675 is within the limits of the design width
    // but not of this one.
    QTest::newRow("a window too narrow for the saved splitter")
        << Keys{{u"FormWidth"_s, u"4500"_s}, {u"FormSplit"_s, u"3675"_s}}
        << QRect(1950, 2085, 4500, 4695) << (300 - 80) * 15 << u" Catalog"_s << root;
    // "tools" is a word the test replaces with the folder's id. The rows are built before init()
    // has run for any of them, so there is no catalog here to ask for the id.
    QTest::newRow("the folder of the last run is revealed and selected")
        << Keys{{u"TreeID"_s, u"tools"_s}} << QRect(1950, 2085, 7875, 4695) << 3675 << u"Tools"_s
        << QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s};
    QTest::newRow("a folder deeper down")
        << Keys{{u"TreeID"_s, u"deep"_s}} << QRect(1950, 2085, 7875, 4695) << 3675 << u"Deep"_s
        << QStringList{};
    // The id belongs to no folder of the fixture. The window opens at the root without a message,
    // as it does with no stored folder.
    QTest::newRow("a folder that is gone leaves the root")
        << Keys{{u"TreeID"_s, u"999999"_s}} << QRect(1950, 2085, 7875, 4695) << 3675
        << u" Catalog"_s << root;
    // 802 is the id of the command "by Description", and the same number is what the settings
    // store as the sort method. The order expected follows the descriptions aa, mm, zz.
    QTest::newRow("sorted by description")
        << Keys{{u"TreeID"_s, u"tools"_s}, {u"SortMethod"_s, u"802"_s}}
        << QRect(1950, 2085, 7875, 4695) << 3675 << u"Tools"_s
        << QStringList{u"Gamma"_s, u"Beta"_s, u"Alpha"_s};
}

void tst_FrmLibrary::settingsApplyAtLoad()
{
    QFETCH(Keys, stored);
    QFETCH(QRect, place);
    // The binding is a copy of the pair, so replacing the word with the id changes this pass of
    // the loop only and leaves the fetched list as it is.
    for (auto [key, value] : stored) {
        if (value == u"tools"_s)
            value = QString::number(m_catalog->tools);
        else if (value == u"deep"_s)
            value = QString::number(m_catalog->deep);
        // The settings have to be stored before the window is opened, because it reads them while
        // it loads.
        saveSetting(appKey(), u"Directory"_s, key, value);
    }
    QVERIFY(openWindow());
    QCOMPARE(m_window->pos(), QPoint(twipsToPixels(place.left()), twipsToPixels(place.top())));
    QCOMPARE(m_window->size(), QSize(twipsToPixels(place.width()), twipsToPixels(place.height())));
    // QTEST compares with the column of that name in the current data row, so the expected value
    // needs no QFETCH of its own.
    QTEST(pixelsToTwips(m_window->partition()->x()), "split");
    QTEST(selectedOutlineText(), "folder");
    QTEST(listNames(), "list");
    // 1 stands for the outline and 2 for the list. A start makes the outline the active pane, also
    // when a folder of the last run was restored.
    QCOMPARE(m_window->WhoOwnsFocus, qint16(1));
    // The outline ends at the splitter, the list starts after it.
    QCOMPARE(m_window->outline()->geometry().right() + 1, m_window->partition()->x());
    // QRect::right() is left + width - 1, the last pixel inside. The 1 added gives the first pixel
    // after the splitter, where the list has to begin without a gap or an overlap.
    QCOMPARE(m_window->list()->x(), m_window->partition()->geometry().right() + 1);
}

void tst_FrmLibrary::storedWindowState_data()
{
    // The stored states are 0 for normal, 1 for minimised and 2 for maximised.
    QTest::addColumn<int>("stored");
    QTest::newRow("normal") << 0;
    QTest::newRow("minimised, which is never stored, opens normally") << 1;
}

void tst_FrmLibrary::storedWindowState()
{
    QFETCH(int, stored);
    saveSetting(appKey(), u"Directory"_s, u"FormWindowState"_s, stored);
    QVERIFY(openWindow());
    QVERIFY(!m_window->isMinimized());
    QVERIFY(!m_window->isMaximized());
    // Only the window state is stored, so the size has to be that of the design. This shows that a
    // state that is not applied does not disturb the rest of the load.
    QCOMPARE(m_window->size(), QSize(twipsToPixels(7875), twipsToPixels(4695)));
}

void tst_FrmLibrary::maximisedAtLoad()
{
    saveSetting(appKey(), u"Directory"_s, u"FormWindowState"_s, 2);
    QVERIFY(openWindow());
    // The change of state and the layout that follows it arrive as events, so both checks poll
    // until they hold. The list is expected to stop 90 twips, or 6 pixels, short of the right
    // edge.
    QTRY_VERIFY(m_window->isMaximized());
    // The panes fill the maximised window.
    QTRY_COMPARE(m_window->list()->geometry().right() + 1,
                 m_window->centralWidget()->width() - twipsToPixels(90));
}

void tst_FrmLibrary::catalogThatCannotBeOpenedAtLoad_data()
{
    QTest::addColumn<bool>("choose"); // the catalog, in the database dialog; else Cancel
    QTest::newRow("another catalog chosen") << true;
    QTest::newRow("the dialog cancelled") << false;
}

// Runs the load against a catalog file that does not exist, with the user either pointing to a
// good one or cancelling. Both ways show one file dialog. They differ in what load() returns, in
// the messages and in whether the window announces the end of the program.
void tst_FrmLibrary::catalogThatCannotBeOpenedAtLoad()
{
    QFETCH(bool, choose);
    const QString good = m_catalog->catalog.path();
    const QString missing = m_catalog->catalog.folder() + u"/MISSING.MDB"_s;
    // The name in use and the name in the settings are both set to the missing file. If only one
    // were, the load could still find the good catalog through the other.
    dbSetDatabaseName(missing);
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, missing);
    // The folder and wizard of the catalog that could not be opened: their keys name others in
    // the chosen one.
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    saveSetting(appKey(), u"Directory"_s, u"WizardID"_s, int(m_catalog->beta));
    // When the row does not choose, the answer leaves the dialog alone and it ends as cancelled.
    DialogAnswers answers([&](QDialog &dialog) {
        if (choose)
            chooseFile(dialog, good);
    });
    // The window is made here and not by openWindow(), because load() is expected to fail in one
    // row and the signal spy has to be connected before it runs.
    m_window = new frmLibrary;
    QSignalSpy ending(m_window.data(), &frmLibrary::programEnding);
    // The failed login at the start lets the user choose the catalog file.
    QCOMPARE(m_window->load(), choose);
    QCOMPARE(answers.shown, QStringList{u"QFileDialog"_s});
    if (choose) {
        QVERIFY(m_messages->asked.isEmpty());
        QCOMPARE(getSetting(appKey(), u"General"_s, u"DatabaseName"_s, QString()), good);
        QCOMPARE(m_window->outlineModel().rowText(1), u"Empty"_s);
        QCOMPARE(ending.count(), 0);
        // The chosen catalog opens at its root, with nothing of the other one selected.
        QCOMPARE(selectedOutlineText(), u" Catalog"_s);
        QCOMPARE(listNames(), QStringList{u"Readme"_s});
        QCOMPARE(m_window->settings().TreeID, RootFolderID);
        // The stored ids name a folder and a wizard that do exist in the good catalog, so only
        // clearing them gives the root and 0. Ids carried over would select Tools and Beta here.
        QCOMPARE(m_window->settings().WizardID, 0);
        QVERIFY(libraryProcess().SelectedWizardIDs.isEmpty());
    } else {
        // The outline reports the failure, and the program ends.
        QCOMPARE(m_messages->asked.size(), 1);
        QVERIFY(m_messages->asked.first().text.startsWith(u"Error occurred in DBLogin: "_s));
        QCOMPARE(ending.count(), 1);
        QVERIFY(m_window->loadFailed());
        // A window that failed to load saves nothing as it goes.
        m_window->close();
        // "none" is the default handed back for a key that is not there. SortMethod was not stored
        // by this test, so reading "none" shows that the closing window wrote no settings.
        QCOMPARE(getSetting(appKey(), u"Directory"_s, u"SortMethod"_s, u"none"_s), u"none"_s);
    }
}

// Follows the tip of a toolbar button from the hover to the key that removes it. The timer is not
// waited for: the test checks that it runs and then calls the tick itself.
void tst_FrmLibrary::balloonTipOfAButton()
{
    QVERIFY(openWindow());
    Toolbar *bar = m_window->toolbar();
    QLabel *balloon = m_window->findChild<QLabel *>(u"txtBalloon"_s);
    QVERIFY(balloon);
    // Index 2 is the third button, Execute Wizard. X is its left edge within the toolbar, and half
    // a button's size added to it gives the middle.
    const QPoint at(bar->buttons().at(2).X + ToolbarButtonSize / 2, ToolbarButtonSize / 2);
    // The toolbar asks for the pointer's place when it ticks. The source given here answers with
    // the button's middle, so the result does not depend on where the real pointer is.
    bar->setCursorSource([bar, at] { return bar->mapToGlobal(at); });
    QTest::mouseMove(bar, at);
    QVERIFY(bar->timer()->isActive());
    bar->ToolbarTick();
    QVERIFY(balloon->isVisible());
    QCOMPARE(balloon->text(), u"Execute Wizard"_s);
    // Below the toolbar, within the window.
    QVERIFY(balloon->y() >= bar->geometry().bottom());
    QVERIFY(balloon->geometry().right() < m_window->centralWidget()->width());
    // A key stops the tip.
    QTest::keyClick(m_window->outline(), Qt::Key_Down);
    QVERIFY(!balloon->isVisible());
    QVERIFY(!bar->timer()->isActive());
}

// The written column holds "key=value" lines, where "none" stands for a key that was not written.
// The widths and places are the ones the window was opened with, also where it is maximised or
// minimised when it closes.
void tst_FrmLibrary::settingsSavedAtClose_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("normal") << u"normal"_s
                            << QStringList{u"FormWindowState=0"_s, u"SortMethod=801"_s,
                                           u"ShowToolBar=False"_s, u"ShowStatusBar=True"_s,
                                           u"FormWidth=9000"_s,    u"FormHeight=6000"_s,
                                           u"FormLeft=300"_s,      u"FormTop=150"_s,
                                           u"FormSplit=2400"_s};
    QTest::newRow("maximised: the normal size stays")
        << u"maximised"_s
        << QStringList{u"FormWindowState=2"_s,  u"SortMethod=801"_s, u"ShowToolBar=False"_s,
                       u"ShowStatusBar=True"_s, u"FormWidth=9000"_s, u"FormHeight=6000"_s,
                       u"FormLeft=300"_s,       u"FormTop=150"_s,    u"FormSplit=2400"_s};
    // FormWindowState=none means that the key is absent after the close, while the other values
    // are still stored.
    QTest::newRow("minimised: no window state, the normal size stays")
        << u"minimised"_s
        << QStringList{u"FormWindowState=none"_s, u"SortMethod=801"_s, u"ShowToolBar=False"_s,
                       u"ShowStatusBar=True"_s,   u"FormWidth=9000"_s, u"FormHeight=6000"_s,
                       u"FormLeft=300"_s,         u"FormTop=150"_s,    u"FormSplit=2400"_s};
}

// Opens at a known place, changes the toolbar setting and the window state, closes, and reads back
// what the close wrote.
void tst_FrmLibrary::settingsSavedAtClose()
{
    QFETCH(QString, state);
    QFETCH(QStringList, written);
    for (const auto &[key, value] : QList<QPair<QString, QString>>{{u"FormLeft"_s, u"300"_s},
                                                                   {u"FormTop"_s, u"150"_s},
                                                                   {u"FormWidth"_s, u"9000"_s},
                                                                   {u"FormHeight"_s, u"6000"_s},
                                                                   {u"FormSplit"_s, u"2400"_s}})
        saveSetting(appKey(), u"Directory"_s, key, value);
    QVERIFY(openWindow());
    m_window->MenuClick(ViewToolbar);
    // Empties the section after the load has used it. Whatever is read after the close was then
    // written by the close, not left over from the values stored above.
    deleteSetting(appKey(), u"Directory"_s);
    if (state == u"maximised"_s)
        m_window->showMaximized();
    else if (state == u"minimised"_s)
        m_window->showMinimized();
    // Both states are compared in all three rows, so the normal row also checks that the window is
    // neither maximised nor minimised. The change arrives by events, hence the polling.
    QTRY_COMPARE(m_window->isMaximized(), state == u"maximised"_s);
    QTRY_COMPARE(m_window->isMinimized(), state == u"minimised"_s);
    m_window->close();
    QStringList read;
    // Only the keys named in the row are read. The part before the first '=' is the key, so
    // "FormWidth=9000" asks for FormWidth and is rebuilt with the stored value.
    for (const QString &line : written) {
        const QString key = line.section(u'=', 0, 0);
        read.append(key + u'=' + getSetting(appKey(), u"Directory"_s, key, u"none"_s));
    }
    QCOMPARE(read, written);
}

// ---- Layout ---------------------------------------------------------------------------------

void tst_FrmLibrary::splitterLimits_data()
{
    QTest::addColumn<int>("movement"); // pixels; 0 to the middle
    QTest::addColumn<QString>("expected");
    // The window is 525 pixels wide, so a drag of 2000 pixels either way runs past the limit and
    // the splitter has to stop at it. 30 pixels stay well within the limits.
    QTest::newRow("far left") << -2000 << u"least"_s;
    QTest::newRow("far right") << 2000 << u"greatest"_s;
    QTest::newRow("a little right") << 30 << u"moved"_s;
}

// Drags the splitter with press, move and release, and checks its colour, its limits and the
// layout of the panes after the release.
void tst_FrmLibrary::splitterLimits()
{
    QFETCH(int, movement);
    QFETCH(QString, expected);
    QVERIFY(openWindow());
    PartitionBar *bar = m_window->partition();
    const int start = bar->x();
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QCOMPARE(bar->palette().color(QPalette::Window), PartitionBar::pressedColour());
    QTest::mouseMove(bar, grip + QPoint(movement, 0));
    // Positions are relative to the bar, which has moved by now. Mapping its own x from the parent
    // gives 0, so the release falls at the grip's x within the bar at its new place and does not
    // drag it any further.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromParent(QPoint(bar->x(), 0)) + grip);
    QCOMPARE(bar->palette().color(QPalette::Window), PartitionBar::idleColour());
    const int areaWidth = m_window->centralWidget()->width();
    const int left = pixelsToTwips(bar->x());
    // Measured from the bar's left edge to the right edge of the area, so the bar's own width
    // counts as part of the right side.
    const int right = pixelsToTwips(areaWidth - bar->x());
    // Neither side comes nearer than 1190 twips.
    QVERIFY2(left >= 1190 && right >= 1190, qPrintable(u"%1 %2"_s.arg(left).arg(right)));
    // 1190 twips are not a whole number of pixels. The first place that respects the limit is 80
    // pixels, or 1200 twips, which lies less than one pixel above 1190. That is why the check
    // allows a range instead of one value.
    if (expected == u"least"_s)
        QVERIFY(left < 1190 + TwipsPerPixel);
    else if (expected == u"greatest"_s)
        QVERIFY(right < 1190 + TwipsPerPixel);
    else
        QCOMPARE(bar->x(), start + movement);
    // The release laid the panes out at the new place.
    QCOMPARE(m_window->outline()->geometry().right() + 1, bar->x());
    QCOMPARE(m_window->list()->x(), bar->geometry().right() + 1);
}

// A splitter place chosen while the window is maximised does not carry over to the normal window.
// The normal width could not hold it either.
void tst_FrmLibrary::splitterReturnsAfterMaximising()
{
    QVERIFY(openWindow());
    PartitionBar *bar = m_window->partition();
    const int before = bar->x();
    m_window->showMaximized();
    QTRY_VERIFY(m_window->isMaximized());
    // The drag below needs room. Before is pixel 245 at the design size, so the window has to be
    // wider than 645. Stopping 80 pixels from the right edge then puts the splitter beyond 565,
    // which satisfies the check for more than 545.
    QTRY_VERIFY(m_window->width() > before + 400);
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    // Moving by the width of the whole window goes past the right limit from any starting place,
    // so the splitter ends at the limit.
    QTest::mouseMove(bar, grip + QPoint(m_window->width(), 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip);
    QVERIFY(bar->x() > before + 300);
    m_window->showNormal();
    QTRY_VERIFY(!m_window->isMaximized());
    QTRY_COMPARE(bar->x(), before);
}

void tst_FrmLibrary::hidingBarsGivesThePanesTheirHeight_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("bar");
    QTest::newRow("toolbar") << int(ViewToolbar) << u"frmToolBar"_s;
    QTest::newRow("status line") << int(ViewStatusBar) << u"StatusBar"_s;
}

// Hides a bar, compares the panes with their geometry before, and shows the bar again. The command
// works as a switch: the same id hides and shows.
void tst_FrmLibrary::hidingBarsGivesThePanesTheirHeight()
{
    QFETCH(int, command);
    QFETCH(QString, bar);
    QVERIFY(openWindow());
    QWidget *hidden = m_window->findChild<QWidget *>(bar);
    QVERIFY(hidden->isVisible());
    // The height and the two rectangles are copied before the command, as they are what the new
    // layout is compared with.
    const int height = hidden->height();
    const QRect outline = m_window->outline()->geometry();
    const QRect list = m_window->list()->geometry();
    m_window->MenuClick(command);
    QVERIFY(!hidden->isVisible());
    // Both panes have to grow by exactly the height of the bar. A part of the window left unused,
    // or a pane laid out without the other, would show as a difference.
    QCOMPARE(m_window->outline()->height(), outline.height() + height);
    QCOMPARE(m_window->list()->height(), list.height() + height);
    if (command == ViewToolbar) {
        // The heading goes to the top.
        QCOMPARE(m_window->heading(1)->y(), 0);
        QCOMPARE(m_window->outline()->y(), outline.y() - height);
    }
    // The menu shows it unchecked; the command shows it again.
    openAndCloseMenu(LibraryMenus::View);
    // The check mark is set when the View menu opens, not by the command, so the menu is opened
    // and closed before each look at it.
    QVERIFY(!m_window->menus().item(command)->isChecked());
    m_window->MenuClick(command);
    QVERIFY(hidden->isVisible());
    QCOMPARE(m_window->outline()->geometry(), outline);
    openAndCloseMenu(LibraryMenus::View);
    QVERIFY(m_window->menus().item(command)->isChecked());
}

// ---- The panes ------------------------------------------------------------------------------

void tst_FrmLibrary::pictureClick_data()
{
    QTest::addColumn<QString>("where"); // "picture", "arrow" or "double click" (on the name)
    QTest::addColumn<bool>("expandedBefore");
    // Two rows for each place to click, six in all, so that each way is tried on a collapsed and
    // on an expanded folder.
    for (const QString &where : {u"picture"_s, u"arrow"_s, u"double click"_s}) {
        QTest::newRow(qPrintable(where + u", a collapsed folder"_s)) << where << false;
        QTest::newRow(qPrintable(where + u", an expanded folder"_s)) << where << true;
    }
}

// A click on a folder's picture, or on the tree's arrow beside it, and a double click on its
// name select the folder, expand or collapse it and show its wizards.
void tst_FrmLibrary::pictureClick()
{
    QFETCH(QString, where);
    QFETCH(bool, expandedBefore);
    QVERIFY(openWindow());
    // Expands Tools by command and then selects the root again. Both kinds of row thus start from
    // the same selection, and the click has to move it.
    if (expandedBefore) {
        clickOutline(u"Tools"_s);
        m_window->MenuClick(ExpandOneLevel);
        clickOutline(u" Catalog"_s);
    }
    QCOMPARE(selectedOutlineText(), u" Catalog"_s);
    QCOMPARE(outlineIndex(u"Deep"_s).isValid(), expandedBefore);
    QTreeView *view = m_window->outline();
    // The rectangle starts after the indentation, at the folder's picture. The arrow lies to the
    // left of it, within the indentation, which is why that click goes to half an indentation
    // before row.left().
    const QRect row = view->visualRect(outlineIndex(u"Tools"_s));
    if (where == u"picture"_s) {
        // Half the width of the icon and a margin of 2 pixels from the row's left edge falls
        // inside the picture, clear of the name, which does not react to a single click in the
        // same way.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(row.left() + view->iconSize().width() / 2 + 2, row.center().y()));
    } else if (where == u"arrow"_s) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(row.left() - view->indentation() / 2, row.center().y()));
    } else {
        // Four pixels inside the right end of the row is on the name and away from the picture,
        // where a single press would already expand the folder.
        const QPoint name(row.right() - 4, row.center().y());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, name);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, name);
    }
    QCOMPARE(selectedOutlineText(), u"Tools"_s);
    // The folder has to end in the opposite state. An input that toggled it twice would leave it
    // as it was and fail here, as would one that only selected it.
    QCOMPARE(outlineIndex(u"Deep"_s).isValid(), !expandedBefore);
    QCOMPARE(view->isExpanded(outlineIndex(u"Tools"_s)), !expandedBefore);
    QCOMPARE(listNames(), (QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s}));
    QCOMPARE(m_window->statusBar()->text(), u"Folder contains 3 wizard(s)."_s);
    QVERIFY(m_messages->asked.isEmpty());
}

// Walks the active pane back and forth and checks what is kept for the pane that is not active. At
// any time only the active pane shows a selection. The outline's row is remembered in
// FocusOutLineIndex, the list's wizards by id in the process state.
void tst_FrmLibrary::focusMovesBetweenThePanes()
{
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    // The row is noted now because the outline has no selection once the list is active, and
    // FocusOutLineIndex is compared with it then.
    const int toolsRow = m_window->selectedOutlineRow();
    QCOMPARE(selectedOutlineText(), u"Tools"_s);
    QVERIFY(selectedListRows().isEmpty());

    // Pressing in the list makes it the active pane: the outline shows no selection.
    clickList(1);
    QCOMPARE(m_window->WhoOwnsFocus, qint16(2));
    QCOMPARE(m_window->FocusOutLineIndex, toolsRow);
    QCOMPARE(selectedOutlineText(), u"<none>"_s);
    QCOMPARE(selectedListRows(), QList<int>{1});
    // A click in the list makes that wizard the current one in the settings. With Ctrl the click
    // adds a row to the selection, and the status line changes from the folder's count to the
    // number selected.
    QCOMPARE(m_window->settings().WizardID, m_catalog->beta);
    clickList(2, Qt::ControlModifier);
    QCOMPARE(selectedListRows(), (QList<int>{1, 2}));
    QCOMPARE(m_window->statusBar()->text(), u"2 wizard(s) selected."_s);

    // The outline's heading makes the outline active again: its folder comes back, the list's
    // selection is kept aside.
    QTest::mouseClick(m_window->heading(1), Qt::LeftButton);
    QCOMPARE(m_window->WhoOwnsFocus, qint16(1));
    QCOMPARE(selectedOutlineText(), u"Tools"_s);
    QVERIFY(selectedListRows().isEmpty());
    // The ids are kept in the order of the list's rows: row 1 is Beta, 22, and row 2 is Gamma, 23.
    QCOMPARE(libraryProcess().SelectedWizardIDs,
             (QList<qint32>{m_catalog->beta, m_catalog->gamma}));
    // No Cut or Copy has run in this test. Leaving the list is enough to mark the kept ids as
    // wizards in the clipboard's Kind, while it is the Operation that tells whether something was
    // cut or copied.
    QCOMPARE(libraryProcess().clipboard.Kind, int(LibraryClipboard::Wizards));
    QCOMPARE(m_window->statusBar()->text(), u"Folder contains 3 wizard(s)."_s);

    // And the list's heading brings the selection back.
    QTest::mouseClick(m_window->heading(2), Qt::LeftButton);
    QCOMPARE(m_window->WhoOwnsFocus, qint16(2));
    // The rows are found again from the kept ids, so the list returns to both wizards and not just
    // to the current one.
    QCOMPARE(selectedListRows(), (QList<int>{1, 2}));
    QCOMPARE(selectedOutlineText(), u"<none>"_s);

    // Another folder: the list shows its wizards and nothing is selected.
    clickOutline(u"Forms"_s);
    QCOMPARE(m_window->WhoOwnsFocus, qint16(1));
    QCOMPARE(listNames(), QStringList{u"About box"_s});
    QCOMPARE(m_window->heading(2)->text(), u"Contents of ' Catalog\\Forms'"_s);
    // Selecting a folder stores its id as the folder of the next start, which the tests of the
    // last folder rely on.
    QCOMPARE(m_window->settings().TreeID, m_catalog->forms);
    // A list with nothing selected selects its first row when it becomes active.
    QTest::mouseClick(m_window->heading(2), Qt::LeftButton);
    QCOMPARE(selectedListRows(), QList<int>{0});
}

void tst_FrmLibrary::tabMovesBetweenThePanes()
{
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    // A widget has the keyboard focus only in an active window, so the window is made active
    // before hasFocus() is waited for.
    QApplication::setActiveWindow(m_window);
    m_window->outline()->setFocus();
    QTRY_VERIFY(m_window->outline()->hasFocus());
    QTest::keyClick(m_window->outline(), Qt::Key_Tab);
    QTRY_VERIFY(m_window->list()->hasFocus());
    QCOMPARE(m_window->WhoOwnsFocus, qint16(2));
    // Nothing was selected in the list before, so coming in by Tab selects its first row, just as
    // the heading does.
    QCOMPARE(selectedListRows(), QList<int>{0});
    // Qt reports Shift+Tab as the key Backtab with the Shift modifier, and it has to be sent in
    // that form.
    QTest::keyClick(m_window->list(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(m_window->outline()->hasFocus());
    QCOMPARE(m_window->WhoOwnsFocus, qint16(1));
    QCOMPARE(selectedOutlineText(), u"Tools"_s);
    // The keys move through the outline, and the list follows.
    QTest::keyClick(m_window->outline(), Qt::Key_Up);
    // The outline shows the folders by name and not in the order they were stored: Empty, Forms,
    // Tools. One row up from Tools is therefore Forms.
    QCOMPARE(selectedOutlineText(), u"Forms"_s);
    QCOMPARE(listNames(), QStringList{u"About box"_s});
    // The menu key opens the pop-up menu of the active pane.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5),
                          m_window->outline()->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers the event at once, so an event on the stack is enough. The menu is opened
    // without blocking, which lets the test go on and look at its items.
    QApplication::sendEvent(m_window->outline(), &key);
    QMenu *popup = m_window->menus().menu(LibraryMenus::Popup);
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(m_window->menus().item(PopupCreateFolder)->isVisible());
    QVERIFY(!m_window->menus().item(PopupOpenWizard)->isVisible());
    QCOMPARE(m_window->commandContext(), 1);
    popup->hide();
}

void tst_FrmLibrary::activePaneHasTheKeyboard_data()
{
    QTest::addColumn<bool>("listFirst"); // the list active before, else the outline
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("pane"); // WhoOwnsFocus afterwards
    QTest::newRow("Refresh from the list") << true << u"refresh"_s << 1;
    QTest::newRow("another catalog from the list") << true << u"database"_s << 1;
    QTest::newRow("Select All from the outline") << false << u"select all"_s << 2;
    QTest::newRow("a column heading from the outline") << false << u"heading"_s << 2;
}

// The commands change the active pane from the program's side, not by a click on it. The keyboard
// has to move along, or the next key would go to the pane that is not active.
void tst_FrmLibrary::activePaneHasTheKeyboard()
{
    QFETCH(bool, listFirst);
    QFETCH(QString, action);
    QFETCH(int, pane);
    // The second catalog is needed only by the row that switches to it, but it is made for each
    // row. The folder removes it when the test ends.
    QTemporaryDir otherFolder;
    const QString other = otherFolder.filePath(u"OTHER.MDB"_s);
    QString error;
    QVERIFY2(catalogCreate(other, error), qPrintable(error));
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    QApplication::setActiveWindow(m_window);
    if (listFirst)
        clickList(0);
    QTreeView *before = listFirst ? m_window->list() : m_window->outline();
    // The focus has to be in the pane the command starts from before it runs. Otherwise the check
    // at the end could pass without the focus having moved.
    QTRY_COMPARE(QApplication::focusWidget(), before);
    DialogAnswers answers([&](QDialog &dialog) { chooseFile(dialog, other); });
    if (action == u"refresh"_s)
        m_window->MenuClick(Refresh);
    else if (action == u"database"_s)
        m_window->MenuClick(Database);
    else if (action == u"select all"_s)
        m_window->MenuClick(SelectAll);
    else
        QTest::mouseClick(m_window->columnHeading(2), Qt::LeftButton);
    QVERIFY(m_messages->asked.isEmpty());
    QCOMPARE(m_window->WhoOwnsFocus, qint16(pane));
    QTreeView *after = pane == 2 ? m_window->list() : m_window->outline();
    // The window's focus widget, which has the keyboard while the window is active.
    QCOMPARE(m_window->focusWidget(), after);
}

// Takes a cut from the list to another folder by keys alone. A disabled action does not answer to
// its shortcut, so Paste must be enabled on entering the outline, without the Edit menu being
// opened again.
void tst_FrmLibrary::pasteKeyFollowsThePane()
{
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    QApplication::setActiveWindow(m_window);
    // The Edit menu opened over the list, where Paste is off; the wizards cut with the key.
    clickList(0);
    openAndCloseMenu(LibraryMenus::Edit);
    QVERIFY(!m_window->menus().item(Paste)->isEnabled());
    // The menu was a window of its own for a moment, so the library window is made active again
    // before keys are sent to it.
    QApplication::setActiveWindow(m_window);
    QTest::keySequence(m_window->list(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QCOMPARE(libraryProcess().clipboard.Operation, int(LibraryClipboard::Move));
    QCOMPARE(libraryProcess().SelectedWizardIDs, QList<qint32>{m_catalog->alpha});
    // In the list the key does nothing; over another folder it pastes there.
    QTest::keySequence(m_window->list(), QKeySequence(Qt::CTRL | Qt::Key_V));
    // NewListIndex takes the outline row a paste goes to. It is still 0 after the key in the list
    // and becomes the row of Forms after the key in the outline.
    QCOMPARE(m_window->NewListIndex, qint16(0));
    clickOutline(u"Forms"_s);
    QCOMPARE(m_window->focusWidget(), m_window->outline());
    QVERIFY(m_window->menus().item(Paste)->isEnabled());
    QCOMPARE(libraryProcess().clipboard.Kind, int(LibraryClipboard::Wizards));
    QApplication::setActiveWindow(m_window);
    QTest::keySequence(m_window->outline(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QCOMPARE(m_window->NewListIndex, qint16(m_window->selectedOutlineRow()));
    QCOMPARE(selectedOutlineText(), u"Forms"_s);
    // The paste asks before it moves; the default answer keeps the wizard where it was.
    QCOMPARE(shownMessages(), QStringList{u"Are you sure you want to move the selected wizards "
                                          "to \r\n' Catalog \\ Forms'?"_s});
    // Asks the catalog itself where Alpha is stored. The wizard still has Tools as its folder, so
    // the refused question left the record as it was.
    QCOMPARE(m_catalog->catalog.value(
                 u"Select tree_id from Wizard where wzd_id = %1"_s.arg(m_catalog->alpha)),
             QString::number(m_catalog->tools));
}

void tst_FrmLibrary::shortcutsReachTheirCommands_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("inList"); // the key pressed in the list, else in the outline
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    // Five keys, sent to the pane that has the focus. The message column is empty where the
    // command says nothing, and the status column shows which pane is active afterwards: a
    // folder's count for the outline, a number selected for the list.
    QTest::newRow("F5 in the list runs the wizard")
        << QKeySequence(Qt::Key_F5) << true << u"No wizard engine is installed."_s
        << u"1 wizard(s) selected."_s;
    QTest::newRow("Ctrl+O in the outline needs a wizard")
        << QKeySequence(Qt::CTRL | Qt::Key_O) << false << u"You must select a wizard."_s
        << u"Folder contains 3 wizard(s)."_s;
    // The key is pressed in the outline, yet the status shows three wizards selected: the command
    // makes the list the active pane.
    QTest::newRow("Ctrl+A selects every wizard")
        << QKeySequence(Qt::CTRL | Qt::Key_A) << false << QString() << u"3 wizard(s) selected."_s;
    QTest::newRow("Del on a folder asks first")
        << QKeySequence(Qt::Key_Delete) << false
        << u"Are you sure you want to delete folder \r\n' Catalog \\ Tools' and all of its contents?"_s
        << u"Folder contains 3 wizard(s)."_s;
    QTest::newRow("Ctrl+C in the outline takes the folder")
        << QKeySequence(Qt::CTRL | Qt::Key_C) << false << QString()
        << u"Folder contains 3 wizard(s)."_s;
}

void tst_FrmLibrary::shortcutsReachTheirCommands()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, inList);
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    QApplication::setActiveWindow(m_window);
    QTreeView *pane = inList ? m_window->list() : m_window->outline();
    if (inList)
        clickList(0);
    pane->setFocus();
    QTRY_VERIFY(pane->hasFocus());
    // Answers the question that Del asks with No, so that the catalog can be expected unchanged in
    // all the rows, that one included.
    m_messages->answers = {MessageResponse::No};
    const QStringList before = m_catalog->catalog.dump();
    QTest::keySequence(pane, keys);
    QFETCH(QString, message);
    QCOMPARE(shownMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    QTEST(m_window->statusBar()->text(), "status");
    // The dump covers the catalog's content, so a change to a record is noticed also where the
    // window would not show it.
    QCOMPARE(m_catalog->catalog.dump(), before);
    if (keys == QKeySequence(Qt::CTRL | Qt::Key_C)) {
        QCOMPARE(libraryProcess().clipboard.Kind, int(LibraryClipboard::Folder));
        QCOMPARE(libraryProcess().clipboard.Operation, int(LibraryClipboard::Copy));
        QCOMPARE(libraryProcess().clipboard.FolderKey, m_catalog->tools);
    }
}

void tst_FrmLibrary::statusLine_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QList<int>>("select"); // list rows; none keeps the outline active
    QTest::addColumn<QString>("text");
    QTest::newRow("outline, empty folder")
        << u"Empty"_s << QList<int>{} << u"Folder contains 0 wizard(s)."_s;
    QTest::newRow("outline, three wizards")
        << u"Tools"_s << QList<int>{} << u"Folder contains 3 wizard(s)."_s;
    QTest::newRow("list, two selected")
        << u"Tools"_s << QList<int>{0, 2} << u"2 wizard(s) selected."_s;
    QTest::newRow("list, one selected")
        << u"Tools"_s << QList<int>{1} << u"1 wizard(s) selected."_s;
}

void tst_FrmLibrary::statusLine()
{
    QFETCH(QString, folder);
    QFETCH(QList<int>, select);
    QVERIFY(openWindow());
    clickOutline(folder);
    // The first click has no modifier and starts a new selection. The later ones hold Ctrl and add
    // their rows. An empty list sends no click and leaves the outline active.
    for (qsizetype i = 0; i < select.size(); ++i)
        clickList(select.at(i), i == 0 ? Qt::KeyboardModifiers() : Qt::ControlModifier);
    QTEST(m_window->statusBar()->text(), "text");
}

// Each row names a pane, what the clipboard holds and a menu, with the items expected on and off
// after it opens. The topics are the help pages of items whose command acts on a folder in one
// pane and on a wizard in the other, such as Delete with 52 and 64.
void tst_FrmLibrary::menusAdjustWhenTheyOpen_data()
{
    QTest::addColumn<bool>("listActive");
    QTest::addColumn<int>("clipboard"); // 0 empty, else the command that filled it
    QTest::addColumn<int>("menu");
    QTest::addColumn<QList<int>>("enabled");
    QTest::addColumn<QList<int>>("disabled");
    QTest::addColumn<QList<QPair<int, int>>>("topics"); // item, help context
    using Topics = QList<QPair<int, int>>;
    QTest::newRow("File, outline") << false << 0 << int(LibraryMenus::File) << QList<int>{NewFolder}
                                   << QList<int>{Properties} << Topics{{Delete, 52}, {Rename, 51}};
    QTest::newRow("File, list") << true << 0 << int(LibraryMenus::File) << QList<int>{Properties}
                                << QList<int>{NewFolder} << Topics{{Delete, 64}, {Rename, 62}};
    QTest::newRow("Edit, outline, empty clipboard")
        << false << 0 << int(LibraryMenus::Edit) << QList<int>{}
        << QList<int>{Paste, InvertSelection} << Topics{{Cut, 55}, {Copy, 53}};
    // The help topic of Paste is the one of the command that filled the clipboard in that pane: 55
    // after Cut and 53 after Copy, equal to the topics of Cut and Copy in the row above.
    QTest::newRow("Edit, outline, a folder cut")
        << false << int(Cut) << int(LibraryMenus::Edit) << QList<int>{Paste}
        << QList<int>{InvertSelection} << Topics{{Paste, 55}};
    QTest::newRow("Edit, outline, a folder copied")
        << false << int(Copy) << int(LibraryMenus::Edit) << QList<int>{Paste}
        << QList<int>{InvertSelection} << Topics{{Paste, 53}};
    QTest::newRow("Edit, list") << true << 0 << int(LibraryMenus::Edit)
                                << QList<int>{InvertSelection} << QList<int>{Paste}
                                << Topics{{Cut, 67}, {Copy, 65}};
    // Paste is off while the list is active even though the clipboard is filled, because a paste
    // needs a folder to go to. Its topic still follows the clipboard: 67 after Cut, 65 after Copy.
    QTest::newRow("Edit, list, wizards cut")
        << true << int(Cut) << int(LibraryMenus::Edit) << QList<int>{InvertSelection}
        << QList<int>{Paste} << Topics{{Paste, 67}};
    QTest::newRow("Edit, list, wizards copied")
        << true << int(Copy) << int(LibraryMenus::Edit) << QList<int>{InvertSelection}
        << QList<int>{Paste} << Topics{{Paste, 65}};
    QTest::newRow("Folder, outline")
        << false << 0 << int(LibraryMenus::Folder)
        << QList<int>{ExpandOneLevel, ExpandBranch, CollapseBranch} << QList<int>{} << Topics{};
    QTest::newRow("Folder, list") << true << 0 << int(LibraryMenus::Folder) << QList<int>{}
                                  << QList<int>{ExpandOneLevel, ExpandBranch, CollapseBranch}
                                  << Topics{};
}

void tst_FrmLibrary::menusAdjustWhenTheyOpen()
{
    QFETCH(bool, listActive);
    QFETCH(int, clipboard);
    QFETCH(int, menu);
    QFETCH(QList<int>, enabled);
    QFETCH(QList<int>, disabled);
    using Topics = QList<QPair<int, int>>;
    // The alias is needed because a macro splits its arguments at commas, and the comma in
    // QPair<int, int> would break QFETCH.
    QFETCH(Topics, topics);
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    if (listActive)
        clickList(0);
    // The column holds the id of the command that fills the clipboard, so running it takes the
    // selected folder or wizard, whichever pane is active.
    if (clipboard != 0)
        m_window->MenuClick(clipboard);
    // The opposite of what is expected first, so that the menu must set each state.
    for (int id : enabled)
        m_window->menus().item(id)->setEnabled(false);
    // Presetting the wrong state matters because an item that already had the right one would pass
    // even if opening the menu did not touch it.
    for (int id : disabled)
        m_window->menus().item(id)->setEnabled(true);
    openAndCloseMenu(LibraryMenus::Menu(menu));
    for (int id : enabled)
        QVERIFY2(m_window->menus().item(id)->isEnabled(), qPrintable(QString::number(id)));
    for (int id : disabled)
        QVERIFY2(!m_window->menus().item(id)->isEnabled(), qPrintable(QString::number(id)));
    for (const auto &[id, topic] : topics)
        QCOMPARE(helpContextFor(m_window->menus().item(id)), topic);
    // Opening a menu takes the active pane as the context of its command.
    QCOMPARE(m_window->commandContext(), listActive ? 2 : 1);
}

void tst_FrmLibrary::popupMenus_data()
{
    QTest::addColumn<QString>("pane");   // "outline" or "list"
    QTest::addColumn<QString>("row");    // the outline row, or the list row's number
    QTest::addColumn<bool>("clipboard"); // a folder copied first
    // An item in neither column is expected to be shown but disabled. On the root row that holds
    // for Cut, Copy, Delete and Rename, and for Paste too as long as the clipboard is empty.
    QTest::addColumn<QList<int>>("enabled");
    QTest::addColumn<QList<int>>("hidden");
    const QList<int> wizardItems{PopupOpenWizard, PopupExecuteWizard, PopupSeparatorProperties,
                                 PopupProperties};
    const QList<int> folderItems{PopupCreateFolder, PopupExpandBranch, PopupPaste};
    QTest::newRow("the root row: only Create Folder and Expand Branch")
        << u"outline"_s << u" Catalog"_s << false
        << QList<int>{PopupCreateFolder, PopupExpandBranch} << wizardItems;
    QTest::newRow("the root row, a folder copied: Paste as well")
        << u"outline"_s << u" Catalog"_s << true
        << QList<int>{PopupCreateFolder, PopupExpandBranch, PopupPaste} << wizardItems;
    QTest::newRow("a folder, empty clipboard")
        << u"outline"_s << u"Tools"_s << false
        << QList<int>{PopupCreateFolder, PopupExpandBranch, PopupCut,
                      PopupCopy,         PopupDelete,       PopupRename}
        << wizardItems;
    QTest::newRow("a folder, a folder copied")
        << u"outline"_s << u"Forms"_s << true
        << QList<int>{PopupCreateFolder, PopupExpandBranch, PopupCut,   PopupCopy,
                      PopupPaste,        PopupDelete,       PopupRename}
        << wizardItems;
    QTest::newRow("a wizard") << u"list"_s << u"1"_s << false
                              << QList<int>{PopupOpenWizard, PopupExecuteWizard, PopupCut,
                                            PopupCopy,       PopupDelete,        PopupRename,
                                            PopupProperties}
                              << folderItems;
}

// Opens the pop-up menu with the right button on a row and compares each item with the row's two
// lists. Items that do not apply to the pane are hidden, and those that apply but cannot run now
// are disabled.
void tst_FrmLibrary::popupMenus()
{
    QFETCH(QString, pane);
    QFETCH(QString, row);
    QFETCH(bool, clipboard);
    QFETCH(QList<int>, enabled);
    QFETCH(QList<int>, hidden);
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    if (clipboard) {
        // Copies Empty, a folder that is neither clicked nor the target later, and goes back to
        // Tools so that the outline starts from the same selection as in the other rows.
        clickOutline(u"Empty"_s);
        m_window->MenuClick(Copy);
        clickOutline(u"Tools"_s);
    }
    QMenu *popup = m_window->menus().menu(LibraryMenus::Popup);
    if (pane == u"outline"_s) {
        // The right press selects the row before the menu opens, so the menu's items are set for
        // the row under the pointer and not for the one selected earlier.
        clickOutline(row, Qt::RightButton);
        QCOMPARE(selectedOutlineText(), row);
    } else {
        // A right press in the pane that is not active only activates it.
        clickList(row.toInt(), {}, Qt::RightButton);
        QVERIFY(!popup->isVisible());
        QCOMPARE(m_window->WhoOwnsFocus, qint16(2));
        QCOMPARE(selectedListRows(), QList<int>{0}); // the first row, as on any activation
        clickList(row.toInt(), {}, Qt::RightButton);
        QCOMPARE(selectedListRows(), QList<int>{row.toInt()});
    }
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(m_window->commandContext(), pane == u"outline"_s ? 1 : 2);
    // The ids of the pop-up's items follow each other from PopupCreateFolder to PopupProperties,
    // separators included. The separators have no caption to act on and are passed over.
    for (int id = PopupCreateFolder; id <= PopupProperties; ++id) {
        QAction *item = m_window->menus().item(id);
        if (item->isSeparator())
            continue;
        QCOMPARE(item->isVisible(), !hidden.contains(id));
        if (item->isVisible())
            QVERIFY2(item->isEnabled() == enabled.contains(id), qPrintable(QString::number(id)));
    }
    popup->hide();
}

void tst_FrmLibrary::toolbarRunsTheCommandOfThePane_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("listActive");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("outlineAfter"); // rows of the outline after the command
    // Open on a folder expands everything below it, so from the root Deep appears under Tools
    // without Tools being expanded by hand. The other rows show four lines because their commands
    // leave the outline alone.
    QTest::newRow("Open on the outline expands the branch")
        << 2 << false << QString() << u" Catalog|Empty|Forms|Tools|Deep"_s;
    QTest::newRow("Open on the list opens the wizard in the editor")
        << 2 << true << u"No wizard editor is installed."_s << u" Catalog|Empty|Forms|Tools"_s;
    QTest::newRow("Execute on the outline needs a wizard")
        << 3 << false << u"You must select a wizard."_s << u" Catalog|Empty|Forms|Tools"_s;
    QTest::newRow("Execute on the list runs it in the engine")
        << 3 << true << u"No wizard engine is installed."_s << u" Catalog|Empty|Forms|Tools"_s;
}

// The same button means different things in the two panes. The message and the outline's rows
// afterwards tell which command was run.
void tst_FrmLibrary::toolbarRunsTheCommandOfThePane()
{
    QFETCH(int, button);
    QFETCH(bool, listActive);
    QFETCH(QString, message);
    QVERIFY(openWindow());
    if (listActive)
        clickList(0);
    Toolbar *bar = m_window->toolbar();
    // The data counts the buttons from 1 and the list from 0, so button 2 is at index 1, Open.
    const QPoint at(bar->buttons().at(button - 1).X + ToolbarButtonSize / 2, ToolbarButtonSize / 2);
    bar->setCursorSource([bar, at] { return bar->mapToGlobal(at); });
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    QCOMPARE(shownMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    QStringList rows;
    // outlineRowCount counts the rows the outline shows at the moment, so the joined text changes
    // as soon as a folder is expanded.
    for (int row = 0; row < m_window->outlineModel().outlineRowCount(); ++row)
        rows.append(m_window->outlineModel().rowText(row));
    QTEST(rows.join(u'|'), "outlineAfter");
    QCOMPARE(m_window->commandContext(), listActive ? 2 : 1);
}

// An empty message means that the command has what it needs and goes on to its dialog. The other
// rows name the missing object, a wizard or a folder, which depends on the active pane as well as
// on the command.
void tst_FrmLibrary::commandsNeedingASelection_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("state"); // "folder", "no folder", "list", "empty list"
    QTest::addColumn<QString>("message");
    const QString wizard = u"You must select a wizard."_s;
    const QString folder = u"You must select a folder."_s;
    QTest::newRow("Open, outline") << int(OpenWizard) << u"folder"_s << wizard;
    QTest::newRow("Open, pop-up, outline") << int(PopupOpenWizard) << u"folder"_s << wizard;
    QTest::newRow("Execute, outline") << int(ExecuteWizard) << u"folder"_s << wizard;
    QTest::newRow("Create Folder, no folder") << int(NewFolder) << u"no folder"_s << folder;
    QTest::newRow("Create Folder, a folder") << int(PopupCreateFolder) << u"folder"_s << QString();
    QTest::newRow("Properties, outline") << int(Properties) << u"folder"_s << wizard;
    QTest::newRow("Properties, no folder") << int(PopupProperties) << u"no folder"_s << folder;
    QTest::newRow("Properties, no current wizard") << int(Properties) << u"empty list"_s << wizard;
    QTest::newRow("Rename, no folder") << int(Rename) << u"no folder"_s << folder;
    QTest::newRow("Rename, no current wizard") << int(PopupRename) << u"empty list"_s << wizard;
    QTest::newRow("Cut, no folder") << int(Cut) << u"no folder"_s << folder;
    QTest::newRow("Copy from the pop-up, no folder") << int(PopupCopy) << u"no folder"_s << folder;
}

void tst_FrmLibrary::commandsNeedingASelection()
{
    QFETCH(int, command);
    QFETCH(QString, state);
    QFETCH(QString, message);
    // The empty list needs a folder without wizards. The other states start from Tools.
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s,
                int(state == u"empty list"_s ? m_catalog->empty : m_catalog->tools));
    QVERIFY(openWindow());
    const QStringList before = m_catalog->catalog.dump();
    // Row -1 takes the selection away from the outline while it stays the active pane. For the
    // empty list, the list is made active although it has no row to select.
    if (state == u"no folder"_s)
        m_window->selectOutlineRow(-1);
    else if (state == u"empty list"_s)
        m_window->ListBoxHasFocus();
    // A command that has what it needs opens its dialog, which is cancelled.
    DialogAnswers answers([](QDialog &) {});
    m_window->MenuClick(command);
    QCOMPARE(shownMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    // Either the message or the dialog appears, not both: a command that lacks its object must not
    // get as far as asking for a name.
    QCOMPARE(answers.shown, message.isEmpty() ? QStringList{u"frmGeneric"_s} : QStringList());
    QCOMPARE(m_catalog->catalog.dump(), before);
    // Nothing is taken for a later paste.
    QCOMPARE(libraryProcess().clipboard.Kind, int(LibraryClipboard::Empty));
    QCOMPARE(libraryProcess().clipboard.Operation, int(LibraryClipboard::NoOperation));
    // Commands that come while one is running are dropped, so a refusal that left one of these
    // flags set would make the window deaf to what follows.
    QVERIFY(!m_window->isBusy());
    QVERIFY(!libraryProcess().CommandRunning);
}

// The selection belongs to the wizards and not to the row numbers. Alpha and Beta are at rows 0
// and 1 by name, and at rows 2 and 1 once the descriptions order the list, so the rows selected
// become 1 and 2 and then return.
void tst_FrmLibrary::sortingKeepsTheSelection()
{
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    clickList(0);
    clickList(1, Qt::ControlModifier); // Alpha and Beta
    // Pressing the heading of the descriptions sorts by them.
    HeadingPanel *description = m_window->columnHeading(2);
    // Press and release are sent apart so that the sunken look can be checked between them.
    QTest::mousePress(description, Qt::LeftButton);
    QVERIFY(description->isSunken());
    QTest::mouseRelease(description, Qt::LeftButton);
    QVERIFY(!description->isSunken());
    QCOMPARE(listNames(), (QStringList{u"Gamma"_s, u"Beta"_s, u"Alpha"_s}));
    QCOMPARE(selectedListRows(), (QList<int>{1, 2}));
    // The name exists both as a constant of the sort methods and as a command id, and the using
    // directive brings in the second. The qualification with :: or LibraryCommand:: says which is
    // meant.
    QCOMPARE(m_window->settings().SortMethod, qint16(::SortByDescription));
    m_window->MenuClick(LibraryCommand::SortByName);
    QCOMPARE(listNames(), (QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s}));
    QCOMPARE(selectedListRows(), (QList<int>{0, 1}));
    // The column of the names is as wide as the widest name and one character.
    const QFontMetrics metrics(m_window->list()->font());
    // The expected width has a lower limit of five characters X. Above it, the widest name counts,
    // Gamma in this folder, plus one X as a margin, measured in pixels and then turned into twips.
    QCOMPARE(m_window->MaxNameWidth,
             qint16(std::max(pixelsToTwips(metrics.horizontalAdvance(u"Gamma"_s)
                                           + metrics.horizontalAdvance(u"X"_s)),
                             5 * pixelsToTwips(metrics.horizontalAdvance(u"X"_s)))));
    QCOMPARE(m_window->columnHeading(1)->width(), twipsToPixels(m_window->MaxNameWidth));
}

// ---- Commands -------------------------------------------------------------------------------

void tst_FrmLibrary::propertiesShowNotesAndRepublish()
{
    // A stale list of favourites, which the command rebuilds.
    saveSetting(appKey(), u"AddIn32"_s, u"Count"_s, 5);
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->forms));
    QVERIFY(openWindow());
    clickList(0);
    QString caption;
    QString notes;
    bool readOnly = false;
    // The values are copied out while the dialog is open, since it need not exist any more when
    // MenuClick returns. Accepting it ends the command's wait.
    DialogAnswers answers([&](QDialog &dialog) {
        if (auto *properties = qobject_cast<frmProperties *>(&dialog)) {
            caption = properties->windowTitle();
            notes = properties->Help;
            readOnly = properties->ReadOnly;
            properties->accept();
        }
    });
    m_window->MenuClick(Properties);
    QCOMPARE(answers.shown, QStringList{u"frmProperties"_s});
    QCOMPARE(caption, u"Properties"_s);
    QCOMPARE(notes, u"Shows the About box."_s);
    QVERIFY(readOnly);
    // The stored Count of 5 has become 1, with one numbered pair for the one favourite. The path
    // uses a backslash between the folders, and the blank before Catalog belongs to the root's
    // name.
    QCOMPARE(sectionLines(settingsFile(appKey()), u"AddIn32"_s),
             (QStringList{u"Wizard1=About box"_s, u"Folder1= Catalog\\Forms"_s, u"Count=1"_s}));
    // The list keeps its current row.
    QCOMPARE(selectedListRows(), QList<int>{0});
    QVERIFY(m_messages->asked.isEmpty());
}

// Changes to a second catalog, chooses the same one again, and goes back. What was cut or selected
// in the first must not survive the change, because its ids would name other records, or none, in
// the second.
void tst_FrmLibrary::databaseSwitchAndBack()
{
    const QString first = m_catalog->catalog.path();
    QTemporaryDir otherFolder;
    const QString second = otherFolder.filePath(u"OTHER.MDB"_s);
    QString error;
    QVERIFY2(catalogCreate(second, error), qPrintable(error));
    {
        // A folder and a favourite of the other catalog.
        dbSetDatabaseName(second);
        // The storing helpers write to the catalog whose name is set, so the name points to the
        // second one in this block and is put back at its end, before the window opens.
        storeFolder(-1, u"Elsewhere"_s);
        storeWizardRow(-1, 41, u"Far"_s);
        StatementList statements;
        statements.add(u"Update Wizard set wzd_addin16 = 1 where wzd_id = 41"_s);
        QVERIFY(DBExecute(statements, error));
        dbSetDatabaseName(first);
    }
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    // Wizards of the first catalog cut, one of them current.
    clickList(1);
    m_window->MenuClick(Cut);
    QCOMPARE(libraryProcess().clipboard.Kind, int(LibraryClipboard::Wizards));
    QString proposed;
    QString title;
    // The answer captures this variable by reference. Assigning to it later makes the same answer
    // choose another file the next time the dialog appears.
    QString choose = second;
    DialogAnswers answers([&](QDialog &dialog) {
        proposed = shownFile(dialog);
        title = dialog.windowTitle();
        chooseFile(dialog, choose);
    });
    m_window->MenuClick(Database);
    QCOMPARE(title, u"Current Database"_s);
    QCOMPARE(proposed, first);
    QVERIFY(m_messages->asked.isEmpty());
    QCOMPARE(dbDatabaseName(), second);
    QCOMPARE(getSetting(appKey(), u"General"_s, u"DatabaseName"_s, QString()), second);
    // Two rows are the root and Elsewhere. The list below shows Far, which was stored directly
    // under the root.
    QCOMPARE(m_window->outlineModel().outlineRowCount(), 2);
    QCOMPARE(m_window->outlineModel().rowText(1), u"Elsewhere"_s);
    QCOMPARE(listNames(), QStringList{u"Far"_s});
    QCOMPARE(m_window->WhoOwnsFocus, qint16(1));
    // Nothing of the old catalog is kept to paste or to select.
    QCOMPARE(libraryProcess().clipboard.Kind, int(LibraryClipboard::Empty));
    QCOMPARE(libraryProcess().clipboard.Operation, int(LibraryClipboard::NoOperation));
    QVERIFY(libraryProcess().SelectedWizardIDs.isEmpty());
    QCOMPARE(m_window->settings().WizardID, 0);
    // The favourites of the catalog now in use are published.
    QCOMPARE(sectionLines(iniFilePath(iniFileName()), u"AddIn16"_s),
             (QStringList{u"Wizard1=Far"_s, u"Folder1= Catalog"_s, u"Count=1"_s}));

    // The same file again changes nothing.
    m_window->outline()->collapse(m_window->outlineModel().indexOfRow(0));
    m_window->MenuClick(Database);
    // A collapsed root is one row. Had the same file been loaded again, the folder below would be
    // back and the count would be 2, so 1 shows that the command left the outline as it was.
    QCOMPARE(m_window->outlineModel().outlineRowCount(), 1);

    choose = first;
    m_window->MenuClick(Database);
    QCOMPARE(dbDatabaseName(), first);
    QCOMPARE(getSetting(appKey(), u"General"_s, u"DatabaseName"_s, QString()), first);
    // Row 1 is the first folder by name of the first catalog, which proves that the outline was
    // filled again and not only the name in use changed.
    QCOMPARE(m_window->outlineModel().rowText(1), u"Empty"_s);
    QCOMPARE(listNames(), QStringList{u"Readme"_s});
    QVERIFY(m_messages->asked.isEmpty());
}

// The switch itself succeeds and only its record fails. The window goes on with the new catalog
// and warns that the next start will open the earlier one.
void tst_FrmLibrary::databaseChoiceThatCannotBeRecorded()
{
    QTemporaryDir otherFolder;
    const QString second = otherFolder.filePath(u"OTHER.MDB"_s);
    QString error;
    QVERIFY2(catalogCreate(second, error), qPrintable(error));
    QVERIFY(openWindow());
    // Made after the window has loaded, so that the load can still read the settings, and kept
    // until the end of the test, so that the command meets the failure.
    UnwritableSettings unwritable;
    QVERIFY(unwritable.isValid());
    DialogAnswers answers([&](QDialog &dialog) { chooseFile(dialog, second); });
    m_window->MenuClick(Database);
    QCOMPARE(dbDatabaseName(), second);
    // Publishing the favourites cannot read the settings either, and says so first.
    QVERIFY(!shownMessages().isEmpty());
    QCOMPARE(shownMessages().last(),
             u"The catalog '%1' is open, but the settings could not be written: the next start "
             "opens the catalog it opened before."_s.arg(second));
    // The new catalog has no folders, so the root is its only row. The first one would show four.
    QCOMPARE(m_window->outlineModel().outlineRowCount(), 1);
}

void tst_FrmLibrary::nonCatalogFileRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a text file") << u"text"_s;
    QTest::newRow("a damaged catalog") << u"damaged"_s;
    QTest::newRow("a database of other tables") << u"foreign"_s;
}

// Each kind of file has to be refused with one message, before anything of the catalog in use is
// given up.
void tst_FrmLibrary::nonCatalogFileRefused()
{
    QFETCH(QString, kind);
    const QString first = m_catalog->catalog.path();
    QTemporaryDir folder;
    const QString bad = makeNonCatalog(kind, folder.path(), first);
    // Reads the file in a lambda of its own, so that the handle is closed again before the window
    // tries to open the same file.
    const QByteArray badBytes = [&] {
        QFile f(bad);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QVERIFY(openWindow());
    // Tools is selected because a start or a switch shows the root. Finding Tools still selected
    // later means that the outline was not loaded anew.
    clickOutline(u"Tools"_s);
    const QStringList before = m_catalog->catalog.dump();
    DialogAnswers answers([&](QDialog &dialog) { chooseFile(dialog, bad); });
    m_window->MenuClick(Database);
    QCOMPARE(m_messages->asked.size(), 1);
    QVERIFY2(m_messages->asked.first().text.startsWith(u"Error occurred in DBLogin: "_s),
             qPrintable(m_messages->asked.first().text));
    // The old catalog stays, shown as it was; the file chosen is untouched.
    QCOMPARE(dbDatabaseName(), first);
    QCOMPARE(getSetting(appKey(), u"General"_s, u"DatabaseName"_s, QString()), first);
    QCOMPARE(selectedOutlineText(), u"Tools"_s);
    QCOMPARE(listNames(), (QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s}));
    QCOMPARE(m_catalog->catalog.dump(), before);
    QFile f(bad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compares byte for byte, since opening a file as a database could write to it, for instance
    // by adding the missing tables.
    QCOMPARE(f.readAll(), badBytes);
    // The window goes on working on the old catalog.
    clickOutline(u"Forms"_s);
    QCOMPARE(listNames(), QStringList{u"About box"_s});
}

void tst_FrmLibrary::fontAppliesToBothPanes()
{
    QVERIFY(openWindow());
    // A font the system has in bold.
    const QStringList families = QFontDatabase::families();
    // The installed fonts differ between machines, so the first family with a style named Bold is
    // taken. Without one the test stops here, because iterating past the end would follow.
    const auto bold = std::find_if(families.cbegin(), families.cend(), [](const QString &family) {
        return QFontDatabase::styles(family).contains(u"Bold"_s);
    });
    QVERIFY(bold != families.cend());
    QFont chosen(*bold);
    chosen.setPointSizeF(30); // beyond the dialog's sizes
    chosen.setBold(true);
    DialogAnswers answers([&](QDialog &dialog) {
        if (auto *fonts = qobject_cast<QFontDialog *>(&dialog)) {
            fonts->setCurrentFont(chosen);
            fonts->accept();
        }
    });
    m_window->MenuClick(Font);
    QCOMPARE(answers.shown, QStringList{u"QFontDialog"_s});
    QVERIFY(m_window->list()->font().bold());
    // 30 points were chosen and 24 are applied, so the size is limited on the way from the dialog
    // to the panes. The limited value is also what gets stored and read at the next start.
    QCOMPARE(m_window->list()->font().pointSizeF(), 24.0);
    QCOMPARE(m_window->outline()->font().pointSizeF(), 24.0);
    QVERIFY(m_window->outline()->font().bold());
    m_window->close();
    QCOMPARE(getSetting(appKey(), u"Directory"_s, u"FontSize"_s, QString()), u"24"_s);
    QCOMPARE(getSetting(appKey(), u"Directory"_s, u"FontBold"_s, QString()), u"True"_s);
    // The next window starts with it.
    QVERIFY(openWindow());
    QCOMPARE(m_window->list()->font().pointSizeF(), 24.0);
    QCOMPARE(m_window->outline()->font().pointSizeF(), 24.0);
}

// 23 is the id of Gamma, which stands at row 2. With several selected, -1 is stored, and with the
// outline active 0. Neither names a wizard, so after the restart the list falls back to its first
// row.
void tst_FrmLibrary::exitStoresTheSelectedWizard_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("stored"); // -1 several, 0 none, else the row's wizard
    QTest::addColumn<QList<int>>("selectedAfterRestart");
    QTest::newRow("one wizard") << QList<int>{2} << 23 << QList<int>{2};
    QTest::newRow("three wizards") << QList<int>{0, 1, 2} << -1 << QList<int>{0};
    QTest::newRow("the outline active") << QList<int>{} << 0 << QList<int>{0};
}

void tst_FrmLibrary::exitStoresTheSelectedWizard()
{
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, selectedAfterRestart);
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    for (qsizetype i = 0; i < selected.size(); ++i)
        clickList(selected.at(i), i == 0 ? Qt::KeyboardModifiers() : Qt::ControlModifier);
    m_window->MenuClick(Exit);
    // The window deletes itself some time after the command has returned, so the test waits for
    // the pointer to become null before it reads the settings and opens the next one.
    QTRY_VERIFY(!m_window);
    QTEST(getSetting(appKey(), u"Directory"_s, u"WizardID"_s, QString()).toInt(), "stored");
    QCOMPARE(getSetting(appKey(), u"Directory"_s, u"TreeID"_s, QString()).toInt(),
             m_catalog->tools);
    // At the next start the list selects that wizard when it first becomes active.
    QVERIFY(openWindow());
    QCOMPARE(selectedOutlineText(), u"Tools"_s);
    QVERIFY(selectedListRows().isEmpty());
    QTest::mouseClick(m_window->heading(2), Qt::LeftButton);
    // The stored wizard is not selected at the start, where the outline is active, but when the
    // list gets its turn.
    QCOMPARE(selectedListRows(), selectedAfterRestart);
}

void tst_FrmLibrary::expansionIsNotKeptFromRunToRun()
{
    QVERIFY(openWindow());
    clickOutline(u"Forms"_s);
    // Expanded through the view, with Forms staying selected. Tools is thus open without being the
    // folder that the next start reveals.
    m_window->outline()->expand(outlineIndex(u"Tools"_s));
    QVERIFY(outlineIndex(u"Deep"_s).isValid());
    m_window->close();
    QTRY_VERIFY(!m_window);
    // The next start shows the root level and reveals the folder of the last run only.
    QVERIFY(openWindow());
    QCOMPARE(selectedOutlineText(), u"Forms"_s);
    // Four rows are the root and its three folders. An expanded Tools would add Deep as a fifth.
    QCOMPARE(m_window->outlineModel().outlineRowCount(), 4);
    QVERIFY(!outlineIndex(u"Deep"_s).isValid());
}

// The two lists of favourites are kept in different files, the 32-bit one in the program's
// settings and the 16-bit one in an INI file. Both start with a wrong count, so a list that is not
// rewritten at the close is noticed.
void tst_FrmLibrary::closingPublishesFavourites()
{
    saveSetting(appKey(), u"AddIn32"_s, u"Count"_s, 9);
    IniFile::writeValue(iniFilePath(iniFileName()), u"AddIn16"_s, u"Count"_s, u"9"_s);
    QVERIFY(openWindow());
    m_window->close();
    QCOMPARE(sectionLines(settingsFile(appKey()), u"AddIn32"_s),
             (QStringList{u"Wizard1=About box"_s, u"Folder1= Catalog\\Forms"_s, u"Count=1"_s}));
    // The catalog has no favourite of the 16-bit add-in. The section is still rewritten, with a
    // count of 0 and no numbered entries.
    QCOMPARE(sectionLines(iniFilePath(iniFileName()), u"AddIn16"_s), QStringList{u"Count=0"_s});
    QVERIFY(!libraryProcess().VBInstance);
}

void tst_FrmLibrary::settingsThatCannotBeWrittenAtClose()
{
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    clickOutline(u"Forms"_s);
    {
        // The block ends the unwritable state before the settings are read below. The window has
        // to be gone by then as well, as it stores its settings on the way out.
        UnwritableSettings unwritable;
        QVERIFY(unwritable.isValid());
        m_window->close();
        QTRY_VERIFY(!m_window);
    }
    // The user learns it once, as the window goes; the favourites report for themselves.
    const QString told = u"The window closes, but its settings could not be written: the next "
                         "start shows it as it was before this run."_s;
    // The count shows that the message appears once, and the check of the last message that it
    // comes after the ones about the favourites.
    QCOMPARE(shownMessages().count(told), 1);
    QCOMPARE(shownMessages().last(), told);
    // What was saved before is still there.
    QCOMPARE(getSetting(appKey(), u"Directory"_s, u"TreeID"_s, QString()).toInt(),
             m_catalog->tools);
}

void tst_FrmLibrary::inputGoesThroughMenuClick_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("busy"); // another command runs meanwhile
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<int>("operation"); // of the clipboard
    QTest::addColumn<QStringList>("messages");
    const int none = LibraryClipboard::NoOperation;
    const QStringList noEngine{u"No wizard engine is installed."_s};
    QTest::newRow("Ctrl+X cuts the selected wizard")
        << u"cut"_s << false << QList<int>{0} << int(LibraryClipboard::Move) << QStringList();
    QTest::newRow("Ctrl+X during a command is dropped")
        << u"cut"_s << true << QList<int>{0} << none << QStringList();
    QTest::newRow("Invert Selection toggles every row")
        << u"invert"_s << false << QList<int>{1, 2} << none << QStringList();
    QTest::newRow("Invert Selection during a command is dropped")
        << u"invert"_s << true << QList<int>{0} << none << QStringList();
    QTest::newRow("a double click runs the wizard")
        << u"double click"_s << false << QList<int>{0} << none << noEngine;
    QTest::newRow("a double click during a command is dropped")
        << u"double click"_s << true << QList<int>{0} << none << QStringList();
}

// Keys, menu actions and double clicks have to pass through the same dispatcher as MenuClick,
// which drops what comes while a command runs. Each input is tried once with the flag clear and
// once with it set.
void tst_FrmLibrary::inputGoesThroughMenuClick()
{
    QFETCH(QString, input);
    QFETCH(bool, busy);
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    QApplication::setActiveWindow(m_window);
    clickList(0);
    QTRY_COMPARE(QApplication::focusWidget(), m_window->list());
    // A command that runs lets events in: what arrives meanwhile is dropped by the dispatcher.
    libraryProcess().CommandRunning = busy;
    QTreeView *list = m_window->list();
    if (input == u"cut"_s) {
        QTest::keySequence(list, QKeySequence(Qt::CTRL | Qt::Key_X));
    } else if (input == u"invert"_s) {
        // trigger() fires the action as a click on the item would, without the menu being opened
        // and adjusted first.
        m_window->menus().item(InvertSelection)->trigger();
    } else {
        const QPoint at = list->visualRect(m_window->listModel().index(0, 0)).center();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // No command is really running, so nothing else would clear the flag that was set by hand.
    libraryProcess().CommandRunning = false;
    QTEST(selectedListRows(), "selection");
    QTEST(int(libraryProcess().clipboard.Operation), "operation");
    QTEST(shownMessages(), "messages");
    if (libraryProcess().clipboard.Operation == LibraryClipboard::Move)
        QCOMPARE(libraryProcess().SelectedWizardIDs, QList<qint32>{m_catalog->alpha});
}

void tst_FrmLibrary::keyboardOpensMenusAndPopups_data()
{
    QTest::addColumn<bool>("inList"); // the list has the keyboard, else the outline
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opens"); // "menu bar", or the pop-up of the pane
    QTest::newRow("F10 in the outline") << false << int(Qt::Key_F10) << 0 << u"menu bar"_s;
    QTest::newRow("Alt alone in the list") << true << int(Qt::Key_Alt) << 0 << u"menu bar"_s;
    QTest::newRow("Shift+F10 in the outline")
        << false << int(Qt::Key_F10) << int(Qt::ShiftModifier) << u"pop-up"_s;
    QTest::newRow("Shift+F10 in the list")
        << true << int(Qt::Key_F10) << int(Qt::ShiftModifier) << u"pop-up"_s;
    QTest::newRow("the menu key in the list") << true << int(Qt::Key_Menu) << 0 << u"pop-up"_s;
}

// Sends the key to the pane that has the keyboard and checks which menu answers. The pop-up shows
// the items of that pane, so one wizard item and one folder item are enough to tell the two forms
// apart.
void tst_FrmLibrary::keyboardOpensMenusAndPopups()
{
    QFETCH(bool, inList);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, opens);
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    QApplication::setActiveWindow(m_window);
    QTreeView *pane = inList ? m_window->list() : m_window->outline();
    if (inList)
        clickList(0);
    pane->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), pane);
    QTest::keyClick(pane, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QMenu *popup = m_window->menus().menu(LibraryMenus::Popup);
    if (opens == u"menu bar"_s) {
        // F10 and Alt hand the keyboard to the menu bar with File marked but not opened. Escape is
        // sent to whatever has the keyboard and has to give it back to the pane it came from.
        QVERIFY(m_window->menuBar()->hasFocus());
        QCOMPARE(m_window->menuBar()->activeAction(),
                 m_window->menus().menu(LibraryMenus::File)->menuAction());
        QVERIFY(!popup->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), pane);
    } else {
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(m_window->commandContext(), inList ? 2 : 1);
        QCOMPARE(m_window->menus().item(PopupOpenWizard)->isVisible(), inList);
        QCOMPARE(m_window->menus().item(PopupCreateFolder)->isVisible(), !inList);
        popup->hide();
    }
    QVERIFY(shownMessages().isEmpty());
}

void tst_FrmLibrary::everyMenuItemHasAnAccessKey()
{
    QVERIFY(openWindow());
    // Each menu of the bar by its letter, and each item within its menu by a letter.
    QList<QList<QAction *>> levels{m_window->menuBar()->actions()};
    // Relies on the menus being numbered without a gap from File to Popup. The bar itself was put
    // in as the first level.
    for (int m = LibraryMenus::File; m <= LibraryMenus::Popup; ++m)
        levels.append(m_window->menus().menu(LibraryMenus::Menu(m))->actions());
    // The loop takes references on purpose: the first level is recognised below by its address,
    // which a copy would not share.
    for (const QList<QAction *> &actions : std::as_const(levels)) {
        QHash<QChar, QString> owners;
        for (const QAction *action : actions) {
            if (action->isSeparator())
                continue;
            const QString caption = action->text();
            const qsizetype amp = caption.indexOf(u'&');
            // The '&' has to be followed by a character, so a caption that ends with it counts as
            // having no access key.
            QVERIFY2(amp >= 0 && amp + 1 < caption.size(),
                     qPrintable(caption + u" has no access key"_s));
            // Case is ignored, as the keyboard does not tell the letters apart. Ex&port and
            // P&roperties are compared as P and R.
            const QChar letter = caption.at(amp + 1).toUpper();
            // Within a menu, a letter that two items share moves between them (Help has
            // "&Search for Help On..." and "&Support"); the menus of the bar each have their own.
            if (&actions != &levels.constFirst())
                continue;
            QVERIFY2(
                !owners.contains(letter),
                qPrintable(caption + u" shares its access key with "_s + owners.value(letter)));
            owners.insert(letter, caption);
        }
    }
}

void tst_FrmLibrary::modelsStaySoundThroughCommands_data()
{
    QTest::addColumn<QList<int>>("commands"); // run after clicking Tools in the outline
    QTest::newRow("Expand Branch, Collapse, Expand One Level")
        << QList<int>{ExpandBranch, CollapseBranch, ExpandOneLevel};
    QTest::newRow("Refresh") << QList<int>{ExpandBranch, Refresh};
    QTest::newRow("sorting both ways")
        << QList<int>{LibraryCommand::SortByDescription, LibraryCommand::SortByName};
    // Select All followed by Invert Selection leaves no wizard selected, so Cut and Paste run with
    // nothing to take. They have to get through that without a message.
    QTest::newRow("Select All, Invert, Cut, Paste")
        << QList<int>{SelectAll, InvertSelection, Cut, Paste};
    // Each bar is switched twice, so the window ends as it began.
    QTest::newRow("hiding and showing the bars")
        << QList<int>{ViewToolbar, ViewStatusBar, ViewToolbar, ViewStatusBar};
}

void tst_FrmLibrary::modelsStaySoundThroughCommands()
{
    QFETCH(QList<int>, commands);
    QVERIFY(openWindow());
    // The window's own models, checked on every change they announce.
    QAbstractItemModelTester outlineTester(m_window->outline()->model(),
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The testers check the models as soon as they are attached and then on their signals. They
    // are attached before the first click, so the changes made by clicks are covered as well as
    // those of the commands.
    QAbstractItemModelTester listTester(m_window->list()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m_window->outline()->model(), &m_window->outlineModel());
    QCOMPARE(m_window->list()->model(), &m_window->listModel());
    clickOutline(u"Tools"_s);
    for (int command : std::as_const(commands)) {
        m_window->MenuClick(command);
        // A tester reports its failure without leaving this function. Looking at the result after
        // each command stops the test at the one that broke the model.
        QVERIFY(!QTest::currentTestFailed());
    }
    clickOutline(u"Forms"_s);
    QCOMPARE(listNames(), QStringList{u"About box"_s});
    QVERIFY(shownMessages().isEmpty());
}

void tst_FrmLibrary::lastFolderIsRevealedAtTheNextStart_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("rows"); // of the outline at the next start
    QTest::newRow("a folder of the root level")
        << u"Forms"_s << QStringList{u" Catalog"_s, u"Empty"_s, u"Forms"_s, u"Tools"_s};
    QTest::newRow("a folder deeper down: its parent opens")
        << u"Deep"_s << QStringList{u" Catalog"_s, u"Empty"_s, u"Forms"_s, u"Tools"_s, u"Deep"_s};
}

void tst_FrmLibrary::lastFolderIsRevealedAtTheNextStart()
{
    QFETCH(QString, folder);
    QVERIFY(openWindow());
    // Every folder open, then the one to keep shown.
    m_window->MenuClick(ExpandBranch);
    // Tools is expanded in both rows. Where Forms is the folder kept, the next start shows Tools
    // collapsed again, and only the parents of the selected folder are opened, which adds Deep in
    // the second row.
    m_window->outline()->expand(outlineIndex(u"Tools"_s));
    clickOutline(folder);
    QCOMPARE(selectedOutlineText(), folder);
    m_window->close();
    QTRY_VERIFY(!m_window);
    QVERIFY(openWindow());
    QCOMPARE(selectedOutlineText(), folder);
    QStringList rows;
    for (int row = 0; row < m_window->outlineModel().outlineRowCount(); ++row)
        rows.append(m_window->outlineModel().rowText(row));
    QTEST(rows, "rows");
    QCOMPARE(m_window->settings().TreeID, folder == u"Deep"_s ? m_catalog->deep : m_catalog->forms);
}

void tst_FrmLibrary::helpCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("page");
    QTest::newRow("Contents") << int(HelpContents) << u"contents.html"_s;
    QTest::newRow("Support") << int(HelpSupport) << u"26.html"_s;
}

void tst_FrmLibrary::helpCommands()
{
    QFETCH(int, command);
    QFETCH(QString, page);
    QVERIFY(openWindow());
    m_window->MenuClick(command);
    HelpViewer *help = nullptr;
    // The help viewer is a window of its own and is looked for among the top-level widgets. Only a
    // visible one counts, since a viewer from an earlier test may still exist hidden.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<HelpViewer *>(w); viewer && viewer->isVisible())
            help = viewer;
    }
    QVERIFY(help);
    QCOMPARE(help->browser()->source().fileName(), page);
}

void tst_FrmLibrary::helpKeyInAMenuOpensTheItemsTopic()
{
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    // The list is made active first because the topic of Delete depends on the pane: 64 for
    // wizards, where the outline would give 52 for a folder.
    clickList(0);
    QMenu *file = m_window->menus().menu(LibraryMenus::File);
    file->popup(m_window->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(file->isVisible());
    // Marks the item without triggering it. F1 then asks about the marked item, closes the menu
    // and opens its page, and nothing is deleted.
    file->setActiveAction(m_window->menus().item(Delete));
    QTest::keyClick(file, Qt::Key_F1);
    QTRY_VERIFY(!file->isVisible());
    HelpViewer *help = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<HelpViewer *>(w); viewer && viewer->isVisible())
            help = viewer;
    }
    QVERIFY(help);
    // Deleting wizards, since the list is active.
    QCOMPARE(help->browser()->source().fileName(), u"64.html"_s);
}

void tst_FrmLibrary::readMeAndAbout()
{
    QVERIFY(openWindow());
    const QString readMe = QCoreApplication::applicationDirPath() + u"/readme.txt"_s;
    // A file left by an earlier run that was broken off would hide the message about the missing
    // one.
    QFile::remove(readMe);
    m_window->MenuClick(ReadMe);
    QCOMPARE(m_messages->asked.size(), 1);
    // takeFirst also removes the message, so the checks after it start from an empty record.
    QCOMPARE(m_messages->asked.takeFirst().text, u"File not found: "_s + readMe);

    // With the file there, the desktop's viewer is asked to show it.
    UrlRecorder opened;
    QDesktopServices::setUrlHandler(u"file"_s, &opened, "open");
    // Declared after the recorder and therefore run before the recorder is destroyed, so the URL
    // handler does not keep an object that is gone. It also removes the file when a check fails on
    // the way.
    const auto restore = qScopeGuard([&] {
        QDesktopServices::unsetUrlHandler(u"file"_s);
        QFile::remove(readMe);
    });
    QFile file(readMe);
    // An empty file will do, as the command only has to find it and pass on its URL.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    m_window->MenuClick(ReadMe);
    QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(readMe)});
    QVERIFY(m_messages->asked.isEmpty());

    // The About program of the program folder, which the tests' folder lacks.
    m_window->MenuClick(About);
    QCOMPARE(m_messages->asked.size(), 1);
    QCOMPARE(m_messages->asked.first().text, u"File not found: "_s + aboutProgramPath());
}

void tst_FrmLibrary::commandArrivingDuringACommandIsDropped()
{
    QVERIFY(openWindow());
    // A message shown by a command lets events run; a command that comes meanwhile is dropped.
    bool inner = false;
    // The callback runs while the message of ExecuteWizard is shown, which is in the middle of
    // that command. The flag lets it act only once, so a message raised from inside it could not
    // start it again without end.
    m_messages->whileShown = [&](const ScriptedMessages::Asked &) {
        if (inner)
            return;
        inner = true;
        QVERIFY(libraryProcess().CommandRunning);
        m_window->MenuClick(ViewToolbar);
    };
    m_window->MenuClick(ExecuteWizard); // "You must select a wizard."
    QCOMPARE(m_messages->asked.size(), 1);
    // The toolbar setting is still true, so the command from inside the message was dropped. The
    // same command sent afterwards does switch it.
    QVERIFY(m_window->settings().ShowToolBar);
    QVERIFY(!libraryProcess().CommandRunning);
    QVERIFY(!m_window->isBusy());
    // After it, commands run again.
    m_window->MenuClick(ViewToolbar);
    QVERIFY(!m_window->settings().ShowToolBar);
}

void tst_FrmLibrary::pressesDuringACommandAreIgnored_data()
{
    QTest::addColumn<QString>("pressed"); // the control clicked while the command runs
    QTest::newRow("the outline") << u"MyOutline"_s;
    QTest::newRow("the list") << u"MyList"_s;
    QTest::newRow("the heading over the outline") << u"lHeading(1)"_s;
    QTest::newRow("the Description column heading") << u"lrHeading(2)"_s;
}

// Clicks go round the menus straight to the panes and headings, so these have to respect the
// running flag themselves. If one did not, the active pane, the selection, the sort order or the
// clipboard would change under the command.
void tst_FrmLibrary::pressesDuringACommandAreIgnored()
{
    QFETCH(QString, pressed);
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    // A folder in the clipboard, then the list active with a wizard selected.
    m_window->MenuClick(Copy);
    clickList(1);
    // A folder is in the clipboard so that a press that recorded the list's selection would be
    // seen: the Kind would turn from a folder into wizards.
    QCOMPARE(libraryProcess().clipboard.Kind, int(LibraryClipboard::Folder));
    // The command's message lets the press arrive while it runs.
    m_messages->whileShown = [&](const ScriptedMessages::Asked &) {
        if (pressed == u"MyList"_s)
            clickList(2);
        else if (pressed == u"MyOutline"_s)
            clickOutline(u"Forms"_s);
        else
            QTest::mouseClick(m_window->findChild<HeadingPanel *>(pressed), Qt::LeftButton);
    };
    m_window->MenuClick(ExecuteWizard);
    QCOMPARE(shownMessages(), QStringList{u"No wizard engine is installed."_s});
    QCOMPARE(m_window->WhoOwnsFocus, qint16(2));
    QCOMPARE(m_window->settings().SortMethod, qint16(LibraryCommand::SortByName));
    // Row 1 was selected before the command. Clicking row 2, the outline or its heading would each
    // have changed this.
    QCOMPARE(selectedListRows(), QList<int>{1});
    QCOMPARE(libraryProcess().clipboard.Kind, int(LibraryClipboard::Folder));
    QCOMPARE(libraryProcess().clipboard.FolderKey, m_catalog->tools);
}

void tst_FrmLibrary::wizardDeletedByAnotherProgram_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("Open") << int(OpenWizard);
    QTest::newRow("Open from the pop-up menu") << int(PopupOpenWizard);
    QTest::newRow("Execute") << int(ExecuteWizard);
    QTest::newRow("Properties") << int(Properties);
    QTest::newRow("Rename") << int(Rename);
    QTest::newRow("Rename from the pop-up menu") << int(PopupRename);
}

// Removes Beta through a second connection while the window still lists it. Each command has to
// look the wizard up again before it acts, instead of trusting the row it shows.
void tst_FrmLibrary::wizardDeletedByAnotherProgram()
{
    QFETCH(int, command);
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    clickList(1);
    {
        DbError error;
        const auto other = SqlDatabase::open(m_catalog->catalog.path(), error);
        QVERIFY(other);
        QVERIFY(
            other->execute(u"Delete from Wizard where wzd_id = %1"_s.arg(m_catalog->beta), error));
    }
    // No dialog is expected. Should one appear, it is rejected, so the test ends with a failed
    // check and does not wait for an answer.
    DialogAnswers answers([](QDialog &dialog) { dialog.reject(); });
    m_window->MenuClick(command);
    // The command says so, hands nothing on and shows the folder as it is now.
    QCOMPARE(shownMessages(), QStringList{wizardGoneMessage(u"Beta"_s)});
    QVERIFY(answers.shown.isEmpty());
    QCOMPARE(listNames(), (QStringList{u"Alpha"_s, u"Gamma"_s}));
}

void tst_FrmLibrary::refreshShowsAnotherProgramsChanges()
{
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_catalog->tools));
    QVERIFY(openWindow());
    // Id 777 is used by no folder of the fixture, so -1 here and a row after the refresh show that
    // the new folder came from the catalog.
    QCOMPARE(m_window->outlineModel().findFolderRow(777), -1);
    {
        DbError error;
        const auto other = SqlDatabase::open(m_catalog->catalog.path(), error);
        QVERIFY(other);
        QVERIFY(other->execute(
            u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (777, -1, 'Added')"_s,
            error));
        QVERIFY(
            other->execute(u"Delete from Wizard where wzd_id = %1"_s.arg(m_catalog->alpha), error));
    }
    m_window->MenuClick(Refresh);
    QVERIFY(m_messages->asked.isEmpty());
    // Greater than 0, because row 0 is the root and -1 means not found.
    QVERIFY(m_window->outlineModel().findFolderRow(777) > 0);
    QCOMPARE(selectedOutlineText(), u"Tools"_s);
    QCOMPARE(listNames(), (QStringList{u"Beta"_s, u"Gamma"_s}));
}

void tst_FrmLibrary::handOverWithoutAProgram()
{
    QVERIFY(openWindow());
    clickOutline(u"Tools"_s);
    clickList(1);
    // Overwrites the stored folder with 0, so that the id read below can only have been written by
    // the command.
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, 0);
    // New Wizard tells the editor where to put the new wizard.
    m_window->MenuClick(NewWizard);
    QCOMPARE(getSetting(appKey(), u"Directory"_s, u"TreeID"_s, QString()).toInt(),
             m_catalog->tools);
    // The folder is stored before the editor is looked for, so it is there even though the command
    // ends with the message that there is none.
    QCOMPARE(m_messages->asked.size(), 1);
    QCOMPARE(m_messages->asked.first().text, u"No wizard editor is installed."_s);
}

void tst_FrmLibrary::wizardCommandsTakeAListedWizard_data()
{
    QTest::addColumn<int>("command");
    // "one": Beta of Tools current and selected; "several": Alpha and Beta selected; "empty": the
    // empty folder's list active; "folder before": Beta clicked, then the empty folder's list
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("message");
    const QString select = u"You must select a wizard."_s;
    const QString noEditor = u"No wizard editor is installed."_s;
    const QString noEngine = u"No wizard engine is installed."_s;
    QTest::newRow("Open, a current wizard") << int(OpenWizard) << u"one"_s << noEditor;
    QTest::newRow("Execute, a current wizard") << int(ExecuteWizard) << u"one"_s << noEngine;
    QTest::newRow("Open from the pop-up, one selected")
        << int(PopupOpenWizard) << u"one"_s << noEditor;
    // Open acts on one wizard, so the pop-up's command refuses when two are selected and uses the
    // same message as with none.
    QTest::newRow("Open from the pop-up, several selected")
        << int(PopupOpenWizard) << u"several"_s << select;
    QTest::newRow("Open, an empty folder") << int(OpenWizard) << u"empty"_s << select;
    QTest::newRow("Execute, an empty folder") << int(ExecuteWizard) << u"empty"_s << select;
    QTest::newRow("Execute from the pop-up, an empty folder")
        << int(PopupExecuteWizard) << u"empty"_s << select;
    QTest::newRow("Open from the pop-up, an empty folder")
        << int(PopupOpenWizard) << u"empty"_s << select;
    // Beta was clicked in Tools and may still be remembered as current when the empty folder is
    // shown. It is not in the list any more, so it must not be opened.
    QTest::newRow("Open, the wizard of the folder shown before")
        << int(OpenWizard) << u"folder before"_s << select;
    QTest::newRow("Execute, the wizard of the folder shown before")
        << int(ExecuteWizard) << u"folder before"_s << select;
}

// Open and Execute act on a wizard of the list as it is now; with none, they say so and hand
// nothing on (the tests' folder has neither an editor nor an engine to hand a wizard to).
void tst_FrmLibrary::wizardCommandsTakeAListedWizard()
{
    QFETCH(int, command);
    QFETCH(QString, list);
    QFETCH(QString, message);
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s,
                int(list == u"empty"_s ? m_catalog->empty : m_catalog->tools));
    QVERIFY(openWindow());
    if (list == u"empty"_s) {
        // Makes the list active directly. A click could not do it in the same way, as the folder
        // has no row to click.
        m_window->ListBoxHasFocus();
    } else {
        clickList(1);
        if (list == u"several"_s)
            clickList(0, Qt::ControlModifier);
        if (list == u"folder before"_s) {
            clickOutline(u"Empty"_s);
            m_window->ListBoxHasFocus();
        }
    }
    // The commands give the same message when the outline is active, so this makes sure that the
    // rows test the list.
    QCOMPARE(m_window->WhoOwnsFocus, qint16(2));
    m_window->MenuClick(command);
    QCOMPARE(shownMessages(), QStringList{message});
}

void tst_FrmLibrary::closedWhileAnOutlineActionRuns_data()
{
    QTest::addColumn<QString>("folder"); // selected first
    QTest::addColumn<int>("command");    // 0: the tree's own arrow expands the folder
    QTest::newRow("Expand Branch from the root") << u" Catalog"_s << int(ExpandBranch);
    QTest::newRow("Expand Branch from the pop-up menu") << u" Catalog"_s << int(PopupExpandBranch);
    QTest::newRow("Expand One Level") << u"Tools"_s << int(ExpandOneLevel);
    QTest::newRow("Refresh") << u"Tools"_s << int(Refresh);
    QTest::newRow("the tree's arrow") << u"Tools"_s << 0;
}

// Closes the window from inside one of its own actions. The window may hide at once, but it must
// not be deleted before the action has returned, since the action still works on its members.
void tst_FrmLibrary::closedWhileAnOutlineActionRuns()
{
    QFETCH(QString, folder);
    QFETCH(int, command);
    QVERIFY(openWindow());
    clickOutline(folder);
    // The action runs from the event loop, as a user's does; the status line of the expansion
    // lets the close run in its middle.
    QEventLoop loop;
    QTreeView *view = m_window->outline();
    // The place of the row is taken before the loop starts, while the outline is still as the
    // click left it.
    const QRect row = view->visualRect(outlineIndex(folder));
    QMetaObject::invokeMethod(
        m_window.data(),
        [&] {
            // Ends the loop however the block is left. A failed QVERIFY returns early, and without
            // the guard the test would hang in exec().
            const auto quit = qScopeGuard([&] { loop.quit(); });
            // The close is only queued here. It runs when the command below lets events through,
            // which puts it in the middle of that command.
            QMetaObject::invokeMethod(m_window.data(), &QWidget::close, Qt::QueuedConnection);
            if (command == 0) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  QPoint(row.left() - view->indentation() / 2, row.center().y()));
            } else {
                m_window->MenuClick(command);
            }
            // The window still exists when the action has returned, and it is already hidden. The
            // second check proves that the close did run during the action and not after it.
            QVERIFY(m_window);
            QVERIFY(!m_window->isVisible());
        },
        Qt::QueuedConnection);
    // The block captures locals by reference. That holds because exec() keeps this function on the
    // stack until the block has run.
    loop.exec();
    QVERIFY(!libraryProcess().CommandRunning);
    // Once the action is over, the closed window goes.
    QTRY_VERIFY(!m_window);
}

// Supplies main() with the application object and runs the slots of the class. The moc file is
// included after it because the classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(tst_FrmLibrary)
#include "tst_frmlibrary.moc"
