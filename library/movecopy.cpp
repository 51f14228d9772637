/*
 * Moves or copies a folder or the selected wizards into another folder, in the catalog and then on
 * screen. The two public functions open the login, run the matching worker, refresh the list and
 * show any refusal. A worker first checks the request, then asks the user, and only then changes
 * the catalog; for folders, OutlineRebuild afterwards brings the outline into line. The error text
 * is the shared channel: filled means refused or failed, empty means done or declined by the user.
 */
#include "movecopy.h"

#include "catalogcopy.h"
#include "libraryclipboard.h"
#include "libraryprocess.h"
#include "librarywindow.h"
#include "myoutline.h"

#include "core/catalogdb.h"
#include "core/catalogdelete.h"
#include "core/catalogfolders.h"
#include "core/dberror.h"
#include "core/messagebox.h"
#include "core/wizardrecord.h"

using namespace Qt::StringLiterals;

namespace {

const QString LineBreak = u"\r\n"_s;

// The third button, Cancel, is the default, and No counts like Cancel, so only an explicit Yes
// goes ahead.
bool confirmed(const QString &word, const QString &question)
{
    return ShowMessage(question, MessageButtons::YesNoCancel | MessageButtons::DefaultButton3,
                       u"Confirm "_s + word)
           == MessageResponse::Yes;
}

QString quotedPath(const MyOutline &outline, int row)
{
    return u'\'' + SpacedPath(outline.fullPath(row)) + u'\'';
}

// What a copy shows in the window's status bar as it goes.
CopyProgress statusOf(LibraryWindow &window)
{
    // The window is captured by reference, so the returned function must not outlive it.
    return [&window](const QString &status) {
        window.showStatus(status);
    };
}

// What a move or a copy of a folder does to the outline once the catalog has changed. Each
// step is one outline action; the first failure ends the rebuild with its message.
class OutlineRebuild
{
public:
    OutlineRebuild(LibraryWindow &window, QString &errorText)
        : m_window(window)
        , m_outline(window.outlineModel())
        , m_error(errorText)
    {}

    bool act(int action, qint32 argument = 0, qint32 *result = nullptr)
    {
        return m_outline.DBUpdateTree(m_window, action, m_error, argument, result);
    }

    // The folder's subfolders are read again; it shows them.
    bool reread(qint32 key)
    {
        // Revealing comes first because it supplies the row for the other two steps. Collapsing
        // before expanding drops the subfolders shown so far, so that the expansion brings in the
        // current ones.
        qint32 row = 0;
        return act(MyOutline::RevealFolder, key, &row) && act(MyOutline::CollapseNode, row)
               && act(MyOutline::ExpandNode, row);
    }

    // The subfolders of the row holding `key` go from the outline, if it shows the folder.
    bool hideBelow(qint32 key)
    {
        // The row is looked up by key at this moment, since earlier steps may have shifted it. A
        // folder that is not shown has nothing to hide and counts as success.
        const int row = m_outline.findFolderRow(key);
        return row < 0 || act(MyOutline::CollapseNode, row);
    }

private:
    LibraryWindow &m_window;
    MyOutline &m_outline;
    QString &m_error;
};

// A refusal or a failure fills `errorText`; a declined question leaves it empty.
bool moveCopyFolder(LibraryWindow &window, int operation, qint32 sourceKey, QString &errorText)
{
    MyOutline &outline = window.outlineModel();
    const QString word = operationWord(operation);
    int sourceRow = 0;
    int destinationRow = 0;
    // With key 0 the selected row is the source and newListIndex the destination. A given key
    // names the source itself, and the selected row becomes the destination.
    if (sourceKey == 0) {
        sourceRow = window.selectedOutlineRow();
        destinationRow = window.newListIndex();
    } else {
        sourceRow = outline.findFolderRow(sourceKey);
        if (sourceRow < 0) {
            qint32 row = -1;
            if (!outline.DBUpdateTree(window, MyOutline::RevealFolder, errorText, sourceKey, &row))
                return false;
            sourceRow = row;
        }
        // Read only after the reveal, which can add rows above the selection and so change its
        // number.
        destinationRow = window.selectedOutlineRow();
    }
    const int rows = outline.outlineRowCount();
    if (sourceRow < 0 || sourceRow >= rows || destinationRow < 0 || destinationRow >= rows) {
        errorText = u"You must select a folder."_s;
        return false;
    }
    sourceKey = outline.folderKey(sourceRow);
    const qint32 destinationKey = outline.folderKey(destinationRow);
    QString parentText;
    if (!DBFetch(u"Select tree_parent_id from Tree where tree_id = %1"_s.arg(sourceKey), errorText,
                 parentText))
        return false;

    if (destinationRow == sourceRow) {
        errorText = u"The destination folder is the source folder."_s;
        return false;
    }
    bool below = false;
    // The shown folders below a row follow it directly with larger indents. With the source at row
    // 3, indent 1, a destination at row 6 is below it only if rows 4, 5 and 6 all have indents
    // above 1. A destination above the source cannot be one of them.
    if (sourceRow < destinationRow) {
        below = true;
        for (int row = sourceRow + 1; row <= destinationRow && below; ++row)
            below = outline.indent(row) > outline.indent(sourceRow);
    }
    // The outline may not show every folder below the source: the catalog says for sure.
    if (!below && !folderWithin(destinationKey, sourceKey, below, errorText))
        return false;
    if (below) {
        errorText = u"The destination folder is a subfolder of the source folder."_s;
        return false;
    }
    // This holds for copying too: a folder cannot be copied into the folder it already lies in.
    if (parentText.toLongLong() == destinationKey) {
        errorText = u"The destination folder is the same as the source folder."_s;
        return false;
    }
    qint16 levels = 0;
    if (!DBSubtreeDepth(sourceKey, levels, errorText))
        return false;
    // A subtree of 3 levels going to a destination at indent 2 gives 5, which is refused only when
    // MaxFolderLevel is less than 5.
    if (levels + outline.indent(destinationRow) > MaxFolderLevel) {
        errorText = u"The resulting structure would be too deep. The maximum depth is "_s
                    + QString::number(MaxFolderLevel) + u'.';
        return false;
    }

    // Nothing has been changed up to here. Declining returns false with an empty errorText, so no
    // refusal is shown.
    if (!confirmed(word, u"Are you sure you want to "_s + word + LineBreak
                             + quotedPath(outline, sourceRow) + u" to "_s + LineBreak
                             + quotedPath(outline, destinationRow) + u'?'))
        return false;

    OutlineRebuild rebuild(window, errorText);
    if (operation == LibraryClipboard::Move) {
        StatementList &statements = dbStatementList();
        // Only the source's own row changes; the folders below it move along because they still
        // name it as their parent.
        statements.add(
            u"Update Tree set tree_parent_id = %1 where tree_id = %2"_s.arg(destinationKey)
                .arg(sourceKey));
        int number = 0;
        if (!DBExecute(statements, errorText, &number)) {
            // The database's duplicate key message is replaced by one the user can act on; other
            // failures keep their own text.
            if (number == DbError::DuplicateKey)
                errorText = u"Folder name already exists in target folder."_s;
            return false;
        }
        const qint32 parentKey = qint32(parentText.toLongLong());
        // The expansion is saved before any row goes and restored last. In between, the old parent
        // is collapsed so that the folder does not stay shown there, the destination is read
        // again, and the source is revealed in its new place. The catalog update has already run,
        // so a failing step here affects only the outline, and the clipboard keeps its contents.
        if (!rebuild.act(MyOutline::SaveExpansion, 0) || !rebuild.hideBelow(parentKey)
            || !rebuild.reread(destinationKey) || !rebuild.act(MyOutline::RevealFolder, sourceKey)
            || !rebuild.act(MyOutline::RestoreExpansion))
            return false;
        // The folder has left its old place, so the same cut must not be pasted again; a copy
        // leaves the clipboard alone and can be pasted repeatedly.
        libraryProcess().clipboard.clear();
        return true;
    }
    if (!DBCopyNode(sourceKey, destinationKey, errorText, statusOf(window)))
        return false;
    // The source stays where it was, so only the destination needs reading again.
    return rebuild.act(MyOutline::SaveExpansion, 0) && rebuild.reread(destinationKey)
           && rebuild.act(MyOutline::RestoreExpansion);
}

// The answer for one colliding wizard: No skips that wizard, Cancel ends the whole run.
enum class Replace { Yes, No, Cancel };

// `replaceAll` is both read and set: after one Yes to All, later calls return Yes without asking.
Replace askReplace(const QString &name, bool &replaceAll)
{
    if (replaceAll)
        return Replace::Yes;
    const int answer = ShowMessage(
        u"Wizard '"_s + name
            + u"' already exists in the target folder. Do you want "
              "to replace it?"_s,
        MessageButtons::YesNoYesToAllCancel | MessageButtons::DefaultButton4, u"Confirm Replace"_s);
    switch (answer) {
    case MessageResponse::YesToAll:
        replaceAll = true;
        return Replace::Yes;
    case MessageResponse::Yes:
        return Replace::Yes;
    case MessageResponse::No:
        return Replace::No;
    // Whatever is not one of the three answers above ends the run, so nothing is deleted without
    // consent.
    default:
        return Replace::Cancel;
    }
}

// One wizard into the target folder; `number` is the error number of a failure.
bool moveCopyWizard(int operation, qint32 wizardKey, qint32 destinationKey, LibraryWindow &window,
                    QString &errorText, int &number)
{
    number = 0;
    if (operation == LibraryClipboard::Move) {
        StatementList &statements = dbStatementList();
        statements.add(u"Update Wizard set tree_id = %1 where wzd_id = %2"_s.arg(destinationKey)
                           .arg(wizardKey));
        return DBExecute(statements, errorText, &number);
    }
    return copyWizard(wizardKey, destinationKey, errorText, statusOf(window), &number);
}

void moveCopyWizards(LibraryWindow &window, int operation, QString &errorText)
{
    LibraryProcess &process = libraryProcess();
    // Works on its own copy of the keys, so a change to SelectedWizardIDs during the run does not
    // disturb the loop.
    const QList<qint32> keys = process.SelectedWizardIDs;
    if (keys.isEmpty()) {
        errorText = u"No selection has been made."_s;
        return;
    }
    const MyOutline &outline = window.outlineModel();
    const int destinationRow = window.newListIndex();
    if (destinationRow < 0 || destinationRow >= outline.outlineRowCount()) {
        errorText = u"You must select a source folder."_s;
        return;
    }
    const qint32 destinationKey = outline.folderKey(destinationRow);
    QString sourceFolder;
    // The selected wizards come from a list that shows one folder, so the folder of the first one
    // stands for all.
    if (!DBFetch(u"Select tree_id from wizard where wzd_id = %1"_s.arg(keys.first()), errorText,
                 sourceFolder))
        return;
    if (sourceFolder.toLongLong() == destinationKey) {
        errorText = u"The source and destination folders are the same."_s;
        return;
    }
    const QString word = operationWord(operation);
    if (!confirmed(word, u"Are you sure you want to "_s + word + u" the selected wizards to "_s
                             + LineBreak + quotedPath(outline, destinationRow) + u'?'))
        return;

    // Declared outside the loop so that Yes to All covers the remaining wizards.
    bool replaceAll = false;
    bool cancelled = false;
    for (qsizetype i = 0; i < keys.size() && !cancelled; ++i) {
        // A wizard is tried again once after the one it collides with was deleted.
        for (bool replaced = false;;) {
            int number = 0;
            if (moveCopyWizard(operation, keys.at(i), destinationKey, window, errorText, number))
                break;
            // Only a first name collision can be resolved. Any other error, or a second collision
            // after the deletion, ends the run with its message; wizards handled before it stay in
            // the target folder.
            if (number != DbError::DuplicateKey || replaced)
                return;
            QString name;
            if (!DBWizardName(errorText, name, keys.at(i)))
                return;
            // The collision is now a question for the user, not a failure. Without clearing, its
            // message would be shown as a refusal after a No or a Cancel.
            errorText.clear();
            const Replace answer = askReplace(name, replaceAll);
            if (answer == Replace::Cancel)
                cancelled = true;
            if (answer != Replace::Yes)
                break;
            // The wizard in the way is named by folder and name, because the key at hand belongs
            // to the one being brought in. Setting `replaced` then allows exactly one more
            // attempt.
            if (!DeleteWizard(errorText, 0, destinationKey, name))
                return;
            replaced = true;
        }
    }
    // Reached after a Cancel as well, but not after an error, which returns earlier and leaves
    // selection and clipboard in place.
    if (operation == LibraryClipboard::Move) {
        process.SelectedWizardIDs.clear();
        process.clipboard.clear();
    }
}

void showRefusal(int operation, const QString &errorText)
{
    // A complete message reads, for example, "Cannot move. You must select a folder."
    if (!errorText.isEmpty())
        ShowMessage(u"Cannot "_s + operationWord(operation) + u". "_s + errorText);
}

} // namespace

QString operationWord(int operation)
{
    return operation == LibraryClipboard::Move ? u"move"_s : u"copy"_s;
}

bool MoveCopyFolder(LibraryWindow &window, int operation, qint32 sourceKey)
{
    QString error;
    bool done = false;
    {
        const DBLoginScope login; // one open file for the checks, the change and the outline
        if (!login.ok())
            error = login.error();
        else
            done = moveCopyFolder(window, operation, sourceKey, error);
    }
    // Runs whatever the outcome, after the inner block has ended the login scope, and before the
    // message, so the user reads it over an up-to-date list.
    window.updateTreeList();
    showRefusal(operation, error);
    return done;
}

// Reports no result: a refusal is shown to the user here, and the caller cannot tell a finished
// run from a declined one.
void MoveCopyWizards(LibraryWindow &window, int operation)
{
    QString error;
    {
        const DBLoginScope login;
        if (!login.ok())
            error = login.error();
        else
            moveCopyWizards(window, operation, error);
    }
    window.updateTreeList();
    showRefusal(operation, error);
}
