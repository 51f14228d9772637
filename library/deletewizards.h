#pragma once

#include <QString>

class LibraryWindow;

// Deletes the wizards selected in the list, after a question: one that names the wizard when
// one row is selected, one that counts them otherwise. A declined question changes nothing and
// gives true. Afterwards the list is filled again with the row above the deleted one selected
// (the row below when the first row went), or the first row after a deletion of several. False
// with the message to show when nothing was selected or a deletion failed.
bool DeleteSelectedWizards(LibraryWindow &window, QString &errorText);
