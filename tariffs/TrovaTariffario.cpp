/*
 * Sets up the tariff search window and decides what a chosen tariff delivers to the window that
 * asked. The caller passes a tag to OpenTariffSearch(), the tag goes into lblMemory, and
 * TariffHandOver() holds one row per tag with the target form and the boxes to fill. The same
 * table serves the list of discounted services.
 */
#include "tariffs/TrovaTariffario.h"

#include "core/Env.h"
#include "tariffs/TariffLists.h"
#include "tariffs/TariffRecord.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui_TrovaTariffario.h"

TfrmTrovaTariffario* frmTrovaTariffario = nullptr;

namespace {

using namespace Tariff;

SearchWindowConfig tariffSearchConfig()
{
    SearchWindowConfig c;
    c.caption = QStringLiteral(" Trova servizi in tariffario");
    c.layout = &TariffLayout();
    c.archivePath = [](QWidget*) { return Env::programFile(TariffLayout().fileName()); };
    c.filters = TariffSearchFilters();
    c.line = TariffLineFormat();
    c.countBefore = QStringLiteral("Il presente riepilogo contiene ");
    c.countAfter = QStringLiteral(" schede.");
    c.findKind = QStringLiteral("TfrmTrovaTariffario");
    c.reportTitle = QStringLiteral("Tariffario servizi");
    c.handOver = TariffHandOver();
    return c;
}

}  // namespace

const HandOverTable& TariffHandOver()
{
    // The two service rows fill the same five boxes and differ in one source: serviziord puts
    // Ordinaria into txtTariffa, servizisco puts Scontata there. The tariff card's row lists no
    // boxes, as the record is reopened there. Tags must match what the callers pass.
    static const HandOverTable table = {
        {QStringLiteral("tariffario"), "TfrmTariffario", true, {}},
        {QStringLiteral("serviziord"), "TfrmServizi", false,
         {{"txtID", {ID}}, {"txtTipologia", {Tipologia}}, {"txtDescrizione", {Descrizione}},
          {"txtTariffa", {Ordinaria}}, {"txtPagamento", {Pagamento}}}},
        {QStringLiteral("servizisco"), "TfrmServizi", false,
         {{"txtID", {ID}}, {"txtTipologia", {Tipologia}}, {"txtDescrizione", {Descrizione}},
          {"txtTariffa", {Scontata}}, {"txtPagamento", {Pagamento}}}},
        {QStringLiteral("scadenzario"), "TfrmScadenzario", false,
         {{"txtID", {ID}}, {"txtTipologia", {Tipologia}}, {"txtDescrizione", {Descrizione}},
          {"txtUffici", {Uffici}}, {"txtRequisiti", {Requisiti}}, {"txtDocumenti", {Documenti}},
          {"txtPersona", {Persona}}, {"txtPagamento", {Pagamento}}, {"txtCosto", {Ordinaria}},
          {"txtSpese", {Spese}}}},
    };
    return table;
}

TfrmTrovaTariffario::TfrmTrovaTariffario(QWidget* parent) : SearchDialog(parent), ui(new Ui::TfrmTrovaTariffario)
{
    ui->setupUi(this);
    install(tariffSearchConfig());
}

TfrmTrovaTariffario::~TfrmTrovaTariffario() = default;

void OpenTariffSearch(QWidget* owner, const QString& tag)
{
    auto* w = new TfrmTrovaTariffario(owner);
    // The tag must be in place before RunModal(), as it decides where the chosen tariff goes.
    SetControlText(w, QStringLiteral("lblMemory"), tag);
    RunModal(w);
}
