/*
 * Configures a generic list dialog for payments made. The constructor hands it two callbacks: one
 * fetches the rows, the other passes a chosen record to the schedule card. Both ask for the open
 * archive when they run, not when the dialog is built.
 */
#include "schedule/NonConfermati.h"

#include "schedule/ScheduleLists.h"
#include "schedule/ScheduleRecord.h"
#include "schedule/ScheduleWindowState.h"
#include "ui/SearchWindow.h"
#include "ui/Seams.h"
#include "ui_NonConfermati.h"

TfrmNonConfermati* frmNonConfermati = nullptr;

TfrmNonConfermati::TfrmNonConfermati(QWidget* parent) : ListDialog(parent), ui(new Ui::TfrmNonConfermati)
{
    ui->setupUi(this);
    ListDialogConfig c;
    c.caption = QStringLiteral(" Riepilogo pagamenti effettuati");
    c.list = {QStringLiteral("TfrmNonConfermati"), QStringLiteral("Riepilogo pagamenti effettuati")};
    c.fill = [] { return ListByFlag(ScheduleOpenArchive(), FlagList::PaymentsMade); };
    c.reopen = [](int record) {
        HandOverRecord(ScheduleHandOver(), ScheduleLayout(), ScheduleOpenArchive(), QStringLiteral("Scadenzario"),
                       record);
    };
    // The configuration is moved away here, so it must be complete by this line.
    install(std::move(c));
}

TfrmNonConfermati::~TfrmNonConfermati() = default;

void OpenPaymentsMade(QWidget* owner)
{
    RunModal(new TfrmNonConfermati(owner));
}
