// The bounded wait for an fcntl lock that every shared file of the program
// uses: another workstation's lock (or a hung one's) is waited for in short
// non-blocking retries, about two seconds at most, never for good.
#pragma once

#include <chrono>
#include <functional>

namespace FileLock {

using SteadyClock = std::chrono::steady_clock;

inline constexpr auto kLockWait = std::chrono::milliseconds(2000);

enum class Lock {
    Taken,
    Busy,   // still held elsewhere at the deadline
    Failed  // the file system refuses locks
};

// Sets a lock of `type` (F_RDLCK, F_WRLCK or F_UNLCK) on the whole file,
// however it grows.
Lock tryLockWhole(int fd, short type, SteadyClock::time_point deadline);

// Test control: called in the waiting thread each time a lock is found held
// elsewhere, before the short wait, so a test knows for sure that a command
// has reached its wait. Empty (the default) calls nothing.
void setBusyObserver(std::function<void()> observer);

}  // namespace FileLock
