#include "core/SafeFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
int g_writesUntilFailure = 0;  // 0: no planted fault
bool g_failCommit = false;
int g_writesUntilStop = 0;  // 0: no planted stop
qint64 g_keepBeforeStop = 0;

std::function<void(const QByteArray&)> g_holdBeforeRename;
std::function<void(const QByteArray&)> g_holdAfterRename;
bool g_refuseUnnamed = false;  // tests: as on a share without unnamed temporaries
// Where an open file can be reached by name to give it one; tests point it
// elsewhere to stand for a system without /proc.
const char* const kProcFds = "/proc/self/fd/";
QByteArray g_procFds = kProcFds;

// A temporary is "<name>" + kTempMarker + six letters or digits: a name no
// person gives a file, so a user's copies beside the file ("<name>.backup",
// "<name>.old123") are never taken for leftovers.
constexpr char kTempMarker[] = ".~varlendo-tmp.";
constexpr int kTempSuffix = 6;
constexpr char kTempChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A temporary left unchanged longer than this may be a leftover of a killed
// write; it goes only when no writer holds it (see holdWhileWriting).
constexpr time_t kStaleAfterSeconds = 60;
// One that cannot be opened to see whether its writer holds it (another
// user's, readable by that user alone) is taken for a leftover only when no
// write could still be going on.
constexpr time_t kUnseenStaleAfterSeconds = 12 * 3600;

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
    const size_t marker = sizeof kTempMarker - 1;
    if (std::strlen(entry) != size_t(name.size()) + marker + kTempSuffix
        || std::memcmp(entry, name.constData(), size_t(name.size())) != 0
        || std::memcmp(entry + name.size(), kTempMarker, marker) != 0)
        return false;
    for (const char* c = entry + name.size() + marker; *c; ++c)
        if (!std::strchr(kTempChars, *c))
            return false;
    return true;
}

// Makes a new file under a free temporary's name through `create`, which
// returns false with errno set when it cannot; the name, or empty.
QByteArray createNamed(const QByteArray& name, const std::function<bool(const QByteArray&)>& create)
{
    for (int attempt = 0; attempt < 100;) {
        QByteArray temp = name + kTempMarker;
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

// Only a regular file of the folder is replaced: never a link, dangling or
// not, a pipe or a folder.
void refuseOtherThanRegular(const struct stat& st, const QString& path)
{
    if (S_ISLNK(st.st_mode))
        fail("a symbolic link in place of the file", path);
    if (!S_ISREG(st.st_mode))
        fail("not a regular file", path);
}

// The name an open file can be linked from, through /proc.
QByteArray procName(int fd)
{
    return g_procFds + QByteArray::number(fd);
}

// An unnamed temporary is of use only if it can be named when complete:
// through /proc, which a sandbox or container may lack.
bool canBeNamed(int fd)
{
    struct stat viaProc {}, own {};
    return ::stat(procName(fd).constData(), &viaProc) == 0 && ::fstat(fd, &own) == 0
           && viaProc.st_dev == own.st_dev && viaProc.st_ino == own.st_ino;
}

// A writer holds a write lock on its temporary from the moment it makes it
// until the temporary holds the file's name, and no longer: a lock of the
// open file itself (not of the process), which the kernel, or the server of
// a share, lets go when the writer dies. Where the file system refuses locks the write goes
// on without one, and its temporary is known only by its age.
void holdWhileWriting(int fd)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    (void)::fcntl(fd, F_OFD_SETLK, &whole);
}

enum class Holder {
    Writer,    // a write in progress, or no longer the file looked at: left alone
    Nobody,    // a leftover
    Unseen,    // cannot be opened to ask
    NoLocks,   // the file system keeps no locks
};

// Whether a writer still holds the temporary `entry`, the regular file `st`
// of the folder: opened to ask (never through a link, never waiting),
// without taking any lock of its own.
Holder holderOf(int folder, const char* entry, const struct stat& st)
{
    int fd;
    do {
        fd = ::openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == ENOENT ? Holder::Writer : Holder::Unseen;  // gone: renamed by its writer
    struct stat opened {};
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    Holder holder = Holder::NoLocks;
    if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
        holder = Holder::Writer;
    else if (::fcntl(fd, F_OFD_GETLK, &whole) == 0)
        holder = whole.l_type == F_UNLCK ? Holder::Nobody : Holder::Writer;
    ::close(fd);  // before any removal: a share keeps a file removed while open
    return holder;
}

// Removes the leftovers of killed writes of `name`: regular files named in
// the temporaries' own form that no writer holds and that have not changed
// for over a minute, by the clock of the file system that holds them (`now`,
// a file just made there), since workstations sharing the folder need not
// agree on the time. A held one is a write in progress, however old it looks
// (a flush stalled on a slow share); a younger one may be a write that is
// only now taking its lock. Where the file system keeps no locks, age alone
// decides. Failures are ignored: a leftover that stays does no harm.
void removeStaleTemporaries(int folder, const QByteArray& name, const QByteArray& own, time_t now)
{
    int fd;
    do {
        fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;  // a folder that may be written but not listed
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(name, entry->d_name) || own == entry->d_name)
            continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || now - st.st_mtime <= kStaleAfterSeconds)
            continue;
        const Holder holder = holderOf(fd, entry->d_name, st);
        if (holder == Holder::Writer || (holder == Holder::Unseen && now - st.st_mtime <= kUnseenStaleAfterSeconds))
            continue;
        (void)::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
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
void refuseUnnamedTemporaries() { g_refuseUnnamed = true; }
void hideProcessFiles(const QByteArray& folder) { g_procFds = folder; }
void holdBeforeRename(std::function<void(const QByteArray&)> hold) { g_holdBeforeRename = std::move(hold); }

void beforeRename(const QByteArray& temporary)
{
    if (const auto hold = std::exchange(g_holdBeforeRename, {}))
        hold(temporary);
}

void holdAfterRename(std::function<void(const QByteArray&)> hold) { g_holdAfterRename = std::move(hold); }

void afterRename(const QByteArray& name)
{
    if (const auto hold = std::exchange(g_holdAfterRename, {}))
        hold(name);
}

void reset()
{
    g_writesUntilFailure = 0;
    g_failCommit = false;
    g_writesUntilStop = 0;
    g_keepBeforeStop = 0;
    g_refuseUnnamed = false;
    g_procFds = kProcFds;
    g_holdBeforeRename = {};
    g_holdAfterRename = {};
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
        if (existing)
            refuseOtherThanRegular(old, path);
        // A file made read-only is not replaced. The name is looked up again
        // here, and never followed either: what holds it by now names the failure.
        if (existing && ::faccessat(m_folder, m_name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
            struct stat now {};
            if (::fstatat(m_folder, m_name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0)
                refuseOtherThanRegular(now, path);
            fail("the file is read-only", path);
        }
        // Created new, never opened through a link. Until the old file's
        // permissions are given to it, it is its writer's alone. Where the
        // file system can, it has no name until it is complete, so a write
        // stopped half-way leaves nothing behind; elsewhere it is named at once.
        const mode_t mode = existing ? 0600 : 0666;
        if (!g_refuseUnnamed) {
            do {
                m_fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            } while (m_fd < 0 && errno == EINTR);
            if (m_fd >= 0 && !canBeNamed(m_fd)) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
        if (m_fd < 0) {
            m_temp = createNamed(m_name, [&](const QByteArray& temp) {
                m_fd = ::openat(m_folder, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
                return m_fd >= 0;
            });
            if (m_temp.isEmpty())
                fail("cannot create a temporary file", path);
        }
        holdWhileWriting(m_fd);
        if (existing) {
            // The folder's other users keep what they had: the owner and
            // group where this user may give them (the owner only as root),
            // and the permission bits. A share that keeps neither refuses;
            // the file is written all the same.
            if (::fchown(m_fd, old.st_uid, old.st_gid) != 0)
                (void)::fchown(m_fd, uid_t(-1), old.st_gid);
            (void)::fchmod(m_fd, old.st_mode & 0777);
        }
        struct stat made {};
        if (::fstat(m_fd, &made) == 0)
            removeStaleTemporaries(m_folder, m_name, m_temp, made.st_mtime);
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

void SafeFileWriter::commit(const std::function<void()>& renamed)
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
        const QByteArray self = procName(m_fd);
        m_temp = createNamed(m_name, [&](const QByteArray& temp) {
            return ::linkat(AT_FDCWD, self.constData(), m_folder, temp.constData(), AT_SYMLINK_FOLLOW) == 0;
        });
        if (m_temp.isEmpty())
            throw FileWriteError("cannot name the temporary file");
    }
    FileFaults::beforeRename(m_temp);
    // The rename replaces whatever holds the name by now, a link planted
    // meanwhile included, and never follows it. The temporary stays open,
    // and so held, until it holds the name: however long the flush took, no
    // other workstation's write takes it for a leftover meanwhile.
    if (::renameat(m_folder, m_temp.constData(), m_folder, m_name.constData()) != 0)
        throw FileWriteError("rename failed");
    m_temp.clear();
    // It is the file itself now, which no clean-up looks at: held any longer,
    // its lock would keep another workstation's update of the file waiting
    // for the folder's flush. Its content is already on disk (the flush
    // above), so closing it can no longer fail the write.
    ::close(m_fd);
    m_fd = -1;
    if (renamed)
        renamed();
    FileFaults::afterRename(m_name);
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
