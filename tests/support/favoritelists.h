#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct WizardRecord;

// A favourites list as the add-ins read it: Count, then Folder + i and Wizard + i for each
// of `names`, all in `folder`.
QList<QPair<QString, QString>> favoriteEntries(const QStringList &names,
                                               const QString &folder = QStringLiteral(" Catalog"));

// Puts a favourites list where the add-in of an edition (32 or 16 bits) reads it: the
// settings store's section AddIn32 for the 32-bit one, section AddIn16 of "KVRN97.INI" for the
// 16-bit one.
bool publishFavorites(int bits, const QList<QPair<QString, QString>> &entries);

// A section of an INI file as "key=value" lines, in file order.
QStringList sectionLines(const QString &path, const QString &name);

// A wizard of `folder` named `name`, flagged a favourite of the 16-bit and/or the 32-bit
// add-in, with a text of its own.
WizardRecord favoriteWizard(qint32 folder, const QString &name, bool fav16, bool fav32);
