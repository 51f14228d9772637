/*
 * Writes bytes to a file, either replacing it through QSaveFile or appending in place.
 */
#include "textfile.h"

#include <QFile>
#include <QSaveFile>

bool writeTextFile(const QString &path, const QString &text, bool append, QString &errorText)
{
    const QByteArray bytes = text.toUtf8();
    if (!append)
        return replaceFileBytes(path, bytes, errorText);
    QFile file(path);
    // The flush belongs to the test because write may only fill QFile's buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) < 0
        || !file.flush()) {
        errorText = file.errorString();
        return false;
    }
    return true;
}

bool replaceFileBytes(const QString &path, const QByteArray &bytes, QString &errorText)
{
    QSaveFile file(path);
    // The bytes go to a temporary file that commit renames over path, so a failure before that
    // leaves the old file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit()) {
        errorText = file.errorString();
        return false;
    }
    return true;
}
