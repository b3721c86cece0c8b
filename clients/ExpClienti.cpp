/*
 * Joins the client export's column spec and its help text in one ExportWindow: the constructor
 * sets up the form and installs both, and OpenClientExport runs a new window modally.
 */
#include "clients/ExpClienti.h"

#include "clients/ClientHelp.h"
#include "clients/ClientExport.h"
#include "ui/Seams.h"
#include "ui_ExpClienti.h"

TfrmExpClienti* frmExpClienti = nullptr;

TfrmExpClienti::TfrmExpClienti(QWidget* parent) : ExportWindow(parent), ui(new Ui::TfrmExpClienti)
{
    ui->setupUi(this);
    const HelpTopic help = HelpTexts::ClientExport();
    install(ClientExportSpec(), help.title, help.text);
}

TfrmExpClienti::~TfrmExpClienti() = default;

void OpenClientExport(QWidget* owner)
{
    RunModal(new TfrmExpClienti(owner));
}
