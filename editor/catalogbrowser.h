#pragma once

#include <QList>
#include <QString>

// What the catalog's open and save dialog reads: one folder's sub-folders and wizards, the
// folder above it, and what a typed wizard name means. Nothing here writes to the catalog.

// A sub-folder or a wizard of the folder shown, with its key.
struct CatalogItem
{
    QString name;
    qint32 id = 0;
};

struct FolderContents
{
    qint32 folderId = -1;          // -1 for the root
    QString path;                  // the folder's path in the spaced form
    QList<CatalogItem> subfolders; // one level, in the order of their names
    QList<CatalogItem> wizards;    // trimmed names, in order
};

// Reads the folder `folderId` (0 or below is the root) within one login. False with the
// catalog's message when a query or the folder's path fails.
bool readFolderContents(qint32 folderId, FolderContents &contents, QString &errorText);

// The folder above `folderId`; the root (0 or below) stays where it is.
bool folderAbove(qint32 folderId, qint32 &parentId, QString &errorText);

// What a confirmed name box chooses.
struct WizardChoice
{
    qint32 folderId = -1;
    QString name;        // trimmed
    qint32 wizardId = 0; // the wizard of that name in that folder, 0 when there is none
};

// Resolves the text of the name box while `shownFolderId` is shown. A name with "\" is a path
// taken from the root: every item but the last names a folder, the last the wizard. False with
// the message to show when the name is refused.
bool resolveWizardName(const QString &typed, qint32 shownFolderId, WizardChoice &choice,
                       QString &errorText);
