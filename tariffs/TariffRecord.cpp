/*
 * Sets out the fixed-length tariff record: for each field a name, a capacity, the control that
 * shows it and a caption. The card, the lists, the search and the export all share this one table
 * and address its rows by the Tariff::Field numbers.
 */
#include "tariffs/TariffRecord.h"

const RecordLayout& TariffLayout()
{
    // Rows must stay in the order of Tariff::Field, because its values are used as row numbers.
    // The 24 capacities add up to 4018; the 4042-byte record holds 24 bytes more, one for each
    // field. Changing a capacity or inserting a row changes the record, so existing archives would
    // no longer match.
    static const RecordLayout layout(QStringLiteral("Tariffario.dak"), {
        {"ID", 20, "txtID", "Codice ID servizio:"},
        {"Tipologia", 50, "txtTipologia", "Tipologia:"},
        {"Descrizione", 250, "txtDescrizione", "Descrizione:"},
        {"Ordinaria", 15, "txtOrdinaria", "Tariffa ordinaria:"},
        {"Scontata", 15, "txtScontata", "Tariffa scontata:"},
        {"Spese", 250, "txtSpese", "Spese accessorie:"},
        {"Persona", 50, "txtPersona", "Persona addetta:"},
        {"CodFisc", 16, "txtCodFisc", "Codice fiscale:"},
        {"Recapito", 50, "txtRecapito", "Tel. preferenziale:"},
        {"Email", 50, "txtEmail", "E-mail:"},
        {"Uffici", 250, "txtUffici", "Uffici interessati:"},
        {"Requisiti", 250, "txtRequisiti", "Requisiti necessari:"},
        {"Documenti", 250, "txtDocumenti", "Documenti richiesti:"},
        {"Pagamento", 250, "txtPagamento", "Modalità pagamento:"},
        {"Tempi", 250, "txtTempi", "Tempi occorrenti:"},
        {"Note", 250, "txtNote", "Note:"},
        {"Copia", 250, "txtCopia", "Modulo richiesta servizio:"},
        {"TarScontata", 2, "chkTarScontata", "Tariffa scontata", FieldKind::Flag},
        {"File01", 250, "lblFile01", ""},
        {"File02", 250, "lblFile02", ""},
        {"File03", 250, "lblFile03", ""},
        {"Desc01", 250, "lblDesc01", ""},
        {"Desc02", 250, "lblDesc02", ""},
        {"Desc03", 250, "lblDesc03", ""},
    });
    return layout;
}
