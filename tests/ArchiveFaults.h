// What a crash or another workstation leaves for the program to meet: the
// journal of an update in place stopped dead, a lock held by another
// process, and a card without a window for a second workstation.
#pragma once

#include <QFile>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/CardProtocol.h"
#include "core/RecordArchive.h"
#include "core/SafeFile.h"

// An update of record `n` stopped dead after its journal was written whole
// and before the record itself was touched: what a kill leaves behind.
inline void LeaveJournal(const QString& path, int recordSize, int n, const QByteArray& record)
{
    RecordArchive a(path, recordSize, RecordArchive::Access::Write);
    FileFaults::stopDuringWrite(2, 0);
    try {
        a.write(n, record);
    } catch (const FileFaults::SimulatedStop&) {
        return;
    }
    QFAIL("the planted stop did not happen");
}

// Another workstation holding an archive's lock: a forked process that takes
// an fcntl lock on the whole file and keeps it until it is ended (or for a
// given time). fcntl locks belong to a process, so the holder must be another
// one for the program to feel it.
class LockHolder {
public:
    // type: F_WRLCK or F_RDLCK. holdMs < 0: until the holder is destroyed.
    LockHolder(const QString& path, short type, int holdMs = -1)
    {
        const QByteArray native = QFile::encodeName(path);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            // Goes with this process, should a failed test end it: a holder
            // left behind would keep the test's output open for good.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(1);
            ::close(ready[0]);
            const int fd = ::open(native.constData(), O_RDWR);
            struct flock fl {};
            fl.l_type = type;
            fl.l_whence = SEEK_SET;
            if (fd < 0 || ::fcntl(fd, F_SETLKW, &fl) != 0)
                ::_exit(1);
            (void)!::write(ready[1], "1", 1);
            if (holdMs >= 0) {
                ::usleep(useconds_t(holdMs) * 1000);
                ::_exit(0);
            }
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        m_locked = m_pid > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~LockHolder()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // True once the other process holds the lock.
    bool locked() const { return m_locked; }

private:
    pid_t m_pid = -1;
    bool m_locked = false;
};

// Whether another process could take a lock of `type` on the whole archive
// at this moment, without waiting: what a second workstation's save
// (F_WRLCK) or list (F_RDLCK) would find.
inline bool OtherProcessCouldLock(const QString& path, short type)
{
    const QByteArray native = QFile::encodeName(path);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(native.constData(), O_RDWR);
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Another process appends `record` to the archive as a second workstation's
// save does: the exclusive lock taken without waiting, the record written
// whole. True when that save succeeded. Only system calls in the child, so
// it may be called while other threads of this process run.
inline bool OtherProcessAppends(const QString& path, const QByteArray& record)
{
    const QByteArray native = QFile::encodeName(path);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(native.constData(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        struct stat st {};
        if (fd < 0 || ::fcntl(fd, F_SETLK, &fl) != 0 || ::fstat(fd, &st) != 0)
            ::_exit(1);
        const ssize_t put = ::pwrite(fd, record.constData(), size_t(record.size()), st.st_size);
        ::_exit(put == record.size() && ::fsync(fd) == 0 ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A card without a window, as a second workstation runs it: what it shows,
// what it is told and how it answers questions.
class WorkstationCard : public CardView {
public:
    QString label;
    QStringList fields;
    QStringList infos;
    QStringList errors;
    QStringList questions;
    QQueue<bool> answers;                  // No when empty
    std::function<void()> whileAsked;      // runs while a question is open
    QString positionLabel() const override { return label; }
    void setPositionLabel(const QString& t) override { label = t; }
    QStringList values() const override { return fields; }
    void load(const QStringList& v) override { fields = v; }
    void information(const QString& t) override { infos << t; }
    void archiveError(const QString& t) override { errors << t; }
    void unstorableCharacter(int field, const QString& character) override
    {
        errors << QStringLiteral("%1: %2").arg(field).arg(character);
    }
    bool confirm(const QString& t) override
    {
        questions << t;
        if (whileAsked)
            whileAsked();
        return !answers.isEmpty() && answers.dequeue();
    }
};
