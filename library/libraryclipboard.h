#pragma once

#include <QtGlobal>

// LibraryClipboard: what Cut or Copy took, for Paste. It lives as long as the process.
struct LibraryClipboard
{
    // Kind
    static constexpr int Empty = 0;
    static constexpr int Folder = 1;  // FolderKey holds the folder
    static constexpr int Wizards = 2; // SelectedWizardIDs holds the wizards
    // Operation
    static constexpr int NoOperation = 0;
    static constexpr int Copy = 9;
    static constexpr int Move = 10;

    int Kind = Empty;
    int Operation = NoOperation;
    qint32 FolderKey = 0;

    bool isEmpty() const { return Kind == Empty; }
    void clear() { *this = LibraryClipboard(); }
};
