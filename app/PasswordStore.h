// The access password: kept in the password file (section "Accesso", key
// "Valore") as a salted slow hash of the trimmed, ASCII upper-cased password.
// A value in the older scrambled form is still accepted at login; the next
// change replaces it with a hash.
#pragma once

#include <QString>
#include <stdexcept>

#include "core/IniFile.h"

class PasswordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace PasswordStore {

inline constexpr const char* kFileName = "unins000.dll";
inline constexpr const char* kSection = "Accesso";
inline constexpr const char* kKey = "Valore";

// The program folder's password file.
QString FilePath();

// What is hashed and compared: trimmed, ASCII letters upper-cased.
QString Normalize(const QString& typed);
// Not blank, at most 255 characters, every code up to 255.
bool IsAcceptable(const QString& typed);

// A hash of the normalised password (libsodium, interactive limits).
// Throws PasswordError when the library cannot work.
QString Hash(const QString& typed);
// True when the typed password matches a stored value, hash or scrambled.
// An empty stored value matches nothing. Throws when the stored value is
// damaged (a scrambled value with a pair that is not hexadecimal, a hash the
// library does not recognise or one that asks for far more work than ours).
bool Matches(const QString& stored, const QString& typed);
// True when a stored hash names an Argon2id cost (memory and passes) within
// a few times the program's own, so that checking it cannot take the memory
// or the time of a whole machine.
bool WithinCostLimits(const QString& stored);
// True when the stored value is in the older scrambled form.
bool IsScrambled(const QString& stored);

// The password file holds one short entry; a file larger than this is not
// one and is not read.
inline constexpr qint64 kMaxFileBytes = IniFile::kMaxFileBytes;

// The login check against the password file; the file is only read.
// Throws when the file is missing, cannot be read (also when it is no regular
// file, or too large) or its value is damaged.
bool Check(const QString& path, const QString& typed);

enum class Change {
    Done,          // the new password is stored
    OldWrong,      // the old password does not match: nothing written
    NotConfirmed,  // new and confirmation differ: nothing written
    Unacceptable,  // too long or with characters beyond code 255: nothing written
    Busy,          // another workstation kept the file locked for the whole wait: nothing written
};
// Checks the old password, then the confirmation (exact, letter case
// included), then the limits, and only then rewrites the file with the hash
// of the new password. The old password that counts is the one in the file
// when the new one is written: the two go under one lock of the file, so of
// two changes at once from the same old password the second finds the
// first's and is refused. Throws on a missing file and on reading,
// deciphering, hashing or writing failures; a failed write leaves the old
// file whole.
Change ChangePassword(const QString& path, const QString& oldTyped, const QString& newTyped,
                      const QString& confirmTyped);

// Writes a password file holding the given password, only when no file (or
// folder) of that name exists. Returns false when something was already there.
bool WriteInitialFile(const QString& path, const QString& password);

}  // namespace PasswordStore
