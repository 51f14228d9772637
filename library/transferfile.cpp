/*
 * Turns wizard records into the bytes of a transfer file and reads single fields back.
 * encodeTransferRecord and readTransferField must agree on the order and form of the fields, as a
 * record holds no field names, only lengths. Whoever reads a record therefore has to take its nine
 * fields in the order in which they are written here.
 */
#include "transferfile.h"

#include "core/textutil.h"
#include "core/windows1252.h"

#include <QIODevice>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// The length counts encoded bytes, not the characters of the QString, so the text must be encoded
// before it comes here. "ab" becomes 02 00 00 00 61 62.
void appendField(QByteArray &bytes, const QByteArray &text)
{
    char length[4];
    qToLittleEndian<qint32>(qint32(text.size()), length);
    bytes.append(length, 4);
    bytes.append(text);
}

// "20AC": the number of the character at `index` in four or more upper-case hex digits; a
// character beyond the first 65536 takes two QChars.
QString codePointText(const QString &text, qsizetype index)
{
    char32_t code = text.at(index).unicode();
    // The pair D83D DE00, for example, is joined to 1F600; a lone surrogate is shown by its own
    // number.
    if (text.at(index).isHighSurrogate() && index + 1 < text.size()
        && text.at(index + 1).isLowSurrogate())
        code = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
    return QString::number(code, 16).toUpper().rightJustified(4, u'0');
}

} // namespace

QString corruptTransferFileMessage()
{
    return u"Either the selected file is not an import file, or it is corrupt. Import aborted."_s;
}

QByteArray transferSignatureBytes()
{
    char bytes[TransferSignatureSize];
    qToLittleEndian<quint32>(TransferSignature, bytes);
    return QByteArray(bytes, TransferSignatureSize);
}

bool encodeTransferRecord(const TransferRecord &record, QByteArray &bytes, QString &errorText)
{
    // The order of this table is the order of the fields in the file; the names serve the error
    // message only.
    const std::pair<QString, const QString *> fields[] = {
        {u"folder path"_s, &record.path},
        {u"name"_s, &record.name},
        {u"description"_s, &record.description},
        {u"usage notes"_s, &record.help},
        {u"text"_s, &record.text},
        {u"left delimiter"_s, &record.leftDelimiter},
        {u"right delimiter"_s, &record.rightDelimiter},
    };
    bytes.clear();
    for (const auto &[what, value] : fields) {
        const QString text = rightTrimBlanks(*value);
        QByteArray encoded;
        qsizetype bad = 0;
        if (!encodeWindows1252(text, encoded, bad)) {
            errorText
                = u"The %1 of wizard '%2' holds the character U+%3, which a transfer file "
                  "cannot hold. Export aborted."_s.arg(what, record.name, codePointText(text, bad));
            // The caller gets either a whole record or no bytes at all.
            bytes.clear();
            return false;
        }
        appendField(bytes, encoded);
    }
    // A flag is "0" or "1", also where another program stored True as -1.
    appendField(bytes, record.addIn16 != 0 ? "1" : "0");
    appendField(bytes, record.addIn32 != 0 ? "1" : "0");
    return true;
}

FieldRead readTransferField(QIODevice &file, qint32 longest, QString &text, bool skipLonger)
{
    text.clear();
    char length[4];
    if (file.read(length, 4) != 4)
        return FieldRead::Cut;
    const qint32 n = qFromLittleEndian<qint32>(length);
    if (n < 0)
        return FieldRead::Corrupt;
    // The limit is tested before any text is read, so a damaged length cannot make the program ask
    // for a huge block. A length of 0 passes and gives an empty text.
    if (n > longest) {
        if (!skipLonger)
            return FieldRead::TooLong;
        // A seek beyond the end can succeed on a file, so the bytes left are compared first;
        // otherwise a cut file would pass as a skipped field.
        if (file.size() - file.pos() < n)
            return FieldRead::Cut;
        return file.seek(file.pos() + n) ? FieldRead::TooLong : FieldRead::Cut;
    }
    const QByteArray bytes = file.read(n);
    if (bytes.size() != n)
        return FieldRead::Cut;
    text = decodeWindows1252(bytes);
    return FieldRead::Read;
}

bool ReadTransferField(QIODevice &file, qint32 longest, QString &text, QString &errorText,
                       bool *skipped)
{
    if (skipped)
        *skipped = false;
    const FieldRead result = readTransferField(file, longest, text, skipped != nullptr);
    if (result == FieldRead::Read)
        return true;
    // The result is false for a skipped field too, so a caller who wants to go on has to look at
    // `skipped`.
    if (result == FieldRead::TooLong && skipped)
        *skipped = true;
    errorText = corruptTransferFileMessage();
    return false;
}
