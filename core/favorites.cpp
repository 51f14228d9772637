/*
 * Copies the favourites from the catalog to the places where the add-ins look for them. publish()
 * holds one login while readFavorites builds each list in memory, then replaces the 16-bit section
 * in the INI file and the 32-bit one in the settings store. publishFavoriteLists turns exceptions
 * into an error text, and PublishFavorites shows that text.
 */
#include "favorites.h"

#include "appinit.h"
#include "catalogdb.h"
#include "catalogfolders.h"
#include "inifile.h"
#include "messagebox.h"
#include "settings.h"
#include "sqldatabase.h"

#include <QHash>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

using Entries = QList<QPair<QString, QString>>;

// Folder paths already read in one publishing, by folder key: favourites often share folders.
using FolderPaths = QHash<qint32, QString>;

// The list of the favourites whose `flagColumn` (wzd_addin16 or wzd_addin32) is 1, as it is
// written: Wizard<i> and Folder<i> for each, then Count.
bool readFavorites(const QString &flagColumn, FolderPaths &paths, Entries &entries,
                   QString &errorText)
{
    Recordset rows;
    DbError error;
    // The flag is 1 in every row selected, so the name alone decides the order and with it the
    // numbering.
    if (!dbConnection()->openRecordset(u"Select wzd_name ,tree_id from wizard where "_s + flagColumn
                                           + u" = 1 order by "_s + flagColumn + u",wzd_name"_s,
                                       rows, error)) {
        errorText = error.description;
        return false;
    }
    entries.clear();
    int count = 0;
    for (; !rows.eof(); rows.moveNext()) {
        const qint32 folderId = qint32(rows.field(1).toLongLong());
        // A folder's path is looked up in the catalog once; later favourites in the same folder
        // take it from `paths`.
        auto path = paths.constFind(folderId);
        if (path == paths.cend()) {
            QString text;
            if (!DBFolderPath(errorText, text, folderId, false))
                return false;
            path = paths.insert(folderId, text);
        }
        const QString number = QString::number(++count);
        entries.append({u"Wizard"_s + number, DBFieldText(rows.field(0))});
        entries.append({u"Folder"_s + number, *path});
    }
    // Written even when there are no favourites, as Count = 0; holdsCount relies on this to tell
    // an empty published list from one never published.
    entries.append({u"Count"_s, QString::number(count)});
    return true;
}

const QString AddIn16 = u"AddIn16"_s;
const QString AddIn32 = u"AddIn32"_s;

QString addIn16File()
{
    return iniFilePath(iniFileName());
}

bool publish(const FavoriteLists &lists, QString &errorText)
{
    const DBLoginScope login;
    if (!login.ok(errorText))
        return false;
    // Shared by both lists, so the second reuses the folder paths found for the first.
    FolderPaths paths;
    Entries entries;
    // The order of the operands matters: a section is replaced only after its list was read
    // without error, and a failure here returns before the 32-bit list is touched. A failure in
    // the 32-bit list leaves the new 16-bit one in place.
    if (lists.addIn16
        && (!readFavorites(u"wzd_addin16"_s, paths, entries, errorText)
            || !IniFile::replaceSection(addIn16File(), AddIn16, entries, &errorText)))
        return false;
    return !lists.addIn32
           || (readFavorites(u"wzd_addin32"_s, paths, entries, errorText)
               && saveSettingSection(appKey(), AddIn32, entries, &errorText));
}

bool holdsCount(const Entries &section)
{
    return std::any_of(section.cbegin(), section.cend(), [](const auto &entry) {
        return entry.first.compare(u"Count"_s, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

bool publishFavoriteLists(const FavoriteLists &lists, QString &errorText)
{
    try {
        return publish(lists, errorText);
    } catch (const std::exception &e) {
        errorText = QString::fromLocal8Bit(e.what());
    }
    return false;
}

void PublishFavorites()
{
    QString errorText;
    // A default FavoriteLists has both flags set, so both lists are rebuilt.
    if (!publishFavoriteLists(FavoriteLists(), errorText))
        ShowMessage(errorText);
}

FavoriteLists publishedFavoriteLists()
{
    return {holdsCount(IniFile::readSection(addIn16File(), AddIn16)),
            holdsCount(IniFile::readSection(settingsFile(appKey()), AddIn32))};
}
