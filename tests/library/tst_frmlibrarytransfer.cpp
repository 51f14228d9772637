// Export and Import of the library window on the offscreen platform, over a catalog of its
// own: the file dialog, the question about a file that is there, the job each pane gives, the
// status line and progress bar of an import and the outline rebuilt after it.

#include "core/appinit.h"
#include "core/catalogdb.h"
#include "core/inifile.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "library/libraryprocess.h"
#include "library/mylist.h"
#include "library/myoutline.h"
#include "library/ui/frmlibrary.h"
#include "library/ui/librarycommands.h"
#include "library/ui/librarymenus.h"
#include "support/dialoganswers.h"
#include "support/librarywindow.h"
#include "support/testcatalog.h"
#include "support/transferbytes.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace LibraryCommand;

namespace {

// The record of a wizard stored by storeWizard, as the export writes it.
TransferFields exported(const QByteArray &path, const QByteArray &name, const QByteArray &text)
{
    // Leaves the remaining fields of TransferFields at their defaults, so a test that needs one
    // more sets it on the returned record, as importPublishesFavourites does with addIn32.
    TransferFields record;
    record.path = path;
    record.name = name;
    record.text = text;
    return record;
}

// What a file dialog showed, and the file chosen in it.
struct FileDialogSeen
{
    QString title;
    QStringList filters;
    // Read before a file is chosen, so it holds the dialog's own suggestion and not the test's
    // answer.
    QString proposed;
    // False also when no file dialog was seen, so a check for an open dialog needs a second one,
    // such as on the title, to prove that a dialog came up.
    bool save = false;
};

} // namespace

// Drives the real library window through clicks and its File menu, with scripted answers standing
// in for the user. A test prepares the answers first, then triggers the command, and afterwards
// compares the recorded dialogs and messages, the files written and the window's state.
class tst_FrmLibraryTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs init and cleanup around each data row too, so rows share neither catalog,
    // messages nor files.
    void init();
    void cleanup();

    void exportOfTheSelectedFolder();
    void fileThatIsThere_data();
    void fileThatIsThere();
    void exportOfListedWizards();
    void refusedWithoutASelection_data();
    void refusedWithoutASelection();
    void importRebuildsTheOutline();
    void filtersOfTheFileDialog_data();
    void filtersOfTheFileDialog();
    void importPublishesFavourites();
    void cancelledFileDialogDoesNothing_data();
    void cancelledFileDialogDoesNothing();

private:
    frmLibrary *openWindow();
    void clickOutline(const QString &name);
    void clickList(int row, Qt::KeyboardModifiers modifiers = {});
    // Opens the File menu, as the user does before choosing its Export or Import.
    void chooseFromFileMenu(int command);
    // Answers the next file dialog with `path` (empty: Cancel), recording what it showed.
    std::unique_ptr<DialogAnswers> answerFileDialog(const QString &path, FileDialogSeen &seen);
    QString filePath(const QString &name) const { return m_files->filePath(name); }

    std::unique_ptr<TestCatalog> m_catalog;
    std::unique_ptr<ScriptedMessages> m_messages;
    // A QPointer turns null when the window is deleted, so cleanup never holds a dangling pointer.
    QPointer<frmLibrary> m_window;
    std::unique_ptr<QTemporaryDir> m_files;
    // IDs given by the catalog when init stores the folders; they stay usable when outline rows
    // move.
    qint32 m_forms = 0;
    qint32 m_target = 0;
};

void tst_FrmLibraryTransfer::initTestCase()
{
    // A native dialog would have no Qt child widgets, and the tests find and operate the file
    // dialog through those. The attribute has to be set before the first dialog is created.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void tst_FrmLibraryTransfer::init()
{
    m_catalog = std::make_unique<TestCatalog>();
    QVERIFY(m_catalog->isValid());
    // Must precede the opening of a window, so that the window works on this test's catalog.
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, m_catalog->path());
    // Root: Readme; Forms: About box, Dialog; Target, empty.
    m_forms = storeFolder(RootFolderID, u"Forms"_s);
    m_target = storeFolder(RootFolderID, u"Target"_s);
    QVERIFY(storeWizard(RootFolderID, u"Readme"_s, u"read me"_s));
    QVERIFY(storeWizard(m_forms, u"About box"_s, u"about"_s));
    QVERIFY(storeWizard(m_forms, u"Dialog"_s, u"dialog"_s));
    saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, int(m_forms));
    m_messages = std::make_unique<ScriptedMessages>();
    // cleanup leaves the previous directory alone; it is removed here, once the new one has been
    // created and takes its place.
    m_files = std::make_unique<QTemporaryDir>();
    // This state is shared by the whole process, so it is put back to its defaults to keep one
    // test's values, such as CommandRunning, out of the next.
    libraryProcess() = LibraryProcess();
}

void tst_FrmLibraryTransfer::cleanup()
{
    // The windows go first, while the catalog and the scripted messages they may still use exist.
    closeLibraryWindows(m_window);
    m_messages.reset();
    m_catalog.reset();
}

frmLibrary *tst_FrmLibraryTransfer::openWindow()
{
    return openLibraryWindow(m_window);
}

void tst_FrmLibraryTransfer::clickOutline(const QString &name)
{
    const int row = outlineRowNamed(*m_window, name);
    // A failure here returns from this helper only, not from the test that called it; the message
    // names the row that was not found.
    QVERIFY2(row >= 0, qPrintable(name));
    const QModelIndex index = m_window->outlineModel().indexOfRow(row);
    QTreeView *view = m_window->outline();
    // An item view takes its mouse events on the viewport, and visualRect is given in the
    // viewport's coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void tst_FrmLibraryTransfer::clickList(int row, Qt::KeyboardModifiers modifiers)
{
    clickListRow(*m_window, row, modifiers);
}

void tst_FrmLibraryTransfer::chooseFromFileMenu(int command)
{
    QMenu *menu = m_window->menus().menu(LibraryMenus::File);
    // popup returns at once, unlike exec, so the test can wait for the menu, hide it again and go
    // on.
    menu->popup(m_window->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    // The command runs inside this call, file dialog and messages included, which is why the
    // answers must be in place before and the results can be read right after.
    m_window->menus().item(command)->trigger();
}

std::unique_ptr<DialogAnswers> tst_FrmLibraryTransfer::answerFileDialog(const QString &path,
                                                                        FileDialogSeen &seen)
{
    // The path is copied but `seen` is held by reference, so it must outlive the returned object.
    // Callers declare it first, which makes it the last of the two to be destroyed.
    return std::make_unique<DialogAnswers>([path, &seen](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        // Another kind of dialog is neither recorded nor given a file.
        if (!files)
            return;
        seen.title = files->windowTitle();
        seen.filters = files->nameFilters();
        seen.proposed = shownFile(dialog);
        seen.save = files->acceptMode() == QFileDialog::AcceptSave;
        if (!path.isEmpty())
            chooseFile(dialog, path);
    });
}

void tst_FrmLibraryTransfer::exportOfTheSelectedFolder()
{
    QVERIFY(openWindow());
    clickOutline(u"Forms"_s);
    // The file does not exist yet, so no question comes up and the only message is the one that
    // reports the count.
    const QString file = filePath(u"forms.kvw"_s);
    FileDialogSeen seen;
    const auto answers = answerFileDialog(file, seen);
    chooseFromFileMenu(Export);
    QCOMPARE(seen.title, u"Export File"_s);
    QCOMPARE(seen.filters, (QStringList{u"Quorvane Tesselo 97 (*.kvw)"_s, u"All Files(*)"_s}));
    QVERIFY(seen.save);
    // The records carry the folder's name with a closing backslash as their path, in contrast to
    // the export from the list, where the path is empty.
    QCOMPARE(fileBytes(file), transferFile({exported("Forms\\", "About box", "about"),
                                            exported("Forms\\", "Dialog", "dialog")}));
    QCOMPARE(m_messages->asked.size(), 1);
    QCOMPARE(m_messages->asked.at(0).text, u"Export complete. Number of wizards exported: 2"_s);
    QCOMPARE(getSetting(appKey(), u"ImportExport"_s, u"FileName"_s, QString()), file);

    // The next question proposes the file chosen last.
    FileDialogSeen next;
    // The empty path cancels this second dialog; only its proposal matters.
    const auto cancel = answerFileDialog(QString(), next);
    chooseFromFileMenu(Export);
    QCOMPARE(next.proposed, file);
}

void tst_FrmLibraryTransfer::fileThatIsThere_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("after"); // "replaced", "appended" or "kept"
    QTest::newRow("replace") << int(MessageResponse::Replace) << u"replaced"_s;
    QTest::newRow("append") << int(MessageResponse::Append) << u"appended"_s;
    QTest::newRow("cancel") << int(MessageResponse::Cancel) << u"kept"_s;
}

void tst_FrmLibraryTransfer::fileThatIsThere()
{
    QFETCH(int, answer);
    QFETCH(QString, after);
    const QString file = filePath(u"there.kvw"_s);
    // The old record differs from the exported ones, so the three outcomes give three different
    // files.
    const QByteArray before = transferFile({exported(QByteArray(), "Old", "old")});
    QVERIFY(writeFileBytes(file, before));
    QVERIFY(openWindow());
    clickOutline(u"Forms"_s);
    FileDialogSeen seen;
    const auto answers = answerFileDialog(file, seen);
    m_messages->answers = {answer};
    chooseFromFileMenu(Export);
    // Only the first message is examined, so the test does not depend on whether others follow it.
    QVERIFY(!m_messages->asked.isEmpty());
    QCOMPARE(m_messages->asked.at(0).text, u"File already exists. Would you like to overwrite "
                                           "this file or append to it."_s);
    QCOMPARE(m_messages->asked.at(0).buttons,
             MessageButtons::ReplaceAppendCancel | MessageButtons::DefaultButton3);
    // The bytes that an export of Forms to a new file gives.
    const QByteArray forms = transferFile(
        {exported("Forms\\", "About box", "about"), exported("Forms\\", "Dialog", "dialog")});
    // Appending keeps the old bytes untouched and adds the new export without its first four
    // bytes: the size becomes that of the old file plus that of the new one less 4. Cancel leaves
    // the file byte for byte as it was.
    if (after == u"replaced"_s)
        QCOMPARE(fileBytes(file), forms);
    else if (after == u"appended"_s)
        QCOMPARE(fileBytes(file), before + forms.mid(4));
    else
        QCOMPARE(fileBytes(file), before);
}

void tst_FrmLibraryTransfer::exportOfListedWizards()
{
    QVERIFY(openWindow());
    clickOutline(u"Forms"_s);
    // Fixes the order of the rows, so that 0 and 1 below are known to be About box and Dialog.
    QCOMPARE(m_window->listModel().names(), (QStringList{u"About box"_s, u"Dialog"_s}));
    // Selected from the bottom up, Ctrl adding the second row to the first. The file must still
    // list About box first, which shows that the order of the rows counts and not that of the
    // clicks.
    clickList(1);
    clickList(0, Qt::ControlModifier);
    const QString file = filePath(u"list.kvw"_s);
    FileDialogSeen seen;
    const auto answers = answerFileDialog(file, seen);
    chooseFromFileMenu(Export);
    // From top to bottom, without a path.
    QCOMPARE(fileBytes(file), transferFile({exported(QByteArray(), "About box", "about"),
                                            exported(QByteArray(), "Dialog", "dialog")}));
    QCOMPARE(m_messages->asked.size(), 1);
    QCOMPARE(m_messages->asked.at(0).text, u"Export complete. Number of wizards exported: 2"_s);
}

void tst_FrmLibraryTransfer::refusedWithoutASelection_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("export from the list") << int(Export);
    QTest::newRow("import from the list") << int(Import);
}

void tst_FrmLibraryTransfer::refusedWithoutASelection()
{
    QFETCH(int, command);
    QVERIFY(openWindow());
    clickOutline(u"Forms"_s);
    // The click makes the list the pane in use; clearing the selection afterwards leaves it in use
    // with nothing selected. Without the click the folder chosen in the outline could serve the
    // command.
    clickList(0);
    m_window->list()->selectionModel()->clearSelection();
    FileDialogSeen seen;
    // Stands ready for a dialog that must not appear. If one did, it would be recorded in `shown`
    // and the check below would fail.
    const auto answers = answerFileDialog(filePath(u"never.kvw"_s), seen);
    chooseFromFileMenu(command);
    QVERIFY(answers->shown.isEmpty());
    QCOMPARE(m_messages->asked.size(), 1);
    QCOMPARE(m_messages->asked.at(0).text,
             command == Export ? u"You must select either a folder or a group of files to export."_s
                               : u"You must select a folder to receive the import files."_s);
    QVERIFY(!QFile::exists(filePath(u"never.kvw"_s)));
}

void tst_FrmLibraryTransfer::importRebuildsTheOutline()
{
    const QString file = filePath(u"import.kvw"_s);
    // Fresh needs a folder New that Target lacks, which brings up the question; Top has no path
    // and goes straight into Target.
    QVERIFY(writeFileBytes(file, transferFile({exported("New\\", "Fresh", "fresh"),
                                               exported(QByteArray(), "Top", "top")})));
    QVERIFY(openWindow());
    clickOutline(u"Target"_s);
    FileDialogSeen seen;
    const auto answers = answerFileDialog(file, seen);
    m_messages->answers = {MessageResponse::Yes};
    // These start out false and are set only while a message is up, so they also fail the test if
    // the question never comes.
    bool barShown = false;
    bool commandRunning = false;
    QString status;
    // The question interrupts the import halfway, which gives the test a moment to look at the
    // progress bar, the running flag and the status line.
    m_messages->whileShown = [&](const ScriptedMessages::Asked &) {
        const auto *bar = m_window->findChild<QProgressBar *>(u"transferProgress"_s);
        // A maximum of 0 together with a minimum of 0 would be Qt's busy indicator, so this asks
        // for a bar with a real range.
        barShown = bar && bar->isVisible() && bar->maximum() > 0;
        commandRunning = libraryProcess().CommandRunning;
        status = m_window->statusBar()->text();
    };
    chooseFromFileMenu(Import);
    QCOMPARE(seen.title, u"Import File"_s);
    QVERIFY(!seen.save);
    QCOMPARE(m_messages->asked.size(), 1);
    QCOMPARE(m_messages->asked.at(0).text, u"Folder ' Catalog \\ Target \\ New' does not exist. "
                                           "Do you want to create it?"_s);
    QVERIFY(barShown);
    QVERIFY(commandRunning);
    QCOMPARE(status, u"Importing Fresh"_s);
    // The bar must be gone from the window's children, not just hidden.
    QVERIFY(!m_window->findChild<QProgressBar *>(u"transferProgress"_s));
    // The outline shows the new folder, has the focus, and the list its folder's wizards.
    QCOMPARE(m_window->WhoOwnsFocus, qint16(1));
    const MyOutline &outline = m_window->outlineModel();
    // The row is looked up by folder ID after the import, since rebuilding the outline may change
    // the rows.
    QVERIFY(outline.hasChildren(outline.indexOfRow(outline.findFolderRow(m_target))));
    // Fresh is absent because it lies in New, one level below the folder shown.
    QCOMPARE(m_window->listModel().names(), QStringList{u"Top"_s});
}

void tst_FrmLibraryTransfer::filtersOfTheFileDialog_data()
{
    // The folder holds forms.kvw, notes.txt and README.
    QTest::addColumn<QString>("filter");
    // Given in the order of QStringList::sort, which is case-sensitive: README precedes forms.kvw
    // because 'R' sorts before 'f'.
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("transfer files")
        << u"Quorvane Tesselo 97 (*.kvw)"_s << QStringList{u"forms.kvw"_s};
    QTest::newRow("all files, names without a dot too")
        << u"All Files(*)"_s << QStringList{u"README"_s, u"forms.kvw"_s, u"notes.txt"_s};
}

void tst_FrmLibraryTransfer::filtersOfTheFileDialog()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    // The content is arbitrary, as the test looks only at the names listed and chooses no file.
    for (const QString &name : {u"forms.kvw"_s, u"notes.txt"_s, u"README"_s})
        QVERIFY(writeFileBytes(filePath(name), "x"));
    // The remembered file leads the dialog to the test's own folder, whose files the expected
    // lists name.
    saveSetting(appKey(), u"ImportExport"_s, u"FileName"_s, filePath(u"forms.kvw"_s));
    QVERIFY(openWindow());
    clickOutline(u"Target"_s);
    QStringList listed;
    // Has its own handler because it must switch the filter and read the list while the dialog is
    // open, which answerFileDialog does not do.
    DialogAnswers answers([&](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        // QFileDialog's own widget gives its list view this object name.
        auto *view = dialog.findChild<QListView *>(u"listView"_s);
        if (!files || !view)
            return;
        files->selectNameFilter(filter);
        auto *model = qobject_cast<QFileSystemModel *>(view->model());
        if (!model)
            return;
        // The folder is read in the background: wait until the expected names are there, or
        // until the wait gives up and the comparison below shows what was listed.
        const auto names = [&] {
            // Built afresh at each poll, with the root index read again, since the model fills and
            // filters while the wait goes on.
            QStringList found;
            const QModelIndex folder = view->rootIndex();
            for (int row = 0; row < model->rowCount(folder); ++row)
                found.append(model->fileName(model->index(row, 0, folder)));
            // Makes the comparison independent of the order in which the dialog sorts its files.
            found.sort();
            return found;
        };
        (void)QTest::qWaitFor([&] { return names() == shown; });
        listed = names();
    });
    chooseFromFileMenu(Import);
    // Shows that the dialog came up exactly once; if the handler returned early, `listed` is still
    // empty and the next check fails.
    QCOMPARE(answers.shown, QStringList{u"QFileDialog"_s});
    QCOMPARE(listed, shown);
}

void tst_FrmLibraryTransfer::importPublishesFavourites()
{
    const QString file = filePath(u"favourite.kvw"_s);
    // With an empty path the record goes straight into Target, so no folder has to be created and
    // no message is expected.
    TransferFields favourite = exported(QByteArray(), "Fav", "fav");
    favourite.addIn32 = "1";
    QVERIFY(writeFileBytes(file, transferFile({favourite})));
    QVERIFY(openWindow());
    clickOutline(u"Target"_s);
    FileDialogSeen seen;
    const auto answers = answerFileDialog(file, seen);
    chooseFromFileMenu(Import);
    QVERIFY(m_messages->asked.isEmpty());
    // The add-in finds the imported favourite while the window is still open.
    QStringList lines;
    for (const auto &[key, value] : IniFile::readSection(settingsFile(appKey()), u"AddIn32"_s))
        lines.append(key + u'=' + value);
    // The order of the lines counts as well. The folder is written with a leading space and no
    // spaces around the backslash, unlike in the question about a missing folder.
    QCOMPARE(lines, (QStringList{u"Wizard1=Fav"_s, u"Folder1= Catalog\\Target"_s, u"Count=1"_s}));
}

void tst_FrmLibraryTransfer::cancelledFileDialogDoesNothing_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("export") << int(Export);
    QTest::newRow("import") << int(Import);
}

void tst_FrmLibraryTransfer::cancelledFileDialogDoesNothing()
{
    QFETCH(int, command);
    QVERIFY(openWindow());
    clickOutline(u"Forms"_s);
    // Taken after the window is open and the folder clicked, so any difference later comes from
    // the command.
    const QStringList before = m_catalog->dump();
    FileDialogSeen seen;
    const auto answers = answerFileDialog(QString(), seen);
    chooseFromFileMenu(command);
    // Proves that the command got as far as the dialog, so that the unchanged catalog is due to
    // Cancel and not to an earlier refusal.
    QCOMPARE(answers->shown, QStringList{u"QFileDialog"_s});
    QVERIFY(m_messages->asked.isEmpty());
    QCOMPARE(m_catalog->dump(), before);
    // No file may be left behind, not even an empty one; this test puts none there itself.
    QVERIFY(QDir(m_files->path()).isEmpty());
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_FrmLibraryTransfer)
#include "tst_frmlibrarytransfer.moc"
