/*
 * Runs numbered parts concurrently, keeps each one's exception in its own slot and rethrows the
 * lowest-numbered after all threads have joined.
 */
#include "core/InParts.h"

#include <exception>
#include <thread>
#include <vector>

void RunInParts(int parts, const std::function<void(int)>& part)
{
    std::vector<std::exception_ptr> failures(static_cast<size_t>(parts > 0 ? parts : 0));
    const auto run = [&](int n) {
        try {
            part(n);
        } catch (...) {
            failures[size_t(n)] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    int started = 1;
    try {
        for (; started < parts; ++started)
            helpers.emplace_back(run, started);
    } catch (...) {
        // No thread to spare: this thread runs the rest itself.
    }
    // A failed start leaves `started` at that part: if part 3 of 5 gets no thread, 3 and 4 run
    // here.
    for (int n = started; n < parts; ++n)
        run(n);
    if (parts > 0)
        run(0);
    for (std::thread& t : helpers)
        t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}
