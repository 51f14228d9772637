#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Transfer files (".kvw"): the signature 3A DD 15 02, then wizard records up to the end of the
// file. A record is nine fields, each a 32-bit little-endian signed length and that many bytes
// of Windows-1252 text: folder path, name, description, usage notes, text, left and right
// delimiters, and the 16-bit and 32-bit favourite flags ("0" or "1").

constexpr quint32 TransferSignature = 0x0215DD3A;
constexpr int TransferSignatureSize = 4;

// The longest text each field may hold when a file is read.
namespace TransferLimit {
constexpr qint32 Path = 10000;
constexpr qint32 Name = 64;
constexpr qint32 Description = 255;
constexpr qint32 Help = 32768;
constexpr qint32 Text = 1048576;
constexpr qint32 Delimiter = 2;
constexpr qint32 Flag = 1;
} // namespace TransferLimit

// What a file that is not a transfer file, or a damaged one, gives.
QString corruptTransferFileMessage();

// The signature as its four bytes.
QByteArray transferSignatureBytes();

// One wizard as a record of a transfer file.
struct TransferRecord
{
    QString path; // the folder path below the target: each folder name followed by "\"
    QString name;
    QString description;
    QString help;
    QString text;
    QString leftDelimiter;
    QString rightDelimiter;
    qint16 addIn16 = 0;
    qint16 addIn32 = 0;
};

// The bytes of a record, every text without its trailing blanks. False, with a message naming
// the wizard and the character, when a text holds a character Windows-1252 has no byte for.
bool encodeTransferRecord(const TransferRecord &record, QByteArray &bytes, QString &errorText);

// How reading one field ended.
enum class FieldRead {
    Read,    // the text is there
    TooLong, // longer than accepted; passed over when that was asked for
    Corrupt, // a negative length
    Cut,     // the file ends inside the field
};
FieldRead readTransferField(QIODevice &file, qint32 longest, QString &text, bool skipLonger);

// Reads one field no longer than `longest`. A longer one is passed over when `skipped` is
// given, which is set then; the result is false whenever no text was read, with
// corruptTransferFileMessage().
bool ReadTransferField(QIODevice &file, qint32 longest, QString &text, QString &errorText,
                       bool *skipped = nullptr);
