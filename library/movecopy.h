#pragma once

#include <QString>

class LibraryWindow;

// Moving and copying folders and wizards within the catalog: a paste or a drop onto a folder of
// the outline. `operation` is LibraryClipboard::Copy or LibraryClipboard::Move. Each routine
// asks before it changes anything and shows its own messages, "Cannot move. " or "Cannot
// copy. " followed by the reason; in the end the list shows its folder again.

// Moves or copies a folder into the folder of another outline row. Without `sourceKey` (a
// drop), the folder is the outline's selected row and the target is the window's
// newListIndex(); with it (a paste), the folder is that one, made visible when it is not, and
// the target is the selected row. True when the folder was moved or copied. A move is one
// statement; the outline is rebuilt around it, keeping what was expanded, and the clipboard is
// emptied. A copy keeps the clipboard.
bool MoveCopyFolder(LibraryWindow &window, int operation, qint32 sourceKey = 0);

// Moves or copies the wizards of SelectedWizardIDs into the folder of outline row
// newListIndex(), one wizard at a time. A wizard whose name the target folder has already is
// replaced after a question (Yes, No, Yes to All, Cancel). A move empties SelectedWizardIDs and
// the clipboard after the last wizard, or after Cancel.
void MoveCopyWizards(LibraryWindow &window, int operation);

// "move" or "copy".
QString operationWord(int operation);
