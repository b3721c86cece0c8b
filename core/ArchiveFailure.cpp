/*
 * Picks the message for a caught failure by rethrowing it and seeing which handler takes it; the
 * one-argument form passes the general text as the fallback.
 */
#include "core/ArchiveFailure.h"

#include "core/RecordArchive.h"

const QString kArchiveErrorText = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
const QString kArchiveBusyText =
    QStringLiteral("Attenzione: l'archivio \u00E8 in uso da un'altra postazione. Riprovare tra qualche istante.");

QString ArchiveFailureText(const std::exception_ptr& failure)
{
    return ArchiveFailureText(failure, kArchiveErrorText);
}

QString ArchiveFailureText(const std::exception_ptr& failure, const QString& otherwise)
{
    // Rethrowing a null pointer is undefined, so it gets the fallback text here.
    if (!failure)
        return otherwise;
    try {
        std::rethrow_exception(failure);
    } catch (const ArchiveBusy&) {
        return kArchiveBusyText;
    } catch (...) {
        return otherwise;
    }
}
