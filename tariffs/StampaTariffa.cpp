/*
 * Describes the printed tariff sheet and opens its window. The sheet carries captions, control
 * names and a lookup function; the shared print window receives it in the constructor. Values are
 * read from the open tariff card, so the print shows the text on screen, saved or not.
 */
#include "tariffs/StampaTariffa.h"

#include "core/TextRoutines.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"

TfrmStampaTariffa* frmStampaTariffa = nullptr;

DocumentSheet TariffSheet()
{
    DocumentSheet s;
    s.reportName = QStringLiteral("Scheda Tariffa");
    s.title = QStringLiteral("SCHEDA TARIFFA SERVIZIO");
    // Each row is a caption and the exact name of a control on the tariff card. A control renamed
    // there must be renamed here too, or its value is no longer found.
    s.rows = {
        {QStringLiteral("Codice ID servizio:"), QStringLiteral("txtID")},
        {QStringLiteral("Tipologia:"), QStringLiteral("txtTipologia")},
        {QStringLiteral("Descrizione:"), QStringLiteral("txtDescrizione")},
        {QStringLiteral("Tariffa ordinaria:"), QStringLiteral("txtOrdinaria")},
        {QStringLiteral("Tariffa scontata:"), QStringLiteral("txtScontata")},
        {QStringLiteral("Spese accessorie:"), QStringLiteral("txtSpese")},
        {QStringLiteral("Persona addetta:"), QStringLiteral("txtPersona")},
        {QStringLiteral("Codice fiscale:"), QStringLiteral("txtCodFisc")},
        {QStringLiteral("Tel. preferenziale:"), QStringLiteral("txtRecapito")},
        {QStringLiteral("Indirizzo e-mail:"), QStringLiteral("txtEmail")},
        {QStringLiteral("Uffici interessati:"), QStringLiteral("txtUffici")},
        {QStringLiteral("Requisiti necessari:"), QStringLiteral("txtRequisiti")},
        {QStringLiteral("Documenti richiesti:"), QStringLiteral("txtDocumenti")},
        {QStringLiteral("Modalità pagamento:"), QStringLiteral("txtPagamento")},
        {QStringLiteral("Tempi occorrenti:"), QStringLiteral("txtTempi")},
        {QStringLiteral("Note:"), QStringLiteral("txtNote")},
    };
    // Finds the card by class name at each call and trims the text, so padding around a value is
    // not printed.
    s.value = [](const QString& memo) { return Trim(ControlText(FindWindow(QStringLiteral("TfrmTariffario")), memo)); };
    return s;
}

TfrmStampaTariffa::TfrmStampaTariffa(QWidget* parent) : DocumentPrintWindow(parent, TariffSheet()) {}

void OpenTariffPrint(QWidget* owner)
{
    // A new window for each print also builds a new sheet.
    RunModal(new TfrmStampaTariffa(owner));
}
