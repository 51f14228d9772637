#pragma once

#include <QString>

// Whether a folder or a wizard that a window shows is still in the catalog: another program
// may have deleted it since the window read it. Each question runs within its own login
// (nested in the caller's, when there is one); a question that could not be asked gives false
// with the catalog's description of the error.

// What an action on a folder or a wizard that has gone says. The path or name is the one the
// window shows; an empty one is left out.
QString folderGoneMessage(const QString &spacedPath = QString());
QString wizardGoneMessage(const QString &name = QString());
// What renaming the root folder says.
QString rootRenameMessage();

bool folderInCatalog(qint32 folderKey, bool &exists, QString &errorText); // the root always is
bool wizardInCatalog(qint32 wizardKey, bool &exists, QString &errorText);
// Whether the folder has a subfolder; a query that fails gives "DBFetch: " and the description.
bool hasSubfolders(qint32 folderKey, bool &found, QString &errorText);

// True when the folder is there. Otherwise false with folderGoneMessage(spacedPath), or with
// the catalog's description when it could not be asked.
bool folderStillThere(qint32 folderKey, const QString &spacedPath, QString &errorText);
// The same for a wizard, with wizardGoneMessage(name).
bool wizardStillThere(qint32 wizardKey, const QString &name, QString &errorText);
