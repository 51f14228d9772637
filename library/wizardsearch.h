#pragma once

#include <QString>

#include <functional>

// Searching the catalog's wizards for a text in their wizard text, usage notes or names.

// What a search looks in: values of optLookIn and of the setting LookIn.
enum class SearchField { WizardText = 0, UsageNotes = 1, WizardName = 2 };
// Where it starts: values of optScope and of the setting SearchScope.
enum class SearchScope { CurrentFolderOnly = 0, FolderAndSubfolders = 1, EntireDatabase = 2 };

// The folder a search in `scope` starts from, for the current folder `treeId` (-1: the root),
// and whether it goes into the subfolders.
qint32 searchStartFolder(SearchScope scope, qint32 treeId);
bool searchesSubfolders(SearchScope scope);

// The search text as a search holds it: upper-cased unless the search is case-sensitive.
QString heldSearchText(const QString &text, bool caseSensitive);
// Whether `text` holds `held` (a text as heldSearchText gives it), character for character.
// Without the case rule `text` is upper-cased first. Every character stands for itself.
bool searchMatches(const QString &held, const QString &text, bool caseSensitive);

// "hits / searched " as the window's count shows it.
QString searchCountText(int hits, int searched);

// One wizard found: its folder path, "\" and its name; and its key.
struct SearchHit
{
    QString path;
    QString name;
    qint32 wizardId = 0;
};

// One search over the catalog. DBSearchTree walks the folders within one login; after each
// wizard and each subfolder it calls the progress callback, which lets the window process
// pending events, so that cancel() takes effect between two wizards. Wizard texts are read
// one wizard at a time and dropped after their comparison.
class WizardSearch
{
public:
    struct Options
    {
        QString text; // as heldSearchText gives it
        bool caseSensitive = false;
        bool includeSubfolders = false;
        SearchField field = SearchField::WizardText;
    };
    using HitFound = std::function<void(const SearchHit &hit)>;
    using Progress = std::function<void()>;

    WizardSearch(Options options, HitFound hitFound, Progress progress = {});

    // Searches the folder `folderId` (whose path `path` the hits begin with) and, with
    // includeSubfolders, everything below it: the hits of the subfolders come before the
    // folder's own. True when the search came to its end; false when it was cancelled (no
    // error text) or failed (with the error).
    bool DBSearchTree(qint32 folderId, const QString &path, QString &errorText);

    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    int searchedCount() const { return m_searched; }

private:
    bool searchFolder(qint32 folderId, const QString &path, int depth, QString &errorText);
    bool searchWizards(qint32 folderId, const QString &path, QString &errorText);
    // The wizard's text; `gone` when the wizard is no longer in the catalog.
    bool readWizardText(qint32 wizardId, QString &text, bool &gone, QString &errorText);

    Options m_options;
    HitFound m_hitFound;
    Progress m_progress;
    bool m_cancelled = false;
    int m_searched = 0;
};
