#pragma once

#include "core/messagebox.h"
#include "core/treeclass.h"
#include "core/wizardrecord.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>

// Points the settings store at a private folder for the lifetime of the object.
class PrivateConfigHome
{
public:
    PrivateConfigHome();
    ~PrivateConfigHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

// A new, empty catalog in a private temporary folder, with the catalog layer pointed at it
// and the settings store kept in a private folder. Each test case gets its own.
class TestCatalog
{
public:
    TestCatalog();
    ~TestCatalog();

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // The rows of a query as text, each row's columns joined by "|", run on a connection of
    // its own (outside the catalog layer).
    QStringList rows(const QString &sql) const;
    QString value(const QString &sql) const;
    // Every row of every table, for "nothing changed" checks.
    QStringList dump() const;

private:
    PrivateConfigHome m_config;
    QTemporaryDir m_dir;
    QString m_path;
    bool m_valid = false;
};

// Takes the catalog file at `path` away while no connection holds it: "deleted", or
// "replaced" by a file that is no catalog. False, with a warning, when it cannot.
bool spoilCatalogFile(const QString &path, const QString &how);

// Creates the folder `name` below `parent` in the catalog the layer works on and returns its
// key; 0, with a warning, when it cannot be created.
qint32 storeFolder(qint32 parent, const QString &name);

// Adds a bare wizard row (no text) with the key `id` to `folder`; returns `id`, or 0 with a
// warning when the row cannot be added.
qint32 storeWizardRow(qint32 folder, qint32 id, const QString &name);

// Adds folder rows with the keys given (ID, ParentID, Name) in one transaction, without the
// checks of DBCreateFolder; false, with a warning, when they cannot be added.
bool storeFolderRows(const QList<TreeClass> &folders);

// A bare wizard row with a description, for storeWizardRows.
struct WizardRow
{
    qint32 id;
    qint32 folder;
    QString name;
    std::optional<QString> description; // none: Null
};
// Adds bare wizard rows in one transaction; false, with a warning, when they cannot be added.
bool storeWizardRows(const QList<WizardRow> &wizards);

// Saves `wizard` as a new wizard of its TreeID; returns its key, or 0 with a warning when it
// cannot be saved.
qint32 storeWizardRecord(WizardRecord wizard);

// Saves a wizard with its text (CR LF line breaks) and the delimiters < and > into `folder`;
// returns its key, or 0 with a warning when it cannot be saved.
qint32 storeWizard(qint32 folder, const QString &name, const QString &text, qint16 addIn32 = 0);

// The same with usage notes.
qint32 storeNotedWizard(qint32 folder, const QString &name, const QString &text,
                        const QString &notes);

// Answers ShowMessage from a list of responses and records what was asked.
class ScriptedMessages : public MessagePresenter
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    QList<int> answers;
    struct Asked
    {
        QString text;
        int buttons;
        QString title;
    };
    QList<Asked> asked;
    // Runs while a message is shown, as the window's own event loop would.
    std::function<void(const Asked &)> whileShown;

    int present(const QString &text, int buttons, const QString &title) override;

    // The text of every message asked, in order.
    QStringList texts() const;
};

// main() of a test that is also its own child process: started with `childFlag` first, it
// runs `child` on the other arguments instead of the tests.
template<typename Test>
int testMainWithChild(int argc, char **argv, const QString &childFlag,
                      const std::function<int(const QStringList &)> &child)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args.at(1) == childFlag)
        return child(args.mid(2));
    Test test;
    return QTest::qExec(&test, argc, argv);
}
