/*
 * Packs the wanted fields of every record into memory segments and lays them out again as records
 * on request. The constructor works out the slots, then copyRange fills segments part by part and
 * notes in m_records where each record begins. forEach and forEachPassing walk those bytes by the
 * same m_slots; a packed field is found only by stepping over the lengths before it, so packing
 * and unpacking must keep one order. Visits only read the members and fill a buffer of their own.
 */
#include "core/ArchiveCopy.h"

#include <algorithm>
#include <cstring>

#include "core/InParts.h"
#include "core/RecordArchive.h"

namespace {
constexpr qsizetype kSegment = 1 << 20;
constexpr qsizetype kBlock = 128 << 10;

// Copies exactly n bytes; the short lengths of most texts in a few fixed-size
// moves (two that overlap), rather than a general copy's start-up.
inline void copyText(char* to, const char* from, size_t n)
{
    // Reads the first and the last w bytes before writing either, which covers all n bytes when w
    // <= n <= 2w: for n = 11 and w = 8, bytes 0-7 and 3-10.
    const auto pair = [&](auto word) {
        constexpr size_t w = sizeof word;
        std::memcpy(&word, from, w);
        decltype(word) tail;
        std::memcpy(&tail, from + n - w, w);
        std::memcpy(to, &word, w);
        std::memcpy(to + n - w, &tail, w);
    };
    struct Half {
        quint64 a, b;
    };
    struct Whole {
        quint64 a, b, c, d;
    };
    if (n == 1)
        *to = *from;  // an empty field: its length byte alone
    else if (n >= 64)
        std::memcpy(to, from, n);
    else if (n >= 32)
        pair(Whole{});
    else if (n >= 16)
        pair(Half{});
    else if (n >= 8)
        pair(quint64{});
    else if (n >= 4)
        pair(quint32{});
    else
        for (size_t i = 0; i < n; ++i)
            to[i] = from[i];
}
}  // namespace

ArchiveCopy::ArchiveCopy(const QString& path, const RecordLayout& layout, const QVector<int>& fields, int parts)
    : m_size(layout.size())
{
    QVector<int> wanted = fields;
    if (wanted.isEmpty())
        for (int f = 0; f < layout.fieldCount(); ++f)
            wanted.append(f);
    // Sorting puts the slots in layout order, and dropping repeats keeps a field from being packed
    // twice: 4, 1, 4 becomes 1, 4.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    qsizetype mostPerRecord = 0;
    for (int f : wanted) {
        m_slots.append({layout.offset(f), layout.field(f).capacity, f});
        mostPerRecord += 1 + layout.field(f).capacity;
    }
    // A segment holds at least one record at its largest, so copyRange needs no more than one new
    // segment per record.
    const qsizetype segmentSize = std::max(kSegment, mostPerRecord);

    RecordArchive archive(path, m_size, RecordArchive::Access::Read);
    const int count = archive.count();
    // Sized before the parts run: each part then writes only its own elements, and the vector does
    // not move under them.
    m_records.resize(size_t(count));
    // An empty archive still gets one part, whose range 1 to 0 copies nothing.
    const int partCount = std::max(1, std::min(parts, count));
    // Each part is copied into segments of its own, by a thread of its own;
    // this thread copies the first part.
    std::vector<std::vector<std::unique_ptr<char[]>>> segments(static_cast<size_t>(partCount));
    RunInParts(partCount, [&](int part) {
        // Ten records in three parts give 1-3, 4-6 and 7-10; the 64-bit product keeps count * part
        // from overflowing.
        const int first = int(qint64(count) * part / partCount) + 1;
        const int last = int(qint64(count) * (part + 1) / partCount);
        copyRange(archive, first, last, mostPerRecord, segmentSize, segments[size_t(part)]);
    });
    archive.close();
    // Only the owning pointers move; the bytes stay where they are, so the addresses in m_records
    // remain valid.
    for (auto& part : segments)
        for (auto& segment : part)
            m_segments.push_back(std::move(segment));
}

void ArchiveCopy::copyRange(const RecordArchive& archive, int from, int to, qsizetype mostPerRecord,
                            qsizetype segmentSize, std::vector<std::unique_ptr<char[]>>& segments)
{
    // Blocks about the size of a plain read's buffer, so they stay in the
    // processor's cache while their fields are taken out.
    const int perBlock = std::max(1, int(kBlock / m_size));
    std::vector<char> block(size_t(perBlock) * size_t(m_size));
    char* out = nullptr;
    char* end = nullptr;
    const Slot* places = m_slots.constData();
    const qsizetype slotCount = m_slots.size();
    for (int first = from; first <= to; first += perBlock) {
        const int inBlock = std::min(perBlock, to - first + 1);
        archive.readRecords(first, inBlock, block.data());
        for (int r = 0; r < inBlock; ++r) {
            const char* record = block.data() + qsizetype(r) * m_size;
            // A record never spans two segments: a new one is begun unless the largest possible
            // record still fits. Both pointers start null, so the first record begins one.
            if (end - out < mostPerRecord) {
                segments.emplace_back(new char[size_t(segmentSize)]);
                out = segments.back().get();
                end = out + segmentSize;
            }
            m_records[size_t(first - 1 + r)] = out;
            for (qsizetype i = 0; i < slotCount; ++i) {
                const char* field = record + places[i].offset;
                // A length byte beyond the capacity reads as the capacity.
                const int len = std::min<int>(static_cast<unsigned char>(field[0]), places[i].capacity);
                copyText(out, field, size_t(len) + 1);
                // The copy brought the raw length byte, so the clamped one must overwrite it
                // afterwards: the visits step by it. With capacity 20 and a raw 200, 21 bytes are
                // kept and the byte becomes 20.
                out[0] = char(len);
                out += len + 1;
            }
        }
    }
}

void ArchiveCopy::forEach(int first, int last, const std::function<bool(int, const char*)>& visit) const
{
    first = std::max(first, 1);
    last = std::min(last, count());
    // Fields that were not copied stay zero: empty texts. Past its length a
    // field holds what an earlier record left there, which is never read.
    std::vector<char> record(size_t(m_size), '\0');
    char* const at = record.data();
    const Slot* places = m_slots.constData();
    const qsizetype slotCount = m_slots.size();
    for (int n = first; n <= last; ++n) {
        const char* in = m_records[size_t(n - 1)];
        for (qsizetype i = 0; i < slotCount; ++i) {
            const auto len = static_cast<unsigned char>(*in);
            char* field = at + places[i].offset;
            copyText(field, in, size_t(len) + 1);
            in += len + 1;
        }
        // The same buffer serves every record, so a visitor must copy what it wants to keep beyond
        // the call.
        if (!visit(n, at))
            return;
    }
}

// Goes over the packed bytes twice: once for the tested fields, then for the rest, only when the
// test passed. Fields not copied in a pass still have their length read, to find the next one.
void ArchiveCopy::forEachPassing(const QVector<int>& testFields, const std::function<bool(const char*)>& test,
                                 const std::function<void(int, const char*)>& visit) const
{
    std::vector<char> record(size_t(m_size), '\0');
    char* const at = record.data();
    const Slot* places = m_slots.constData();
    const qsizetype slotCount = m_slots.size();
    std::vector<char> tested(size_t(slotCount), 0);
    for (qsizetype i = 0; i < slotCount; ++i)
        tested[size_t(i)] = testFields.contains(places[i].field) ? 1 : 0;
    const int n = count();
    for (int r = 1; r <= n; ++r) {
        const char* const start = m_records[size_t(r - 1)];
        const char* in = start;
        for (qsizetype i = 0; i < slotCount; ++i) {
            const auto len = static_cast<unsigned char>(*in);
            if (tested[size_t(i)])
                copyText(at + places[i].offset, in, size_t(len) + 1);
            in += len + 1;
        }
        // After a failed test the other fields may still hold an earlier record's text, which is
        // why `test` must look at `testFields` only.
        if (!test(at))
            continue;
        in = start;
        for (qsizetype i = 0; i < slotCount; ++i) {
            const auto len = static_cast<unsigned char>(*in);
            if (!tested[size_t(i)])
                copyText(at + places[i].offset, in, size_t(len) + 1);
            in += len + 1;
        }
        visit(r, at);
    }
}
