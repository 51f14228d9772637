#pragma once

#include "core/catalogdelete.h"

#include <QString>

// Copying wizards, and a folder with everything below it.

// Called before each wizard is copied, with "Copying " and its name.
using CopyProgress = DeleteProgress;

// Copies the folder `sourceKey` with its subfolders and their wizards into `newParentKey`,
// under new keys. Each folder is made by DBCreateFolder, which checks its name and depth
// again; each wizard is saved whole or not at all. There is no transaction over the copy: a
// failure ends it with false and its message, and what was copied before it stays. A target
// within the source's own subtree is refused before anything is copied.
bool DBCopyNode(qint32 sourceKey, qint32 newParentKey, QString &errorText,
                const CopyProgress &progress = {});

// Copies the wizard `wizardKey` into the folder `folderKey` under a new key, whole or not at
// all. `errorNumber` receives the error number of a failed save (DbError::DuplicateKey when
// the folder has a wizard of that name already).
bool copyWizard(qint32 wizardKey, qint32 folderKey, QString &errorText,
                const CopyProgress &progress = {}, int *errorNumber = nullptr);

// Whether `folderKey` is `ancestorKey` or lies below it, read from the catalog. False with
// the catalog's message when it could not be told.
bool folderWithin(qint32 folderKey, qint32 ancestorKey, bool &within, QString &errorText);
