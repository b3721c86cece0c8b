#include "clients/ExpClienti.h"

#include "clients/ClientExport.h"
#include "common/Seams.h"
#include "ui_ExpClienti.h"

TfrmExpClienti* frmExpClienti = nullptr;

namespace {

const QString kHelpTitle = QStringLiteral("Esportazione archivio Clienti in Microsoft Excel.");
const QString kHelpText = QStringLiteral(
    "Il pulsante Esporta consente di esportare i dati di tutti i Clienti presenti in archivio in un foglio "
    "di lavoro che pu\u00F2 essere aperto da qualsiasi programma in grado di leggere i file in formato "
    ".XLS (ad esempio Open Office, Libre Office o Microsoft Office).\r\n\r\n"
    "Dopo aver aperto la finestra con la griglia dei dati, \u00E8 sufficiente fare clic sull'icona di Excel "
    "per creare immediatamente il file, che potr\u00E0 essere aperto subito rispondendo S\u00EC alla domanda "
    "successiva.\r\n\r\n"
    "Il file potr\u00E0 poi essere salvato in qualsiasi cartella e con qualsiasi nome.");

}  // namespace

TfrmExpClienti::TfrmExpClienti(QWidget* parent) : ExportWindow(parent), ui(new Ui::TfrmExpClienti)
{
    ui->setupUi(this);
    install(ClientExportSpec(), kHelpTitle, kHelpText);
}

TfrmExpClienti::~TfrmExpClienti() = default;

void OpenClientExport(QWidget* owner)
{
    RunModal(new TfrmExpClienti(owner));
}
