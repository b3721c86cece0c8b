#include "core/ListLines.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <vector>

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
    const QByteArrayView v = FixedText::trimmedBytes(record + offset, capacity);
    return {reinterpret_cast<const unsigned char*>(v.data()), int(v.size())};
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

namespace {

// A line as the sort sees it: its text, its record, its place in the list,
// and the three units the sort looks at now, held beside it.
struct SortItem {
    quint64 chunk;
    const char16_t* text;
    qsizetype size;
    int record;
    int index;
};

constexpr qsizetype kChunkUnits = 3;

// Units depth..depth+2 folded, each one above its code in 17 bits, 0 past
// the end: comparing chunks compares the texts there, and a text that
// begins a longer one comes first.
inline quint64 chunkAt(const SortItem& item, qsizetype depth)
{
    quint64 c = 0;
    for (qsizetype k = 0; k < kChunkUnits; ++k) {
        const qsizetype i = depth + k;
        const quint64 u = i < item.size ? quint64(fold(item.text[i])) + 1 : 0;
        c = (c << 17) | u;
    }
    return c;
}

// Full order from `depth` on: the text, then the archive order.
inline bool itemLess(const SortItem& x, const SortItem& y, qsizetype depth)
{
    const qsizetype n = std::min(x.size, y.size);
    for (qsizetype i = depth; i < n; ++i) {
        const char16_t a = fold(x.text[i]);
        const char16_t b = fold(y.text[i]);
        if (a != b)
            return a < b;
    }
    if (x.size != y.size)
        return x.size < y.size;
    return x.record < y.record;
}

// Three-way radix quicksort, three units at a time: lines that share a long
// beginning (the same name in a hundred lines) are compared on it once per
// group, not once per comparison, and mostly from the chunks held beside
// them. Every item in [a, a + n) equals the others before `depth`, and holds
// its chunk at `depth`.
void sortFrom(SortItem* a, qsizetype n, qsizetype depth)
{
    while (n > 1) {
        if (n < 16) {
            for (qsizetype i = 1; i < n; ++i)
                for (qsizetype j = i; j > 0 && itemLess(a[j], a[j - 1], depth); --j)
                    std::swap(a[j], a[j - 1]);
            return;
        }
        const quint64 c0 = a[0].chunk;
        const quint64 c1 = a[n / 2].chunk;
        const quint64 c2 = a[n - 1].chunk;
        const quint64 pivot = std::max(std::min(c0, c1), std::min(std::max(c0, c1), c2));
        // [0, lt) below, [lt, i) equal, (gt, n) above.
        qsizetype lt = 0;
        qsizetype i = 0;
        qsizetype gt = n - 1;
        while (i <= gt) {
            const quint64 c = a[i].chunk;
            if (c < pivot)
                std::swap(a[lt++], a[i++]);
            else if (c > pivot)
                std::swap(a[i], a[gt--]);
            else
                ++i;
        }
        sortFrom(a, lt, depth);
        sortFrom(a + gt + 1, n - gt - 1, depth);
        a += lt;
        n = gt + 1 - lt;
        if ((pivot & 0x1FFFF) == 0) {
            // The texts end in this chunk, all alike: archive order.
            std::sort(a, a + n, [](const SortItem& x, const SortItem& y) { return x.record < y.record; });
            return;
        }
        depth += kChunkUnits;
        for (qsizetype k = 0; k < n; ++k)
            a[k].chunk = chunkAt(a[k], depth);
    }
}

}  // namespace

void SortListEntries(ListEntries& entries)
{
    const qsizetype n = entries.size();
    if (n < 2)
        return;
    std::vector<SortItem> items(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QString& line = entries[i].line;
        SortItem& item = items[size_t(i)];
        item = {0, reinterpret_cast<const char16_t*>(line.constData()), line.size(), entries[i].record, int(i)};
        item.chunk = chunkAt(item, 0);
    }
    sortFrom(items.data(), n, 0);
    ListEntries sorted;
    sorted.reserve(n);
    for (const SortItem& item : items)
        sorted.append(std::move(entries[item.index]));
    entries = std::move(sorted);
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
    if (chooseFields.isEmpty())
        out.entries.reserve(copy.count());
    // Only the records listed have their line fields put in place.
    copy.forEachPassing(
        chooseFields,
        [&](const char* record) {
            switch (choose(record)) {
            case Verdict::List:
                return true;
            case Verdict::Damaged:
                ++out.damaged;
                break;
            case Verdict::Skip:
                break;
            }
            return false;
        },
        [&](int number, const char* record) { out.entries.append({BuildListLine(line, layout, record), number}); });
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
