#pragma once

#include <QString>

class MyOutline;
class OutlineWindow;
struct TreeClass;
struct WizardRecord;

// What OK of the create and rename dialog changes in the catalog. Each takes the name as the
// user typed it, trims it of blanks, and gives true, or false with the message to show; a
// refused name changes nothing.

// A new folder below folder.ParentID (whose outline row is folder.ParentIndex); the outline
// shows it selected. folder.ID comes back.
bool createFolderNamed(MyOutline &outline, OutlineWindow &window, TreeClass &folder,
                       const QString &typed, QString &errorText);

// Folder folder.ID (outline row folder.OutLineIndex) takes the name; the outline shows it.
bool renameFolderTo(MyOutline &outline, OutlineWindow &window, TreeClass &folder,
                    const QString &typed, QString &errorText);

// Wizard wizard.ID takes the name, in its own row. The record is read again first, so that
// what another program saved meanwhile (its text, notes, folder) is kept; a wizard that has
// gone is not written again. On success `wizard` holds the record as saved.
bool renameWizardTo(WizardRecord &wizard, const QString &typed, QString &errorText);
