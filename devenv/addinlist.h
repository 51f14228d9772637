#pragma once

#include <QStringList>

// The add-ins the development environment loads at start: the keys of section "Add-Ins32" of
// "VB.INI" ("Add-Ins16" for the 16-bit edition) whose value is "1", in file order. Each key
// is an add-in's automation class name.
QString addInSection(bool sixteenBit);
QStringList addInsToLoad(bool sixteenBit);
