// What the user is told when a command could not work on an archive. Every
// window that reports such a failure takes its text from here, so one kind
// of failure reads the same wherever it happens.
#pragma once

#include <QString>
#include <exception>

// "Attenzione: il sistema non permette di accedere all'archivio. ..."
extern const QString kArchiveErrorText;
// "Attenzione: l'archivio è in uso da un'altra postazione. ..."
extern const QString kArchiveBusyText;

// The message for a failure caught while opening, reading or writing an
// archive (pass std::current_exception() inside the catch): kArchiveBusyText
// when another workstation kept the archive locked for the whole wait, the
// archive message for any other failure.
QString ArchiveFailureText(const std::exception_ptr& failure);
// The same for a command with a message of its own for every other failure.
QString ArchiveFailureText(const std::exception_ptr& failure, const QString& otherwise);
