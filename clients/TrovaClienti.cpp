/*
 * Sets up the shared search dialog for clients and defines what a chosen client writes into each
 * calling window. OpenClientSearch stores the caller's tag in lblMemory and runs the dialog; the
 * tags are the keys of the ClientHandOver table, which the search configuration carries along.
 */
#include "clients/TrovaClienti.h"

#include "clients/ClientLists.h"
#include "clients/ClientRecord.h"
#include "core/Env.h"
#include "ui/SearchWindow.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui_TrovaClienti.h"

TfrmTrovaClienti* frmTrovaClienti = nullptr;

namespace {

using namespace Client;

SearchWindowConfig clientSearchConfig()
{
    SearchWindowConfig c;
    c.caption = QStringLiteral(" Trova Clienti in archivio");
    c.layout = &ClientLayout();
    // Passed as a callback, so the path is worked out when the dialog asks for it and not when the
    // configuration is built.
    c.archivePath = [](QWidget*) { return Env::programFile(ClientLayout().fileName()); };
    c.filters = ClientSearchFilters();
    c.line = ClientLineFormat();
    c.countBefore = QStringLiteral("Il presente riepilogo contiene ");
    c.countAfter = QStringLiteral(" schede.");
    c.findKind = QStringLiteral("TfrmTrovaClienti");
    c.reportTitle = QStringLiteral("Riepilogo Clienti in archivio");
    c.handOver = ClientHandOver();
    return c;
}

}  // namespace

// A new caller needs a row here. The "clienti" row names no controls; the others pair each target
// control with the fields that fill it, so Cognome and Nome both go into one box. The same control
// name can take different data: txtCliente receives the name for "servizi" but the tax code for
// "riepilogo".
const HandOverTable& ClientHandOver()
{
    static const HandOverTable table = {
        {QStringLiteral("clienti"), "TfrmAnagrafica", true, {}},
        {QStringLiteral("tariffario"), "TfrmTariffario", false,
         {{"txtPersona", {Cognome, Nome}}, {"txtCodFisc", {CodFisc}}, {"txtRecapito", {Recapito}}, {"txtEmail", {Email}}}},
        {QStringLiteral("servizi"), "TfrmServizi", false,
         {{"txtCliente", {Cognome, Nome}}, {"txtCodFisc", {CodFisc}}, {"txtDitta", {Zona}}, {"txtIva", {Iva}}}},
        {QStringLiteral("scadenzario"), "TfrmScadenzario", false,
         {{"txtCliente", {Cognome, Nome}}, {"txtCodFisc", {CodFisc}}, {"txtRecapito", {Recapito}}}},
        {QStringLiteral("riepilogo"), "TfrmMenuRiepCosti", false, {{"txtCliente", {CodFisc}}}},
    };
    return table;
}

TfrmTrovaClienti::TfrmTrovaClienti(QWidget* parent) : SearchDialog(parent), ui(new Ui::TfrmTrovaClienti)
{
    ui->setupUi(this);
    install(clientSearchConfig());
}

TfrmTrovaClienti::~TfrmTrovaClienti() = default;

void OpenClientSearch(QWidget* owner, const QString& tag)
{
    auto* w = new TfrmTrovaClienti(owner);
    // Set before RunModal, so that the tag is in place by the time a client can be picked.
    SetControlText(w, QStringLiteral("lblMemory"), tag);
    RunModal(w);
}
