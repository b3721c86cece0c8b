/*
 * Describes the protocol archive as data for the shared search, list and export code, and supplies
 * the record test for a date range. The tables name fields by their Protocol index, so they depend
 * on that enum matching the record layout. The filters and the line format are built once, on
 * first use, and returned by reference; the export description is built at each call, because it
 * carries the caller's path function.
 */
#include "protocol/ProtocolLists.h"

#include "core/TextRoutines.h"
#include "protocol/ProtocolRecord.h"

using namespace Protocol;

// Each entry joins a control name, its label and the record field it filters. The static list
// lives until the program ends, so a caller may keep the reference.
const QVector<SearchFilterDef>& ProtocolSearchFilters()
{
    static const QVector<SearchFilterDef> filters = {
        {"txtNumero", QStringLiteral("N. protocollo:"), Numero},
        {"txtTipologia", QStringLiteral("Tipologia posta (in entrata, in uscita, interna):"), TipoPosta},
        {"txtDataReg", QStringLiteral("Data registrazione (gg/mm/aaaa):"), DataReg},
        {"txtOperatore", QStringLiteral("Operatore:"), Operatore},
        {"txtCategoria", QStringLiteral("Categoria:"), Categoria},
        {"txtOggetto", QStringLiteral("Oggetto:"), Oggetto},
        {"txtMittente", QStringLiteral("Mittente:"), Mittente},
        {"txtDestinatario", QStringLiteral("Destinatario:"), Destinatario},
        {"txtRiferimenti", QStringLiteral("Riferimenti:"), Riferimenti},
        {"txtNote", QStringLiteral("Note:"), Note},
    };
    return filters;
}

// Each part is a prefix, the fields it shows and a width. Ten characters hold a date as gg/mm/aaaa
// and also "In entrata", the longest post type.
const LineFormat& ProtocolLineFormat()
{
    static const LineFormat format = {
        {QStringLiteral("Prot. n. "), {Numero}, 14},
        {QStringLiteral("  Data: "), {DataReg}, 10},
        {QStringLiteral("  Posta: "), {TipoPosta}, 10},
        {QStringLiteral("  "), {Oggetto}, 35},
        {QStringLiteral("  Da: "), {Mittente}, 24},
        {QStringLiteral("  A: "), {Destinatario}, 0},
    };
    return format;
}

namespace {

// Each export column shows exactly one stored field, so only the index varies.
ExportValue field(int f) { return ExportValue{f, -1, nullptr}; }

}  // namespace

// The columns follow the record's order from Numero to RecapitoDes. Copia and the File and Desc
// fields after it are not exported. Grid and file widths are set separately: the notes take 350 in
// the grid and 300 in the file.
ExportSpec ProtocolExportSpec(std::function<QString()> archivePath)
{
    ExportSpec s;
    s.fileName = QStringLiteral("Protocollo.xls");
    s.sheetName = QStringLiteral("Protocollo Documenti");
    // Keeping a pointer is sound because the layout is a function static and outlives the
    // description.
    s.layout = &ProtocolLayout();
    s.archivePath = std::move(archivePath);
    // name, grid header, grid width, read-only, exported title, exported width, value
    s.columns = {
        {"colNumero", "N. protocollo", 180, true, "N. protocollo", 200, field(Numero)},
        {"colTipologia", "Tipologia posta", 250, true, "Tipologia posta", 250, field(TipoPosta)},
        {"colDataReg", "Data registrazione", 150, true, "Data registrazione", 200, field(DataReg)},
        {"colUfficio", "Ufficio", 250, true, "Ufficio", 250, field(Ufficio)},
        {"colOperatore", "Operatore", 250, true, "Operatore", 250, field(Operatore)},
        {"colCategoria", "Categoria", 250, true, "Categoria", 250, field(Categoria)},
        {"colCollocazione", "Collocazione documento cartaceo", 300, true, "Collocazione documento cartaceo", 300,
         field(Collocazione)},
        {"colOggetto", "Oggetto", 300, true, "Oggetto", 300, field(Oggetto)},
        {"colDataSpe", "Data spedizione", 180, true, "Data spedizione", 200, field(DataSpe)},
        {"colDataRic", "Data ricezione", 180, true, "Data ricezione", 200, field(DataRic)},
        {"colFormato", "Formato", 250, true, "Formato", 250, field(Formato)},
        {"colPagine", "N. pagine", 180, true, "N. pagine", 200, field(Pagine)},
        {"colRiferimenti", "Riferimenti", 300, true, "Riferimenti", 300, field(Riferimenti)},
        {"colNote", "Note", 350, true, "Note", 300, field(Note)},
        {"colMittente", "Mittente", 250, true, "Mittente", 250, field(Mittente)},
        {"colRecapitoMit", "Recapito mittente", 250, true, "Recapito mittente", 250, field(RecapitoMit)},
        {"colDestinatario", "Destinatario", 250, true, "Destinatario", 250, field(Destinatario)},
        {"colRecapitoDes", "Recapito destinatario", 250, true, "Recapito destinatario", 250, field(RecapitoDes)},
    };
    return s;
}

std::function<bool(const char* record)> RegisteredBetween(const QDate& first, const QDate& last)
{
    // The dates are captured by value, so the test can outlive the caller's arguments. If `first`
    // is later than `last`, no record passes.
    return [first, last](const char* record) {
        // Decodes just this one field, which spares converting the whole record for each row
        // tested.
        const QDate reg = TextToDate(ProtocolLayout().decodeField(record, DataReg));
        // A damaged date says nothing about the range: the record is left out
        // and the reading goes on.
        return reg.isValid() && first <= reg && reg <= last;
    };
}
