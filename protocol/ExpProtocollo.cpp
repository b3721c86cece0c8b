/*
 * Fills the shared export window with the protocol's columns and help text and runs it modally.
 * The archive path is handed over as a function, so it is asked for when needed.
 */
#include "protocol/ExpProtocollo.h"

#include "protocol/ProtocolHelp.h"
#include "protocol/ProtocolLists.h"
#include "protocol/ProtocolWindowState.h"
#include "ui/Seams.h"
#include "ui/WindowLook.h"
#include "ui_ExpProtocollo.h"

TfrmExpProtocollo* frmExpProtocollo = nullptr;

TfrmExpProtocollo::TfrmExpProtocollo(QWidget* parent) : ExportWindow(parent), ui(new Ui::TfrmExpProtocollo)
{
    ui->setupUi(this);
    FitToScreen(this);
    install(ProtocolExportSpec(&ProtocolArchivePath), HelpTexts::ProtocolExport());
}

TfrmExpProtocollo::~TfrmExpProtocollo() = default;

void OpenProtocolExport(QWidget* owner)
{
    RunModal(new TfrmExpProtocollo(owner));
}
