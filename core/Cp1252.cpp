/*
 * Converts between Unicode text and Windows-1252 bytes through one table for 0x80 to 0x9F; outside
 * that range byte and code point are equal. byteFor and codePointFor agree for every byte, so
 * decoded text encodes back to the same bytes. The text functions build on these two.
 */
#include "core/Cp1252.h"

#include <QList>

namespace {

// 0x80..0x9F; zero marks the five bytes the code page leaves undefined.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

namespace Cp1252 {

int byteFor(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    // The five undefined bytes decode to their own C1 code point; keep them.
    if (cp >= 0x80 && cp <= 0x9F && kHigh[cp - 0x80] == 0)
        return int(cp);
    // The place in the table gives the byte: 0x20AC stands first and yields 0x80, 0x0178 last and
    // yields 0x9F.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp)
            return 0x80 + i;
    // Also reached by a code point such as 0x80, whose byte belongs to another character.
    return -1;
}

char32_t codePointFor(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        const char16_t mapped = kHigh[byte - 0x80];
        return mapped ? char32_t(mapped) : char32_t(byte);
    }
    return byte;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // Goes by whole code points, so a character held as a surrogate pair becomes one "?" and not
    // two.
    for (char32_t cp : text.toUcs4()) {
        const int b = byteFor(cp);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString decode(const char* data, int length)
{
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i)
        out.append(QChar(char16_t(codePointFor(static_cast<unsigned char>(data[i])))));
    return out;
}

bool canEncode(const QString& text)
{
    return firstUnencodable(text).isEmpty();
}

QString firstUnencodable(const QString& text)
{
    for (char32_t cp : text.toUcs4())
        if (byteFor(cp) < 0)
            return QString::fromUcs4(&cp, 1);
    return QString();
}

}  // namespace Cp1252
