/*
 * Configures the shared search dialog for the protocol archive: filters, line format, texts and
 * the card that receives the chosen record. The dialog does the searching itself.
 */
#include "protocol/TrovaProtocollo.h"

#include "protocol/ProtocolLists.h"
#include "protocol/ProtocolRecord.h"
#include "protocol/ProtocolWindowState.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowLook.h"
#include "ui_TrovaProtocollo.h"

TfrmTrovaProtocollo* frmTrovaProtocollo = nullptr;

namespace {

SearchWindowConfig protocolSearchConfig()
{
    SearchWindowConfig c;
    c.caption = QStringLiteral(" Trova documenti protocollati");
    // Keeps the address, so ProtocolLayout must return an object that outlives the dialog.
    c.layout = &ProtocolLayout();
    c.archivePath = [](QWidget*) { return ProtocolArchivePath(); };
    c.filters = ProtocolSearchFilters();
    c.line = ProtocolLineFormat();
    c.countBefore = QStringLiteral("Il presente riepilogo contiene ");
    c.countAfter = QStringLiteral(" schede.");
    c.findKind = QStringLiteral("TfrmTrovaProtocollo");
    c.reportTitle = QStringLiteral("Protocollo documenti");
    // The key must equal the tag the protocol card passes when it opens the search.
    c.handOver = {{QStringLiteral("protocollo"), "TfrmProtocollo", true, {}}};
    return c;
}

}  // namespace

TfrmTrovaProtocollo::TfrmTrovaProtocollo(QWidget* parent) : SearchDialog(parent), ui(new Ui::TfrmTrovaProtocollo)
{
    ui->setupUi(this);
    FitToScreen(this);
    install(protocolSearchConfig());
}

TfrmTrovaProtocollo::~TfrmTrovaProtocollo() = default;

void OpenProtocolSearch(QWidget* owner, const QString& tag)
{
    auto* w = new TfrmTrovaProtocollo(owner);
    // The tag goes in before the window runs, because RunModal blocks until it closes.
    SetControlText(w, QStringLiteral("lblMemory"), tag);
    RunModal(w);
}
