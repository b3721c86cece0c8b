// What the user is told when a command could not work on an archive. Every
// window that reports such a failure takes its text from here, so one kind
// of failure reads the same wherever it happens.
#pragma once

#include <QString>
#include <exception>

// The message for a failure caught while opening, reading or writing an
// archive (pass std::current_exception() inside the catch).
QString ArchiveFailureText(const std::exception_ptr& failure);
