#include "core/ArchiveCopy.h"

#include <algorithm>
#include <cstring>

#include "core/RecordArchive.h"

namespace {
constexpr qsizetype kSegment = 1 << 20;
}  // namespace

ArchiveCopy::ArchiveCopy(const QString& path, const RecordLayout& layout, const QVector<int>& fields)
    : m_size(layout.size())
{
    QVector<int> wanted = fields;
    if (wanted.isEmpty())
        for (int f = 0; f < layout.fieldCount(); ++f)
            wanted.append(f);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    qsizetype mostPerRecord = 0;
    for (int f : wanted) {
        m_slots.append({layout.offset(f), layout.field(f).capacity});
        mostPerRecord += 1 + layout.field(f).capacity;
    }
    const qsizetype segmentSize = std::max(kSegment, mostPerRecord);

    RecordArchive archive(path, m_size, RecordArchive::Access::Read);
    m_records.reserve(size_t(archive.count()));
    char* out = nullptr;
    char* end = nullptr;
    const Slot* places = m_slots.constData();
    const qsizetype slotCount = m_slots.size();
    archive.forEach([&](int, const char* record) {
        if (end - out < mostPerRecord) {
            m_segments.emplace_back(new char[size_t(segmentSize)]);
            out = m_segments.back().get();
            end = out + segmentSize;
        }
        m_records.push_back(out);
        for (qsizetype i = 0; i < slotCount; ++i) {
            const auto* field = reinterpret_cast<const unsigned char*>(record) + places[i].offset;
            // A length byte beyond the capacity reads as the capacity.
            const int len = std::min<int>(field[0], places[i].capacity);
            *out++ = char(len);
            std::memcpy(out, field + 1, size_t(len));
            out += len;
        }
        return true;
    });
    archive.close();
}

void ArchiveCopy::forEach(int first, int last, const std::function<bool(int, const char*)>& visit) const
{
    first = std::max(first, 1);
    last = std::min(last, count());
    // Fields that were not copied stay zero: empty texts.
    std::vector<char> record(size_t(m_size), '\0');
    char* const at = record.data();
    const Slot* places = m_slots.constData();
    const qsizetype slotCount = m_slots.size();
    // Each field is zero past its text, as the program writes it: what the
    // previous record left there is cleared.
    std::vector<unsigned char> previous(size_t(slotCount), 0);
    for (int n = first; n <= last; ++n) {
        const char* in = m_records[size_t(n - 1)];
        for (qsizetype i = 0; i < slotCount; ++i) {
            const auto len = static_cast<unsigned char>(*in);
            char* field = at + places[i].offset;
            std::memcpy(field, in, size_t(len) + 1);
            if (previous[size_t(i)] > len)
                std::memset(field + 1 + len, 0, size_t(previous[size_t(i)] - len));
            previous[size_t(i)] = len;
            in += len + 1;
        }
        if (!visit(n, at))
            return;
    }
}
