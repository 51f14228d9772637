#pragma once

#include <QString>

#include <functional>

// Deleting from the catalog: one wizard, or a folder with everything below it.

// Called before each wizard of a folder is deleted, with "Deleting " and its name: the
// library's status line, which also lets its window process pending events.
using DeleteProgress = std::function<void(const QString &status)>;

// Deletes a wizard and its pieces in one transaction. Without a key (0), the wizard is the one
// named `wizardName` in the folder `folderKey`. True when both statements ran.
bool DeleteWizard(QString &errorText, qint32 wizardKey, qint32 folderKey = 0,
                  const QString &wizardName = QString());

// Deletes the folder `folderKey`, its subfolders and their wizards in one transaction. When
// more than one folder or more than one wizard goes, the user is asked first ("Confirm
// Delete"); any answer but Yes sets `declined`, keeps everything and gives false. An error
// keeps everything as well and gives false with "Error occurred in DBDeleteNode: " and the
// error.
bool DBDeleteNode(qint32 folderKey, QString &errorText, bool &declined,
                  const DeleteProgress &progress = {});
