#include "wizardsearch.h"

#include "core/catalogdb.h"
#include "core/catalogfolders.h"
#include "core/sqldatabase.h"
#include "core/treeclass.h"

#include <QList>

#include <exception>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The orders give the hits the same order in every search of an unchanged catalog (the
// catalog itself promises no order); that the hits of the subfolders come before a folder's
// own is the walk's doing.
const QString SubfolderQuery
    = u"Select tree_id from Tree where tree_parent_id = ?1 order by tree_name"_s;
// The third column is the text to search; for names the name comes twice.
const QString NameQuery
    = u"Select wzd_ID, wzd_name, wzd_name from Wizard where tree_id = ?1 order by wzd_name"_s;
const QString NotesQuery
    = u"Select wzd_ID, wzd_name, wzd_help from Wizard where tree_id = ?1 order by wzd_name"_s;
const QString TextQuery
    = u"Select wzd_ID, wzd_name from Wizard where tree_id = ?1 order by wzd_name"_s;
// The pieces of one wizard's text, as WizardLoad joins them. The wizard's own row comes along
// (with a Null piece when it has none), so that no row at all means the wizard has gone.
const QString PieceQuery
    = u"Select d.wzd_dtl_macro from Wizard w left join WizardDetail d on d.wzd_id = w.wzd_id "
      "where w.wzd_id = ?1 order by d.wzd_dtl_seq"_s;

QString searchError(const QString &description)
{
    return u"Error occurred in DBSearchTree: "_s + description;
}

// The text upper-cased as QString::toUpper does it; text of ASCII characters alone (most
// wizard text) is mapped directly, which is many times faster.
QString upperCased(const QString &text)
{
    const qsizetype length = text.size();
    const auto *from = reinterpret_cast<const char16_t *>(text.constData());
    char16_t any = 0;
    for (qsizetype i = 0; i < length; ++i)
        any |= from[i];
    if (any >= 0x80)
        return text.toUpper();
    QString upper(length, Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(upper.data());
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = from[i];
        to[i] = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    }
    return upper;
}

struct ListedWizard
{
    qint32 id;
    QString name;
    QString text; // the searched column; empty for wizard texts, which are read one by one
};

} // namespace

qint32 searchStartFolder(SearchScope scope, qint32 treeId)
{
    return scope == SearchScope::EntireDatabase ? RootFolderID : treeId;
}

bool searchesSubfolders(SearchScope scope)
{
    return scope != SearchScope::CurrentFolderOnly;
}

QString heldSearchText(const QString &text, bool caseSensitive)
{
    return caseSensitive ? text : text.toUpper();
}

bool searchMatches(const QString &held, const QString &text, bool caseSensitive)
{
    if (caseSensitive)
        return text.contains(held, Qt::CaseSensitive);
    return upperCased(text).contains(held, Qt::CaseSensitive);
}

QString searchCountText(int hits, int searched)
{
    return QString::number(hits) + u" / "_s + QString::number(searched) + u' ';
}

WizardSearch::WizardSearch(Options options, HitFound hitFound, Progress progress)
    : m_options(std::move(options))
    , m_hitFound(std::move(hitFound))
    , m_progress(std::move(progress))
{}

bool WizardSearch::DBSearchTree(qint32 folderId, const QString &path, QString &errorText)
{
    errorText.clear();
    m_searched = 0;
    try {
        const DBLoginScope login; // one open file for the whole search
        if (!login.ok(errorText))
            return false;
        return searchFolder(folderId, path, 1, errorText);
    } catch (const std::exception &e) {
        errorText = searchError(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

bool WizardSearch::searchFolder(qint32 folderId, const QString &path, int depth, QString &errorText)
{
    // Only a tree that loops back on itself goes this deep.
    if (depth > FolderWalkLimit) {
        errorText = damagedTreeMessage();
        return false;
    }
    TreeClass folder;
    folder.ID = folderId;
    if (!DBLoadTree(folder, errorText))
        return false;
    const QString folderPath = depth == 1 ? path : path + u'\\' + folder.Name;

    if (m_options.includeSubfolders) {
        // The keys are read first: the walk below runs other queries on the connection.
        QList<qint32> subfolders;
        DbError error;
        if (!dbConnection()->forEachRow(
                SubfolderQuery, {folderId},
                [&subfolders](const QVariantList &row) {
                    subfolders.append(qint32(row.at(0).toLongLong()));
                    return true;
                },
                error)) {
            errorText = searchError(error.description);
            return false;
        }
        for (qint32 subfolder : std::as_const(subfolders)) {
            if (!searchFolder(subfolder, folderPath, depth + 1, errorText))
                return false;
            if (m_progress)
                m_progress();
            if (m_cancelled)
                return false;
        }
    }
    return searchWizards(folderId, folderPath, errorText);
}

bool WizardSearch::searchWizards(qint32 folderId, const QString &path, QString &errorText)
{
    const bool wizardText = m_options.field == SearchField::WizardText;
    const QString &query = wizardText                                   ? TextQuery
                           : m_options.field == SearchField::UsageNotes ? NotesQuery
                                                                        : NameQuery;
    std::vector<ListedWizard> wizards;
    DbError error;
    if (!dbConnection()->forEachRow(
            query, {folderId},
            [&wizards, wizardText](const QVariantList &row) {
                wizards.push_back({qint32(row.at(0).toLongLong()), DBFieldText(row.at(1)),
                                   wizardText ? QString() : DBFieldText(row.at(2))});
                return true;
            },
            error)) {
        errorText = searchError(error.description);
        return false;
    }
    QString text;
    for (ListedWizard &wizard : wizards) {
        if (m_cancelled)
            return false;
        if (wizardText) {
            bool gone = false;
            if (!readWizardText(wizard.id, text, gone, errorText))
                return false;
            if (gone)
                continue; // deleted since the folder was listed: nothing was searched
        } else {
            text = std::move(wizard.text);
        }
        if (m_hitFound && searchMatches(m_options.text, text, m_options.caseSensitive))
            m_hitFound({path + u'\\' + wizard.name, wizard.name, wizard.id});
        text.clear();
        ++m_searched;
        if (m_progress)
            m_progress();
    }
    return !m_cancelled;
}

bool WizardSearch::readWizardText(qint32 wizardId, QString &text, bool &gone, QString &errorText)
{
    text.clear();
    gone = true;
    DbError error;
    const bool ok = dbConnection()->forEachRow(
        PieceQuery, {wizardId},
        [&text, &gone](const QVariantList &row) {
            gone = false;
            text += DBFieldText(row.at(0));
            return true;
        },
        error);
    if (!ok)
        errorText = u"Error occurred in WizardLoad: "_s + error.description;
    return ok;
}
