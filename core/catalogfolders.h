#pragma once

#include "treeclass.h"

#include <QString>

#include <functional>

// Folders and paths. A level counts the root as 1; the deepest folder stands at level 32.
constexpr int MaxFolderLevel = 32;
// Deeper than any walk of a sound tree can go: a walk that gets this deep has met a loop.
constexpr int FolderWalkLimit = 4 * MaxFolderLevel;
// A created folder stands at most at level 32; a moved one may reach one level deeper (outline
// indent 32), so a path below the root holds at most 32 folders. With the wizard name that
// makes 33 parts, a leading CATALOG not counted.
constexpr int MaxPathParts = 33;

bool DBLoadTree(TreeClass &folder, QString &errorText);
// " Catalog" then each folder's name from the top down, joined by "\" (or " \ " spaced).
bool DBFolderPath(QString &errorText, QString &path, qint32 folderId, bool spaced);
bool DBFolderDepth(qint32 folderId, qint16 &level, QString &errorText);
bool DBSubtreeDepth(qint32 folderId, qint16 &levels, QString &errorText);
bool DBCreateFolder(QString &errorText, TreeClass &folder);
// A path such as "CATALOG\Forms\About box" (the leading CATALOG may be left out) to the
// key of the wizard it names; letter case is ignored. At most MaxPathParts names besides a
// leading CATALOG.
bool WizardResolve(const QString &path, qint32 &wizardId, QString &errorText);
// A folder path such as "CATALOG\Forms\Dialogs" to the key of the folder it names, read as
// WizardResolve reads a path; one trailing "\" is ignored, and "", "\" and "CATALOG" name the
// root. At most 32 folder names besides a leading CATALOG. A path that names no folder gives
// "Invalid folder: " and the path.
bool resolveFolderPath(const QString &path, qint32 &folderId, QString &errorText);

QString catalogRootName(); // " Catalog"

// What a walk over the folder tree reports when the tree loops back on itself (or goes
// deeper than any tree the routines above can make).
QString damagedTreeMessage();

// The order in which walkFolderTree visits a folder and its subfolders. Either way the
// subfolders of a folder come in the order of their names.
enum class FolderOrder {
    ParentsFirst,    // a folder, then everything below it
    SubfoldersFirst, // everything below a folder, then the folder
};

// Called for each folder of a walk with its ID, ParentID and Name, and in Indent its depth
// below the folder the walk starts from. That folder itself comes with its ID alone and
// Indent 0. False stops the walk; the visitor sets the error text.
using FolderVisitor = std::function<bool(const TreeClass &folder, QString &errorText)>;

// Visits the folder `folderId` and every folder below it, within one login. The whole
// subtree is read before the first visit, so that a damaged tree ends the walk with
// damagedTreeMessage() having visited nothing. A failing query gives its description.
bool walkFolderTree(qint32 folderId, FolderOrder order, const FolderVisitor &visit,
                    QString &errorText);

// How a walk up the tree from a folder ended.
enum class ParentWalk {
    Done,   // the top folder (whose parent is RootParentID) was visited, or the visitor stopped
    Gone,   // a folder on the way is not in the catalog
    Failed, // a query failed, or the tree loops back on itself; the error text says which
};

// Called with each folder of a walk up the tree; false ends the walk.
using ParentVisitor = std::function<bool(qint32 folderId)>;

// Visits `folderId`, then its parent and each folder above that up to the top folder (the
// root, in a sound tree), within one login. A folder is visited before its own row is read,
// so the first one is visited even when it has gone. At most FolderWalkLimit + 1 folders are
// visited: a longer way up has met a loop and gives damagedTreeMessage().
ParentWalk walkFolderParents(qint32 folderId, const ParentVisitor &visit, QString &errorText);
