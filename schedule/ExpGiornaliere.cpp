/*
 * Shows the list for one calendar day in the shared export window. The constructor gives the
 * window its first table, FormShow replaces that table, and OpenDayList makes a new window for
 * each call.
 */
#include "schedule/ExpGiornaliere.h"

#include "core/Env.h"
#include "schedule/ScheduleHelp.h"
#include "schedule/ScheduleLists.h"
#include "schedule/ScheduleWindowState.h"
#include "ui/Seams.h"
#include "ui_ExpGiornaliere.h"

TfrmExpGiornaliere* frmExpGiornaliere = nullptr;

TfrmExpGiornaliere::TfrmExpGiornaliere(QWidget* parent) : ExportWindow(parent), ui(new Ui::TfrmExpGiornaliere)
{
    ui->setupUi(this);
    install(DayExportSpec(ScheduleCalendarDate()), HelpTexts::ScheduleDatedLists());
}

TfrmExpGiornaliere::~TfrmExpGiornaliere() = default;

void TfrmExpGiornaliere::FormShow()
{
    // The selection is taken when the window is shown, not when it was made.
    mutableTable() = DayExportSpec(ScheduleCalendarDate());
    // The table is replaced first, so the base class finds the new selection when it runs.
    ExportWindow::FormShow();
}

void OpenDayList(QWidget* owner)
{
    RunModal(new TfrmExpGiornaliere(owner));
}
