/*
 * Sums decimal amounts as whole numbers of 10^-15 units. Both add overloads build the new total in
 * a local and store it only after the range check, so a refusal leaves total and count alone.
 * text() turns the scaled number back into digits and leaves the final rounding to
 * NormalizeAmount.
 */
#include "core/AmountTotal.h"

#include <string>

#include "core/TextRoutines.h"

namespace {

constexpr int kScaleDigits = 15;
// Well inside the 128-bit range: a billion amounts of fifteen digits fit.
constexpr __int128 kLimit = __int128(1) << 120;

}  // namespace

bool AmountTotal::add(const QString& amountText)
{
    Decimal d;
    if (!ParseDecimal(Trim(amountText), &d))
        return false;
    if (d.intDigits.size() > 30)
        return false;
    __int128 value = 0;
    for (QChar c : d.intDigits)
        value = value * 10 + (c.unicode() - '0');
    QString frac = d.fracDigits;
    bool roundUp = false;
    // The sixteenth decimal alone decides the rounding: fifteen zeros and a 5 become one unit.
    if (frac.size() > kScaleDigits) {
        roundUp = frac.at(kScaleDigits).unicode() >= '5';
        frac.truncate(kScaleDigits);
    }
    // Padding to fifteen digits keeps one scale: "1234,5" becomes 12345 followed by fourteen
    // zeros.
    frac = frac.leftJustified(kScaleDigits, QLatin1Char('0'));
    for (QChar c : frac)
        value = value * 10 + (c.unicode() - '0');
    // Done before the sign is applied, so halves move away from zero; a carry runs into the
    // integer digits.
    if (roundUp)
        ++value;
    if (d.negative)
        value = -value;
    const __int128 total = m_scaled + value;
    if (total > kLimit || total < -kLimit)
        return false;
    m_scaled = total;
    ++m_count;
    return true;
}

bool AmountTotal::add(const AmountTotal& other)
{
    const __int128 total = m_scaled + other.m_scaled;
    if (total > kLimit || total < -kLimit)
        return false;
    m_scaled = total;
    m_count += other.m_count;
    return true;
}

QString AmountTotal::text() const
{
    const bool negative = m_scaled < 0;
    __int128 v = negative ? -m_scaled : m_scaled;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(v % 10)));
        v /= 10;
    } while (v > 0);
    // One digit must stand before the comma: 0,1 is held as fifteen digits and gets one zero in
    // front.
    if (digits.size() <= size_t(kScaleDigits))
        digits.insert(digits.begin(), size_t(kScaleDigits) + 1 - digits.size(), '0');
    const size_t point = digits.size() - size_t(kScaleDigits);
    const QString exact = QString::fromStdString((negative ? "-" : "") + digits.substr(0, point) + ","
                                                 + digits.substr(point));
    // The amount form rounds half away from zero to four decimals.
    return NormalizeAmount(exact);
}
