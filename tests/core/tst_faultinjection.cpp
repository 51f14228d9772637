/*
 * Runs each catalog operation again and again, failing its first statement, then its second, until
 * it gets through, and checks that every failure leaves the catalog unchanged. An operation is a
 * pair of functions: one attempts the change and the other examines the catalog after success. The
 * test builds a starting catalog, dumps it, and compares that dump after each failed attempt. The
 * fault counter, login depth and statement list are shared state, so the counter is armed just
 * before an attempt and disarmed before anything else uses the database.
 */
#include "core/catalogdb.h"
#include "core/catalogdelete.h"
#include "core/catalogfolders.h"
#include "core/codeblock.h"
#include "core/sqldatabase.h"
#include "core/wizardrecord.h"
#include "support/testcatalog.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Text of a given length, with a recognisable pattern that shows misplaced pieces.
QString patterned(qsizetype length, int shift = 0)
{
    QString text;
    text.reserve(length);
    // The letters run from a to w and repeat every 23 characters. A shift of 7 starts at h, so
    // texts made with different shifts differ from the first character.
    for (qsizetype i = 0; i < length; ++i)
        text.append(QChar(u'a' + int((i + shift) % 23)));
    return text;
}

WizardRecord sample(const QString &name, qint32 folderId, const QString &text)
{
    WizardRecord w;
    w.TreeID = folderId;
    w.Name = name;
    w.Description = u"A sample"_s;
    w.Help = u"Run it."_s;
    w.Text = text;
    w.LeftDelimiter = u"<"_s;
    w.RightDelimiter = u">"_s;
    return w;
}

// What the catalog holds before an operation, made with the seam off: two folders, a wizard of
// two pieces and a code block, so that a stray write or delete shows in the dump.
struct Starting
{
    qint32 folderId = 0;    // "Forms"
    qint32 subfolderId = 0; // "Forms\Dialogs"
    WizardRecord wizard;    // "Forms\Dialogs\Existing", as loaded
};

bool makeStarting(Starting &start)
{
    start.folderId = storeFolder(RootFolderID, u"Forms"_s);
    // The second folder is tried only when the first has a key, so the one test for 0 below covers
    // both failures.
    start.subfolderId = start.folderId ? storeFolder(start.folderId, u"Dialogs"_s) : 0;
    if (start.subfolderId == 0)
        return false;
    WizardRecord w = sample(u"Existing"_s, start.subfolderId, patterned(40000));
    bool cancelled = false;
    QString error;
    if (!WizardSave(w, 0, cancelled, error)) {
        qWarning("WizardSave: %s", qPrintable(error));
        return false;
    }
    if (!codeBlockAdd({u"Header"_s, QString(), u"' header\r\n"_s, false}, error)) {
        qWarning("codeBlockAdd: %s", qPrintable(error));
        return false;
    }
    // The record is read back instead of keeping `w`, so that later saves start from what a load
    // gives. Only the key is needed for that.
    start.wizard.ID = w.ID;
    if (!WizardLoad(start.wizard, error)) {
        qWarning("WizardLoad: %s", qPrintable(error));
        return false;
    }
    return true;
}

// One catalog operation for the fault loop. `attempt` runs with the seam armed and must run
// no statement but the operation's own; it works on copies of `start`, so that every attempt
// begins from the same input. `check` runs after the successful attempt with the seam off.
struct FaultOperation
{
    // Returns true only for a completed change. `createdId` carries the key of the record to
    // `check`, or 0 where `check` has no use for it.
    std::function<bool(const Starting &start, qint32 &createdId, QString &error)> attempt;
    // Returns nothing because a failing QCOMPARE or QVERIFY leaves its function with a plain
    // return.
    std::function<void(const Starting &start, qint32 createdId, const TestCatalog &catalog)> check;
};

FaultOperation saveNewWizard()
{
    // Five characters short of three full pieces, so the last piece is partly filled and the count
    // must round up to 3. The text is static so that both lambdas can use it without a capture.
    static const QString text = patterned(3 * WizardPieceLength - 5, 7);
    return {[](const Starting &start, qint32 &createdId, QString &error) {
                WizardRecord w = sample(u"New"_s, start.subfolderId, text);
                bool cancelled = false;
                const bool ok = WizardSave(w, 0, cancelled, error);
                createdId = w.ID;
                return ok && !cancelled;
            },
            [](const Starting &start, qint32 createdId, const TestCatalog &catalog) {
                // Each row comes back as one string with its fields joined by a bar, here name,
                // folder key and piece count.
                QCOMPARE(catalog.rows(u"select wzd_name, tree_id, wzd_dtl_count from Wizard "
                                      "where wzd_id = %1"_s.arg(createdId)),
                         QStringList({u"New|%1|3"_s.arg(start.subfolderId)}));
                WizardRecord back;
                back.ID = createdId;
                QString error;
                QVERIFY2(WizardLoad(back, error), qPrintable(error));
                QVERIFY(back.Text == text);
                // The starting wizard and the new one make 2. A row left over from a failed
                // attempt would raise the count.
                QCOMPARE(catalog.value(u"select count(*) from Wizard"_s), u"2"_s);
            }};
}

FaultOperation saveExistingWizard()
{
    // Two full pieces and 100 characters more need three pieces. The shift differs from that of
    // the starting text, so an old piece left in place shows in the comparison.
    static const QString text = patterned(2 * WizardPieceLength + 100, 11);
    return {[](const Starting &start, qint32 &createdId, QString &error) {
                // The copy keeps `start` as it was loaded. Without it, the second attempt would
                // begin with the name and text set by the first.
                WizardRecord w = start.wizard;
                w.Name = u"Renamed"_s;
                w.Text = text;
                w.Changed = true;
                bool cancelled = false;
                const bool ok = WizardSave(w, w.ID, cancelled, error);
                createdId = w.ID;
                return ok && !cancelled;
            },
            [](const Starting &start, qint32 createdId, const TestCatalog &catalog) {
                // Saving under the existing key must update that record, not create another.
                QCOMPARE(createdId, start.wizard.ID);
                QCOMPARE(catalog.rows(u"select wzd_id, wzd_name, wzd_dtl_count from Wizard"_s),
                         QStringList({u"%1|Renamed|3"_s.arg(start.wizard.ID)}));
                // The sequence numbers of the whole table are read, so old pieces that were not
                // removed would appear here as extra rows.
                QCOMPARE(catalog.rows(u"select wzd_dtl_seq from WizardDetail order by 1"_s),
                         QStringList({u"1"_s, u"2"_s, u"3"_s}));
                WizardRecord back;
                back.ID = start.wizard.ID;
                QString error;
                QVERIFY2(WizardLoad(back, error), qPrintable(error));
                QVERIFY(back.Text == text);
                QCOMPARE(back.Help, start.wizard.Help);
            }};
}

FaultOperation createFolder()
{
    return {[](const Starting &start, qint32 &createdId, QString &error) {
                TreeClass folder;
                folder.ParentID = start.subfolderId;
                folder.Name = u"Wizards"_s;
                const bool ok = DBCreateFolder(error, folder);
                createdId = folder.ID;
                return ok;
            },
            [](const Starting &start, qint32 createdId, const TestCatalog &catalog) {
                QCOMPARE(catalog.rows(u"select tree_parent_id, tree_name from Tree "
                                      "where tree_id = %1"_s.arg(createdId)),
                         QStringList({u"%1|Wizards"_s.arg(start.subfolderId)}));
                // The root, Forms, Dialogs and the new folder make 4.
                QCOMPARE(catalog.value(u"select count(*) from Tree"_s), u"4"_s);
            }};
}

FaultOperation addCodeBlock()
{
    return {
        [](const Starting &, qint32 &createdId, QString &error) {
            createdId = 0;
            // The default text has blanks at both ends, and `check` expects them to be stored
            // untrimmed.
            return codeBlockAdd({u"Footer"_s, u"Footer text?"_s, u"  ' footer  "_s, true}, error);
        },
        [](const Starting &, qint32, const TestCatalog &catalog) {
            QCOMPARE(catalog.rows(u"select code_prompt, code_default, code_allow_ovr "
                                  "from CodeBlock where code_name = 'Footer'"_s),
                     QStringList({u"Footer text?|  ' footer  |1"_s}));
            QCOMPARE(catalog.value(u"select count(*) from CodeBlock"_s), u"2"_s);
        }};
}

FaultOperation deleteFolder()
{
    return {[](const Starting &start, qint32 &createdId, QString &error) {
                createdId = 0;
                // Created anew for each attempt, so that every attempt finds its own Yes waiting
                // and none runs out of answers.
                ScriptedMessages messages; // two folders and a wizard go: confirmed
                messages.answers = {MessageResponse::Yes};
                bool declined = false;
                return DBDeleteNode(start.folderId, error, declined) && !declined;
            },
            [](const Starting &, qint32, const TestCatalog &catalog) {
                // Deleting Forms must take Dialogs with it and leave the root alone.
                QCOMPARE(catalog.rows(u"select tree_id from Tree"_s),
                         QStringList({QString::number(RootFolderID)}));
                QCOMPARE(catalog.value(u"select count(*) from Wizard"_s), u"0"_s);
                QCOMPARE(catalog.value(u"select count(*) from WizardDetail"_s), u"0"_s);
                // The code block belongs to no folder, so it must outlast the deletion.
                QCOMPARE(catalog.value(u"select count(*) from CodeBlock"_s), u"1"_s);
            }};
}

FaultOperation deleteWizard()
{
    return {[](const Starting &start, qint32 &createdId, QString &error) {
                createdId = 0;
                // With 0 for the key, the wizard is found by its folder and name.
                return DeleteWizard(error, 0, start.subfolderId, start.wizard.Name);
            },
            [](const Starting &, qint32, const TestCatalog &catalog) {
                QCOMPARE(catalog.value(u"select count(*) from Wizard"_s), u"0"_s);
                QCOMPARE(catalog.value(u"select count(*) from WizardDetail"_s), u"0"_s);
                // Root, Forms and Dialogs remain: deleting a wizard does not touch its folder.
                QCOMPARE(catalog.value(u"select count(*) from Tree"_s), u"3"_s);
            }};
}

} // namespace

// QTest::addColumn and QFETCH carry values as QVariant, which needs the type declared to the
// meta-type system.
Q_DECLARE_METATYPE(FaultOperation)

class tst_FaultInjection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failEachStatement_data();
    void failEachStatement();
};

void tst_FaultInjection::failEachStatement_data()
{
    QTest::addColumn<FaultOperation>("operation");

    QTest::newRow("save a new wizard") << saveNewWizard();
    QTest::newRow("save an existing wizard renamed, in several pieces") << saveExistingWizard();
    QTest::newRow("create a folder") << createFolder();
    QTest::newRow("add a code block") << addCodeBlock();
    QTest::newRow("delete a folder with a subfolder and a wizard") << deleteFolder();
    QTest::newRow("delete a wizard by its folder and name") << deleteWizard();
}

void tst_FaultInjection::failEachStatement()
{
    // Fail the first statement of the operation, then the second, and so on until the
    // operation runs to its end: each failed attempt reports the error it met and leaves the
    // catalog as it was.
    QFETCH(FaultOperation, operation);
    TestCatalog catalog;
    QVERIFY(catalog.isValid());
    Starting start;
    QVERIFY(makeStarting(start));
    // Taken after the starting records exist and before any fault is armed; each failed attempt is
    // measured against this dump.
    const QStringList before = catalog.dump();

    constexpr int MaxStatements = 200; // far more than any of the operations runs
    int failures = 0;
    bool succeeded = false;
    qint32 createdId = 0;
    for (int n = 1; n <= MaxStatements && !succeeded; ++n) {
        QString error;
        // The count starts here, so nothing else may use the database between this line and the
        // attempt. For an operation of three statements, n = 1, 2 and 3 fail, and n = 4 succeeds
        // with the fault still pending.
        sqlFailNthStatement(n);
        succeeded = operation.attempt(start, createdId, error);
        // An operation that succeeds has run fewer than n statements: none of them failed.
        QVERIFY2(!succeeded || sqlFailurePending(),
                 "the operation succeeded over a failed statement");
        // Disarmed before the checks, because the dump runs statements of its own and would
        // otherwise meet the pending fault.
        sqlFailNthStatement(0);
        const QByteArray where = "failing statement " + QByteArray::number(n);
        // Every login made by the operation must be matched by a logout on the failure path too,
        // or the next attempt would start one level deep.
        QVERIFY2(dbLoginDepth() == 0, where.constData());
        // The shared statement list must be back to a single empty entry; statements left in it
        // could be run by the next attempt.
        QVERIFY2(dbStatementList().count() == 1 && dbStatementList().at(1).isEmpty(),
                 where.constData());
        if (succeeded)
            break;
        ++failures;
        QVERIFY2(!error.isEmpty(), where.constData());
        // The message must be that of the injected fault, not of some later error that hid it,
        // such as one from the clean-up.
        QVERIFY2(error.contains(u"disk I/O error (injected)"_s),
                 (where + ": " + error.toUtf8()).constData());
        QCOMPARE(catalog.dump(), before);
    }
    QVERIFY2(succeeded, "the operation never ran to its end");
    // Guards against a loop that proves nothing: if the first attempt succeeded, no failure path
    // was tried.
    QVERIFY2(failures > 0, "no statement of the operation was failed");

    const QStringList after = catalog.dump();
    // Shows that the dump does notice this operation; otherwise the equal dumps after each failure
    // would mean nothing.
    QVERIFY(after != before);
    operation.check(start, createdId, catalog);
    QCOMPARE(catalog.value(u"pragma integrity_check"_s), u"ok"_s);
}

QTEST_GUILESS_MAIN(tst_FaultInjection)
#include "tst_faultinjection.moc"
