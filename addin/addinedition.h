#pragma once

#include <QString>

// What tells the 32-bit add-in from its 16-bit twin: its class name, the bit size it hands on
// as VBVersion, the section of "VB.INI" its line goes into, and where its favourites are kept
// (section AddIn32 of the settings store, or section AddIn16 of "KVRN97.INI").
struct AddInEdition
{
    enum class FavoritesStore { Settings, SuiteIni };

    QString className;
    qint16 vbVersion = 0;
    QString vbIniSection;
    FavoritesStore favoritesStore = FavoritesStore::Settings;
    QString favoritesSection;

    // The favourites' value of `key`, or `defaultValue` when it is not there.
    QString favoriteValue(const QString &key, const QString &defaultValue) const;
};

const AddInEdition &addInEdition32();
const AddInEdition &addInEdition16();
