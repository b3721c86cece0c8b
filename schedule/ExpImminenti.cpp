#include "schedule/ExpImminenti.h"

#include "core/Env.h"
#include "schedule/ScheduleHelp.h"
#include "schedule/ScheduleLists.h"
#include "ui/Seams.h"
#include "ui_ExpImminenti.h"

TfrmExpImminenti* frmExpImminenti = nullptr;

TfrmExpImminenti::TfrmExpImminenti(QWidget* parent) : ExportWindow(parent), ui(new Ui::TfrmExpImminenti)
{
    ui->setupUi(this);
    install(ImminentExportSpec(Env::clock().today()), HelpTexts::ScheduleDatedLists());
}

TfrmExpImminenti::~TfrmExpImminenti() = default;

void TfrmExpImminenti::FormShow()
{
    // The selection is taken when the window is shown, not when it was made.
    mutableTable() = ImminentExportSpec(Env::clock().today());
    ExportWindow::FormShow();
}

void OpenImminentList(QWidget* owner)
{
    RunModal(new TfrmExpImminenti(owner));
}
