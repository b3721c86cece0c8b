// A running total of amount texts in exact decimal arithmetic: no binary
// floating point, so ten times "0,10" totals "1,00".
#pragma once

#include <QString>

class AmountTotal {
public:
    // Adds an amount text (trimmed; "1234,5", "-3", "0,0001"...). Returns
    // false, adding nothing, when the text is not a decimal number or the
    // total would leave the range this class can hold.
    bool add(const QString& amountText);
    // The total in the amount form: rounded half up to four decimals, at
    // least two ("0,00" for an empty total).
    QString text() const;
    // Adds another running total (the parts of one sum kept apart). False,
    // adding nothing, when the sum would leave the range.
    bool add(const AmountTotal& other);
    int count() const { return m_count; }

private:
    // The total scaled by 10^15.
    __int128 m_scaled = 0;
    int m_count = 0;
};
