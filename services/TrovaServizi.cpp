/*
 * Sets up the service search window by filling a configuration for the shared search dialog, which
 * does the work. Filters, line format and layout come from the service modules, the archive path
 * from the open service card, and the hand-over table says where a chosen service goes.
 */
#include "services/TrovaServizi.h"

#include "core/TextRoutines.h"
#include "services/ServiceLists.h"
#include "services/ServiceRecord.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"
#include "ui_TrovaServizi.h"

TfrmTrovaServizi* frmTrovaServizi = nullptr;

namespace {

SearchWindowConfig serviceSearchConfig()
{
    SearchWindowConfig c;
    c.caption = QStringLiteral(" Trova servizi in archivio");
    // Keeping only the address is sound because the layout is a static local that lives until the
    // program ends.
    c.layout = &ServiceLayout();
    // The path is read when the function is called, so it follows the year open in the card.
    c.archivePath = [](QWidget*) { return ServiceCardArchive(); };
    c.filters = ServiceSearchFilters();
    c.line = ServiceLineFormat();
    c.countBefore = QStringLiteral("Il presente riepilogo contiene ");
    c.countAfter = QStringLiteral(" schede.");
    c.findKind = QStringLiteral("TfrmTrovaServizi");
    c.reportTitle = QStringLiteral("Registro servizi");
    c.handOver = ServiceHandOver();
    return c;
}

}  // namespace

const HandOverTable& ServiceHandOver()
{
    static const HandOverTable table = {
        {QStringLiteral("servizi"), "TfrmServizi", true, {}},
    };
    return table;
}

QString ServiceCardArchive()
{
    return Trim(ControlText(FindWindow(QStringLiteral("TfrmServizi")), QStringLiteral("lblFile")));
}

TfrmTrovaServizi::TfrmTrovaServizi(QWidget* parent) : SearchDialog(parent), ui(new Ui::TfrmTrovaServizi)
{
    ui->setupUi(this);
    install(serviceSearchConfig());
}

TfrmTrovaServizi::~TfrmTrovaServizi() = default;

void OpenServiceSearch(QWidget* owner, const QString& tag)
{
    auto* w = new TfrmTrovaServizi(owner);
    // Set before RunModal, which holds the caller until the search closes; the tag selects the
    // hand-over row.
    SetControlText(w, QStringLiteral("lblMemory"), tag);
    RunModal(w);
}
