/*
 * Starts copies of its own program that write to one catalog at the same time, then checks that
 * nothing was lost or mixed up. Called with --worker, main runs work(), which creates a folder,
 * saves wizards into it and loads each back; otherwise it runs the test, which starts the workers,
 * waits for them, counts the rows and reloads a sample.
 */
#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/wizardrecord.h"
#include "support/testcatalog.h"

#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int Workers = 4;
constexpr int WizardsPerWorker = 200;

QString wizardText(const QString &name)
{
    // The name is in each of the 40 lines, so a text mixed with another wizard's fails the
    // comparison.
    return (u"<PROMPT> FB,Value,\"Value for "_s + name + u"?\",\"x\"\r\n"_s).repeated(40);
}

// Child process: saves `count` wizards into its own folder of the catalog at `path`, loading
// each back. Every failure is reported on standard error and counted in the exit code.
int work(const QString &path, const QString &prefix, int count)
{
    dbReset();
    QString error;
    DBInit(error);
    // Set last, so that the reset and DBInit cannot replace the given path.
    dbSetDatabaseName(path);
    TreeClass folder;
    folder.ParentID = RootFolderID;
    folder.Name = prefix;
    if (!DBCreateFolder(error, folder)) {
        fprintf(stderr, "%s: folder: %s\n", qPrintable(prefix), qPrintable(error));
        return 1;
    }
    int failures = 0;
    for (int i = 1; i <= count; ++i) {
        WizardRecord w;
        w.TreeID = folder.ID;
        w.Name = prefix + QString::number(i);
        w.Text = wizardText(w.Name);
        bool cancelled = false;
        if (!WizardSave(w, 0, cancelled, error)) {
            fprintf(stderr, "%s: save: %s\n", qPrintable(w.Name), qPrintable(error));
            ++failures;
            // Without a saved record there is nothing to load back.
            continue;
        }
        WizardRecord back;
        back.ID = w.ID;
        if (!WizardLoad(back, error) || back.Text != w.Text || back.Name != w.Name) {
            fprintf(stderr, "%s: load: %s\n", qPrintable(w.Name), qPrintable(error));
            ++failures;
        }
    }
    // Capped because Unix keeps only 8 bits of an exit code: 256 failures would otherwise read as
    // 0.
    return qMin(failures, 100);
}

} // namespace

class tst_Concurrency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void processesShareOneCatalog();
};

void tst_Concurrency::processesShareOneCatalog()
{
    TestCatalog catalog;
    QList<QProcess *> workers;
    for (int w = 0; w < Workers; ++w) {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // All workers are started before the first wait, so that their writes can overlap.
        p->start(QCoreApplication::applicationFilePath(),
                 {u"--worker"_s, catalog.path(), u"Worker%1-"_s.arg(w),
                  QString::number(WizardsPerWorker)});
        workers.append(p);
    }
    for (QProcess *p : workers) {
        QVERIFY(p->waitForFinished(300000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    QCOMPARE(catalog.value(u"select count(*) from Wizard"_s).toInt(), Workers * WizardsPerWorker);
    // One folder for each worker, and the root's row.
    QCOMPARE(catalog.value(u"select count(*) from Tree"_s).toInt(), Workers + 1);
    QCOMPARE(catalog.value(u"pragma integrity_check"_s), u"ok"_s);
    for (int w = 0; w < Workers; ++w) {
        // Reads back numbers 1, 38, 75, 112, 149 and 186 of each worker.
        for (int i = 1; i <= WizardsPerWorker; i += 37) {
            qint32 id = 0;
            QString error;
            const QString name = u"Worker%1-%2"_s.arg(w).arg(i);
            // The folder's name is the whole prefix, dash included, which gives paths like
            // Worker0-\Worker0-38.
            QVERIFY2(WizardResolve(u"Worker%1-\\"_s.arg(w) + name, id, error), qPrintable(error));
            WizardRecord back;
            back.ID = id;
            QVERIFY(WizardLoad(back, error));
            QCOMPARE(back.Text, wizardText(name));
        }
    }
}

int main(int argc, char **argv)
{
    return testMainWithChild<tst_Concurrency>(argc, argv, u"--worker"_s, [](const QStringList &a) {
        // Expects path, prefix and count after the flag; any other number of arguments ends with
        // exit code 2.
        return a.size() == 3 ? work(a.at(0), a.at(1), a.at(2).toInt()) : 2;
    });
}

#include "tst_concurrency.moc"
