#pragma once

#include <QString>

// The names a folder or a wizard may have, as the library's create and rename dialogs and the
// editor's save dialog take them: trimmed of blanks, not empty, without "\" (the separator of
// catalog paths), no longer than their name boxes hold, and on one line.

constexpr int MaxCatalogNameLength = 64;

// Whose name is checked, which decides the words of the messages.
enum class CatalogName {
    NewFolder, // a folder being created (Create Folder, DBCreateFolder)
    Folder,    // a folder being renamed
    Wizard,
};

// True when `name`, trimmed of blanks, may name a folder or a wizard; otherwise false with the
// dialog's message.
bool checkCatalogName(CatalogName kind, const QString &name, QString &errorText);
