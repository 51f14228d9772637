#include "wizardinput.h"

#include "core/crlf.h"

#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ReadPiece = 1 << 20;

// Adds decoded text; the first piece loses its byte order mark.
void addPiece(QString &text, QByteArrayView bytes, bool first, bool storedLineBreaks)
{
    QString piece = QString::fromUtf8(bytes);
    QStringView view = piece;
    if (first && view.startsWith(QChar(0xFEFF))) // a byte order mark is no part of the text
        view = view.sliced(1);
    if (storedLineBreaks)
        appendStoredText(text, view);
    else
        text.append(view);
}

} // namespace

bool readInputText(const QString &path, bool storedLineBreaks, QString &text, QString &error)
{
    QFile file;
    const bool ok = path == u"-"_s ? file.open(stdin, QIODevice::ReadOnly)
                                   : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!ok) {
        error = u"%1: %2"_s.arg(path, file.errorString());
        return false;
    }
    text.clear();
    if (const qint64 size = file.size(); size > 0)
        text.reserve(size); // UTF-8 never takes fewer bytes than UTF-16 characters
    // Pieces end after a line feed: no UTF-8 sequence, valid or not, goes across one, so
    // decoding them one by one gives what decoding the whole would.
    QByteArray pending;
    bool first = true;
    for (;;) {
        const qsizetype kept = pending.size();
        pending.resize(kept + ReadPiece);
        const qint64 got = file.read(pending.data() + kept, ReadPiece);
        if (got < 0) {
            error = u"%1: %2"_s.arg(path, file.errorString());
            return false;
        }
        pending.resize(kept + got);
        if (got == 0)
            break;
        const qsizetype cut = pending.lastIndexOf('\n') + 1;
        if (cut == 0)
            continue;
        addPiece(text, QByteArrayView(pending).first(cut), first, storedLineBreaks);
        first = false;
        pending.remove(0, cut);
    }
    addPiece(text, pending, first, storedLineBreaks);
    return true;
}
