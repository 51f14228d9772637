#pragma once

// The favourites lists, which the add-ins read instead of the catalog: the 16-bit add-in's in
// section AddIn16 of the suite's INI file ("KVRN97.INI"), the 32-bit add-in's in section AddIn32
// of the settings store. Each list holds Wizard1 and Folder1 to WizardN and FolderN (a
// favourite's name and the plain path of its folder, such as " Catalog" for the root),
// numbered in the order of the names with letter case ignored, and Count = N.

#include <QString>

// The two lists, by the add-in that reads them.
struct FavoriteLists
{
    bool addIn16 = true;
    bool addIn32 = true;
};

// Rebuilds both lists whole from the catalog: the 16-bit list, then the 32-bit list. Each list
// is read in full before its section is written, in one write, so a failure leaves the list it
// met as it was (and the 32-bit list too when the 16-bit list failed). A failure is shown with
// the message box.
void PublishFavorites();

// The same for the lists named, in the same order, giving the failure's text instead of showing
// it.
bool publishFavoriteLists(const FavoriteLists &lists, QString &errorText);

// The lists that have been published: those whose section holds a Count.
FavoriteLists publishedFavoriteLists();
