// The suite's file questions on real file dialogs (the widget dialog, on the offscreen
// platform): where they start, what they list, and that they leave replacing a file to the
// caller.

#include "core/appinit.h"
#include "core/settings.h"
#include "core/ui/filedialogs.h"
#include "support/dialoganswers.h"
#include "support/testcatalog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A private settings store whose user folders name a documents folder of the test's own.
class PrivateHome
{
public:
    // Writes the user-dirs.dirs file from which the desktop's documents folder is looked up, in
    // the format name="path". The folder is made first, so that a dialog can really open there.
    PrivateHome()
    {
        QDir(m_dir.path()).mkpath(u"Documents"_s);
        QFile dirs(m_config.path() + u"/user-dirs.dirs"_s);
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOCUMENTS_DIR=\"" + documents().toUtf8() + "\"\n");
    }
    QString documents() const { return m_dir.filePath(u"Documents"_s); }
    // A folder beside the documents, made on first use.
    QString folder(const QString &name) const
    {
        // mkpath also succeeds for a folder that is already there, so tests may call this again
        // just to get the path.
        QDir(m_dir.path()).mkpath(name);
        return m_dir.filePath(name);
    }

private:
    // Both folders have to exist before the constructor body runs, which writes into one and names
    // the other.
    PrivateConfigHome m_config;
    QTemporaryDir m_dir;
};

// The two purposes share a section and differ in the key, so each remembers a last file of its
// own.
const FilePurpose Saving{u"FileDialogs"_s, u"TestSaving"_s};
const FilePurpose Printing{u"FileDialogs"_s, u"TestPrinting"_s};

// The text filter comes first and is the one a dialog starts with; the filter for all files has to
// be selected.
FileQuestion question(const FilePurpose &purpose, const QString &proposed = QString())
{
    return FileQuestion{u"Save As"_s, {u"Text (*.txt)"_s, allFilesFilter()}, proposed, purpose};
}

// Leaves a file of one byte, replacing whatever it held before.
void touch(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("x");
}

// The files a file dialog lists in its folder, once it has read it.
QStringList listedFiles(QFileDialog &dialog)
{
    // Reads the model inside Qt's own dialog. The model fills in the background, so right after
    // opening the list can be empty and callers have to retry.
    auto *model = dialog.findChild<QFileSystemModel *>();
    const QModelIndex folder = model->index(dialog.directory().absolutePath());
    QStringList names;
    for (int row = 0; row < model->rowCount(folder); ++row) {
        const QModelIndex item = model->index(row, 0, folder);
        if (!model->isDir(item))
            names.append(model->fileName(item));
    }
    // Sorted, so that the result does not depend on the order of the rows in the model.
    names.sort();
    return names;
}

} // namespace

class tst_FileDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set before the first dialog opens: a native dialog would offer neither the widgets nor the
    // file model that these tests reach into.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void nextQuestionStartsWhereTheLastEnded();
    void proposedName_data();
    void proposedName();
    void replacingIsLeftToTheCaller();
    void allFilesListsFilesWithoutAnExtension();
};

void tst_FileDialogs::nextQuestionStartsWhereTheLastEnded()
{
    PrivateHome home;
    const QString saved = home.folder(u"Saved"_s) + u"/out.txt"_s;
    QStringList folders;
    // Runs for each dialog shown. The starting folder is noted before a file is chosen, because
    // choosing one in Saved can move the dialog there.
    DialogAnswers answers([&](QDialog &dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(&dialog))
            folders.append(files->directory().absolutePath());
        chooseFile(dialog, saved);
    });
    QCOMPARE(askFileName(nullptr, question(Saving)), saved);
    QCOMPARE(askFileName(nullptr, question(Saving)), saved);
    // Asked for the other purpose, the dialog must not follow the choices made for the first one.
    QCOMPARE(askFileName(nullptr, question(Printing)), saved);
    // Nothing chosen yet: the documents; then the folder of the last choice, per purpose.
    QCOMPARE(folders, QStringList({home.documents(), home.folder(u"Saved"_s), home.documents()}));
    // The setting holds the full path of the file and not just its folder.
    QCOMPARE(getSetting(appKey(), Saving.section, Saving.key, QString()), saved);
}

void tst_FileDialogs::proposedName_data()
{
    // %1 is the folder that holds Documents, Saved and Other; Gone is not there.
    QTest::addColumn<QString>("lastUsed");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("folder");

    QTest::newRow("a bare name goes into the last folder")
        << u"%1/Saved/last.txt"_s << u"Form1.bas"_s << u"Saved"_s;
    QTest::newRow("a bare name, nothing used yet") << QString() << u"Form1.bas"_s << u"Documents"_s;
    QTest::newRow("a path keeps its folder")
        << u"%1/Saved/last.txt"_s << u"%1/Other/Form1.bas"_s << u"Other"_s;
    // A proposed folder that is gone falls back to that of the last file, and if that is gone too,
    // as in the next row, to the documents; the file name is kept each time.
    QTest::newRow("a path into a folder that is gone")
        << u"%1/Saved/last.txt"_s << u"%1/Gone/Form1.bas"_s << u"Saved"_s;
    QTest::newRow("the last folder is gone")
        << u"%1/Gone/last.txt"_s << u"Form1.bas"_s << u"Documents"_s;
}

void tst_FileDialogs::proposedName()
{
    QFETCH(QString, lastUsed);
    QFETCH(QString, proposed);
    QFETCH(QString, folder);
    PrivateHome home;
    // The parent of Documents stands in for %1 in the table, since the temporary folder has a new
    // path in each run.
    const QString base = QFileInfo(home.documents()).path();
    home.folder(u"Saved"_s);
    home.folder(u"Other"_s);
    // An empty entry writes no setting, which is the state before anything was chosen.
    if (!lastUsed.isEmpty())
        saveSetting(appKey(), Saving.section, Saving.key, QString(lastUsed).replace(u"%1"_s, base));
    QString selected;
    DialogAnswers answers([&](QDialog &dialog) {
        // The proposed file is read while the dialog is still open; rejecting it then makes
        // askFileName return an empty string.
        selected = shownFile(dialog);
        dialog.reject();
    });
    QCOMPARE(askFileName(nullptr, question(Saving, proposed.replace(u"%1"_s, base))), QString());
    QCOMPARE(selected, base + u'/' + folder + u"/Form1.bas"_s);
}

void tst_FileDialogs::replacingIsLeftToTheCaller()
{
    PrivateHome home;
    const QString existing = home.folder(u"Saved"_s) + u"/out.txt"_s;
    // The file has to exist, or there would be nothing for the dialog to ask about.
    touch(existing);
    DialogAnswers answers([&](QDialog &dialog) { chooseFile(dialog, existing); });
    QCOMPARE(askFileName(nullptr, question(Saving)), existing);
    QCOMPARE(answers.shown, QStringList{u"QFileDialog"_s}); // and no question of its own
}

void tst_FileDialogs::allFilesListsFilesWithoutAnExtension()
{
    PrivateHome home;
    const QString folder = home.folder(u"Saved"_s);
    touch(folder + u"/README"_s);
    touch(folder + u"/notes.txt"_s);
    // A remembered file makes the dialog open in Saved, where the two files are.
    saveSetting(appKey(), Saving.section, Saving.key, folder + u"/notes.txt"_s);
    QStringList byText;
    QStringList byAll;
    DialogAnswers answers([&](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        if (!files)
            return;
        // Waits for the background listing before taking it. README has no extension, so the text
        // filter hides it and only notes.txt is expected.
        QTRY_VERIFY(!listedFiles(*files).isEmpty());
        byText = listedFiles(*files);
        files->selectNameFilter(allFilesFilter());
        // Changing the filter takes effect with a delay as well, so this waits until both files
        // are listed.
        QTRY_COMPARE(listedFiles(*files).size(), 2);
        byAll = listedFiles(*files);
        dialog.reject();
    });
    askFileName(nullptr, question(Saving));
    QCOMPARE(byText, QStringList{u"notes.txt"_s});
    QCOMPARE(byAll, QStringList({u"README"_s, u"notes.txt"_s}));
}

QTEST_MAIN(tst_FileDialogs)
#include "tst_filedialogs.moc"
