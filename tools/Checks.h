// The four identifier checks (Italian VAT number, Italian tax code, credit
// card, IBAN) and the verdict each checking window shows. Nothing here needs a
// window, so the rules can be tested on their own.
#pragma once

#include <QString>

// --- VAT number (partita IVA) ---

// True for exactly 11 ASCII digits whose last digit is the Luhn check digit
// of the first ten.
bool CheckPIVA(const QString& s);
// The issuing office for the three digits at positions 8 to 10 of a VAT
// number ("015" gives "Milano 1"); empty when the code has no office.
QString VatOfficeName(const QString& code);
// Number of offices in the table.
int VatOfficeCount();

// --- Tax code (codice fiscale) ---

// Value of a character at an odd (1, 3, ..., 15) or even (2, 4, ..., 14)
// position in the check-character sum; -1 for anything but '0'-'9' and 'A'-'Z'.
int TaxCodeOddValue(QChar c);
int TaxCodeEvenValue(QChar c);
// True when s has 16 characters and the 16th is the check character of the
// first 15. Only the check character is tested, not the code's structure.
bool CheckCF(const QString& s);

// --- Credit card ---

// Luhn check over the digits among the first 20 characters of s (anything
// else skipped). 0 when the check fails or there is no digit; otherwise the
// value of the first digit minus 2.
int Vc(const QString& s);
// The card type for a Vc result and the trimmed number as typed; empty when
// the number names no known type.
QString CardTypeName(int vc, const QString& trimmedNumber);

// --- IBAN ---

// Every capital letter A..Z replaced by its number, "10".."35".
QString ChangeAlpha(const QString& s);
// Remainder modulo 97 (0..96) of the IBAN number s stands for: upper-cased,
// the first "IBAN" removed, the first four characters moved to the end,
// letters turned into numbers. 0 when that is not made of digits alone.
int CalculateDigits(const QString& s);
// True when CalculateDigits of s without its blanks is 1.
bool CheckIBAN(const QString& s);

// --- What a checking window says after "Controlla" ---

struct CheckOutcome {
    enum Box { Warning, Information };
    Box box = Warning;
    QString text;
    // The value could not be judged (wrong length, nothing typed): the window
    // stays open with the focus back in the edit. Otherwise it closes.
    bool staysOpen = false;
};

// Each takes the edit's text as it is.
CheckOutcome VatCheckOutcome(const QString& editText);
CheckOutcome TaxCodeCheckOutcome(const QString& editText);
CheckOutcome CardCheckOutcome(const QString& editText);
CheckOutcome IbanCheckOutcome(const QString& editText);

// A card's tax-code field goes to the VAT check when it holds digits only
// (after trimming); an empty or other text goes to the tax-code check.
bool TaxCodeFieldIsVatNumber(const QString& fieldText);
