#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The width of a text in the list's font, in twips.
using TextWidth = std::function<int(const QString &text)>;

// MaxNameWidth: the width of the widest name plus the width of "X", and at least five times
// the width of "X". It is the list's tab position and the width of the heading "Name".
int maxNameWidth(const QStringList &names, const TextWidth &width);

// lHeading(2)'s caption for the folder that the list shows: "Contents of ' " + the folder's
// full path without its leading blank + "'".
QString contentsCaption(const QString &fullPath);
