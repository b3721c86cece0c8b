#include "core/ArchiveFailure.h"

#include "core/CardProtocol.h"

QString ArchiveFailureText(const std::exception_ptr& failure)
{
    // Every failure an archive reports today reads as the archive message;
    // a failure that needs other words gets its own branch here.
    (void)failure;
    return kArchiveErrorText;
}
