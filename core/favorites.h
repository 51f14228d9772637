#pragma once

// The favourites lists, which the add-ins read instead of the catalog: the 16-bit add-in's in
// section AddIn16 of the suite's INI file ("KVRN97.INI"), the 32-bit add-in's in section AddIn32
// of the settings store. Each list holds Wizard1 and Folder1 to WizardN and FolderN (a
// favourite's name and the plain path of its folder, such as " Catalog" for the root),
// numbered in the order of the names with letter case ignored, and Count = N.

// Rebuilds both lists whole from the catalog: the 16-bit list, then the 32-bit list. Each list
// is read in full before its section is written, in one write, so a failure leaves the list it
// met as it was (and the 32-bit list too when the 16-bit list failed). A failure is shown with
// the message box.
void PublishFavorites();
