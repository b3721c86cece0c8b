/*
 * Describes the client export as data and hands out the same description on every call. makeSpec
 * names the file and sheet and ties each column to one or two fields of the client record, so the
 * column order is independent of the field order in the archive. No record is read here.
 */
#include "clients/ClientExport.h"

#include "clients/ClientRecord.h"

namespace {

// Shorthand for a column fed by a single field. The second index stays at -1, which no field can
// have because the Field values start at 0; the name column fills both, with Cognome and then
// Nome.
ExportValue field(int f) { return ExportValue{f, -1, nullptr}; }

// The order of the rows is the order of the columns. Grid and exported file have separate titles
// and widths, so a change to one does not carry over: colDataNasc is 120 wide in the grid and 200
// in the export, and colComuneRes is headed "Comune di residenza" in one and "Città di residenza"
// in the other.
ExportSpec makeSpec()
{
    using namespace Client;
    ExportSpec s;
    s.fileName = QStringLiteral("Clienti.xls");
    s.sheetName = QStringLiteral("Riepilogo Clienti");
    // Only the address is kept, so the layout has to live as long as the spec.
    s.layout = &ClientLayout();
    // name, grid header, grid width, read-only, exported title, exported width, value
    s.columns = {
        {"colDipendente", "Cognome e nome Cliente", 250, true, "Cognome e nome Cliente", 250, {Cognome, Nome, nullptr}},
        {"colCodFisc", "Codice fiscale", 150, true, "Codice fiscale", 200, field(CodFisc)},
        {"colDataNasc", "Data di nascita", 120, true, "Data di nascita", 200, field(DataNasc)},
        {"colComuneNasc", "Comune / Stato estero di nascita", 250, true, "Comune di nascita", 250, field(ComuneNasc)},
        {"colIva", "Partita IVA", 150, false, "Partita IVA", 200, field(Iva)},
        {"colIndirizzo", "Indirizzo di residenza", 250, true, "Indirizzo di residenza", 250, field(Indirizzo)},
        {"colComuneRes", "Comune di residenza", 250, false, "Città di residenza", 250, field(ComuneRes)},
        {"colRecapito", "Recapito preferenziale", 200, true, "Recapito preferenziale", 250, field(Recapito)},
        {"colTelCasa", "Tel. casa", 200, false, "Tel. casa", 200, field(TelCasa)},
        {"colTelCel", "Tel. cellulare", 200, true, "Tel. cellulare", 200, field(TelCel)},
        {"colEmail", "E-mail", 250, true, "E-mail", 250, field(Email)},
        {"colProfessione", "Professione", 250, true, "Professione", 250, field(Professione)},
        {"colIban", "IBAN", 250, false, "IBAN", 300, field(Iban)},
        {"colIntestatario", "Intestatario C/C", 250, true, "Intestatario C/C", 250, field(Intestatario)},
        {"colPagamento", "Modalità di pagamento", 250, true, "Modalità di pagamento", 250, field(Pagamento)},
        {"colProdotti", "Prodotti e servizi di interesse", 300, true, "Prodotti e servizi di interesse", 300, field(Prodotti)},
        {"colTipoDoc", "Tipo documento", 250, false, "Tipo documento", 250, field(TipoDoc)},
        {"colNumDoc", "Numero documento", 200, false, "Numero documento", 250, field(NumDoc)},
        {"colEnteRil", "Ente di rilascio", 250, false, "Ente di rilascio", 250, field(EnteRil)},
        {"colDataRil", "Data rilascio", 200, false, "Data di rilascio", 200, field(DataRil)},
        {"colDataSca", "Data scadenza", 200, true, "Data di scadenza", 200, field(DataSca)},
        {"colCodice", "Codice Cliente", 250, false, "Codice Cliente", 250, field(Codice)},
        {"colCategoria", "Categoria", 250, true, "Categoria", 250, field(Categoria)},
        {"colZona", "Denominazione Ditta", 250, true, "Denominazione Ditta", 250, field(Zona)},
        {"colNote", "Note", 300, false, "Note", 300, field(Note)},
    };
    return s;
}

}  // namespace

const ExportSpec& ClientExportSpec()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const ExportSpec table = makeSpec();
    return table;
}
