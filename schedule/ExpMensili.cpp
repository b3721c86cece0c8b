/*
 * Shows the list for a whole month, picked by a single calendar date. Constructor and FormShow
 * build the same kind of table, and OpenMonthList runs a new window modally.
 */
#include "schedule/ExpMensili.h"

#include "core/Env.h"
#include "schedule/ScheduleHelp.h"
#include "schedule/ScheduleLists.h"
#include "schedule/ScheduleWindowState.h"
#include "ui/Seams.h"
#include "ui_ExpMensili.h"

TfrmExpMensili* frmExpMensili = nullptr;

TfrmExpMensili::TfrmExpMensili(QWidget* parent) : ExportWindow(parent), ui(new Ui::TfrmExpMensili)
{
    ui->setupUi(this);
    install(MonthExportSpec(ScheduleCalendarDate()), HelpTexts::ScheduleDatedLists());
}

TfrmExpMensili::~TfrmExpMensili() = default;

void TfrmExpMensili::FormShow()
{
    // The selection is taken when the window is shown, not when it was made.
    mutableTable() = MonthExportSpec(ScheduleCalendarDate());
    // Must stay after the assignment, or the base class would run on the table from construction.
    ExportWindow::FormShow();
}

void OpenMonthList(QWidget* owner)
{
    RunModal(new TfrmExpMensili(owner));
}
