#include "core/RecordArchive.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/FileLock.h"
#include "core/SafeFile.h"
#include "core/TextRoutines.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using FileLock::kLockWait;
using FileLock::Lock;
using FileLock::tryLockWhole;

// Journal: "VLJ1", the record number and the record size (32-bit little
// endian), the record's new bytes, then a CRC-32 of everything before it.
constexpr char kJournalMagic[4] = {'V', 'L', 'J', '1'};
constexpr int kJournalHead = 12;
constexpr int kJournalTail = 4;

[[noreturn]] void fail(const char* what)
{
    throw ArchiveError(what);
}

// O_NOFOLLOW: a symbolic link planted under the archive's name, dangling or
// not, is refused, so no file elsewhere is read, written or created as it.
int openExisting(const QByteArray& native)
{
    int fd;
    do {
        fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

thread_local SteadyClock::duration t_lastLockHeld{};

quint32 crc32(const char* data, qint64 size)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (qint64 i = 0; i < size; ++i)
        c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putLe32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFFu));
}

quint32 getLe32(const char* p)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// Writes all of it at the offset, or throws; a planted stop keeps only the
// first part and throws FileFaults::SimulatedStop.
void writeFully(int fd, const char* data, qint64 size, qint64 offset)
{
    const qint64 stop = FileFaults::bytesBeforeStop(size);
    const qint64 end = stop >= 0 ? stop : size;
    qint64 done = 0;
    while (done < end) {
        const ssize_t put = ::pwrite(fd, data + done, size_t(end - done), off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            fail("write failed");
        done += put;
    }
    if (stop >= 0)
        throw FileFaults::SimulatedStop{};
}

// Makes a new or removed name in the folder last through a power cut. Some
// network shares cannot do it; the data themselves were flushed already.
void syncFolderOf(const QByteArray& native)
{
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

QString RecordArchive::JournalPath(const QString& archivePath)
{
    return archivePath + QStringLiteral(".jnl");
}

RecordArchive::RecordArchive(const QString& path, int recordSize, Access access)
    : m_path(path), m_journal(QFile::encodeName(JournalPath(path))), m_size(recordSize)
{
    if (recordSize <= 0)
        fail("bad record size");
    const QByteArray native = QFile::encodeName(path);
    m_fd = openExisting(native);
    if (m_fd < 0 && errno == ENOENT) {
        m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (m_fd < 0 && errno == EEXIST)  // another workstation created it meanwhile
            m_fd = openExisting(native);
    }
    if (m_fd < 0)
        fail("archive not accessible");
    const auto giveUp = [this](const char* what) {
        close();
        fail(what);
    };
    // A lock that stays with another workstation for the whole wait is told
    // apart from every other failure: the user is told to try again.
    const auto lock = [&](short type, SteadyClock::time_point deadline) {
        switch (tryLockWhole(m_fd, type, deadline)) {
        case Lock::Taken:
            return;
        case Lock::Busy:
            close();
            throw ArchiveBusy("archive locked elsewhere");
        case Lock::Failed:
            giveUp("archive cannot be locked");
        }
    };
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
        giveUp("archive is not a regular file");
    const auto deadline = SteadyClock::now() + kLockWait;
    const bool writer = access == Access::Write;
    lock(writer ? F_WRLCK : F_RDLCK, deadline);
    m_lockedAt = SteadyClock::now();
    if (journalPresent()) {
        // An update in place was interrupted. It is settled under the
        // exclusive lock before anything is read; a reader gives up its
        // shared lock for that, then takes it back.
        if (!writer) {
            lock(F_UNLCK, deadline);
            lock(F_WRLCK, deadline);
        }
        try {
            finishJournal();
        } catch (...) {
            close();
            throw;
        }
        if (!writer && tryLockWhole(m_fd, F_RDLCK, deadline) != Lock::Taken)  // a downgrade: never waits
            giveUp("archive cannot be locked");
    }
}

std::chrono::nanoseconds RecordArchive::lastLockHeld()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t_lastLockHeld);
}

RecordArchive::~RecordArchive()
{
    close();
}

void RecordArchive::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);  // also releases the lock
        m_fd = -1;
        if (m_lockedAt != SteadyClock::time_point())
            t_lastLockHeld = SteadyClock::now() - m_lockedAt;
    }
}

int RecordArchive::count() const
{
    if (m_fd < 0)
        fail("archive closed");
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        fail("cannot read archive size");
    const qint64 n = qint64(st.st_size) / m_size;
    if (n > 0x7fffffff)
        fail("archive too large");
    return int(n);
}

bool RecordArchive::journalPresent() const
{
    // Opened rather than looked up: on a network share an open asks the
    // server, where a lookup may answer from a cache. Only a plain file is a
    // journal; anything else of that name is left alone (and makes updates in
    // place fail, as they cannot write one).
    int jfd;
    do {
        jfd = ::open(m_journal.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    } while (jfd < 0 && errno == EINTR);
    if (jfd < 0)
        return false;
    struct stat st {};
    const bool plain = ::fstat(jfd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(jfd);
    return plain;
}

void RecordArchive::finishJournal()
{
    int jfd;
    do {
        jfd = ::open(m_journal.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    } while (jfd < 0 && errno == EINTR);
    if (jfd < 0) {
        if (errno == ENOENT)  // settled by someone else meanwhile
            return;
        fail("journal cannot be read");
    }
    struct stat st {};
    if (::fstat(jfd, &st) != 0 || !S_ISREG(st.st_mode)) {  // replaced meanwhile by something else
        ::close(jfd);
        return;
    }
    // One byte more than a whole journal, to tell an overlong file.
    const qint64 whole = kJournalHead + qint64(m_size) + kJournalTail;
    QByteArray image(whole + 1, '\0');
    qint64 got = 0;
    while (got < image.size()) {
        const ssize_t r = ::read(jfd, image.data() + got, size_t(image.size() - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            ::close(jfd);
            fail("journal cannot be read");
        }
        if (r == 0)
            break;
        got += r;
    }
    ::close(jfd);
    const char* p = image.constData();
    const quint32 number = got >= kJournalHead ? getLe32(p + 4) : 0;
    // A journal cut short, with a wrong checksum or not for this archive's
    // records is discarded: the write in place never began, so the archive
    // still holds the old record whole.
    const bool complete = got == whole && std::equal(kJournalMagic, kJournalMagic + 4, p)
                          && getLe32(p + 8) == quint32(m_size) && number >= 1
                          && number <= quint32(count())
                          && getLe32(p + whole - kJournalTail) == crc32(p, whole - kJournalTail);
    if (complete) {
        FileFaults::beforeWrite();
        writeFully(m_fd, p + kJournalHead, m_size, qint64(number - 1) * m_size);
        if (::fsync(m_fd) != 0)
            fail("flush failed");  // the journal stays for the next opener
    }
    if (::unlink(m_journal.constData()) != 0 && errno != ENOENT)
        fail("journal cannot be removed");
}

QByteArray RecordArchive::read(int n) const
{
    if (n < 1 || n > count())
        fail("record number out of range");
    QByteArray record(m_size, '\0');
    const off_t offset = off_t(n - 1) * m_size;
    qint64 done = 0;
    while (done < m_size) {
        const ssize_t got = ::pread(m_fd, record.data() + done, size_t(m_size - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            fail("short read");
        done += got;
    }
    return record;
}

void RecordArchive::writeAt(qint64 offset, const QByteArray& record, bool* restored)
{
    if (record.size() != m_size)
        fail("record of the wrong size");
    // What the region held before, so a write that fails half-way (or whose
    // flush fails) can be undone and never leaves half a record behind.
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        fail("cannot read archive size");
    const qint64 oldSize = st.st_size;
    QByteArray previous(int(qBound(qint64(0), oldSize - offset, qint64(m_size))), '\0');
    if (!previous.isEmpty() && ::pread(m_fd, previous.data(), size_t(previous.size()), off_t(offset)) != previous.size())
        fail("short read");
    const auto undo = [&] {
        bool ok = true;
        if (!previous.isEmpty())
            ok = ::pwrite(m_fd, previous.constData(), size_t(previous.size()), off_t(offset)) == previous.size();
        if (offset + m_size > oldSize)
            ok = ::ftruncate(m_fd, off_t(oldSize)) == 0 && ok;
        return ::fsync(m_fd) == 0 && ok;
    };
    try {
        FileFaults::beforeWrite();
        writeFully(m_fd, record.constData(), m_size, offset);
        FileFaults::beforeCommit();
        if (::fsync(m_fd) != 0)
            fail("flush failed");
    } catch (const FileFaults::SimulatedStop&) {
        throw;  // a stop dead undoes nothing
    } catch (...) {
        const bool ok = undo();
        if (restored)
            *restored = ok;
        throw;
    }
}

void RecordArchive::writeJournal(int n, const QByteArray& record)
{
    QByteArray image;
    image.reserve(kJournalHead + m_size + kJournalTail);
    image.append(kJournalMagic, 4);
    putLe32(image, quint32(n));
    putLe32(image, quint32(m_size));
    image.append(record);
    putLe32(image, crc32(image.constData(), image.size()));

    FileFaults::beforeWrite();
    int jfd;
    do {
        // O_NONBLOCK: a pipe planted under the name fails at once instead of waiting.
        jfd = ::open(m_journal.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    } while (jfd < 0 && errno == EINTR);
    if (jfd < 0)
        fail("journal cannot be written");
    try {
        writeFully(jfd, image.constData(), image.size(), 0);
        if (::fsync(jfd) != 0)
            fail("journal flush failed");
    } catch (const FileFaults::SimulatedStop&) {
        ::close(jfd);
        throw;
    } catch (...) {
        ::close(jfd);
        ::unlink(m_journal.constData());
        throw;
    }
    if (::close(jfd) != 0) {
        ::unlink(m_journal.constData());
        fail("journal flush failed");
    }
    syncFolderOf(m_journal);
}

void RecordArchive::write(int n, const QByteArray& record)
{
    if (n < 1 || n > count())
        fail("record number out of range");
    if (record.size() != m_size)
        fail("record of the wrong size");
    writeJournal(n, record);
    // From here on a stop at any moment leaves a whole journal, and the next
    // opener completes the record.
    bool restored = false;
    try {
        writeAt(qint64(n - 1) * m_size, record, &restored);
    } catch (const FileFaults::SimulatedStop&) {
        throw;
    } catch (...) {
        // The old record is back: the journal must not bring in the new one
        // after a failure was reported. If it could not be put back, the
        // journal stays and the record ends wholly new.
        if (restored)
            ::unlink(m_journal.constData());
        throw;
    }
    // A removal that does not last through a power cut is harmless: the
    // journal holds what the record now holds, and any later update in place
    // replaces it first.
    if (::unlink(m_journal.constData()) != 0)
        fail("journal cannot be removed");
}

int RecordArchive::append(const QByteArray& record)
{
    // An append needs no journal: a write cut short leaves a partial tail
    // that is not counted and that the next append overwrites.
    const int n = count() + 1;
    writeAt(qint64(n - 1) * m_size, record, nullptr);
    return n;
}

void RecordArchive::forEach(const std::function<bool(int, const char*)>& visit) const
{
    forEach(1, count(), visit);
}

void RecordArchive::forEach(int from, int to, const std::function<bool(int, const char*)>& visit) const
{
    if (from < 1 || to > count())
        fail("record number out of range");
    const int perBlock = qMax(1, (1 << 20) / m_size);
    QByteArray block;
    for (int first = from; first <= to; first += perBlock) {
        const int inBlock = qMin(perBlock, to - first + 1);
        block.resize(qint64(inBlock) * m_size);
        readRecords(first, inBlock, block.data());
        for (int i = 0; i < inBlock; ++i)
            if (!visit(first + i, block.constData() + qint64(i) * m_size))
                return;
    }
}

void RecordArchive::readRecords(int first, int n, char* out) const
{
    if (n < 0 || first < 1 || qint64(first) + n - 1 > count())
        fail("record number out of range");
    const qint64 bytes = qint64(n) * m_size;
    const off_t offset = off_t(first - 1) * m_size;
    qint64 done = 0;
    while (done < bytes) {
        const ssize_t got = ::pread(m_fd, out + done, size_t(bytes - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            fail("short read");
        done += got;
    }
}

int RecordNumberFromLabel(const QString& label)
{
    const QString t = Trim(label);
    int n = 0;
    if (!ParseWholeNumber(t, &n) || n < 1)
        throw ArchiveError("record label is not a number");
    return n;
}
