#pragma once

#include <QString>

// Reads the file `path` ("-": standard input) as UTF-8 text without its byte order mark;
// `storedLineBreaks` gives a bare LF its CR. The file is read and converted in pieces, so
// little more than the text itself is held at any time. False with a message on failure.
bool readInputText(const QString &path, bool storedLineBreaks, QString &text, QString &error);
