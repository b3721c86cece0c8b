/*
 * Describes how a tariff record becomes a spreadsheet row: file name, sheet name and one entry per
 * column, each tied to a field index of the tariff layout. makeSpec() builds the description and
 * TariffExportSpec() keeps the single copy that callers share. No archive is read and no file is
 * written here.
 */
#include "tariffs/TariffExport.h"

#include "tariffs/TariffRecord.h"

namespace {

// Leaves the second and third members at -1 and null for every column, so the column values differ
// by the field index alone.
ExportValue field(int f) { return ExportValue{f, -1, nullptr}; }

// Seventeen of the 24 record fields get a column; the request form, the three attachments and
// their descriptions do not.
ExportSpec makeSpec()
{
    using namespace Tariff;
    ExportSpec s;
    s.fileName = QStringLiteral("Tariffario.xls");
    s.sheetName = QStringLiteral("Tariffario Servizi");
    // The address stays valid because TariffLayout() returns a function-local static that lives
    // until the program ends.
    s.layout = &TariffLayout();
    // The preview may be edited before export; the archive never changes.
    // name, grid header, grid width, read-only, exported title, exported width, value
    s.columns = {
        {"colID", "Codice ID servizio", 180, false, "Codice ID servizio", 200, field(ID)},
        {"colTipologia", "Tipologia", 250, false, "Tipologia", 250, field(Tipologia)},
        {"colDescrizione", "Descrizione", 300, false, "Descrizione", 300, field(Descrizione)},
        {"colOrdinaria", "Tariffa ordinaria", 150, false, "Tariffa ordinaria", 200, field(Ordinaria)},
        {"colScontata", "Tariffa scontata", 150, false, "Tariffa scontata", 200, field(Scontata)},
        {"colSpese", "Spese accessorie", 300, false, "Spese accessorie", 300, field(Spese)},
        {"colPersona", "Persona addetta", 250, false, "Persona addetta", 250, field(Persona)},
        {"colCodFisc", "Codice fiscale", 150, false, "Codice fiscale", 200, field(CodFisc)},
        {"colRecapito", "Tel. preferenziale", 150, false, "Tel. preferenziale", 200, field(Recapito)},
        {"colEmail", "E-mail", 250, false, "E-mail", 250, field(Email)},
        {"colUffici", "Uffici interessati", 300, false, "Uffici interessati", 300, field(Uffici)},
        {"colRequisiti", "Requisiti necessari", 300, false, "Requisiti necessari", 300, field(Requisiti)},
        {"colDocumenti", "Documenti richiesti", 300, false, "Documenti richiesti", 300, field(Documenti)},
        {"colPagamento", "Modalità pagamento", 250, false, "Modalità pagamento", 250, field(Pagamento)},
        {"colTempi", "Tempi occorrenti", 250, false, "Tempi occorrenti", 250, field(Tempi)},
        {"colNote", "Note", 300, false, "Note", 300, field(Note)},
        {"colSconto", "Sconto", 120, false, "Sconto", 150, field(TarScontata)},
    };
    return s;
}

}  // namespace

const ExportSpec& TariffExportSpec()
{
    // Built on the first call and shared afterwards, so callers may keep the reference.
    static const ExportSpec table = makeSpec();
    return table;
}
