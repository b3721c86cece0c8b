/*
 * Turns text into hex digits and back with a 16-bit running key that starts from a configured
 * constant. Each character is XORed with the high byte of the key, and the key then advances by
 * the scrambled byte. Both directions have that byte at hand, so they step through the same keys.
 */
#include "app/Crypt.h"

#include <QVector>
#include <cstdint>

#include "VarlendoConfig.h"

namespace {

constexpr std::uint16_t kKeys[] = {VARLENDO_CRYPT_KEYS};
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == 3, "VARLENDO_CRYPT_KEYS holds three constants");
constexpr std::uint32_t kInitialKey = kKeys[0];
constexpr std::uint32_t kMultiplier = kKeys[1];
constexpr std::uint32_t kAddend = kKeys[2];

// The key advances with the scrambled byte. (c + key) is reduced first, so the
// product stays below 2^32: 65535 * 65535 + 65535 < 2^32.
std::uint32_t nextKey(std::uint32_t c, std::uint32_t key)
{
    return ((((c + key) & 0xFFFFu) * kMultiplier + kAddend) & 0xFFFFu);
}

// Gives 0 to 15, or -1 for anything else, which the caller must test before using it: 'b' gives 98
// - 97 + 10 = 11.
int hexValue(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

}  // namespace

QString TCrypt::Encripta(const QString& plain)
{
    if (plain.size() > 255)
        throw CryptError("text longer than 255 characters");
    static const char kDigits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(plain.size() * 2);
    std::uint32_t key = kInitialKey;
    for (QChar ch : plain) {
        const std::uint32_t p = ch.unicode();
        if (p > 255)
            throw CryptError("character code above 255");
        const std::uint32_t c = (p ^ (key >> 8)) & 0xFFu;
        // The high half comes first: 0x4F is written as "4F", and Desencripta reads it back as 4 *
        // 16 + 15 = 79.
        out += QLatin1Char(kDigits[c >> 4]);
        out += QLatin1Char(kDigits[c & 0xF]);
        key = nextKey(c, key);
    }
    return out;
}

QString TCrypt::Desencripta(const QString& hex)
{
    // Integer division drops an unpaired last digit: three digits give one pair.
    const qsizetype pairs = hex.size() / 2;
    QString out;
    out.reserve(pairs);
    // Every pair is converted before anything is deciphered.
    QVector<std::uint32_t> bytes;
    bytes.reserve(pairs);
    for (qsizetype i = 0; i < pairs; ++i) {
        const int hi = hexValue(hex.at(2 * i));
        const int lo = hexValue(hex.at(2 * i + 1));
        if (hi < 0 || lo < 0)
            throw CryptError("not a hexadecimal pair");
        bytes.append(std::uint32_t(hi * 16 + lo));
    }
    std::uint32_t key = kInitialKey;
    for (std::uint32_t c : bytes) {
        out += QChar(char16_t((c ^ (key >> 8)) & 0xFFu));
        key = nextKey(c, key);
    }
    return out;
}
