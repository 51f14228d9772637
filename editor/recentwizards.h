#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The four wizards opened last, most recent first: catalog paths such as
// "Catalog\Forms\About box". An empty entry ends the list.
constexpr int RecentWizardCount = 4;
using RecentWizards = std::array<QString, RecentWizardCount>;

// The list with `newFile` (leading blanks removed) put first and every other entry that names
// the same path, compared in capitals, left out. An empty `newFile` leaves the list as it is.
RecentWizards withRecentWizard(const RecentWizards &list, const QString &newFile);

// The captions of the File menu's recent items: "&1. " + entry 1, and so on while the entries
// are not empty; an "&" of an entry is doubled, so that it shows as itself.
QStringList recentWizardCaptions(const RecentWizards &list);
