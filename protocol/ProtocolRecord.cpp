/*
 * Defines the fixed record of the protocol archives: for each field its name, capacity, control
 * and label, in the order of the bytes on disk. Protocol::Field indexes this table, so both must
 * keep the same order. Changing an order or a capacity shifts the offsets, and archives already
 * written would be misread.
 */
#include "protocol/ProtocolRecord.h"

namespace {

// The post type: one radio button per stored text.
const RadioChoice kPostTypes[] = {
    {"optEntrata", "In entrata"},
    {"optUscita", "In uscita"},
    {"optInterna", "Interna"},
};

}  // namespace

const RecordLayout& ProtocolLayout()
{
    // Each field takes one length byte plus its capacity: 3378 bytes of capacity and 25 length
    // bytes make 3403, and TipoPosta starts at offset 17. The 3 after kPostTypes is that array's
    // length and must follow it.
    static const RecordLayout layout(QString(), {
        {"Numero", 16, "txtNumero", "N. protocollo:"},
        {"TipoPosta", 20, "optEntrata", "", FieldKind::Radio, kPostTypes, 3},
        {"DataReg", 10, "txtDataReg", "Data registrazione:"},
        {"Ufficio", 50, "txtUfficio", "Ufficio:"},
        {"Operatore", 50, "txtOperatore", "Operatore:"},
        {"Categoria", 50, "txtCategoria", "Categoria:"},
        {"Collocazione", 120, "txtCollocazione", "Collocazione documento cartaceo:"},
        {"Oggetto", 250, "txtOggetto", "Oggetto:"},
        {"DataSpe", 10, "txtDataSpe", "Data spedizione:"},
        {"DataRic", 10, "txtDataRic", "Data ricezione:"},
        {"Formato", 50, "txtFormato", "Formato:"},
        {"Pagine", 12, "txtPagine", "N. pagine:"},
        {"Riferimenti", 250, "txtRiferimenti", "Riferimenti:"},
        {"Note", 250, "txtNote", "Note:"},
        {"Mittente", 120, "txtMittente", "Mittente:"},
        {"RecapitoMit", 120, "txtRecapitoMit", "Recapito:"},
        {"Destinatario", 120, "txtDestinatario", "Destinatario:"},
        {"RecapitoDes", 120, "txtRecapitoDes", "Recapito:"},
        {"Copia", 250, "txtCopia", "Copia digitale documento:"},
        {"File01", 250, "lblFile01", ""},
        {"File02", 250, "lblFile02", ""},
        {"File03", 250, "lblFile03", ""},
        {"Desc01", 250, "lblDesc01", ""},
        {"Desc02", 250, "lblDesc02", ""},
        {"Desc03", 250, "lblDesc03", ""},
    });
    return layout;
}
