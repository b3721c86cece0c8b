/*
 * Sets up the shared list dialog with the appointments to confirm; filling and reopening are two
 * callbacks working on the open schedule archive.
 */
#include "schedule/DaConfermare.h"

#include "schedule/ScheduleLists.h"
#include "schedule/ScheduleRecord.h"
#include "schedule/ScheduleWindowState.h"
#include "ui/SearchWindow.h"
#include "ui/Seams.h"
#include "ui_DaConfermare.h"

TfrmDaConfermare* frmDaConfermare = nullptr;

TfrmDaConfermare::TfrmDaConfermare(QWidget* parent) : ListDialog(parent), ui(new Ui::TfrmDaConfermare)
{
    ui->setupUi(this);
    ListDialogConfig c;
    c.caption = QStringLiteral(" Riepilogo appuntamenti da confermare");
    c.list = {QStringLiteral("TfrmDaConfermare"), QStringLiteral("Riepilogo appuntamenti da confermare")};
    c.fill = [] { return ListByFlag(ScheduleOpenArchive(), FlagList::ToConfirm); };
    // The record number counts within the archive that filled the list, so both callbacks must
    // name the same one.
    c.reopen = [](int record) {
        HandOverRecord(ScheduleHandOver(), ScheduleLayout(), ScheduleOpenArchive(), QStringLiteral("Scadenzario"),
                       record);
    };
    install(std::move(c));
}

TfrmDaConfermare::~TfrmDaConfermare() = default;

void OpenToConfirm(QWidget* owner)
{
    RunModal(new TfrmDaConfermare(owner));
}
