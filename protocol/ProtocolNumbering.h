// The protocol number of a new document, checked again when it is saved:
// two workstations that pressed "Nuovo" before either saved were given the
// same number, and a number can be typed by hand.
#pragma once

#include <QByteArray>
#include <QString>

#include "protocol/ProtocolSettings.h"

class RecordArchive;

struct NumberCheck {
    enum Outcome {
        Free,        // no record of the year holds the number
        Renumbered,  // the record now holds `number` instead
        Taken        // a record holds it already: the user is asked
    } outcome = Free;
    QString number;  // Renumbered: the new number; Taken: the number held
};

// Looks through the year's archive (open under the exclusive lock of the
// Save) for a record with the trimmed number of `record`, the card about to
// be appended. When one holds it and the number is still the one "Nuovo"
// proposed (`proposed`, empty when none), the card gets start + the
// archive's count now (with `year` when the flag says so), provided no record
// holds that one either; `settings` are the numbering settings read for this
// Save (nullptr: none, so no other number is given). Throws ArchiveError.
NumberCheck CheckNewProtocolNumber(const RecordArchive& archive, QByteArray& record, const QString& proposed,
                                   const NumberingSettings* settings, int year);

// The same check for a card saved over record `number` (1-based) of that
// archive: Taken when its trimmed number differs from the one the record
// holds on disk and another record holds it already; Free otherwise (the
// card is never renumbered). Throws ArchiveError.
NumberCheck CheckChangedProtocolNumber(const RecordArchive& archive, const QByteArray& record, int number);

// The information after a renumbered card was stored, and the question
// before a second document is stored under a number already held.
QString RenumberedText(const QString& number);
QString NumberTakenText(const QString& number);
