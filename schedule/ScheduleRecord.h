// The yearly schedule archives "<year>.sca": one 2318-byte record per due
// date or appointment.
#pragma once

#include <QString>
#include <QStringList>

#include "core/RecordLayout.h"

namespace Schedule {
// Field indices, in record order.
enum Field {
    Giorno,
    Mese,
    Anno,
    Data,
    OreApp,
    MinutiApp,
    Ora,
    Avviso,
    Cliente,
    CodFisc,
    Recapito,
    ID,
    Tipologia,
    Descrizione,
    Uffici,
    Requisiti,
    Documenti,
    Persona,
    Dettagli,
    Pagamento,
    Costo,
    Spese,
    Note,
    DaConfermare,
    Effettuata
};
}  // namespace Schedule

const RecordLayout& ScheduleLayout();

// Program folder + year + ".sca".
QString ScheduleArchivePath(const QString& year);

// "Gennaio".."Dicembre", as the card's month list shows them.
const QStringList& ScheduleMonthNames();
// 1..12 for a month name (trimmed, ASCII letters folded), 0 for any other text.
int ScheduleMonthNumber(const QString& month);
// "gennaio".."dicembre" for 1..12, empty otherwise.
QString ScheduleMonthLower(int month);
