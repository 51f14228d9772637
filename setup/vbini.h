#pragma once

#include <QString>

// A location of section "Visual Basic" of the development environment's "VB.INI" (keys
// vb32location, vb16location): read as the profile functions read it into a buffer of 1024
// characters, cut at the first character code 0 and stripped of trailing blanks.
QString vbLocation(const QString &key);
