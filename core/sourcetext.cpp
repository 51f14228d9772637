/*
 * Converts source files between their bytes and text with CR LF breaks. Reading fills a
 * SourceTextFormat with the encoding, mark and line breaks found, and writing needs that same
 * format to give the file its old form back.
 */
#include "sourcetext.h"

#include "crlf.h"
#include "textfile.h"
#include "windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// CR LF unless most line breaks are line feeds alone; a file without any takes CR LF.
bool mostlyCrLf(QByteArrayView bytes)
{
    const qsizetype crLfs = bytes.count("\r\n");
    // The count of line feeds includes those of the CR LF pairs, so the difference is those that
    // stand alone. With 3 pairs and 2 single ones, 3 >= 5 - 3 holds; a tie also takes CR LF.
    return crLfs >= bytes.count('\n') - crLfs;
}

} // namespace

QString decodeSourceText(QByteArrayView bytes, SourceTextFormat &format)
{
    const QByteArrayView mark = ByteOrderMark;
    format.byteOrderMark = bytes.startsWith(mark);
    // The mark the format keeps is taken off by hand; the decoder is told to keep one that
    // follows it, which is then text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(format.byteOrderMark ? bytes.sliced(mark.size()) : bytes);
    format.encoding = SourceTextFormat::Encoding::Utf8;
    // One invalid sequence is enough to have all bytes decoded again as Windows-1252. A mark at
    // the start is then ordinary text, so the flag is taken back.
    if (utf8.hasError()) {
        text = decodeWindows1252(bytes);
        format.encoding = SourceTextFormat::Encoding::Windows1252;
        format.byteOrderMark = false;
    }
    // Judged from the bytes, because the returned text has CR LF throughout.
    format.crLf = mostlyCrLf(bytes);
    return toStoredText(text);
}

bool encodeSourceText(const QString &text, const SourceTextFormat &format, QByteArray &bytes,
                      QString &errorText)
{
    const QString lines = format.crLf ? text : toWidgetText(text);
    if (format.encoding == SourceTextFormat::Encoding::Utf8) {
        bytes = format.byteOrderMark ? QByteArray(ByteOrderMark) + lines.toUtf8() : lines.toUtf8();
        return true;
    }
    qsizetype bad = 0;
    if (encodeWindows1252(lines, bytes, bad))
        return true;
    const qsizetype line = QStringView(lines).left(bad).count(u'\n') + 1;
    errorText = u"the file is kept in Windows-1252, which has no character '%1' (line %2)"_s.arg(
        lines.at(bad), QString::number(line));
    return false;
}

bool readSourceFile(const QString &path, QString &text, SourceTextFormat &format,
                    QString &errorText)
{
    QByteArray bytes;
    return readSourceFile(path, text, format, bytes, errorText);
}

bool readSourceFile(const QString &path, QString &text, SourceTextFormat &format, QByteArray &bytes,
                    QString &errorText)
{
    // A folder is turned away here with the same message as a missing path.
    if (!QFileInfo(path).isFile()) {
        errorText = u"File not found"_s;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = file.errorString();
        return false;
    }
    bytes = file.readAll();
    text = decodeSourceText(bytes, format);
    return true;
}

bool writeSourceFile(const QString &path, const QString &text, const SourceTextFormat &format,
                     QString &errorText)
{
    QByteArray bytes;
    // Encoding comes first, so a character that does not fit leaves the file untouched.
    return encodeSourceText(text, format, bytes, errorText)
           && replaceFileBytes(path, bytes, errorText);
}
