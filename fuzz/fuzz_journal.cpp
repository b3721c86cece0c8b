// Any bytes left as the journal beside an archive: the next opener either
// completes one whole record from them or leaves the archive as it was, and
// the journal is gone afterwards. The archive never changes size.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "core/RecordArchive.h"

namespace {

constexpr int kSize = 64;
constexpr int kRecords = 3;

QByteArray original()
{
    QByteArray b;
    for (int i = 0; i < kRecords * kSize; ++i)
        b.append(char('a' + i / kSize));
    return b;
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A folder in memory where there is one: every run writes two files.
    static const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/fuzz_journal-XXXXXX"));
    const QString archive = dir.filePath(QStringLiteral("2024.sca"));
    const QString journal = RecordArchive::JournalPath(archive);
    const QByteArray before = original();
    const QByteArray left(reinterpret_cast<const char*>(data), qsizetype(size));
    put(archive, before);
    put(journal, left);
    try {
        RecordArchive(archive, kSize, RecordArchive::Access::Read).close();
    } catch (...) {
        std::abort();  // a plain file of any content is settled, never a failure
    }
    if (QFile::exists(journal))
        std::abort();
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray after = f.readAll();
    if (after.size() != before.size())
        std::abort();
    int changed = 0;
    for (int r = 0; r < kRecords; ++r) {
        const QByteArray now = after.mid(r * kSize, kSize);
        if (now == before.mid(r * kSize, kSize))
            continue;
        ++changed;
        // Only a whole journal is completed, and only with its own bytes.
        if (left.size() != 12 + kSize + 4 || now != left.mid(12, kSize))
            std::abort();
    }
    if (changed > 1)
        std::abort();
    return 0;
}
