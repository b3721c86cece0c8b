/*
 * Turns the client archive into lists of text lines, either by search filters or by instalments
 * due. SearchClients pairs the typed texts with the filter table by position, while InstalmentsDue
 * judges each record through InstalmentDue. Both take the layout from ClientLayout and the path
 * from Env, and the tables are built once, on first use.
 */
#include "clients/ClientLists.h"

#include "clients/ClientRecord.h"
#include "core/Env.h"
#include "core/TextRoutines.h"

using namespace Client;

// The order is a contract: SearchClients applies typed[i] to row i, so a row moved here without
// moving its input would search the wrong field.
const QVector<SearchFilterDef>& ClientSearchFilters()
{
    static const QVector<SearchFilterDef> filters = {
        {"txtCognome", QStringLiteral("Cognome:"), Cognome},
        {"txtNome", QStringLiteral("Nome:"), Nome},
        {"txtCodice", QStringLiteral("Codice Cliente:"), Codice},
        {"txtCategoria", QStringLiteral("Categoria:"), Categoria},
        {"txtCodFisc", QStringLiteral("Codice fiscale:"), CodFisc},
        {"txtIva", QStringLiteral("Partita IVA:"), Iva},
        {"txtZona", QStringLiteral("Denominazione Ditta:"), Zona},
        {"txtProdotti", QStringLiteral("Prodotti e servizi di interesse:"), Prodotti},
        {"txtAcquisto", QStringLiteral("Acquisto rateale effettuato:"), Acquisto},
        {"txtNote", QStringLiteral("Note:"), Note},
    };
    return filters;
}

const LineFormat& ClientLineFormat()
{
    static const LineFormat format = {
        {QString(), {Cognome, Nome}, 28},
        {QStringLiteral("  C.F. "), {CodFisc}, 16},
        {QStringLiteral("  Ditta: "), {Zona}, 28},
        {QStringLiteral("  Tel. "), {Recapito}, 14},
        {QStringLiteral("  Note: "), {Note}, 0},
    };
    return format;
}

const LineFormat& InstalmentLineFormat()
{
    static const LineFormat format = {
        {QString(), {Cognome, Nome}, 30},
        {QStringLiteral("  Tel. "), {Recapito}, 12},
        {QStringLiteral("  Scad. "), {Scadenza}, 10},
        {QStringLiteral("  Rata: \u20AC "), {Rata}, 15},
        {QStringLiteral("  Acquisto: "), {Acquisto}, 0},
    };
    return format;
}

Listing SearchClients(const QStringList& typed)
{
    const RecordLayout& layout = ClientLayout();
    QVector<RecordFilter::Condition> conditions;
    const QVector<SearchFilterDef>& defs = ClientSearchFilters();
    // Stops at the shorter of the two lists. Three typed texts give conditions on Cognome, Nome
    // and Codice only, and texts beyond the last filter are ignored.
    for (int i = 0; i < defs.size() && i < typed.size(); ++i)
        conditions.append({defs[i].field, typed[i]});
    return SearchArchive(Env::programFile(layout.fileName()), layout, conditions, ClientLineFormat());
}

// An instalment due on the 20th with 5 days' notice is listed from the 15th on, that day included,
// and stays listed once overdue.
bool InstalmentDue(const QString& scadenza, const QString& preavviso, const QDate& today, bool* valid)
{
    const QDate due = TextToDate(Trim(scadenza));
    int notice = 0;
    const bool ok = due.isValid() && ParseWholeNumber(Trim(preavviso), &notice);
    // Callers that need no reason for a false result may pass null.
    if (valid)
        *valid = ok;
    // Widened before the sign is changed, because negating the smallest int would overflow.
    return ok && due.addDays(-qint64(notice)) <= today;
}

Listing InstalmentsDue()
{
    const RecordLayout& layout = ClientLayout();
    // Read once, so every record is judged against the same day even if midnight passes during the
    // listing.
    const QDate today = Env::clock().today();
    return ListArchive(Env::programFile(layout.fileName()), layout, InstalmentLineFormat(), {Scadenza, Preavviso},
                       [&](const char* record) {
        bool valid = false;
        const bool due = InstalmentDue(layout.decodeField(record, Scadenza), layout.decodeField(record, Preavviso),
                                       today, &valid);
        // Has to come before the due test: InstalmentDue also returns false for unreadable fields,
        // and such a record would pass as a plain Skip.
        if (!valid)
            return Verdict::Damaged;
        return due ? Verdict::List : Verdict::Skip;
    });
}
