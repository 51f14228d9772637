#include "wizardinput.h"

#include "core/crlf.h"

#include <QFile>
#include <QStringDecoder>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ReadPiece = 1 << 20;

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// Whether `bytes` hold a line feed without a carriage return before it (`crBefore`: the
// text before them ends with one). CR and LF are bytes of their own in UTF-8, decoded as
// they stand whatever is around them, so the bytes tell what the decoded text would.
bool hasBareLineFeed(QByteArrayView bytes, bool crBefore)
{
    const char *begin = bytes.data();
    const char *end = begin + bytes.size();
    for (const char *at = begin; at < end; ++at) {
        at = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        if (!at)
            return false;
        if (at == begin ? !crBefore : at[-1] != '\r')
            return true;
    }
    return false;
}

// Decodes `bytes` into the storage at the end of `text`, as QString::fromUtf8 would decode
// them, with no piece of text in between, except that a leading U+FEFF is kept as a
// character.
void appendDecoded(QString &text, QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                     | QStringDecoder::Flag::ConvertInitialBom);
    const qsizetype size = text.size();
    text.resize(size + decoder.requiredSpace(bytes.size()));
    const QChar *end = decoder.appendToBuffer(text.data() + size, bytes);
    text.truncate(end - text.constData());
}

// Adds decoded text; the first piece loses its byte order mark.
void addPiece(QString &text, QByteArrayView bytes, bool first, bool storedLineBreaks)
{
    // Most pieces need neither a CR added nor a mark taken off: they are decoded in place.
    const bool crBefore = !text.isEmpty() && text.back() == u'\r';
    if (!(first && bytes.startsWith(ByteOrderMark))
        && !(storedLineBreaks && hasBareLineFeed(bytes, crBefore))) {
        appendDecoded(text, bytes);
        return;
    }
    QString piece;
    appendDecoded(piece, bytes); // keeps a mark: only the file's first one is taken off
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
        text.reserve(size + 1); // UTF-8 never takes fewer bytes than UTF-16 characters; the
                                // decoder asks room for one more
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
