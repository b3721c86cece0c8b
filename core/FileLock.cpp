/*
 * Polls a non-blocking whole-file fcntl lock until it is granted, fails outright or is still held
 * at the caller's deadline.
 */
#include "core/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <thread>
#include <utility>

namespace FileLock {

namespace {
constexpr auto kLockRetry = std::chrono::milliseconds(20);
std::function<void()> g_busyObserver;
}  // namespace

void setBusyObserver(std::function<void()> observer)
{
    g_busyObserver = std::move(observer);
}

Lock tryLockWhole(int fd, short type, SteadyClock::time_point deadline)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;  // the whole file, however it grows
    for (;;) {
        if (::fcntl(fd, F_SETLK, &fl) == 0)
            return Lock::Taken;
        if (errno == EINTR)
            continue;
        // POSIX allows either error for a lock held elsewhere.
        if (errno != EACCES && errno != EAGAIN)
            return Lock::Failed;
        if (g_busyObserver)
            g_busyObserver();
        // Checked after the attempt, so a deadline already past still gets one try.
        const auto now = SteadyClock::now();
        if (now >= deadline)
            return Lock::Busy;
        // With 5 ms left it sleeps 5, not 20, then tries once more.
        std::this_thread::sleep_for(std::min<SteadyClock::duration>(kLockRetry, deadline - now));
    }
}

}  // namespace FileLock
