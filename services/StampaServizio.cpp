/*
 * Describes the printed service sheet and opens its window. The sheet pairs each caption with the
 * name of a card control, and a lookup function turns that name into text. The values therefore
 * come from the open service card, including edits not yet saved, and not from the archive.
 */
#include "services/StampaServizio.h"

#include "core/TextRoutines.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"

TfrmStampaServizio* frmStampaServizio = nullptr;

DocumentSheet ServiceSheet()
{
    DocumentSheet s;
    s.reportName = QStringLiteral("Scheda Servizio");
    s.title = QStringLiteral("SCHEDA SERVIZIO PRESTATO");
    // The second text must be the exact control name on the card, since the value is found by it.
    // The invoice path, the paid flag and the attachments have no row and are not printed.
    s.rows = {
        {QStringLiteral("Codice ID servizio:"), QStringLiteral("txtID")},
        {QStringLiteral("Tipologia:"), QStringLiteral("txtTipologia")},
        {QStringLiteral("Descrizione:"), QStringLiteral("txtDescrizione")},
        {QStringLiteral("Tariffa:"), QStringLiteral("txtTariffa")},
        {QStringLiteral("Data richiesta:"), QStringLiteral("txtDataRic")},
        {QStringLiteral("Data espletamento:"), QStringLiteral("txtDataEsp")},
        {QStringLiteral("Modalit\u00E0 di pagamento:"), QStringLiteral("txtPagamento")},
        {QStringLiteral("Cognome e nome Cliente:"), QStringLiteral("txtCliente")},
        {QStringLiteral("Codice fiscale:"), QStringLiteral("txtCodFisc")},
        {QStringLiteral("Denominazione Ditta:"), QStringLiteral("txtDitta")},
        {QStringLiteral("Partita IVA:"), QStringLiteral("txtIva")},
        {QStringLiteral("Stato avanzamento:"), QStringLiteral("txtStato")},
        {QStringLiteral("Uffici contattati:"), QStringLiteral("txtUffici")},
        {QStringLiteral("Documenti prodotti:"), QStringLiteral("txtDocumenti")},
        {QStringLiteral("Questioni in sospeso:"), QStringLiteral("txtQuestioni")},
        {QStringLiteral("Note:"), QStringLiteral("txtNote")},
    };
    // Looks the card up by its class name at each call, not through the print window's owner, so
    // renaming the class means changing this text.
    s.value = [](const QString& memo) { return Trim(ControlText(FindWindow(QStringLiteral("TfrmServizi")), memo)); };
    return s;
}

TfrmStampaServizio::TfrmStampaServizio(QWidget* parent) : DocumentPrintWindow(parent, ServiceSheet()) {}

void OpenServicePrint(QWidget* owner)
{
    RunModal(new TfrmStampaServizio(owner));
}
