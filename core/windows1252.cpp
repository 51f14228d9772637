/*
 * Converts between Windows-1252 bytes and UTF-16 one unit at a time. One table serves both
 * directions: decoding indexes it by byte, and encoding searches it by character for the bytes
 * 0x80 to 0x9F.
 */
#include "windows1252.h"

#include <array>

namespace {

// The characters of bytes 0x80 to 0x9F. An undefined byte keeps its own number.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// Gives the byte of a character, or -1 when it has none. 0x20AC is found at index 0 and gives
// 0x80; 0x0080 is not in the table and gives -1.
int byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == c)
            return int(0x80 + i);
    }
    return -1;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes) {
        // Where char is signed, a byte above 0x7F is negative and would fail the range test below.
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(u >= 0x80 && u < 0xA0 ? HighControls[u - 0x80] : char16_t(u));
    }
    return text;
}

bool encodeWindows1252(QStringView text, QByteArray &bytes, qsizetype &badIndex)
{
    bytes.resize(text.size());
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) { // most text: no table to look at
            *out++ = char(c);
            continue;
        }
        const int b = byteOf(c);
        if (b < 0) {
            badIndex = i;
            bytes.clear();
            return false;
        }
        *out++ = char(b);
    }
    return true;
}
