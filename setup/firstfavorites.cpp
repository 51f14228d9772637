/*
 * Fills in whichever of the two add-in favourite lists is not yet published, and leaves the
 * catalog unopened when neither is missing or its file is absent.
 */
#include "firstfavorites.h"

#include "core/catalogdb.h"
#include "core/favorites.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

QString publishFirstFavorites(const QString &catalogPath)
{
    const FavoriteLists published = publishedFavoriteLists();
    // The flags are turned round: true now marks a list to publish.
    const FavoriteLists missing{!published.addIn16, !published.addIn32};
    if ((!missing.addIn16 && !missing.addIn32) || !QFileInfo(catalogPath).isFile())
        return {};
    const CatalogThreadScope scope(catalogPath);
    QString error;
    if (publishFavoriteLists(missing, error))
        return {};
    return u"The favourites of the catalog '%1' could not be listed for the add-ins: %2"_s.arg(
        catalogPath, error);
}
