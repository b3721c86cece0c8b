#include "core/SafeFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int g_writesUntilFailure = 0;  // 0: no planted fault
bool g_failCommit = false;
int g_writesUntilStop = 0;  // 0: no planted stop
qint64 g_keepBeforeStop = 0;

// The six characters that follow "<name>." in a temporary's name.
constexpr int kTempSuffix = 6;
constexpr char kTempChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A leftover younger than this may still be some write's temporary.
constexpr time_t kStaleAfterSeconds = 60;

// The folder and the file's own name, as the file system names them.
void splitPath(const QString& path, QByteArray* folder, QByteArray* name)
{
    const QByteArray native = QFile::encodeName(path);
    const qsizetype slash = native.lastIndexOf('/');
    *folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
    *name = native.mid(slash + 1);
}

// The folder is reached through whatever links its path holds; only the
// file's own name is never followed.
int openFolder(const QByteArray& folder)
{
    int fd;
    do {
        fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == EACCES)  // may be written but not listed: enough to write a file in it
        fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

bool isTemporaryOf(const QByteArray& name, const char* entry)
{
    if (std::strlen(entry) != size_t(name.size()) + 1 + kTempSuffix
        || std::memcmp(entry, name.constData(), size_t(name.size())) != 0 || entry[name.size()] != '.')
        return false;
    for (const char* c = entry + name.size() + 1; *c; ++c)
        if (!std::strchr(kTempChars, *c))
            return false;
    return true;
}

// Makes a new file under a free name "<name>.XXXXXX" through `create`,
// which returns false with errno set when it cannot; the name, or empty.
QByteArray createNamed(const QByteArray& name, const std::function<bool(const QByteArray&)>& create)
{
    for (int attempt = 0; attempt < 100;) {
        QByteArray temp = name + '.';
        for (int i = 0; i < kTempSuffix; ++i)
            temp += kTempChars[QRandomGenerator::global()->bounded(int(sizeof kTempChars) - 1)];
        if (create(temp))
            return temp;
        if (errno == EEXIST)
            ++attempt;
        else if (errno != EINTR)
            break;
    }
    return QByteArray();
}

[[noreturn]] void fail(const char* what, const QString& path)
{
    throw FileWriteError(std::string(what) + ": " + path.toStdString());
}
}  // namespace

namespace FileFaults {

void beforeWrite()
{
    if (g_writesUntilFailure > 0 && --g_writesUntilFailure == 0)
        throw FileWriteError("planted write failure");
}

void beforeCommit()
{
    if (g_failCommit) {
        g_failCommit = false;
        throw FileWriteError("planted commit failure");
    }
}

void failOnWrite(int n) { g_writesUntilFailure = n; }
void failOnCommit() { g_failCommit = true; }

void reset()
{
    g_writesUntilFailure = 0;
    g_failCommit = false;
    g_writesUntilStop = 0;
    g_keepBeforeStop = 0;
}

void stopDuringWrite(int n, qint64 keep)
{
    g_writesUntilStop = n;
    g_keepBeforeStop = keep;
}

qint64 bytesBeforeStop(qint64 size)
{
    if (g_writesUntilStop > 0 && --g_writesUntilStop == 0)
        return qBound(qint64(0), g_keepBeforeStop, size);
    return -1;
}

}  // namespace FileFaults

void IgnoreFileSizeSignal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

SafeFileWriter::SafeFileWriter(const QString& path)
{
    QByteArray folder;
    splitPath(path, &folder, &m_name);
    if (m_name.isEmpty() || m_name == "." || m_name == "..")
        fail("no file name", path);
    m_folder = openFolder(folder);
    if (m_folder < 0)
        fail("cannot open the folder", path);
    try {
        struct stat old {};
        const bool existing = ::fstatat(m_folder, m_name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
        if (!existing && errno != ENOENT)
            fail("cannot look at the file", path);
        if (existing && S_ISLNK(old.st_mode))
            fail("a symbolic link in place of the file", path);
        if (existing && !S_ISREG(old.st_mode))
            fail("not a regular file", path);
        // A file made read-only is not replaced.
        if (existing && ::faccessat(m_folder, m_name.constData(), W_OK, AT_EACCESS) != 0)
            fail("the file is read-only", path);
        // Created new, never opened through a link. Until the old file's
        // permissions are given to it, it is its writer's alone. Where the
        // file system can, it has no name until it is complete, so a write
        // stopped half-way leaves nothing behind; elsewhere it is named at once.
        const mode_t mode = existing ? 0600 : 0666;
        do {
            m_fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0) {
            m_temp = createNamed(m_name, [&](const QByteArray& temp) {
                m_fd = ::openat(m_folder, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
                return m_fd >= 0;
            });
            if (m_temp.isEmpty())
                fail("cannot create a temporary file", path);
        }
        // A share that keeps no permission bits refuses; the file is written all the same.
        if (existing)
            (void)::fchmod(m_fd, old.st_mode & 0777);
    } catch (...) {
        discard();
        throw;
    }
}

SafeFileWriter::~SafeFileWriter()
{
    discard();
}

void SafeFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        (void)::unlinkat(m_folder, m_temp.constData(), 0);
        m_temp.clear();
    }
    if (m_folder >= 0) {
        ::close(m_folder);
        m_folder = -1;
    }
}

void SafeFileWriter::write(const QByteArray& bytes)
{
    FileFaults::beforeWrite();
    if (m_fd < 0)
        throw FileWriteError("write failed: the file is closed");
    const char* data = bytes.constData();
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(m_fd, data + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throw FileWriteError("write failed");
        done += put;
    }
    // Start putting what is written on disk now, so the flush at commit
    // waits only for the tail of a large file.
    ::sync_file_range(m_fd, m_written, bytes.size(), SYNC_FILE_RANGE_WRITE);
    m_written += bytes.size();
}

void SafeFileWriter::commit()
{
    FileFaults::beforeCommit();
    if (m_fd < 0)
        throw FileWriteError("commit failed: the file is closed");
    int rc;
    do {
        rc = ::fsync(m_fd);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        throw FileWriteError("flush failed");
    if (m_temp.isEmpty()) {
        // The complete file gets its temporary name only now.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        m_temp = createNamed(m_name, [&](const QByteArray& temp) {
            return ::linkat(AT_FDCWD, self.constData(), m_folder, temp.constData(), AT_SYMLINK_FOLLOW) == 0;
        });
        if (m_temp.isEmpty())
            throw FileWriteError("cannot name the temporary file");
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        throw FileWriteError("flush failed");
    // The rename replaces whatever holds the name by now, a link planted
    // meanwhile included, and never follows it.
    if (::renameat(m_folder, m_temp.constData(), m_folder, m_name.constData()) != 0)
        throw FileWriteError("rename failed");
    m_temp.clear();
    // Makes the new name last through a power cut where the folder allows it.
    (void)::fsync(m_folder);
    discard();
}

void WriteFileSafely(const QString& path, const QByteArray& content)
{
    SafeFileWriter w(path);
    w.write(content);
    w.commit();
}

void RemoveStaleTemporaries(const QString& path)
{
    QByteArray folder, name;
    splitPath(path, &folder, &name);
    if (name.isEmpty())
        return;
    int fd;
    do {
        fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(name, entry->d_name))
            continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || now - st.st_mtime <= kStaleAfterSeconds)
            continue;
        (void)::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
}
