/*
 * Finds out at saving time whether a protocol number is already held in the year's archive. Both
 * checks compare the trimmed bytes a record stores, so two texts that are stored alike count as
 * equal, and both settle the matter in a single pass. A new card may get another number, written
 * straight into its record buffer; a changed card is only reported. The archive has to stay locked
 * from the check to the save, or another workstation could store the number in between.
 */
#include "protocol/ProtocolNumbering.h"

#include "core/RecordArchive.h"
#include "core/RecordLayout.h"
#include "protocol/ProtocolRecord.h"

namespace {

// The number's bytes as a record holds them, trimmed as they are read.
QByteArray storedNumber(const char* record)
{
    const RecordLayout& L = ProtocolLayout();
    return FixedText::trimmedBytes(record + L.offset(Protocol::Numero), L.field(Protocol::Numero).capacity)
        .toByteArray();
}

// The same bytes for a number the program would store.
QByteArray storedNumber(const QString& number)
{
    // Encoding into a blank record applies the same limit of 16 bytes as real storing does.
    QByteArray record(ProtocolLayout().size(), '\0');
    FixedText::encode(number, ProtocolLayout().field(Protocol::Numero).capacity,
                      record.data() + ProtocolLayout().offset(Protocol::Numero));
    return storedNumber(record.constData());
}

}  // namespace

NumberCheck CheckNewProtocolNumber(const RecordArchive& archive, QByteArray& record, const QString& proposed,
                                   const NumberingSettings* settings, int year)
{
    const RecordLayout& L = ProtocolLayout();
    const QByteArray wanted = storedNumber(record.constData());
    const QString shown = L.decodeField(record.constData(), Protocol::Numero);
    // Another number is offered only in place of the one "Nuovo" proposed.
    QString other;
    // The typed or proposed number must be untouched and the settings usable. Example: with start
    // 1 and 11 records "Nuovo" proposed 12; another workstation saved its 12, the count is now 12,
    // and `other` becomes 13.
    const bool mayRenumber = settings && !proposed.isEmpty() && shown == proposed
                             && ProposedNumber(*settings, archive.count(), year, &other);
    const QByteArray otherBytes = mayRenumber ? storedNumber(other) : QByteArray();
    bool wantedTaken = false;
    bool otherTaken = false;
    archive.forEach([&](int, const char* r) {
        const QByteArray held = storedNumber(r);
        wantedTaken = wantedTaken || held == wanted;
        // Without the mayRenumber test, the empty otherBytes would match a record that has no
        // number.
        otherTaken = otherTaken || (mayRenumber && held == otherBytes);
        return !(wantedTaken && (otherTaken || !mayRenumber));
    });
    NumberCheck check;
    if (!wantedTaken)
        return check;
    if (mayRenumber && !otherTaken && otherBytes != wanted) {
        FixedText::encode(other, L.field(Protocol::Numero).capacity, record.data() + L.offset(Protocol::Numero));
        check.outcome = NumberCheck::Renumbered;
        // Read back from the record, so the message shows the number as stored.
        check.number = L.decodeField(record.constData(), Protocol::Numero);
        return check;
    }
    check.outcome = NumberCheck::Taken;
    check.number = shown;
    return check;
}

NumberCheck CheckChangedProtocolNumber(const RecordArchive& archive, const QByteArray& record, int number)
{
    if (number < 1 || number > archive.count())
        throw ArchiveError("record outside the archive");
    NumberCheck check;
    const QByteArray wanted = storedNumber(record.constData());
    // One pass: a number the record already held is the user's choice of
    // before, so it is asked about only when it changed and another holds it.
    bool unchanged = false;
    bool taken = false;
    archive.forEach([&](int n, const char* r) {
        const bool same = storedNumber(r) == wanted;
        if (n == number)
            unchanged = same;
        else
            taken = taken || same;
        // The pass ends once the card's own record proves unchanged, or once a duplicate is known
        // and that record has been passed. Example: for record 5 with a duplicate at 2 it goes on
        // to 5, which may still show that the number did not change.
        return !unchanged && !(taken && n >= number);
    });
    if (taken && !unchanged) {
        check.outcome = NumberCheck::Taken;
        check.number = ProtocolLayout().decodeField(record.constData(), Protocol::Numero);
    }
    return check;
}

QString RenumberedText(const QString& number)
{
    return QStringLiteral("La scheda corrente \u00E8 stata inserita in archivio con il numero di protocollo ") + number
        + QLatin1Char('.');
}

QString NumberTakenText(const QString& number)
{
    return QStringLiteral("Attenzione: in archivio \u00E8 gi\u00E0 presente un documento con il numero di protocollo ")
        + number + QStringLiteral(". Salvare comunque la scheda con lo stesso numero?");
}
