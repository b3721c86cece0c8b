// A whole record of each layout: decode, rebuild, encode. The bytes come back
// equal up to the normalisations of a stored text (length capped at the
// capacity, surrounding codes 0..32 dropped, unused bytes zero).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "clients/ClientRecord.h"

namespace {

QByteArray normalised(const RecordLayout& L, const char* rec)
{
    QByteArray out(L.size(), '\0');
    for (int i = 0; i < L.fieldCount(); ++i) {
        const char* f = rec + L.offset(i);
        const int cap = L.field(i).capacity;
        int len = static_cast<unsigned char>(f[0]);
        if (len > cap)
            len = cap;
        int b = 1, e = len + 1;
        while (b < e && static_cast<unsigned char>(f[b]) <= 32)
            ++b;
        while (e > b && static_cast<unsigned char>(f[e - 1]) <= 32)
            --e;
        char* o = out.data() + L.offset(i);
        o[0] = char(e - b);
        std::memcpy(o + 1, f + b, size_t(e - b));
    }
    return out;
}

void check(const RecordLayout& L, const uint8_t* data, size_t size)
{
    QByteArray rec(reinterpret_cast<const char*>(data), int(qMin(size, size_t(L.size()))));
    rec.resize(L.size(), '\0');
    const QStringList values = L.decode(rec.constData());
    const QByteArray again = L.encode(values);
    if (again != normalised(L, rec.constData()))
        std::abort();
    if (L.decode(again.constData()) != values)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    check(ClientLayout(), data, size);
    return 0;
}
