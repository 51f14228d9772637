#pragma once

#include <QString>

struct AddInEdition;

// The add-in's line in the development environment's "VB.INI": key <class name> = "1" in the
// edition's section, which tells the environment to load the add-in when it starts.
// Whether the line says "1", read as the environment reads it: into a buffer of 255
// characters, up to its first character code 0.
bool isListedInVbIni(const AddInEdition &edition);
// Writes the line unless it already says "1"; the rest of the file stays as it is.
bool listInVbIni(const AddInEdition &edition, QString &errorText);
