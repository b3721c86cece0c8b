/*
 * Judges four kinds of identifier by arithmetic on their characters and turns the result into the
 * message a checking window shows. An outcome function normalises the edit's text, tests its
 * length (for a card, that something was typed), then hands it to the check of its kind and picks
 * the box, the text and whether the window stays open. The checks return plain values, with false,
 * 0, -1 or an empty string standing for failure, so callers test for those before using a result.
 * Nothing is kept between calls; the functions share read-only tables of offices, character values
 * and card prefixes.
 */
#include "tools/Checks.h"

#include <iterator>

#include "core/TextRoutines.h"

namespace {

// Ends a line and leaves one blank, setting the two paragraphs of a message apart.
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// The -1 for a non-digit would quietly lower a sum, so the callers make sure they hold digits
// before adding.
int digitValue(QChar c)
{
    return IsAsciiDigit(c) ? c.unicode() - '0' : -1;
}

// A plain ASCII range: an accented capital such as 'È' is outside it and so cannot index past the
// 26 entries of kOddLetter.
bool isCapital(QChar c)
{
    return c.unicode() >= 'A' && c.unicode() <= 'Z';
}

// --- Issuing offices of the VAT number, by the code at positions 8 to 10 ---

struct VatOffice {
    // Kept as a number, so the leading zeros of "015" are gone.
    int code;
    const char* name;  // UTF-8
};

// Sorted by code. Codes 103 to 119 and above 121 were never assigned here.
const VatOffice kVatOffices[] = {
    {1, "Torino"},
    {2, "Vercelli"},
    {3, "Novara"},
    {4, "Cuneo"},
    {5, "Asti"},
    {6, "Alessandria"},
    {7, "Aosta"},
    {8, "Imperia"},
    {9, "Savona"},
    {10, "Genova 1"},
    {11, "La Spezia"},
    {12, "Varese"},
    {13, "Como"},
    {14, "Sondrio"},
    {15, "Milano 1"},
    {16, "Bergamo"},
    {17, "Brescia 1"},
    {18, "Pavia"},
    {19, "Cremona"},
    {20, "Mantova"},
    {21, "Bolzano"},
    {22, "Trento"},
    {23, "Verona"},
    {24, "Vicenza"},
    {25, "Belluno"},
    {26, "Treviso"},
    {27, "Venezia"},
    {28, "Padova"},
    {29, "Rovigo"},
    {30, "Udine"},
    {31, "Gorizia"},
    {32, "Trieste"},
    {33, "Piacenza"},
    {34, "Parma"},
    {35, "Reggio Emilia"},
    {36, "Modena"},
    {37, "Bologna 1"},
    {38, "Ferrara"},
    {39, "Ravenna"},
    {40, "Forlì"},
    {41, "Pesaro"},
    {42, "Ancona"},
    {43, "Macerata"},
    {44, "Ascoli Piceno"},
    {45, "Massa Carrara"},
    {46, "Lucca"},
    {47, "Pistoia"},
    {48, "Firenze 1"},
    {49, "Livorno"},
    {50, "Pisa"},
    {51, "Arezzo"},
    {52, "Siena"},
    {53, "Grosseto"},
    {54, "Perugia"},
    {55, "Terni"},
    {56, "Viterbo"},
    {57, "Rieti"},
    {58, "Roma 1"},
    {59, "Latina"},
    {60, "Frosinone"},
    {61, "Caserta"},
    {62, "Benevento"},
    {63, "Napoli 1"},
    {64, "Avellino"},
    {65, "Salerno"},
    {66, "Aquila"},
    {67, "Teramo"},
    {68, "Pescara"},
    {69, "Chieti"},
    {70, "Campobasso"},
    {71, "Foggia"},
    {72, "Bari"},
    {73, "Taranto"},
    {74, "Brindisi"},
    {75, "Lecce"},
    {76, "Potenza"},
    {77, "Matera"},
    {78, "Cosenza"},
    {79, "Catanzaro"},
    {80, "Reggio Calabria"},
    {81, "Trapani"},
    {82, "Palermo"},
    {83, "Messina"},
    {84, "Agrigento"},
    {85, "Caltanissetta"},
    {86, "Enna"},
    {87, "Catania"},
    {88, "Ragusa"},
    {89, "Siracusa"},
    {90, "Sassari"},
    {91, "Nuoro"},
    {92, "Cagliari"},
    {93, "Pordenone"},
    {94, "Isernia"},
    {95, "Oristano"},
    {96, "Monza (Milano 2)"},
    {97, "Prato (Firenze 2)"},
    {98, "Brescia 2"},
    {99, "Chiavari (Genova 2)"},
    {100, "Roma 2"},
    {101, "Bologna 2"},
    {102, "Napoli 2"},
    {120, "Bologna 2"},
    {121, "Napoli 2"},
};

// --- Tax code: the published values of the check-character sum ---

// Odd positions: '0'..'9', then 'A'..'Z'.
const int kOddDigit[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
// Holds each value from 0 to 25 once, so exchanging one letter for another at an odd position
// changes the sum modulo 26. The first ten equal kOddDigit: '0' and 'A' weigh the same.
const int kOddLetter[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18,
                            20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// Card types for numbers that begin with 3, by their first two characters.
struct CardPrefix {
    const char* prefix;
    const char* type;
};
// Compared as text with the number's first two characters. No row covers 32 or 39, so such a
// number gets an empty type even when its check digit is right.
const CardPrefix kThreePrefixes[] = {
    {"30", "Diner's Club / Carte Blanche"},
    {"36", "Diner's Club / Carte Blanche"},
    {"38", "Diner's Club / Carte Blanche"},
    {"34", "American Express"},
    {"37", "American Express"},
    {"31", "JCB"},
    {"33", "JCB"},
    {"35", "JCB"},
};

}  // namespace

// Example: for 12345678903 the odd positions give 1+3+5+7+9 = 25 and the doubled even ones
// 4+8+3+7+0 = 22. The sum 47 needs 3 to reach the next ten, and 3 is the last digit.
bool CheckPIVA(const QString& s)
{
    if (s.size() != 11 || !IsStrANumber(s))
        return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const int d = digitValue(s.at(i));
        if (i % 2 == 0) {
            sum += d;  // positions 1, 3, ..., 9
        } else {
            const int p = 2 * d;
            // Adds the two digits of the doubled value: 6 becomes 12 and counts 1 + 2 = 3.
            sum += p / 10 + p % 10;
        }
    }
    int c = sum % 10;
    // A sum ending in 0 keeps check digit 0; subtracting from 10 would give 10, which no single
    // digit can equal.
    if (c != 0)
        c = 10 - c;
    return digitValue(s.at(10)) == c;
}

// Rebuilds the number from its three digits, so "015" finds code 15. The search reads the rows one
// by one and does not depend on their order.
QString VatOfficeName(const QString& code)
{
    if (code.size() != 3 || !IsStrANumber(code))
        return QString();
    const int n = digitValue(code.at(0)) * 100 + digitValue(code.at(1)) * 10 + digitValue(code.at(2));
    for (const VatOffice& o : kVatOffices)
        if (o.code == n)
            return QString::fromUtf8(o.name);
    return QString();
}

int VatOfficeCount()
{
    // Follows the table when rows are added or removed; it now gives 104.
    return int(std::size(kVatOffices));
}

// Expects capitals: a lower-case letter gives -1. Since 0 is a real value (for '1' and 'B'),
// failure needs a number of its own.
int TaxCodeOddValue(QChar c)
{
    if (IsAsciiDigit(c))
        return kOddDigit[c.unicode() - '0'];
    if (isCapital(c))
        return kOddLetter[c.unicode() - 'A'];
    return -1;
}

// A digit counts as itself and a letter as its place from 0, so '5' and 'F' both give 5.
int TaxCodeEvenValue(QChar c)
{
    if (IsAsciiDigit(c))
        return c.unicode() - '0';
    if (isCapital(c))
        return c.unicode() - 'A';
    return -1;
}

// Sums the first 15 characters by position and compares the remainder modulo 26, as a letter, with
// the last one. A sum of 54 leaves 2 and asks for 'C'.
bool CheckCF(const QString& s)
{
    if (s.size() != 16)
        return false;
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        // i = 0 is position 1, an odd position.
        const int v = (i % 2 == 0) ? TaxCodeOddValue(s.at(i)) : TaxCodeEvenValue(s.at(i));
        // Stops before the -1 can enter the sum and shift the check letter.
        if (v < 0)
            return false;
        sum += v;
    }
    return s.at(15) == QChar(char16_t('A' + sum % 26));
}

// Example: 4111111111111111 gives 8 for the doubled 4, 14 for the seven doubled ones and 7 for the
// others. The sum 29 asks for check digit 1, which matches, so the result is 4 - 2 = 2, a Visa for
// CardTypeName.
int Vc(const QString& s)
{
    QString digits;
    // The cut comes before the digits are picked out, so blanks and dashes use up part of the 20
    // characters.
    const QString head = s.left(20);
    for (QChar c : head)
        if (IsAsciiDigit(c))
            digits += c;
    const int len = int(digits.size());
    if (len == 0)
        return 0;
    // From the digit before the check digit leftwards, every second digit
    // doubled, starting with that one.
    int sum = 0;
    bool doubled = true;
    for (int i = len - 2; i >= 0; --i) {
        int v = digitValue(digits.at(i));
        if (doubled) {
            v *= 2;
            if (v >= 10)
                v -= 9;
        }
        sum += v;
        doubled = !doubled;
    }
    // The outer remainder turns 10 into 0 when the sum already ends in 0.
    const int check = (10 - sum % 10) % 10;
    if (digitValue(digits.at(len - 1)) != check)
        return 0;
    // A first digit of 0, 1 or 2 gives -2, -1 or 0, for which CardTypeName has no type.
    return digitValue(digits.at(0)) - 2;
}

// Results 2 to 4 name the type directly. For 1, a number beginning with 3, the second character
// decides too, so the text must come without leading blanks.
QString CardTypeName(int vc, const QString& trimmedNumber)
{
    switch (vc) {
    case 1: {
        const QString t = trimmedNumber.left(2);
        for (const CardPrefix& p : kThreePrefixes)
            if (t == QLatin1String(p.prefix))
                return QString::fromUtf8(p.type);
        return QString();
    }
    case 2:
        return QStringLiteral("Visa");
    case 3:
        return QStringLiteral("MasterCard");
    case 4:
        return QStringLiteral("Discover");
    default:
        return QString();
    }
}

// Other characters, lower-case letters among them, pass unchanged. CalculateDigits therefore
// upper-cases first and meets any leftover mark in its digit loop.
QString ChangeAlpha(const QString& s)
{
    QString out;
    // A capital becomes two characters, so twice the length is the most the result can need.
    out.reserve(s.size() * 2);
    for (QChar c : s) {
        if (isCapital(c))
            out += QString::number(c.unicode() - 'A' + 10);
        else
            out += c;
    }
    return out;
}

// The number is too long for an integer type, so the remainder is built chunk by chunk, as in long
// division. An empty text never enters the loop and gives 0.
int CalculateDigits(const QString& s)
{
    QString t = UpperAscii(s);
    // The word must go before the rotation, or its own four letters would be moved instead of the
    // country code and check digits.
    const qsizetype at = t.indexOf(QLatin1String("IBAN"));
    if (at >= 0)
        t.remove(at, 4);
    t = t.mid(4) + t.left(4);
    t = ChangeAlpha(t);

    // Nine digits at a time, the remainder carried in front of the next chunk.
    const qsizetype len = t.size();
    qsizetype pos = 0;
    qsizetype width = 9;
    QString carried;
    int rest = 0;
    while (pos < len) {
        if (width > len)
            width = len;
        const QString chunk = carried + t.mid(pos, width);
        qint64 value = 0;
        for (QChar c : chunk) {
            if (!IsAsciiDigit(c))
                return 0;  // a sign, a blank or a mark: not an IBAN number
            value = value * 10 + digitValue(c);
        }
        rest = int(value % 97);
        pos += width;
        carried = QString::number(rest);
        // The carried remainder has one or two digits, so the next chunk again has at most nine.
        // After 123456789 the remainder is 39, and seven new digits follow it.
        width = 9 - carried.size();
    }
    return rest;
}

// Blanks go first because CalculateDigits counts four characters from the front and gives 0 when
// it meets one. That 0 can't be taken for the wanted 1.
bool CheckIBAN(const QString& s)
{
    QString compact = s;
    compact.remove(QLatin1Char(' '));
    return CalculateDigits(compact) == 1;
}

// The length is tested ahead of CheckPIVA so that an incomplete number keeps the window open,
// while a complete but wrong one gets the other message and lets it close.
CheckOutcome VatCheckOutcome(const QString& editText)
{
    const QString s = UpperAscii(editText);
    if (s.size() != 11)
        return {CheckOutcome::Warning,
                QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."), true};
    if (!CheckPIVA(s))
        return {CheckOutcome::Warning,
                QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!") + kCrLf2
                    + QStringLiteral("Non è quindi possibile fornire informazioni relative all'Ufficio IVA che "
                                     "lo ha rilasciato."),
                false};
    const QString valid = QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.") + kCrLf2;
    // Positions count from 1 here: 12345678903 gives "890", which has no office, so the number is
    // reported valid without one.
    const QString office = VatOfficeName(MidStr(s, 8, 3));
    if (office.isEmpty())
        return {CheckOutcome::Information,
                valid + QStringLiteral("Non è stato possibile individuare l'Ufficio IVA che lo ha rilasciato."),
                false};
    return {CheckOutcome::Information,
            valid + QStringLiteral("E' stato rilasciato dall'Ufficio IVA del Comune di ") + office
                + QLatin1Char('.'),
            false};
}

// Upper-casing lets a code set by a caller in small letters pass, which CheckCF alone would
// refuse.
CheckOutcome TaxCodeCheckOutcome(const QString& editText)
{
    const QString s = UpperAscii(editText);
    if (s.size() != 16)
        return {CheckOutcome::Warning,
                QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."),
                true};
    if (CheckCF(s))
        return {CheckOutcome::Information, QStringLiteral("Il codice fiscale digitato è VALIDO."), false};
    return {CheckOutcome::Warning, QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO."), false};
}

CheckOutcome CardCheckOutcome(const QString& editText)
{
    const QString number = Trim(editText);
    if (number.isEmpty())
        return {CheckOutcome::Warning,
                QStringLiteral("Attenzione: immettere il numero di carta di credito prima di premere il pulsante "
                               "di controllo."),
                true};
    // One empty type covers both a failed check digit and a number of no listed type, and both
    // lead to the same warning.
    const QString type = CardTypeName(Vc(editText), number);
    if (type.isEmpty())
        return {CheckOutcome::Warning,
                QStringLiteral("Attenzione: il numero digitato risulta ERRATO!") + kCrLf2
                    + QStringLiteral("Non è quindi possibile fornire informazioni relative al tipo di carta di "
                                     "credito."),
                false};
    return {CheckOutcome::Information,
            QStringLiteral("Il numero di carta di credito ") + number + QStringLiteral(" risulta valido.") + kCrLf2
                + QStringLiteral("La carta di credito è del tipo ") + type + QLatin1Char('.'),
            false};
}

CheckOutcome IbanCheckOutcome(const QString& editText)
{
    const QString s = Trim(editText);
    // The length counts the blanks inside; the check itself ignores them.
    if (s.size() != 27)
        return {CheckOutcome::Warning,
                QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."), true};
    if (CheckIBAN(s))
        return {CheckOutcome::Information, QStringLiteral("L'IBAN digitato è VALIDO."), false};
    return {CheckOutcome::Warning, QStringLiteral("Attenzione: l'IBAN digitato è ERRATO!"), false};
}

// Length plays no part: "123" also goes to the VAT check, which then reports the wrong length.
bool TaxCodeFieldIsVatNumber(const QString& fieldText)
{
    const QString t = Trim(fieldText);
    return !t.isEmpty() && IsStrANumber(t);
}
