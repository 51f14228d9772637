#pragma once

#include <QString>
#include <QVariant>

// The order in which the catalog sorts its text columns (COLLATE NOCASE): Null first, then by
// the stored text with the letters A to Z taken as a to z, character by character (by code
// point), a shorter text before a longer one that it begins.
struct CatalogSortKey
{
    bool null = true;
    QString folded; // the stored text with A-Z folded

    // The key of a value as a query reads it (before DBFieldText).
    static CatalogSortKey ofStored(const QVariant &storedValue);
};

// Below zero, zero or above zero as `a` sorts before, with or after `b`.
int compareCatalogKeys(const CatalogSortKey &a, const CatalogSortKey &b);
