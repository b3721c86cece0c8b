#include "app/PasswordStore.h"

#include <QFileInfo>
#include <mutex>
#include <sodium.h>

#include "app/Crypt.h"
#include "core/IniFile.h"
#include "core/Env.h"
#include "core/SafeFile.h"
#include "core/TextRoutines.h"

namespace {

void ensureSodium()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    if (!ready)
        throw PasswordError("libsodium cannot be initialised");
}

QString latin(const char* s)
{
    return QString::fromLatin1(s);
}

// Read as the settings class reads (a regular file only, never waiting, at
// most the sane size); a missing file is an empty image.
IniFile readPasswordFile(const QString& path)
{
    try {
        return IniFile(path);
    } catch (const IniReadError& e) {
        throw PasswordError(e.what());
    }
}

// "<name>=<decimal digits>" at `at`, followed by `end`; moves `at` past it.
bool takeParameter(const QByteArray& s, qsizetype& at, char name, char end, quint64* value)
{
    if (at + 2 > s.size() || s[at] != name || s[at + 1] != '=')
        return false;
    qsizetype i = at + 2;
    quint64 v = 0;
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (++digits > 10)  // beyond 32 bits: no cost of ours
            return false;
        v = v * 10 + quint64(s[i] - '0');
        ++i;
    }
    if (digits == 0 || i >= s.size() || s[i] != end)
        return false;
    *value = v;
    at = i + 1;
    return true;
}

}  // namespace

namespace PasswordStore {

QString FilePath()
{
    return Env::programFile(latin(kFileName));
}

QString Normalize(const QString& typed)
{
    return Trim(UpperAscii(typed));
}

bool IsAcceptable(const QString& typed)
{
    const QString p = Normalize(typed);
    if (p.isEmpty() || p.size() > 255)
        return false;
    for (QChar c : p)
        if (c.unicode() > 255)
            return false;
    return true;
}

bool IsScrambled(const QString& stored)
{
    return !stored.startsWith(QLatin1Char('$'));
}

QString Hash(const QString& typed)
{
    ensureSodium();
    const QByteArray pw = Normalize(typed).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw PasswordError("password hashing failed");
    return QString::fromLatin1(out);
}

bool WithinCostLimits(const QString& stored)
{
    // "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>"; the
    // version may be missing in hashes of early versions.
    const QByteArray s = stored.toLatin1();
    const QByteArray prefix("$argon2id$");
    if (!s.startsWith(prefix))
        return false;
    qsizetype at = prefix.size();
    quint64 version = 0, memory = 0, passes = 0, lanes = 0;
    if (at < s.size() && s[at] == 'v' && !takeParameter(s, at, 'v', '$', &version))
        return false;
    if (!takeParameter(s, at, 'm', ',', &memory) || !takeParameter(s, at, 't', ',', &passes)
        || !takeParameter(s, at, 'p', '$', &lanes))
        return false;
    // Our own cost, and a margin for hashes written with other settings.
    const quint64 ownMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
    const quint64 ownPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    constexpr quint64 kMargin = 4;
    return memory >= 1 && passes >= 1 && lanes >= 1 && memory <= kMargin * ownMemory
           && passes <= kMargin * ownPasses && memory * passes <= kMargin * ownMemory * ownPasses;
}

bool Matches(const QString& stored, const QString& typed)
{
    const QString value = Trim(stored);
    if (value.isEmpty())
        return false;
    const QString wanted = Normalize(typed);
    if (IsScrambled(value))
        return Trim(TCrypt::Desencripta(value)) == wanted && !wanted.isEmpty();
    ensureSodium();
    const QByteArray hash = value.toLatin1();
    if (hash.size() >= crypto_pwhash_STRBYTES)
        throw PasswordError("stored hash too long");
    // -1 means the library does not recognise the hash at all.
    if (crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE)
        < 0)
        throw PasswordError("stored hash not recognised");
    if (!WithinCostLimits(value))
        throw PasswordError("stored hash asks for far more work than ours");
    const QByteArray pw = wanted.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size()))
           == 0;
}

namespace {
// The installation writes the file; without it no password can ever match,
// so its absence is a reading failure (reinstalling writes it again), not a
// wrong password.
void requireFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw PasswordError("the password file is missing");
}
}  // namespace

bool Check(const QString& path, const QString& typed)
{
    requireFile(path);
    const IniFile ini = readPasswordFile(path);
    return Matches(ini.read(latin(kSection), latin(kKey), QString()), typed);
}

Change ChangePassword(const QString& path, const QString& oldTyped, const QString& newTyped,
                      const QString& confirmTyped)
{
    requireFile(path);
    // First checked on a plain read, and the new password hashed, before the
    // lock is asked for: a refused change never locks the file, and the lock
    // is held only to read the file again and write it, not for the slow
    // hashing.
    const QString seen = readPasswordFile(path).read(latin(kSection), latin(kKey), QString());
    if (!Matches(seen, oldTyped))
        return Change::OldWrong;
    if (Trim(newTyped) != Trim(confirmTyped))
        return Change::NotConfirmed;
    if (!IsAcceptable(newTyped))
        return Change::Unacceptable;
    const QString hash = Trim(Hash(newTyped));
    struct ChangedMeanwhile {};
    try {
        IniFile::update(path, [&](IniFile& ini) {
            // Another workstation may have changed the password since: then
            // the old password is checked again, against what it wrote.
            const QString stored = ini.read(latin(kSection), latin(kKey), QString());
            if (stored != seen && !Matches(stored, oldTyped))
                throw ChangedMeanwhile();
            ini.write(latin(kSection), latin(kKey), hash);
        });
    } catch (const ChangedMeanwhile&) {
        return Change::OldWrong;
    } catch (const IniBusyError&) {
        return Change::Busy;
    } catch (const IniReadError& e) {
        throw PasswordError(e.what());
    }
    return Change::Done;
}

bool WriteInitialFile(const QString& path, const QString& password)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return false;
    IniFile ini = IniFile::fromBytes(QByteArray());
    ini.write(latin(kSection), latin(kKey), Hash(password));
    WriteFileSafely(path, ini.writtenForm());
    return true;
}

}  // namespace PasswordStore
