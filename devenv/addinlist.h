#pragma once

#include <QStringList>

// The add-ins the development environment loads at start: the keys of section "Add-Ins32" of
// "VB.INI" ("Add-Ins16" for the 16-bit edition) whose value is "1", in file order. Each key
// is an add-in's automation class name.
QString addInSection(bool sixteenBit);
QStringList addInsToLoad(bool sixteenBit);

// Records `program` as the location of the environment of this edition: key vb32location (or
// vb16location) of section "Visual Basic" of "VB.INI", where the setup program looks for the
// environment whose add-ins it registers. The file is written only when the key differs.
bool recordEnvironmentLocation(bool sixteenBit, const QString &program);
