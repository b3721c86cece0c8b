/*
 * Sets up the shared list dialog with the open year's payments to make, and hands a chosen record
 * over to the schedule card.
 */
#include "schedule/Confermati.h"

#include "schedule/ScheduleLists.h"
#include "schedule/ScheduleRecord.h"
#include "schedule/ScheduleWindowState.h"
#include "ui/SearchWindow.h"
#include "ui/Seams.h"
#include "ui_Confermati.h"

TfrmConfermati* frmConfermati = nullptr;

TfrmConfermati::TfrmConfermati(QWidget* parent) : ListDialog(parent), ui(new Ui::TfrmConfermati)
{
    ui->setupUi(this);
    ListDialogConfig c;
    c.caption = QStringLiteral(" Riepilogo pagamenti da effettuare");
    c.list = {QStringLiteral("TfrmConfermati"), QStringLiteral("Riepilogo pagamenti da effettuare")};
    // The archive is asked for inside the lambda, at each fill, so its path is not fixed when the
    // window is built.
    c.fill = [] { return ListByFlag(ScheduleOpenArchive(), FlagList::PaymentsToMake); };
    c.reopen = [](int record) {
        HandOverRecord(ScheduleHandOver(), ScheduleLayout(), ScheduleOpenArchive(), QStringLiteral("Scadenzario"),
                       record);
    };
    install(std::move(c));
}

TfrmConfermati::~TfrmConfermati() = default;

void OpenPaymentsToMake(QWidget* owner)
{
    RunModal(new TfrmConfermati(owner));
}
