#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How a source file keeps its text: the encoding of its bytes and its line breaks. Text read
// from such a file is held with CR LF line breaks, as stored text is (crlf.h), and goes back
// to the file in the file's own form, so that a file read and written unchanged keeps every
// byte, unless its line breaks were mixed: a file that must stay as it is is copied as bytes.
struct SourceTextFormat
{
    enum class Encoding { Utf8, Windows1252 };
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false; // UTF-8 that starts with one
    bool crLf = true;           // false: line feeds alone

    bool operator==(const SourceTextFormat &) const = default;
};

// The text of a file's bytes with CR LF line breaks, and the file's form: UTF-8 when the bytes
// are valid UTF-8 (a byte order mark at the start is not part of the text, a second one is),
// else Windows-1252; line feeds alone when most of its line breaks are, else CR LF. A file
// whose line breaks are mixed is written back in the one form: only its bytes as read keep
// every break.
QString decodeSourceText(QByteArrayView bytes, SourceTextFormat &format);
// The bytes of a stored text in `format`; false, with a message, when a character has no byte
// in the format's encoding.
bool encodeSourceText(const QString &text, const SourceTextFormat &format, QByteArray &bytes,
                      QString &errorText);

// Reads a file as decodeSourceText does; false with the reason ("File not found" for a path
// that is no file). The second form also gives the bytes read.
bool readSourceFile(const QString &path, QString &text, SourceTextFormat &format,
                    QString &errorText);
bool readSourceFile(const QString &path, QString &text, SourceTextFormat &format, QByteArray &bytes,
                    QString &errorText);
// Replaces a file whole with the text in `format`; false with the reason.
bool writeSourceFile(const QString &path, const QString &text, const SourceTextFormat &format,
                     QString &errorText);
