/*
 * Shows a year's archive as an export table. The archive is the one ScheduleOpenArchive names, not
 * one chosen by the calendar or by today's date, and OpenYearExport runs a new window modally.
 */
#include "schedule/ExpScadenzario.h"

#include "core/Env.h"
#include "schedule/ScheduleHelp.h"
#include "schedule/ScheduleLists.h"
#include "schedule/ScheduleWindowState.h"
#include "ui/Seams.h"
#include "ui_ExpScadenzario.h"

TfrmExpScadenzario* frmExpScadenzario = nullptr;

TfrmExpScadenzario::TfrmExpScadenzario(QWidget* parent) : ExportWindow(parent), ui(new Ui::TfrmExpScadenzario)
{
    ui->setupUi(this);
    install(YearExportSpec(ScheduleOpenArchive()), HelpTexts::ScheduleExport());
}

TfrmExpScadenzario::~TfrmExpScadenzario() = default;

void TfrmExpScadenzario::FormShow()
{
    // The selection is taken when the window is shown, not when it was made.
    mutableTable() = YearExportSpec(ScheduleOpenArchive());
    // The base class runs last, so it works on the table just assigned.
    ExportWindow::FormShow();
}

void OpenYearExport(QWidget* owner)
{
    RunModal(new TfrmExpScadenzario(owner));
}
