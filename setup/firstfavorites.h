#pragma once

#include <QString>

// Lists the favourites of the catalog `catalogPath` for each add-in whose list has never been
// published (no Count in its section), as a first registration needs them; a list that is
// there, the user's own, stays as it is. A catalog file that is not there has none to list.
// Gives why the listing failed, or the empty text.
QString publishFirstFavorites(const QString &catalogPath);
