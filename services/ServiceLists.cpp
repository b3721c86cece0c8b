/*
 * Defines how service records are filtered and shown, and builds two listings from an archive. The
 * search pairs typed texts with the filter table by position, while the unpaid list tests one
 * decoded flag. Both hand the same layout and line format to the archive readers, so their lines
 * look alike. The tables are static locals, built on the first call and shared by reference
 * afterwards.
 */
#include "services/ServiceLists.h"

#include "core/TextRoutines.h"
#include "services/ServiceRecord.h"

using namespace Service;

const QVector<SearchFilterDef>& ServiceSearchFilters()
{
    static const QVector<SearchFilterDef> filters = {
        {"txtID", QStringLiteral("Codice ID servizio:"), ID},
        {"txtTipologia", QStringLiteral("Tipologia:"), Tipologia},
        {"txtDescrizione", QStringLiteral("Descrizione:"), Descrizione},
        {"txtStato", QStringLiteral("Stato avanzamento:"), Stato},
        {"txtCliente", QStringLiteral("Cognome e nome Cliente:"), Cliente},
        {"txtCodFisc", QStringLiteral("Codice fiscale:"), CodFisc},
        {"txtDitta", QStringLiteral("Denominazione Ditta:"), Ditta},
        {"txtIva", QStringLiteral("Partita IVA:"), Iva},
        {"txtQuestioni", QStringLiteral("Questioni in sospeso:"), Questioni},
        {"txtNote", QStringLiteral("Note:"), Note},
    };
    return filters;
}

const LineFormat& ServiceLineFormat()
{
    static const LineFormat format = {
        {QStringLiteral("ID: "), {ID}, 20},
        {QStringLiteral("  "), {Descrizione}, 35},
        {QStringLiteral("  Data: "), {DataRic}, 10},
        {QStringLiteral("  "), {Cliente}, 28},
        {QStringLiteral("  CF: "), {CodFisc}, 16},
        {QStringLiteral("  Tariffa: \u20AC "), {Tariffa}, 0},
    };
    return format;
}

Listing SearchServices(const QString& path, const QStringList& typed)
{
    QVector<RecordFilter::Condition> conditions;
    const QVector<SearchFilterDef>& defs = ServiceSearchFilters();
    // Stops at the shorter list: with three typed texts only the first three filters apply, and
    // surplus texts are ignored. A new filter row therefore needs its text at the same position.
    for (int i = 0; i < defs.size() && i < typed.size(); ++i)
        conditions.append({defs[i].field, typed[i]});
    return SearchArchive(path, ServiceLayout(), conditions, ServiceLineFormat());
}

bool ServiceUnpaid(const QString& pagato)
{
    // The comparison is case-sensitive after trimming, so a blank flag or "NO" does not count as
    // unpaid.
    return Trim(pagato) == QLatin1String("No");
}

Listing UnpaidServices(const QString& path)
{
    const RecordLayout& layout = ServiceLayout();
    return ListArchive(path, layout, ServiceLineFormat(), {Pagato}, [&](const char* record) {
        return ServiceUnpaid(layout.decodeField(record, Pagato)) ? Verdict::List : Verdict::Skip;
    });
}
