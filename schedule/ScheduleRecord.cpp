/*
 * Defines the record of the yearly schedule archive and the conversions around it: the archive's
 * path from a year, and month names to and from numbers. The layout is one shared object, built on
 * first use, and the reminder, lists and exports read their fields through it.
 */
#include "schedule/ScheduleRecord.h"

#include "core/Env.h"
#include "core/TextRoutines.h"

const RecordLayout& ScheduleLayout()
{
    // The rows must stand in the order of Schedule::Field, whose values index them. The capacities
    // add up to 2293, and one length byte for each of the 25 fields makes the 2318 bytes of a
    // record. Inserting, moving or resizing a row shifts all later fields, and so breaks existing
    // archives and the fixed offsets in ScheduleLists.cpp.
    static const RecordLayout layout(QStringLiteral(".sca"), {
        {"Giorno", 2, "txtGiorno", "Giorno:"},
        {"Mese", 10, "txtMese", "Mese:"},
        {"Anno", 4, "lblAnno", ""},
        {"Data", 10, "lblData", ""},
        {"OreApp", 2, "txtOreApp", "Ore:"},
        {"MinutiApp", 2, "txtMinutiApp", "Minuti:"},
        {"Ora", 5, "lblOra", ""},
        {"Avviso", 3, "txtAvviso", "Avvisa n."},
        {"Cliente", 50, "txtCliente", "Cognome e nome Cliente:"},
        {"CodFisc", 16, "txtCodFisc", "Codice fiscale:"},
        {"Recapito", 50, "txtRecapito", "Recapito preferenziale:"},
        {"ID", 20, "txtID", "Codice ID servizio:"},
        {"Tipologia", 50, "txtTipologia", "Tipologia:"},
        {"Descrizione", 250, "txtDescrizione", "Descrizione:"},
        {"Uffici", 250, "txtUffici", "Uffici interessati:"},
        {"Requisiti", 250, "txtRequisiti", "Requisiti necessari:"},
        {"Documenti", 250, "txtDocumenti", "Documenti richiesti:"},
        {"Persona", 50, "txtPersona", "Persona addetta:"},
        {"Dettagli", 250, "txtDettagli", "Causale scadenza:"},
        {"Pagamento", 250, "txtPagamento", "Modalità di pagamento:"},
        {"Costo", 15, "txtCosto", "Tariffa ordinaria:"},
        {"Spese", 250, "txtSpese", "Spese accessorie:"},
        {"Note", 250, "txtNote", "Note:"},
        {"DaConfermare", 2, "chkDaConfermare", "Appuntamento da confermare", FieldKind::Flag},
        {"Effettuata", 2, "chkEffettuata", "Pagamento effettuato", FieldKind::Flag},
    });
    return layout;
}

QString ScheduleArchivePath(const QString& year)
{
    return Env::programFile(year + ScheduleLayout().fileName());
}

const QStringList& ScheduleMonthNames()
{
    static const QStringList names = {
        QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
        QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
        QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
        QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre"),
    };
    return names;
}

QString ScheduleMonthLower(int month)
{
    // Tested before the list is indexed, so 0 or 13 gives an empty text instead of an access
    // outside the list.
    if (month < 1 || month > 12)
        return QString();
    return LowerAscii(ScheduleMonthNames().at(month - 1));
}

int ScheduleMonthNumber(const QString& month)
{
    // Both sides are folded the same way, so " MARZO " gives 3. An empty text equals no name and
    // ends as 0.
    const QString wanted = LowerAscii(Trim(month));
    for (int m = 1; m <= 12; ++m)
        if (wanted == ScheduleMonthLower(m))
            return m;
    return 0;
}
