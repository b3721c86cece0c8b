// The old scrambled form of the password file and the password check: any
// stored text is either rejected or deciphered, and enciphering the result
// gives back the stored hex digits. The cost limits of a stored hash read any
// text without fault.
#include <cstdint>
#include <cstdlib>

#include "app/Crypt.h"
#include "app/PasswordStore.h"
#include "core/TextRoutines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString stored = QString::fromLatin1(reinterpret_cast<const char*>(data), int(size));
    try {
        const QString plain = TCrypt::Desencripta(stored);
        if (plain.size() != stored.size() / 2)
            std::abort();
        if (plain.size() <= 255 && TCrypt::Encripta(plain) != UpperAscii(stored.left(plain.size() * 2)))
            std::abort();
    } catch (const CryptError&) {
    }
    (void)PasswordStore::WithinCostLimits(stored);
    (void)PasswordStore::WithinCostLimits(QStringLiteral("$argon2id$") + stored);
    // Hashes are left out of the check itself: even one of modest cost takes
    // a good fraction of a second.
    if (!stored.startsWith(QLatin1Char('$'))) {
        const int cut = size ? data[0] % 32 : 0;
        try {
            (void)PasswordStore::Matches(stored.mid(cut), stored.left(cut));
        } catch (...) {
        }
    }
    return 0;
}
