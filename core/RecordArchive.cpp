#include "core/RecordArchive.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/SafeFile.h"
#include "core/TextRoutines.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    throw ArchiveError(what);
}

int openExisting(const QByteArray& native)
{
    int fd;
    do {
        fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool lockWhole(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;  // the whole file, however it grows
    while (::fcntl(fd, F_SETLKW, &fl) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

}  // namespace

RecordArchive::RecordArchive(const QString& path, int recordSize, Access access)
    : m_path(path), m_size(recordSize)
{
    if (recordSize <= 0)
        fail("bad record size");
    const QByteArray native = QFile::encodeName(path);
    m_fd = openExisting(native);
    if (m_fd < 0 && errno == ENOENT) {
        m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno == EEXIST)  // another workstation created it meanwhile
            m_fd = openExisting(native);
    }
    if (m_fd < 0)
        fail("archive not accessible");
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        fail("archive is not a regular file");
    }
    if (!lockWhole(m_fd, access == Access::Write ? F_WRLCK : F_RDLCK)) {
        close();
        fail("archive cannot be locked");
    }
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

void RecordArchive::writeAt(qint64 offset, const QByteArray& record)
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
        if (!previous.isEmpty())
            (void)::pwrite(m_fd, previous.constData(), size_t(previous.size()), off_t(offset));
        if (offset + m_size > oldSize)
            (void)::ftruncate(m_fd, off_t(oldSize));
        (void)::fsync(m_fd);
    };
    try {
        FileFaults::beforeWrite();
        qint64 done = 0;
        while (done < m_size) {
            const ssize_t put = ::pwrite(m_fd, record.constData() + done, size_t(m_size - done), off_t(offset + done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                fail("write failed");
            done += put;
        }
        FileFaults::beforeCommit();
        if (::fsync(m_fd) != 0)
            fail("flush failed");
    } catch (...) {
        undo();
        throw;
    }
}

void RecordArchive::write(int n, const QByteArray& record)
{
    if (n < 1 || n > count())
        fail("record number out of range");
    writeAt(qint64(n - 1) * m_size, record);
}

int RecordArchive::append(const QByteArray& record)
{
    const int n = count() + 1;
    writeAt(qint64(n - 1) * m_size, record);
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
        const qint64 bytes = qint64(inBlock) * m_size;
        block.resize(bytes);
        const off_t offset = off_t(first - 1) * m_size;
        qint64 done = 0;
        while (done < bytes) {
            const ssize_t got = ::pread(m_fd, block.data() + done, size_t(bytes - done), offset + done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                fail("short read");
            done += got;
        }
        for (int i = 0; i < inBlock; ++i)
            if (!visit(first + i, block.constData() + qint64(i) * m_size))
                return;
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
