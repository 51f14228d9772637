/*
 * Deletes folders and single wizards from a small fixed catalog and checks the result, the
 * question asked, the status texts and the rows left. Each data row gives folders and wizards by
 * name; the test builds the catalog, turns names into keys through the hashes of Sample, makes the
 * call and reads the tables back with SQL. TestCatalog has to be constructed before Sample, whose
 * constructor stores rows at once. Both tests also require that no wizard piece is left without
 * its wizard and that the login depth is back at 0.
 */
#include "core/catalogdb.h"
#include "core/catalogdelete.h"
#include "core/catalogfolders.h"
#include "core/messagebox.h"
#include "core/wizardrecord.h"
#include "support/testcatalog.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Returns the key that WizardSave left in the record. A failed save only logs a warning and the
// test goes on, so the failure then shows in the later row comparisons.
qint32 storeWizardIn(qint32 folder, const QString &name)
{
    WizardRecord w;
    w.TreeID = folder;
    w.Name = name;
    w.Text = name.repeated(WizardPieceLength); // more than one piece
    bool cancelled = false;
    QString error;
    if (!WizardSave(w, 0, cancelled, error))
        qWarning("WizardSave: %s", qPrintable(error));
    return w.ID;
}

// Forms (A, B) > Dialogs (C) > Deep (empty), and Other (D) beside Forms.
struct Sample
{
    // Parents are stored before their subfolders, because each call reads the parent's key from
    // the hash; a name not yet there would give key 0.
    Sample()
    {
        folders[u"Forms"_s] = storeFolder(RootFolderID, u"Forms"_s);
        folders[u"Dialogs"_s] = storeFolder(folders[u"Forms"_s], u"Dialogs"_s);
        folders[u"Deep"_s] = storeFolder(folders[u"Dialogs"_s], u"Deep"_s);
        folders[u"Other"_s] = storeFolder(RootFolderID, u"Other"_s);
        wizards[u"A"_s] = storeWizardIn(folders[u"Forms"_s], u"A"_s);
        wizards[u"B"_s] = storeWizardIn(folders[u"Forms"_s], u"B"_s);
        wizards[u"C"_s] = storeWizardIn(folders[u"Dialogs"_s], u"C"_s);
        wizards[u"D"_s] = storeWizardIn(folders[u"Other"_s], u"D"_s);
    }
    // Name to key. deleteWizard relies on value() giving 0 for a name that is not in the hash.
    QHash<QString, qint32> folders;
    QHash<QString, qint32> wizards;
};

// Leaves out the root row (key -1) and sorts by name, so expected lists do not depend on the order
// of storing.
QStringList folderNames(const TestCatalog &catalog)
{
    return catalog.rows(u"select tree_name from Tree where tree_id <> -1 order by 1"_s);
}

QStringList wizardNames(const TestCatalog &catalog)
{
    return catalog.rows(u"select wzd_name from Wizard order by 1"_s);
}

// Every piece belongs to a wizard that is still there.
QString orphanPieces(const TestCatalog &catalog)
{
    return catalog.value(u"select count(*) from WizardDetail "
                         "where wzd_id not in (select wzd_id from Wizard)"_s);
}

} // namespace

class tst_CatalogDelete : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deleteNode_data();
    void deleteNode();
    void deleteWizard_data();
    void deleteWizard();
};

void tst_CatalogDelete::deleteNode_data()
{
    QTest::addColumn<QString>("folder");
    // 0 means that no answer is scripted.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<bool>("deleted");
    // In the order in which the callback receives them.
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QStringList>("foldersLeft");
    QTest::addColumn<QStringList>("wizardsLeft");

    const QStringList all = {u"Deep"_s, u"Dialogs"_s, u"Forms"_s, u"Other"_s};
    const QStringList everyWizard = {u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    QTest::newRow("an empty folder goes without a question")
        << u"Deep"_s << 0 << QString() << true << QStringList()
        << QStringList{u"Dialogs"_s, u"Forms"_s, u"Other"_s} << everyWizard;
    QTest::newRow("a folder with one wizard goes without a question")
        << u"Other"_s << 0 << QString() << true << QStringList{u"Deleting D"_s}
        << QStringList{u"Deep"_s, u"Dialogs"_s, u"Forms"_s} << QStringList{u"A"_s, u"B"_s, u"C"_s};
    // The count includes the folder itself: Dialogs and Deep make 2 folders, and C is the 1
    // wizard.
    QTest::newRow("a subfolder counts, Yes")
        << u"Dialogs"_s << int(MessageResponse::Yes)
        << u"2 folders and 1 wizard will be deleted by this action. Continue?"_s << true
        << QStringList{u"Deleting C"_s} << QStringList{u"Forms"_s, u"Other"_s}
        << QStringList{u"A"_s, u"B"_s, u"D"_s};
    // "Deleting C" is expected although the answer is No, so a status text does not prove that a
    // wizard went; only the rows left do.
    QTest::newRow("a subfolder counts, No")
        << u"Dialogs"_s << int(MessageResponse::No)
        << u"2 folders and 1 wizard will be deleted by this action. Continue?"_s << false
        << QStringList{u"Deleting C"_s} << all << everyWizard;
    // The wizards of subfolders come before the folder's own: C from Dialogs, then A and B from
    // Forms.
    QTest::newRow("the whole tree below a folder, Yes")
        << u"Forms"_s << int(MessageResponse::Yes)
        << u"3 folders and 3 wizards will be deleted by this action. Continue?"_s << true
        << QStringList{u"Deleting C"_s, u"Deleting A"_s, u"Deleting B"_s} << QStringList{u"Other"_s}
        << QStringList{u"D"_s};
    // With no answer scripted the outcome must be a refusal. This fits DefaultButton3, the third
    // of Yes, No and Cancel.
    QTest::newRow("the whole tree below a folder, the default Cancel")
        << u"Forms"_s << 0 << u"3 folders and 3 wizards will be deleted by this action. Continue?"_s
        << false << QStringList{u"Deleting C"_s, u"Deleting A"_s, u"Deleting B"_s} << all
        << everyWizard;
}

void tst_CatalogDelete::deleteNode()
{
    QFETCH(QString, folder);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, deleted);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, foldersLeft);
    QFETCH(QStringList, wizardsLeft);
    TestCatalog catalog;
    const Sample sample;
    ScriptedMessages messages;
    if (answer != 0)
        messages.answers = {answer};
    QStringList shown;

    QString error;
    // Starts as true so that the rows with a deletion prove that the call clears it.
    bool declined = true;
    QCOMPARE(DBDeleteNode(sample.folders.value(folder), error, declined,
                          [&shown](const QString &status) { shown.append(status); }),
             deleted);
    // A refusal is not an error: the text stays empty for it too, and only declined tells the
    // caller why nothing was deleted.
    QCOMPARE(error, QString());
    QCOMPARE(declined, !deleted);
    QCOMPARE(shown, statuses);
    // One question at most covers the whole subtree; subfolders do not ask again.
    QCOMPARE(messages.asked.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty()) {
        QCOMPARE(messages.asked.first().text, question);
        QCOMPARE(messages.asked.first().title, u"Confirm Delete"_s);
        QCOMPARE(messages.asked.first().buttons,
                 MessageButtons::YesNoCancel | MessageButtons::DefaultButton3);
    }
    QCOMPARE(folderNames(catalog), foldersLeft);
    QCOMPARE(wizardNames(catalog), wizardsLeft);
    QCOMPARE(orphanPieces(catalog), u"0"_s);
    // Logins and logouts must balance on the refused path as well.
    QCOMPARE(dbLoginDepth(), 0);
}

void tst_CatalogDelete::deleteWizard_data()
{
    QTest::addColumn<QString>("wizard"); // deleted by its key
    QTest::addColumn<QString>("folder"); // else by folder and name
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("wizardsLeft");

    QTest::newRow("by key") << u"C"_s << QString() << QString() << true
                            << QStringList{u"A"_s, u"B"_s, u"D"_s};
    QTest::newRow("by folder and name")
        << QString() << u"Forms"_s << u"B"_s << true << QStringList{u"A"_s, u"C"_s, u"D"_s};
    // C exists, but in Dialogs, so the search must be held to the given folder.
    QTest::newRow("a name the folder does not hold") << QString() << u"Forms"_s << u"C"_s << false
                                                     << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    // Pasted unescaped into a quoted SQL string, this name would end the string and make the
    // condition true for every wizard. Here it must simply match nothing.
    QTest::newRow("a name that would break the statement")
        << QString() << u"Forms"_s << u"A' or 1=1 --"_s << false
        << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
}

void tst_CatalogDelete::deleteWizard()
{
    QFETCH(QString, wizard);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, deleted);
    QFETCH(QStringList, wizardsLeft);
    TestCatalog catalog;
    const Sample sample;

    QString error;
    // Names left empty in the data row become key 0. "by key" thus passes C's key with folder 0,
    // and the other rows pass wizard key 0 with a folder and a name.
    QCOMPARE(DeleteWizard(error, sample.wizards.value(wizard), sample.folders.value(folder), name),
             deleted);
    // Unlike a declined folder deletion, a wizard that is not found must leave an error text.
    QCOMPARE(error.isEmpty(), deleted);
    QCOMPARE(wizardNames(catalog), wizardsLeft);
    QCOMPARE(orphanPieces(catalog), u"0"_s);
    QCOMPARE(folderNames(catalog).size(), 4);
    QCOMPARE(dbLoginDepth(), 0);
}

QTEST_GUILESS_MAIN(tst_CatalogDelete)
#include "tst_catalogdelete.moc"
