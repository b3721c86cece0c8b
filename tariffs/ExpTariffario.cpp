/*
 * Opens the tariff export window, whose behaviour comes from the shared export base once the form
 * is built and given its export specification and help topic.
 */
#include "tariffs/ExpTariffario.h"

#include "tariffs/TariffExport.h"
#include "tariffs/TariffHelp.h"
#include "ui/Seams.h"
#include "ui_ExpTariffario.h"

TfrmExpTariffario* frmExpTariffario = nullptr;

TfrmExpTariffario::TfrmExpTariffario(QWidget* parent) : ExportWindow(parent), ui(new Ui::TfrmExpTariffario)
{
    ui->setupUi(this);
    install(TariffExportSpec(), HelpTexts::TariffExport());
}

TfrmExpTariffario::~TfrmExpTariffario() = default;

void OpenTariffExport(QWidget* owner)
{
    RunModal(new TfrmExpTariffario(owner));
}
