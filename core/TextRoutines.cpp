/*
 * Works on its arguments alone and keeps no state between calls. Amounts are split into integer
 * and fraction digit strings, so rounding carries from digit to digit in decimal and not on binary
 * fractions. ParseDecimal does the split for typed text, Rounder does its own from a double, and
 * both NormalizeAmount and Rounder then round through roundDigits. Digit tests go through
 * IsAsciiDigit, so digits of other scripts are refused.
 */
#include "core/TextRoutines.h"

#include <charconv>
#include <cmath>
#include <string>

// The view points into the caller's text, which must outlive it. For a text of blanks only, the
// first loop brings b up to e and the result is empty.
QStringView TrimView(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.sliced(b, e - b);
}

QString Trim(const QString& s)
{
    const QStringView t = TrimView(s);
    // Equal sizes mean nothing was cut, so the string itself is returned without building a new
    // one.
    return t.size() == s.size() ? s : t.toString();
}

QString UpperAscii(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(char16_t(c.unicode() - 32));
    return out;
}

QString LowerAscii(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(char16_t(c.unicode() + 32));
    return out;
}

QString LeftStr(const QString& s, int n)
{
    // The test is needed because QString::left returns the whole text for a negative count.
    return n <= 0 ? QString() : s.left(n);
}

QString RightStr(const QString& s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}

QString MidStr(const QString& s, int start1, int n)
{
    if (n <= 0 || start1 > s.size())
        return QString();
    // Positions before the first use up part of the length: start -1 with n 4 leaves 2 characters
    // from position 1.
    if (start1 < 1) {
        n -= 1 - start1;
        start1 = 1;
        if (n <= 0)
            return QString();
    }
    return s.mid(start1 - 1, n);
}

bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool IsStrANumber(const QString& s)
{
    for (QChar c : s)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

namespace {

bool allDigits(const QString& s, int minLen, int maxLen)
{
    return s.size() >= minLen && s.size() <= maxLen && IsStrANumber(s);
}

}  // namespace

QDate TextToDate(const QString& s)
{
    const QStringList parts = s.split(QLatin1Char('/'));
    // The digits are checked before toInt, which would also take a sign such as "+5".
    if (parts.size() != 3 || !allDigits(parts[0], 1, 2) || !allDigits(parts[1], 1, 2)
        || !allDigits(parts[2], 4, 4))
        return QDate();
    const int y = parts[2].toInt();
    if (y < 1)
        return QDate();
    return QDate(y, parts[1].toInt(), parts[0].toInt());  // invalid when the day does not exist
}

bool IsDate(const QString& s)
{
    return TextToDate(s).isValid();
}

namespace {

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

QString DateToText(const QDate& d)
{
    if (!d.isValid())
        return QString();
    return twoDigits(d.day()) + QLatin1Char('/') + twoDigits(d.month()) + QLatin1Char('/')
        + QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
}

QString TimeToText(const QTime& t)
{
    return HourMinuteText(t) + QLatin1Char(':') + twoDigits(t.second());
}

QString HourMinuteText(const QTime& t)
{
    return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute());
}

bool ParseDecimal(const QString& text, Decimal* out)
{
    Decimal d;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        d.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    QString intPart;
    while (i < text.size() && IsAsciiDigit(text[i]))
        intPart.append(text[i++]);
    if (i < text.size() && text[i] == QLatin1Char(',')) {
        ++i;
        while (i < text.size() && IsAsciiDigit(text[i]))
            d.fracDigits.append(text[i++]);
    }
    // Anything left over, such as a point or a second comma, refuses the text, as does a sign or
    // comma alone; ",5" and "5," pass. On failure *out is not touched.
    if (i != text.size() || (intPart.isEmpty() && d.fracDigits.isEmpty()))
        return false;
    qsizetype lead = 0;
    while (lead < intPart.size() && intPart[lead] == QLatin1Char('0'))
        ++lead;
    d.intDigits = intPart.mid(lead);
    if (out)
        *out = d;
    return true;
}

bool ParseWholeNumber(const QString& text, int* out)
{
    // Nine digits at most keep toInt within an int. The empty text needs its own test, since
    // IsStrANumber accepts it.
    if (text.isEmpty() || text.size() > 9 || !IsStrANumber(text))
        return false;
    if (out)
        *out = text.toInt();
    return true;
}

namespace {

// Adds one unit in the last place of a digit string; returns true on carry out.
bool incrementDigits(std::string& digits)
{
    // "199" becomes "200" with no carry, "99" becomes "00" with one. An empty string returns true
    // at once, which roundDigits relies on.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            return false;
        }
    }
    return true;
}

// Rounds integer and fraction digit strings to `places` decimals, half away from zero.
void roundDigits(std::string& intDigits, std::string& frac, int places)
{
    // A fraction already short enough stays as it is, without padding; past this test frac[places]
    // exists.
    if (int(frac.size()) <= places)
        return;
    const bool up = frac[size_t(places)] >= '5';
    frac.resize(size_t(places));
    if (!up)
        return;
    // With 0 places the fraction is empty here, so the unit passes straight to the integer digits.
    // At 4 places "9" and "99996" become "10" and "0000"; an empty integer part becomes "1".
    if (incrementDigits(frac)) {
        if (incrementDigits(intDigits) || intDigits.empty())
            intDigits.insert(intDigits.begin(), '1');
    }
}

void stripZeros(std::string& intDigits, std::string& frac)
{
    size_t lead = 0;
    while (lead < intDigits.size() && intDigits[lead] == '0')
        ++lead;
    intDigits.erase(0, lead);
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
}

}  // namespace

double Rounder(double v, int d)
{
    if (!std::isfinite(v))
        return v;
    char buf[1100];
    // Without a precision, to_chars gives the shortest text that reads back as the same double. So
    // 1.005 is rounded as "1.005" and gives 1.01 at two decimals, though its binary value lies
    // slightly below.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc())
        return v;
    std::string text(buf, res.ptr);
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.erase(0, 1);
    }
    const size_t dot = text.find('.');
    std::string intDigits = dot == std::string::npos ? text : text.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    roundDigits(intDigits, frac, d < 0 ? 0 : d);
    std::string back = (negative ? "-" : "") + (intDigits.empty() ? std::string("0") : intDigits);
    if (!frac.empty())
        back += "." + frac;
    double result = 0;
    std::from_chars(back.data(), back.data() + back.size(), result);
    return result;
}

QString NormalizeAmount(const QString& text)
{
    const QString zero = QStringLiteral("0,00");
    Decimal d;
    if (!ParseDecimal(Trim(text), &d))
        return zero;
    std::string intDigits = d.intDigits.toStdString();
    std::string frac = d.fracDigits.toStdString();
    roundDigits(intDigits, frac, 4);
    // Stripping follows rounding, which can create zeros: "2,99996" becomes "3" and "0000", then
    // prints as "3,00".
    stripZeros(intDigits, frac);
    // Tested after rounding, so "-0,00004" gives "0,00" without a minus sign.
    const bool isZero = intDigits.empty() && frac.empty();
    QString out = QString::fromStdString((d.negative && !isZero ? "-" : "")
                                         + (intDigits.empty() ? std::string("0") : intDigits));
    if (frac.empty())
        return out + QStringLiteral(",00");
    out += QLatin1Char(',') + QString::fromStdString(frac);
    // One decimal left is filled to two: "1,5" gives "1,50", while "1,2345" keeps its four.
    if (frac.size() == 1)
        out += QLatin1Char('0');
    return out;
}

QString PadCut(const QString& s, int width)
{
    if (s.size() >= width)
        return s.left(width);
    return s + QString(width - s.size(), QLatin1Char(' '));
}
