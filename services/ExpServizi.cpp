/*
 * Shows the service export by giving the base window the shared column table and the help text.
 */
#include "services/ExpServizi.h"

#include "services/ServiceExport.h"
#include "services/ServiceHelp.h"
#include "services/TrovaServizi.h"
#include "ui/Seams.h"
#include "ui_ExpServizi.h"

TfrmExpServizi* frmExpServizi = nullptr;

TfrmExpServizi::TfrmExpServizi(QWidget* parent) : ExportWindow(parent), ui(new Ui::TfrmExpServizi)
{
    ui->setupUi(this);
    // A copy, because the shared table is constant and has no archive path; the path is added to
    // the copy.
    ExportSpec table = ServiceExportSpec();
    table.archivePath = [] { return ServiceCardArchive(); };
    install(std::move(table), HelpTexts::ServiceExport());
}

TfrmExpServizi::~TfrmExpServizi() = default;

void OpenServiceExport(QWidget* owner)
{
    RunModal(new TfrmExpServizi(owner));
}
