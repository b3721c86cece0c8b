// The scrambler of older password files. New files keep a slow hash (see
// PasswordStore); this stays so that a file written by an older installation
// can still be read.
#pragma once

#include <QString>
#include <stdexcept>

class CryptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCrypt {
public:
    // Two upper-case hex digits per character. The text must hold at most 255
    // characters, each with a code up to 255; anything else throws CryptError.
    static QString Encripta(const QString& plain);
    // One character per hex pair ("a".."f" accepted too); a last unpaired digit
    // is ignored. A pair that is not two hex digits throws CryptError.
    static QString Desencripta(const QString& hex);
};
