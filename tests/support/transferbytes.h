#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

// Transfer files written byte by byte, to check what the exporter writes and to feed the
// importer files it would never write itself.

// A field: its length as 4 little-endian bytes, then the bytes.
inline QByteArray transferField(const QByteArray &bytes)
{
    char length[4];
    qToLittleEndian<qint32>(qint32(bytes.size()), length);
    return QByteArray(length, 4) + bytes;
}

// A field whose length says `length`, whatever follows.
inline QByteArray transferLength(qint32 length)
{
    char bytes[4];
    qToLittleEndian<qint32>(length, bytes);
    return QByteArray(bytes, 4);
}

inline QByteArray transferSignature()
{
    return QByteArray("\x3A\xDD\x15\x02", 4);
}

// One record's nine fields in their order, as Latin-1 or raw bytes.
struct TransferFields
{
    QByteArray path;
    QByteArray name;
    QByteArray description;
    QByteArray help;
    QByteArray text;
    QByteArray left = "<";
    QByteArray right = ">";
    QByteArray addIn16 = "0";
    QByteArray addIn32 = "0";

    QByteArray bytes() const
    {
        QByteArray out;
        for (const QByteArray *f :
             {&path, &name, &description, &help, &text, &left, &right, &addIn16, &addIn32})
            out += transferField(*f);
        return out;
    }
};

inline QByteArray transferFile(const QList<TransferFields> &records)
{
    QByteArray out = transferSignature();
    for (const TransferFields &record : records)
        out += record.bytes();
    return out;
}

// The bytes of a file, or "<none>" when there is none.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
