// Text routines and value texts shared by every window: trimming, ASCII case
// folding, the dd/mm/yyyy date form and amounts with a decimal comma. Nothing
// here reads the system locale, so results are the same under any LANG.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

// Removes characters with codes 0 to 32 at both ends.
QString Trim(const QString& s);
// The same without a copy.
QStringView TrimView(QStringView s);
// Only 'a'..'z' / 'A'..'Z' change; accented letters stay as they are.
QString UpperAscii(const QString& s);
QString LowerAscii(const QString& s);
// Trimmed, then ASCII upper-cased.
inline QString TrimUpper(const QString& s) { return UpperAscii(Trim(s)); }

QString LeftStr(const QString& s, int n);
QString RightStr(const QString& s, int n);
QString MidStr(const QString& s, int start1, int n);

// Every character is '0'..'9' (true for the empty text).
bool IsStrANumber(const QString& s);
bool IsAsciiDigit(QChar c);

// "d/m/yyyy": day and month of one or two digits, a four-digit year, an existing day.
QDate TextToDate(const QString& s);  // invalid QDate on failure
bool IsDate(const QString& s);
QString DateToText(const QDate& d);  // dd/mm/yyyy
QString TimeToText(const QTime& t);  // HH:mm:ss
QString HourMinuteText(const QTime& t);  // HH:mm

// Rounds the value's shortest decimal form half away from zero to d decimals
// (factor 1 when d <= 0).
double Rounder(double v, int d);

// The amount form of a typed text: empty or not a number gives "0,00";
// otherwise the exact decimal rounded half up to four decimals with at least two.
QString NormalizeAmount(const QString& text);

// An amount text as an exact decimal: an optional sign, digits, an optional ','
// and digits, at least one digit in all. Returns false when it is not such a number.
struct Decimal {
    bool negative = false;
    QString intDigits;   // no leading zeros ("" for zero)
    QString fracDigits;  // as typed
};
bool ParseDecimal(const QString& text, Decimal* out);
// Whole number of decimal digits only (the notice days, for example).
bool ParseWholeNumber(const QString& text, int* out);

// Text followed by blanks and cut to exactly width characters.
QString PadCut(const QString& s, int width);
