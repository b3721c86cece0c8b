/*
 * Sets up the schedule search by filling a SearchWindowConfig with the filters, line format and
 * hand-over shared by the schedule's windows, and passing it to the base class. The searching
 * itself is left to SearchDialog.
 */
#include "schedule/TrovaScadenzario.h"

#include "schedule/ScheduleLists.h"
#include "schedule/ScheduleRecord.h"
#include "schedule/ScheduleWindowState.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui_TrovaScadenzario.h"

TfrmTrovaScadenzario* frmTrovaScadenzario = nullptr;

TfrmTrovaScadenzario::TfrmTrovaScadenzario(QWidget* parent)
    : SearchDialog(parent), ui(new Ui::TfrmTrovaScadenzario)
{
    ui->setupUi(this);
    SearchWindowConfig c;
    c.caption = QStringLiteral(" Trova scadenze e appuntamenti in archivio");
    c.layout = &ScheduleLayout();
    // Asked when the path is needed, not stored here, so it follows the year open in the schedule
    // window.
    c.archivePath = [](QWidget*) { return ScheduleOpenArchive(); };
    c.filters = ScheduleSearchFilters();
    c.line = ScheduleLineFormat();
    c.countBefore = QStringLiteral("Il presente elenco contiene ");
    c.countAfter = QStringLiteral(" schede.");
    c.findKind = QStringLiteral("TfrmTrovaScadenzario");
    c.reportTitle = QStringLiteral("Riepilogo scadenze e appuntamenti");
    c.handOver = ScheduleHandOver();
    install(std::move(c));
}

TfrmTrovaScadenzario::~TfrmTrovaScadenzario() = default;

void OpenScheduleSearch(QWidget* owner)
{
    auto* w = new TfrmTrovaScadenzario(owner);
    // The tag has to be set before RunModal and must equal the entry in ScheduleHandOver.
    SetControlText(w, QStringLiteral("lblMemory"), QStringLiteral("Scadenzario"));
    RunModal(w);
}
