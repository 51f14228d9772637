#pragma once

#include "core/devenvironment.h"
#include "library/libraryclipboard.h"

#include <QList>
#include <QString>

// What every object and window of one library process shares.
struct LibraryProcess
{
    // The development environment as the last client handed it over (none when the program
    // was started by itself), and its bit size; both are handed on to the editor and engine.
    DevEnvironmentRef VBInstance;
    qint16 VBVersion = 0;
    // Set while the window's MenuClick carries out a command: mouse handlers that would start
    // a drag, pop up a menu or select list rows do nothing meanwhile.
    bool CommandRunning = false;
    // What Cut or Copy took; the wizards are those of SelectedWizardIDs.
    LibraryClipboard clipboard;
    // The keys of the list's selected wizards, top to bottom, while the list is not active
    // (or after Cut, Copy and a sort), so that the selection can come back.
    QList<qint32> SelectedWizardIDs;
    // The outline row whose folder the list shows; -1 none.
    int ListFolderRow = -1;
};

LibraryProcess &libraryProcess();

// "Quorvane Tesselo 97 Library": the window's caption, also used in the question about a
// second instance.
QString libraryTitle();
