// Typed values: amounts and dates. Normalising an amount twice equals
// normalising it once; a date that parses prints back to a date that parses
// to the same day.
#include <cstdint>
#include <cstdlib>

#include "core/TextRoutines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QString once = NormalizeAmount(text);
    if (NormalizeAmount(once) != once)
        std::abort();
    Decimal d;
    if (!ParseDecimal(once, &d) || once.indexOf(QLatin1Char(',')) < 0)
        std::abort();
    const QDate date = TextToDate(text);
    if (date.isValid() != IsDate(text))
        std::abort();
    if (date.isValid() && TextToDate(DateToText(date)) != date)
        std::abort();
    (void)Trim(text);
    (void)UpperAscii(text);
    return 0;
}
