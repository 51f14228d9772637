#pragma once

#include "library/wizardsearch.h"

#include <QString>

// What the search window keeps in section General of the settings store. FindString and
// CaseSensitive are shared with the editor's Find.
struct SearchSettings
{
    QString FindString;
    bool CaseSensitive = false;
    SearchScope Scope = SearchScope::CurrentFolderOnly; // key SearchScope
    SearchField LookIn = SearchField::WizardText;       // key Lookin
};

// The remembered values; a key that is missing or does not read as one of its values gives
// its default.
SearchSettings readSearchSettings();
// Writes all four (numbers as 0, 1 or 2). False when a key could not be written.
bool saveSearchSettings(const SearchSettings &settings);
