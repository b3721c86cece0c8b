/*
 * Fixes the field table of a service record and ties an archive to its year. The year is never
 * stored in the record; it is read from the file name, then compared with the request date to
 * decide whether a warning is due. Printing, searching and the card all address the same control
 * names.
 */
#include "services/ServiceRecord.h"

#include <QFileInfo>

#include "core/TextRoutines.h"

const QString kServiceArchiveExtension = QStringLiteral(".ser");

const RecordLayout& ServiceLayout()
{
    // The rows must stay in the order of the Field enum, because callers index the layout with it.
    // The capacities add up to 3734 bytes; the 3758-byte record leaves 24 more, one for each
    // field.
    static const RecordLayout layout(QString(), {
        {"ID", 20, "txtID", "Codice ID servizio:"},
        {"Tipologia", 50, "txtTipologia", "Tipologia:"},
        {"Descrizione", 250, "txtDescrizione", "Descrizione:"},
        {"Tariffa", 15, "txtTariffa", "Tariffa:"},
        {"DataRic", 10, "txtDataRic", "Data richiesta:"},
        {"DataEsp", 10, "txtDataEsp", "Data espletamento:"},
        {"Pagamento", 250, "txtPagamento", "Modalità di pagamento:"},
        {"Cliente", 50, "txtCliente", "Cognome e nome Cliente:"},
        {"CodFisc", 16, "txtCodFisc", "Codice fiscale:"},
        {"Ditta", 50, "txtDitta", "Denominazione Ditta:"},
        {"Iva", 11, "txtIva", "Partita IVA:"},
        {"Stato", 250, "txtStato", "Stato avanzamento:"},
        {"Uffici", 250, "txtUffici", "Uffici contattati:"},
        {"Documenti", 250, "txtDocumenti", "Documenti prodotti:"},
        {"Questioni", 250, "txtQuestioni", "Questioni in sospeso:"},
        {"Note", 250, "txtNote", "Note:"},
        {"Copia", 250, "txtCopia", "Fattura rilasciata al Cliente:"},
        {"Pagato", 2, "chkPagato", "Pagato", FieldKind::Flag},
        {"File01", 250, "lblFile01", ""},
        {"File02", 250, "lblFile02", ""},
        {"File03", 250, "lblFile03", ""},
        {"Desc01", 250, "lblDesc01", ""},
        {"Desc02", 250, "lblDesc02", ""},
        {"Desc03", 250, "lblDesc03", ""},
    });
    return layout;
}

int ServiceArchiveYear(const QString& archivePath)
{
    const QString name = QFileInfo(Trim(archivePath)).completeBaseName();
    // "2024.old.ser" has the base name "2024.old", eight characters long, and gives 0.
    return name.size() == 4 && IsStrANumber(name) ? name.toInt() : 0;
}

bool RequestOutsideArchiveYear(const QString& requestDate, const QString& archivePath)
{
    const QDate date = TextToDate(Trim(requestDate));
    const int year = ServiceArchiveYear(archivePath);
    // An unreadable date or a name without a year gives false, so no question arises. A 2025
    // request in "2024.ser" gives true.
    return date.isValid() && year > 0 && date.year() != year;
}

QString RequestOutsideYearText(int year)
{
    // Padding shows the year as the file name has it: 987 becomes "0987".
    return QStringLiteral("Attenzione: la data di richiesta non appartiene all'anno dell'archivio aperto (")
        + QString::number(year).rightJustified(4, QLatin1Char('0'))
        + QStringLiteral("): il servizio non comparir\u00E0 nel riepilogo dei costi. Salvare comunque?");
}
