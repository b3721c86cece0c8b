/*
 * Describes the printed sheet as rows of captions and control names, and opens the print window on
 * it. The values are looked up by name in the protocol card, so a control renamed there must be
 * renamed in these rows too.
 */
#include "protocol/StampaProtocollo.h"

#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"

TfrmStampaProtocollo* frmStampaProtocollo = nullptr;

DocumentSheet ProtocolSheet()
{
    DocumentSheet s;
    s.reportName = QStringLiteral("Scheda Protocollo");
    s.title = QStringLiteral("SCHEDA PROTOCOLLO DOCUMENTO");
    // The format row carries a second caption and control: format "A4" and pages "3" read "A4  -
    // N. pagine: 3".
    s.rows = {
        {QStringLiteral("Protocollo n."), QStringLiteral("txtNumero")},
        {QStringLiteral("Data registrazione:"), QStringLiteral("txtDataReg")},
        {QStringLiteral("Ufficio:"), QStringLiteral("txtUfficio")},
        {QStringLiteral("Operatore:"), QStringLiteral("txtOperatore")},
        {QStringLiteral("Categoria:"), QStringLiteral("txtCategoria")},
        {QStringLiteral("Collocazione cartaceo:"), QStringLiteral("txtCollocazione")},
        {QStringLiteral("Oggetto:"), QStringLiteral("txtOggetto")},
        {QStringLiteral("Data spedizione:"), QStringLiteral("txtDataSpe")},
        {QStringLiteral("Data ricezione:"), QStringLiteral("txtDataRic")},
        {QStringLiteral("Formato:"), QStringLiteral("txtFormato"), QStringLiteral("  -  N. pagine: "),
         QStringLiteral("txtPagine")},
        {QStringLiteral("Riferimenti:"), QStringLiteral("txtRiferimenti")},
        {QStringLiteral("Mittente:"), QStringLiteral("txtMittente")},
        {QStringLiteral("Recapito mittente:"), QStringLiteral("txtRecapitoMit")},
        {QStringLiteral("Destinatario:"), QStringLiteral("txtDestinatario")},
        {QStringLiteral("Recapito destinatario:"), QStringLiteral("txtRecapitoDes")},
        {QStringLiteral("Note:"), QStringLiteral("txtNote")},
    };
    // Finds the card by class name whenever a value is asked for, so the sheet holds no pointer to
    // it and no copy of its texts.
    s.value = [](const QString& memo) { return ControlText(FindWindow(QStringLiteral("TfrmProtocollo")), memo); };
    return s;
}

TfrmStampaProtocollo::TfrmStampaProtocollo(QWidget* parent) : DocumentPrintWindow(parent, ProtocolSheet()) {}

void OpenProtocolPrint(QWidget* owner)
{
    RunModal(new TfrmStampaProtocollo(owner));
}
