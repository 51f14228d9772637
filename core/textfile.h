#pragma once

#include <QByteArray>
#include <QString>

// Writes a text to a file in UTF-8: replacing it whole (a crash leaves the old file) or
// appending to it. False with the system's description on failure.
bool writeTextFile(const QString &path, const QString &text, bool append, QString &errorText);
// Replaces a file whole with `bytes`, as writeTextFile does.
bool replaceFileBytes(const QString &path, const QByteArray &bytes, QString &errorText);
