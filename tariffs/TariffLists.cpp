/*
 * Defines how tariffs are searched and listed: the search filters, two line formats that differ in
 * their closing amount, and the list of discounted services. The filters and formats are built on
 * first use and then shared by reference. DiscountedTariffs() goes through the archive again on
 * each call, so it has no list of its own to keep up to date.
 */
#include "tariffs/TariffLists.h"

#include "core/Env.h"
#include "tariffs/TariffRecord.h"

using namespace Tariff;

const QVector<SearchFilterDef>& TariffSearchFilters()
{
    static const QVector<SearchFilterDef> filters = {
        {"txtID", QStringLiteral("Codice ID servizio:"), ID},
        {"txtTipologia", QStringLiteral("Tipologia:"), Tipologia},
        {"txtDescrizione", QStringLiteral("Descrizione:"), Descrizione},
        {"txtSpese", QStringLiteral("Spese accessorie:"), Spese},
        {"txtPersona", QStringLiteral("Persona addetta:"), Persona},
        {"txtCodFisc", QStringLiteral("Codice fiscale:"), CodFisc},
        {"txtUffici", QStringLiteral("Uffici interessati:"), Uffici},
        {"txtRequisiti", QStringLiteral("Requisiti necessari:"), Requisiti},
        {"txtDocumenti", QStringLiteral("Documenti richiesti:"), Documenti},
        {"txtNote", QStringLiteral("Note:"), Note},
    };
    return filters;
}

namespace {

// Keeps the two formats identical up to the price: the caller passes Ordinaria or Scontata and
// nothing else changes.
LineFormat lineEndingWith(int amount)
{
    return {
        {QString(), {Descrizione}, 40},
        {QStringLiteral("  ID: "), {ID}, 20},
        {QStringLiteral("  Addetto: "), {Persona}, 30},
        {QStringLiteral("  Tel. "), {Recapito}, 18},
        {QStringLiteral("  Costo: \u20AC "), {amount}, 0},
    };
}

}  // namespace

const LineFormat& TariffLineFormat()
{
    static const LineFormat format = lineEndingWith(Ordinaria);
    return format;
}

const LineFormat& DiscountedLineFormat()
{
    static const LineFormat format = lineEndingWith(Scontata);
    return format;
}

Listing DiscountedTariffs()
{
    const RecordLayout& layout = TariffLayout();
    return ListArchive(Env::programFile(layout.fileName()), layout, DiscountedLineFormat(), {TarScontata},
                       [&](const char* record) {
        // The tick decides, not the amount: a service with 10,00 as its discounted tariff but an
        // unticked flag is skipped.
        return YesNoFlag::isTicked(layout.decodeField(record, TarScontata)) ? Verdict::List : Verdict::Skip;
    });
}
