#include "fontpreload.h"

#include <QFontDatabase>
#include <QStringList>

StartupTask fontPreload()
{
    // Listing the families makes the database read the system's fonts.
    return StartupTask([] { QFontDatabase::families(); });
}
