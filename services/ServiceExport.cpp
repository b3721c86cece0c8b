/*
 * Builds the service export's table once and shares it as a constant. It holds the file and sheet
 * names, the layout and the columns, but no archive path, so a window copies it and adds the path
 * before use.
 */
#include "services/ServiceExport.h"

#include "services/ServiceRecord.h"

namespace {

// A column value that is simply a record field; all the columns below are made this way.
ExportValue field(int f) { return ExportValue{f, -1, nullptr}; }

// Unlike the schedule's dated exports it sets no select, sort column or numbering, so ExportSpec's
// defaults apply to these. The column order is the one listed here and need not follow the record.
ExportSpec makeSpec()
{
    using namespace Service;
    ExportSpec s;
    s.fileName = QStringLiteral("Servizi.xls");
    s.sheetName = QStringLiteral("Registro Servizi");
    s.layout = &ServiceLayout();
    // The grid previews the archive; typing in it would change only the file.
    // name, grid header, grid width, read-only, exported title, exported width, value
    s.columns = {
        {"colID", "Codice ID servizio", 150, true, "Codice ID servizio", 200, field(ID)},
        {"colTipologia", "Tipologia", 200, true, "Tipologia", 250, field(Tipologia)},
        {"colDescrizione", "Descrizione", 250, true, "Descrizione", 300, field(Descrizione)},
        {"colTariffa", "Tariffa", 100, true, "Tariffa", 200, field(Tariffa)},
        {"colDataRic", "Data richiesta", 120, true, "Data richiesta", 200, field(DataRic)},
        {"colDataEsp", "Data espletamento", 140, true, "Data espletamento", 200, field(DataEsp)},
        {"colPagamento", "Modalità di pagamento", 250, true, "Modalità di pagamento", 300, field(Pagamento)},
        {"colCliente", "Cognome e nome Cliente", 220, true, "Cognome e nome Cliente", 250, field(Cliente)},
        {"colCodFisc", "Codice fiscale", 150, true, "Codice fiscale", 200, field(CodFisc)},
        {"colDitta", "Denominazione Ditta", 220, true, "Denominazione Ditta", 250, field(Ditta)},
        {"colIva", "Partita IVA", 120, true, "Partita IVA", 200, field(Iva)},
        {"colStato", "Stato avanzamento", 250, true, "Stato avanzamento", 300, field(Stato)},
        {"colUffici", "Uffici contattati", 250, true, "Uffici contattati", 300, field(Uffici)},
        {"colDocumenti", "Documenti prodotti", 250, true, "Documenti prodotti", 300, field(Documenti)},
        {"colQuestioni", "Questioni in sospeso", 250, true, "Questioni in sospeso", 300, field(Questioni)},
        {"colNote", "Note", 250, true, "Note", 300, field(Note)},
        {"colPagato", "Pagato", 70, true, "Pagato", 150, field(Pagato)},
    };
    return s;
}

}  // namespace

const ExportSpec& ServiceExportSpec()
{
    // makeSpec runs on the first call only; later calls return the same object.
    static const ExportSpec table = makeSpec();
    return table;
}
