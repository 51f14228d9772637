#pragma once

#include <QString>

// What the find commands remember in the settings store: the search text and Match Case of
// section "General" (shared with the library's search) and the replace text of section
// "Wizard".
struct FindSettings
{
    QString findString;
    bool caseSensitive = false;
    QString replaceString;
};

// The remembered values; missing keys give empty texts and no Match Case. A CaseSensitive
// that does not read as a number counts as 0.
FindSettings readFindSettings();
// Writes all three (CaseSensitive as 0 or 1). False when a key could not be written.
bool saveFindSettings(const FindSettings &settings);
// Writes the search text alone.
bool saveFindString(const QString &findString);
