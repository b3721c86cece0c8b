#include "core/ListLines.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

#include "core/ArchiveCopy.h"
#include "core/Cp1252.h"
#include "core/TextRoutines.h"

namespace {

// A field's text bytes with the codes 0..32 at both ends left out; the same
// text FixedText::decode gives, before decoding.
struct Bytes {
    const unsigned char* data;
    int size;
};

inline Bytes trimmedField(const char* record, int offset, int capacity)
{
    const auto* p = reinterpret_cast<const unsigned char*>(record) + offset;
    int len = p[0];
    if (len > capacity)
        len = capacity;
    const unsigned char* b = p + 1;
    const unsigned char* e = b + len;
    while (b < e && *b <= 32)
        ++b;
    while (e > b && e[-1] <= 32)
        --e;
    return {b, int(e - b)};
}

inline char16_t charOf(unsigned char byte)
{
    return (byte < 0x80 || byte >= 0xA0) ? char16_t(byte) : char16_t(Cp1252::codePointFor(byte));
}

inline char16_t fold(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

inline unsigned char lowerByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : c;
}

}  // namespace

QString BuildListLine(const LineFormat& format, const RecordLayout& layout, const char* record)
{
    // First the trimmed fields and the exact length, then one allocation.
    QVarLengthArray<Bytes, 16> texts;
    qsizetype length = 0;
    for (const LinePart& part : format) {
        qsizetype column = 0;
        for (int k = 0; k < part.fields.size(); ++k) {
            const int f = part.fields[k];
            texts.append(trimmedField(record, layout.offset(f), layout.field(f).capacity));
            column += texts.last().size + (k > 0 ? 1 : 0);
        }
        length += part.before.size() + (part.width > 0 ? part.width : column);
    }
    QString line(length, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(line.data());
    const Bytes* text = texts.constData();
    for (const LinePart& part : format) {
        const qsizetype beforeSize = part.before.size();
        std::memcpy(out, part.before.constData(), size_t(beforeSize) * sizeof(char16_t));
        out += beforeSize;
        char16_t* const start = out;
        char16_t* const end = part.width > 0 ? start + part.width : nullptr;
        for (int k = 0; k < part.fields.size(); ++k, ++text) {
            if (k > 0 && (!end || out < end))
                *out++ = u' ';
            int n = text->size;
            if (end && n > end - out)
                n = int(end - out);
            for (int i = 0; i < n; ++i)
                out[i] = charOf(text->data[i]);
            out += n;
        }
        while (end && out < end)
            *out++ = u' ';
    }
    return line;
}

int CompareListText(const QString& a, const QString& b)
{
    const auto* pa = reinterpret_cast<const char16_t*>(a.constData());
    const auto* pb = reinterpret_cast<const char16_t*>(b.constData());
    const qsizetype n = qMin(a.size(), b.size());
    qsizetype i = 0;
    // Equal code units stay equal after folding: skip the common part four at a time.
    while (i + 4 <= n) {
        quint64 x;
        quint64 y;
        std::memcpy(&x, pa + i, sizeof x);
        std::memcpy(&y, pb + i, sizeof y);
        if (x != y)
            break;
        i += 4;
    }
    for (; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t ca = fold(pa[i]);
        const char16_t cb = fold(pb[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void SortListEntries(ListEntries& entries)
{
    std::sort(entries.begin(), entries.end(), [](const ListEntry& x, const ListEntry& y) {
        const int c = CompareListText(x.line, y.line);
        return c != 0 ? c < 0 : x.record < y.record;
    });
}

bool FilterFilled(const QString& typed)
{
    return !Trim(typed).isEmpty();
}

bool ContainsFolded(const QString& text, const QString& typedKey)
{
    if (typedKey.isEmpty())
        return false;
    return LowerAscii(text).contains(LowerAscii(typedKey));
}

RecordFilter::RecordFilter(const RecordLayout& layout, const QVector<Condition>& conditions)
{
    for (const Condition& c : conditions) {
        if (!FilterFilled(c.typed))
            continue;
        const QString lower = LowerAscii(c.typed);
        Needle n;
        n.field = c.field;
        n.offset = layout.offset(c.field);
        n.capacity = layout.field(c.field).capacity;
        n.impossible = !Cp1252::canEncode(lower);
        n.lower = Cp1252::encode(lower);
        m_needles.append(n);
    }
}

bool RecordFilter::matches(const char* record) const
{
    for (const Needle& n : m_needles) {
        if (n.impossible)
            return false;
        const Bytes t = trimmedField(record, n.offset, n.capacity);
        const auto* key = reinterpret_cast<const unsigned char*>(n.lower.constData());
        const int keySize = int(n.lower.size());
        const unsigned char first = key[0];
        const unsigned char firstUpper = (first >= 'a' && first <= 'z') ? (unsigned char)(first - 32) : first;
        bool hit = false;
        const int last = t.size - keySize;
        for (int i = 0; i <= last; ++i) {
            const unsigned char c = t.data[i];
            if (c != first && c != firstUpper)
                continue;
            int k = 1;
            while (k < keySize && lowerByte(t.data[i + k]) == key[k])
                ++k;
            if (k == keySize) {
                hit = true;
                break;
            }
        }
        if (!hit)
            return false;
    }
    return true;
}

QVector<int> RecordFilter::fields() const
{
    QVector<int> out;
    for (const Needle& n : m_needles)
        out.append(n.field);
    return out;
}

Listing ListArchive(const QString& path, const RecordLayout& layout, const LineFormat& line,
                    const QVector<int>& chooseFields, const std::function<Verdict(const char* record)>& choose)
{
    QVector<int> fields = chooseFields;
    for (const LinePart& part : line)
        fields += part.fields;
    // The lock is held only while the bytes are copied.
    const ArchiveCopy copy(path, layout, fields);
    Listing out;
    copy.forEach([&](int number, const char* record) {
        switch (choose(record)) {
        case Verdict::List:
            out.entries.append({BuildListLine(line, layout, record), number});
            break;
        case Verdict::Damaged:
            ++out.damaged;
            break;
        case Verdict::Skip:
            break;
        }
        return true;
    });
    SortListEntries(out.entries);
    return out;
}

Listing SearchArchive(const QString& path, const RecordLayout& layout,
                      const QVector<RecordFilter::Condition>& conditions, const LineFormat& line)
{
    const RecordFilter filter(layout, conditions);
    return ListArchive(path, layout, line, filter.fields(),
                       [&](const char* record) { return filter.matches(record) ? Verdict::List : Verdict::Skip; });
}

QString& RememberedFindKey(const QString& windowKind)
{
    static QHash<QString, QString> keys;
    return keys[windowKind];
}

int FindNextIndex(const ListEntries& list, int selected, const QString& typed, QString& remembered)
{
    const int n = int(list.size());
    if (n == 0)
        return -1;
    const int current = (selected >= 0 && selected < n) ? selected : 0;
    const QString key = LowerAscii(typed);
    auto hit = [&](int i) { return ContainsFolded(list[i].line, key); };
    int found = -1;
    int start = current;
    if (key != remembered) {
        start = 0;  // a new key starts again from the top, testing the first line first
        if (hit(0))
            found = 0;
    }
    int i = start;
    while (found < 0) {
        i = (i + 1) % n;
        if (hit(i))
            found = i;
        if (i == start)
            break;
    }
    remembered = key;
    return found >= 0 ? found : current;
}
