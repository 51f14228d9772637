#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit text of transfer files and of source files that are not UTF-8: Windows-1252. Bytes
// 0x00 to 0x7F and 0xA0 to 0xFF are the characters of the same number; 0x80 to 0x9F hold the
// typographic characters of the code page (euro sign, quotes, dashes, ...). The five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the control characters of the same
// number, and those characters write back as the same bytes, so that every byte of a file survives
// a read and a write.

QString decodeWindows1252(QByteArrayView bytes);

// The bytes of `text`; false when a character has no byte, with its position in `badIndex`.
bool encodeWindows1252(QStringView text, QByteArray &bytes, qsizetype &badIndex);
