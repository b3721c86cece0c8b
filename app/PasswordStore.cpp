#include "app/PasswordStore.h"

#include <QFileInfo>
#include <mutex>
#include <sodium.h>

#include "app/Crypt.h"
#include "core/IniFile.h"
#include "core/Env.h"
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
    const IniFile ini(path);
    return Matches(ini.read(latin(kSection), latin(kKey), QString()), typed);
}

Change ChangePassword(const QString& path, const QString& oldTyped, const QString& newTyped,
                      const QString& confirmTyped)
{
    requireFile(path);
    IniFile ini(path);
    const QString stored = ini.read(latin(kSection), latin(kKey), QString());
    if (!Matches(stored, oldTyped))
        return Change::OldWrong;
    if (Trim(newTyped) != Trim(confirmTyped))
        return Change::NotConfirmed;
    if (!IsAcceptable(newTyped))
        return Change::Unacceptable;
    ini.write(latin(kSection), latin(kKey), Trim(Hash(newTyped)));
    ini.release();
    return Change::Done;
}

bool WriteInitialFile(const QString& path, const QString& password)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return false;
    IniFile ini(path);
    ini.write(latin(kSection), latin(kKey), Hash(password));
    ini.release();
    return true;
}

}  // namespace PasswordStore
