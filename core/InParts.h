// Work split into parts that run at once, each on a thread of its own.
#pragma once

#include <functional>

// Runs part(0) .. part(parts - 1): the first on this thread, the others on
// threads of their own (on this thread too when no thread can be started),
// and returns once all are done. A failure of any part is thrown here, the
// first part's first.
void RunInParts(int parts, const std::function<void(int)>& part);
