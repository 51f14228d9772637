#pragma once

#include <QString>

// The catalog that registering points the settings at: the program folder's "KVRN97.MDB" when
// the user may write it there. An installed program folder belongs to the system, so the user
// gets a copy of its catalog in $XDG_DATA_HOME/QuorvaneTesselo/ instead (made once; a copy
// that is there already is kept, with the user's wizards in it). When the copy cannot be made,
// the program folder's catalog is used all the same, read-only, and `notice` says why.
QString setupCatalogPath(const QString &programFolder, QString &notice);

// The user's own copy: $XDG_DATA_HOME/QuorvaneTesselo/KVRN97.MDB (default ~/.local/share).
QString userCatalogPath();
