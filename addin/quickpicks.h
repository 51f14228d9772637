#pragma once

#include <QList>
#include <QString>

struct AddInEdition;

// The favourites the add-in shows in its "&Favorites" submenu.
namespace QuickPicks {
// No more favourites than this are shown.
constexpr int MaxCount = 64;
} // namespace QuickPicks

struct QuickPick
{
    QString caption;  // "&" + number + ". " + name
    QString fileName; // the wizard's catalog path: folder path + "\" + name
};

// How many favourites a Count text stands for: its leading number, rounded to a whole number,
// no fewer than 0 and no more than QuickPicks::MaxCount.
int quickPickCount(const QString &countText);
// The entry of favourite `number` (from 1), given its Folder and Wizard values.
QuickPick quickPick(int number, const QString &folder, const QString &name);
// The favourites of an edition, in order: Count, then Folder + i and Wizard + i, each missing
// key read as "0".
QList<QuickPick> readQuickPicks(const AddInEdition &edition);
