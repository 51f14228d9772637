/*
 * Loads and saves a wizard as one row of Wizard plus numbered rows of WizardDetail that hold its
 * text in pieces. Saving first settles which key to write, then gathers its statements in the list
 * from dbStatementList and runs them with one DBExecute call. WizardLoad and WizardSave also
 * record the wizard's folder as the current one. A declined replacement returns false like a
 * failure, but with cancelled set and errorText empty.
 */
#include "wizardrecord.h"

#include "appinit.h"
#include "catalogdb.h"
#include "messagebox.h"
#include "mousepointer.h"
#include "settings.h"
#include "sqldatabase.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The current folder follows the last wizard loaded or saved. Of the many loads and saves of
// one login (a copy of a folder, say) only the last one's folder is written.
void rememberCurrentFolder(qint32 treeId)
{
    // treeId is captured by value, since the write may happen after this function has returned.
    dbAfterLogout(u"Directory/TreeID"_s,
                  [treeId] { saveSetting(appKey(), u"Directory"_s, u"TreeID"_s, qint64(treeId)); });
}

// Rounds up: 32768 characters make one piece and 32769 make two. An empty text makes none, so such
// a wizard has no WizardDetail rows.
int pieceCount(const QString &text)
{
    return int((text.size() + WizardPieceLength - 1) / WizardPieceLength);
}

bool loadRows(WizardRecord &wizard, QString &errorText)
{
    SqlDatabase *db = dbConnection();
    DbError error;
    Recordset row;
    if (!db->openRecordset(u"Select * from Wizard where wzd_id = %1"_s.arg(wizard.ID), row,
                           error)) {
        errorText = u"Error occurred in WizardLoad: "_s + error.description;
        return false;
    }
    if (row.eof()) {
        errorText = u"Wizard not found."_s;
        return false;
    }
    wizard.Name = DBFieldText(row.collect(u"wzd_name"_s));
    wizard.Description = DBFieldText(row.collect(u"wzd_desc"_s));
    wizard.Help = DBFieldText(row.collect(u"wzd_help"_s));
    wizard.LeftDelimiter = DBFieldText(row.collect(u"wzd_delim_left"_s));
    wizard.RightDelimiter = DBFieldText(row.collect(u"wzd_delim_right"_s));
    wizard.AddIn16 = qint16(row.collect(u"wzd_addin16"_s).toInt());
    wizard.AddIn32 = qint16(row.collect(u"wzd_addin32"_s).toInt());
    wizard.TreeID = qint32(row.collect(u"tree_id"_s).toLongLong());

    Recordset pieces;
    if (!db->openRecordset(u"Select wzd_id,wzd_dtl_seq,wzd_dtl_macro from WizardDetail where "
                           "wzd_id = %1 order by wzd_id, wzd_dtl_seq"_s.arg(wizard.ID),
                           pieces, error)) {
        errorText = u"Error occurred in WizardLoad: "_s + error.description;
        return false;
    }
    // The query's order puts the pieces in sequence, so appending them restores the text; field 2
    // is wzd_dtl_macro, the third column selected.
    QString text;
    for (; !pieces.eof(); pieces.moveNext())
        text += DBFieldText(pieces.field(2));
    wizard.Text = text;
    return true;
}

// True when the wizard's row is still there; another program may have deleted it since it
// was loaded.
bool rowExists(qint32 id, QString &errorText, bool &exists)
{
    // A false return means that the query failed, not that the row is missing; `exists` is set
    // only when true is returned.
    QString count;
    if (!DBFetch(u"Select count(*) from Wizard where wzd_id = "_s + QString::number(id), errorText,
                 count))
        return false;
    exists = count.toLongLong() > 0;
    return true;
}

bool saveWizard(WizardRecord &wizard, qint32 existingId, bool &cancelled, QString &errorText,
                int *errorNumber)
{
    // With existingId 0, a loaded record is saved as a new wizard: clearing Exists sends it to the
    // insert below under a fresh key, and its old row stays as it is.
    if (existingId == 0 && wizard.Exists)
        wizard.Exists = false;
    // A key equal to the record's own skips the question. After Yes the record takes over
    // existingId, so the update and the delete below work on the rows of the wizard being
    // replaced.
    if (existingId > 0 && existingId != wizard.ID) {
        const int answer = ShowMessage(u"Wizard  '"_s + wizard.Name
                                           + u"' already exists in the target folder, do you "
                                             "want to replace it?"_s,
                                       MessageButtons::YesNoCancel | MessageButtons::DefaultButton3,
                                       u"Wizard Save"_s);
        // No and Cancel are treated alike: either ends the save before the database is touched.
        if (answer != MessageResponse::Yes) {
            cancelled = true;
            errorText.clear();
            return false;
        }
        wizard.Exists = true;
        wizard.ID = existingId;
    }

    const DBLoginScope login; // one open file for the key draw and the statements
    if (!login.ok(errorText))
        return false;

    bool rowThere = false;
    // An update of a row that has gone would match nothing while the pieces were still inserted,
    // so the row's presence decides between update and insert.
    if (wizard.Exists && !rowExists(wizard.ID, errorText, rowThere))
        return false;

    const int n = pieceCount(wizard.Text);
    StatementList &statements = dbStatementList();
    statements.reset();
    if (wizard.Exists && rowThere) {
        const QStringList assignments = {
            u" wzd_name = "_s + DBQuote(wizard.Name),
            u" wzd_desc = "_s + DBQuote(wizard.Description),
            u" wzd_dtl_count = "_s + QString::number(n),
            u" wzd_delim_left = "_s + DBQuote(wizard.LeftDelimiter),
            u" wzd_delim_right = "_s + DBQuote(wizard.RightDelimiter),
            u" wzd_addin16 = "_s + QString::number(wizard.AddIn16),
            u" wzd_addin32 = "_s + QString::number(wizard.AddIn32),
            u" tree_id = "_s + QString::number(wizard.TreeID),
        };
        statements.add(u"Update Wizard  set"_s + assignments.join(u',') + u" where wzd_ID = "_s
                       + QString::number(wizard.ID));
        // The old pieces all go first, since the inserts below number from 1 again and the new
        // text may need fewer of them.
        statements.add(u"Delete from WizardDetail where wzd_id = "_s + QString::number(wizard.ID));
    } else {
        // A wizard whose row has gone meanwhile is written anew under its own key.
        qint32 id = wizard.ID;
        if (!wizard.Exists && !DBGetNewID(id, u"Wizard"_s, u"wzd_id"_s, errorText))
            return false;
        wizard.ID = id;
        const QStringList values = {
            QString::number(wizard.ID),
            QString::number(wizard.TreeID),
            DBQuote(wizard.Name),
            DBQuote(wizard.Description),
            QString::number(n),
            QString::number(wizard.AddIn16),
            QString::number(wizard.AddIn32),
            DBQuote(wizard.LeftDelimiter),
            DBQuote(wizard.RightDelimiter),
        };
        statements.add(u"Insert into Wizard (wzd_id, tree_id, wzd_name, wzd_desc, "
                       "wzd_dtl_count,wzd_addin16, wzd_addin32,  wzd_delim_left, "
                       "wzd_delim_right)"_s
                       + u" values ("_s + values.join(u',') + u')');
    }
    // Neither branch above writes wzd_help. For a new wizard this update has to follow the insert,
    // or it would find no row.
    statements.add(u"Update Wizard  set"_s + u" wzd_help = "_s + DBQuote(wizard.Help)
                   + u" where wzd_ID = "_s + QString::number(wizard.ID));
    for (int i = 1; i <= n; ++i) {
        // A text of 40000 characters has n = 2: piece 1 takes 32768 from position 0, piece 2 the
        // remaining 7232 from position 32768.
        const QString piece
            = wizard.Text.mid(qsizetype(i - 1) * WizardPieceLength, WizardPieceLength);
        statements.add(u"Insert into WizardDetail (wzd_id, wzd_dtl_seq, wzd_dtl_macro) values ("_s
                       + QString::number(wizard.ID) + u',' + QString::number(i) + u','
                       + wizardPieceLiteral(piece) + u')');
    }

    int number = 0;
    if (!DBExecute(statements, errorText, &number)) {
        // The duplicate key gets a message of its own, and the number lets a caller tell it from
        // other failures without reading the text.
        if (number == DbError::DuplicateKey)
            errorText = u"Wizard name already exists in target folder."_s;
        if (errorNumber)
            *errorNumber = number;
        return false;
    }
    // Reached only once the statements have succeeded, so a failed save leaves the current folder
    // and the Changed flag as they were.
    rememberCurrentFolder(wizard.TreeID);
    wizard.Exists = true;
    wizard.Changed = false;
    return true;
}

} // namespace

QString wizardPieceLiteral(const QString &piece)
{
    return u'\'' + encodeStoredText(piece) + u'\'';
}

bool readWizard(WizardRecord &wizard, QString &errorText)
{
    // Held until the function returns, so that both queries of loadRows run within one login.
    const DBLoginScope login;
    if (!login.ok()) {
        errorText = u"Error occurred in WizardLoad: "_s + login.error();
        return false;
    }
    // The rows go into a copy, so that a load failing halfway leaves the caller's record
    // untouched. The copy starts from `wizard` because loadRows takes the key from its ID.
    WizardRecord loaded = wizard;
    if (!loadRows(loaded, errorText))
        return false;
    loaded.Exists = true;
    loaded.Changed = false;
    wizard = loaded;
    return true;
}

bool WizardLoad(WizardRecord &wizard, QString &errorText)
{
    if (!readWizard(wizard, errorText))
        return false;
    rememberCurrentFolder(wizard.TreeID);
    return true;
}

bool WizardSave(WizardRecord &wizard, qint32 existingId, bool &cancelled, QString &errorText,
                int *errorNumber)
{
    HourglassGuard hourglass;
    cancelled = false;
    try {
        return saveWizard(wizard, existingId, cancelled, errorText, errorNumber);
    } catch (const std::exception &e) {
        // An exception brings no database error number, so the caller gets 0.
        errorText = u"Error saving wizard: "_s + QString::fromLocal8Bit(e.what());
        if (errorNumber)
            *errorNumber = 0;
        return false;
    }
}

bool DBWizardName(QString &errorText, QString &name, qint32 wizardId)
{
    return DBFetch(u"Select wzd_name from Wizard where wzd_id = "_s + QString::number(wizardId),
                   errorText, name);
}
