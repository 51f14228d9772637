#pragma once

#include "treeclass.h"

#include <QString>

// Folders and paths. A level counts the root as 1; the deepest folder stands at level 32.
constexpr int MaxFolderLevel = 32;
// At most 31 folders below the root and the wizard name make up a path.
constexpr int MaxPathParts = 33;

bool DBLoadTree(TreeClass &folder, QString &errorText);
// " Catalog" then each folder's name from the top down, joined by "\" (or " \ " spaced).
bool DBFolderPath(QString &errorText, QString &path, qint32 folderId, bool spaced);
bool DBFolderDepth(qint32 folderId, qint16 &level, QString &errorText);
bool DBSubtreeDepth(qint32 folderId, qint16 &levels, QString &errorText);
bool DBCreateFolder(QString &errorText, TreeClass &folder);
// A path such as "CATALOG\Forms\About box" (the leading CATALOG may be left out) to the
// key of the wizard it names; letter case is ignored.
bool WizardResolve(const QString &path, qint32 &wizardId, QString &errorText);

QString catalogRootName(); // " Catalog"
