// Windows-1252 text, through our own table so the result never depends on
// how Qt was built.
#pragma once

#include <QByteArray>
#include <QString>

namespace Cp1252 {

// The byte for a Unicode code point, or -1 when the code page has none.
int byteFor(char32_t codePoint);
// The Unicode code point a byte stands for (undefined bytes map to U+0080..U+009F).
char32_t codePointFor(unsigned char byte);

// Characters the code page cannot hold become '?'.
QByteArray encode(const QString& text);
QString decode(const char* data, int length);
inline QString decode(const QByteArray& bytes) { return decode(bytes.constData(), int(bytes.size())); }

// True when every character of the text survives a round trip.
bool canEncode(const QString& text);
// The first character the code page cannot hold, whole (a character beyond
// the 16-bit range keeps both halves), or an empty text when there is none.
QString firstUnencodable(const QString& text);

}  // namespace Cp1252
