/*
 * Gives a test a private catalog and settings folder, fills the catalog with folders and wizards,
 * and reads it back as text. The store functions go through the catalog layer, which TestCatalog's
 * constructor points at the new file, while rows() opens that file itself. Failed database work
 * shows as a warning with a 0, false or empty result and does not end the test. ScriptedMessages
 * and PrivateConfigHome change process-wide state for as long as they live.
 */
#include "testcatalog.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/catalogschema.h"
#include "core/sqldatabase.h"
#include "core/wizardrecord.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

// The member m_config is declared first, so XDG_CONFIG_HOME already names the private folder when
// this body runs.
TestCatalog::TestCatalog()
{
    m_path = m_dir.filePath(u"KVRN97.MDB"_s);
    QString error;
    m_valid = m_dir.isValid() && catalogCreate(m_path, error);
    if (!m_valid)
        qWarning("TestCatalog: %s", qPrintable(error));
    dbReset();
    DBInit(error);
    dbSetDatabaseName(m_path);
}

TestCatalog::~TestCatalog()
{
    // Runs before the members are destroyed, so the layer is reset while the catalog's folder
    // still exists.
    dbReset();
}

bool spoilCatalogFile(const QString &path, const QString &how)
{
    // SQLite keeps these side files next to the database. They are often absent, so the result of
    // removing them is ignored.
    for (const QString &suffix : {u"-wal"_s, u"-shm"_s})
        QFile::remove(path + suffix);
    bool ok = QFile::remove(path);
    if (ok && how != u"deleted") {
        QFile file(path);
        ok = file.open(QIODevice::WriteOnly)
             && file.write("Quarterly figures, not a catalog\n") > 0;
    }
    if (!ok)
        qWarning("spoilCatalogFile: %s could not be %s", qPrintable(path), qPrintable(how));
    return ok;
}

QStringList TestCatalog::rows(const QString &sql) const
{
    DbError error;
    auto db = SqlDatabase::open(m_path, error);
    Recordset rs;
    if (!db || !db->openRecordset(sql, rs, error)) {
        qWarning("TestCatalog::rows: %s", qPrintable(error.description));
        return {};
    }
    QStringList result;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList columns;
        // A database null becomes "<null>", which keeps it apart from an empty text: a row of 5,
        // null and A reads "5|<null>|A".
        for (int c = 0; c < rs.columnCount(); ++c)
            columns.append(rs.field(c).isNull() ? u"<null>"_s : rs.field(c).toString());
        result.append(columns.join(u'|'));
    }
    return result;
}

QString TestCatalog::value(const QString &sql) const
{
    const QStringList r = rows(sql);
    // A first row of "7|Main" gives "7". No rows give a null string, but a null column gives
    // "<null>".
    return r.isEmpty() ? QString() : r.first().section(u'|', 0, 0);
}

QStringList TestCatalog::dump() const
{
    QStringList all;
    for (const QString &table : {u"Tree"_s, u"Wizard"_s, u"WizardDetail"_s, u"CodeBlock"_s}) {
        all.append(u"--"_s + table);
        // SQL promises no row order by itself, so the rows are sorted by their first two columns
        // to make two dumps comparable.
        all += rows(u"select * from "_s + table + u" order by 1, 2"_s);
    }
    return all;
}

qint32 storeFolder(qint32 parent, const QString &name)
{
    TreeClass folder;
    folder.ParentID = parent;
    folder.Name = name;
    QString error;
    if (!DBCreateFolder(error, folder)) {
        qWarning("DBCreateFolder: %s", qPrintable(error));
        return 0;
    }
    return folder.ID;
}

qint32 storeWizardRow(qint32 folder, qint32 id, const QString &name)
{
    StatementList statements;
    // The name is filled in last, so a "%1" inside it is not taken for a placeholder.
    statements.add(u"Insert into Wizard (wzd_id, tree_id, wzd_name) values (%1, %2, %3)"_s.arg(id)
                       .arg(folder)
                       .arg(DBQuote(name)));
    QString error;
    if (!DBExecute(statements, error)) {
        qWarning("DBExecute: %s", qPrintable(error));
        return 0;
    }
    return id;
}

namespace {

bool executeAll(StatementList &statements, const char *what)
{
    QString error;
    if (!DBExecute(statements, error)) {
        qWarning("%s: %s", what, qPrintable(error));
        return false;
    }
    return true;
}

} // namespace

bool storeFolderRows(const QList<TreeClass> &folders)
{
    StatementList statements;
    // The name is appended after the arg() calls, so percent signs in it stay as they are.
    for (const TreeClass &folder : folders)
        statements.add(u"Insert into Tree (tree_id, tree_parent_id, tree_name) values (%1, %2, "_s
                           .arg(folder.ID)
                           .arg(folder.ParentID)
                       + DBQuote(folder.Name) + u')');
    return executeAll(statements, "storeFolderRows");
}

bool storeWizardRows(const QList<WizardRow> &wizards)
{
    StatementList statements;
    // A missing description is written as the bare word Null, without DBQuote, so the column holds
    // a database null and not a text.
    for (const WizardRow &w : wizards)
        statements.add(
            u"Insert into Wizard (wzd_id, tree_id, wzd_name, wzd_desc) values (%1, %2, "_s.arg(w.id)
                .arg(w.folder)
            + DBQuote(w.name) + u", "_s + (w.description ? DBQuote(*w.description) : u"Null"_s)
            + u')');
    return executeAll(statements, "storeWizardRows");
}

// The record is taken by value, so the caller's copy does not receive the new key; it comes back
// only as the result.
qint32 storeWizardRecord(WizardRecord wizard)
{
    bool cancelled = false;
    QString error;
    if (!WizardSave(wizard, 0, cancelled, error)) {
        qWarning("WizardSave: %s", qPrintable(error));
        return 0;
    }
    return wizard.ID;
}

namespace {

WizardRecord plainWizard(qint32 folder, const QString &name, const QString &text)
{
    WizardRecord wizard;
    wizard.TreeID = folder;
    wizard.Name = name;
    wizard.Text = text;
    wizard.LeftDelimiter = u"<"_s;
    wizard.RightDelimiter = u">"_s;
    return wizard;
}

} // namespace

qint32 storeWizard(qint32 folder, const QString &name, const QString &text, qint16 addIn32)
{
    WizardRecord wizard = plainWizard(folder, name, text);
    wizard.AddIn32 = addIn32;
    return storeWizardRecord(wizard);
}

qint32 storeNotedWizard(qint32 folder, const QString &name, const QString &text,
                        const QString &notes)
{
    WizardRecord wizard = plainWizard(folder, name, text);
    wizard.Help = notes;
    return storeWizardRecord(wizard);
}

ScriptedMessages::ScriptedMessages()
{
    setMessagePresenter(this);
}

ScriptedMessages::~ScriptedMessages()
{
    // Clears the presenter and does not bring back an earlier one, so two of these objects should
    // not overlap.
    setMessagePresenter(nullptr);
}

QStringList ScriptedMessages::texts() const
{
    QStringList texts;
    for (const Asked &message : asked)
        texts.append(message.text);
    return texts;
}

int ScriptedMessages::present(const QString &text, int buttons, const QString &title)
{
    // Recorded before the callback runs, so the callback finds the message in the list. It can
    // also still add an answer, because the answers are read afterwards.
    asked.append({text, buttons, title});
    if (whileShown)
        whileShown(asked.last());
    // Answers are used up in order: with two in the list, the third message gets the default
    // response for its buttons.
    return answers.isEmpty() ? messageDefaultResponse(buttons) : answers.takeFirst();
}

PrivateConfigHome::PrivateConfigHome()
{
    // qgetenv returns an empty value for an unset variable too, so this flag decides whether the
    // destructor restores the variable or removes it.
    m_hadPrevious = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
}

PrivateConfigHome::~PrivateConfigHome()
{
    if (m_hadPrevious)
        qputenv("XDG_CONFIG_HOME", m_previous);
    else
        qunsetenv("XDG_CONFIG_HOME");
}
