/*
 * Sets up a ListDialog for the instalments due. The constructor gives it a fill callback that runs
 * InstalmentsDue and a reopen callback that sends the chosen record to HandOverRecord;
 * OpenInstalmentsDue runs it modally.
 */
#include "clients/DaRinnovare.h"

#include "clients/ClientLists.h"
#include "clients/ClientRecord.h"
#include "clients/TrovaClienti.h"
#include "core/Env.h"
#include "ui/Seams.h"
#include "ui_DaRinnovare.h"

TfrmDaRinnovare* frmDaRinnovare = nullptr;

TfrmDaRinnovare::TfrmDaRinnovare(QWidget* parent) : ListDialog(parent), ui(new Ui::TfrmDaRinnovare)
{
    ui->setupUi(this);
    ListDialogConfig c;
    c.caption = QStringLiteral(" Riepilogo rate in scadenza o scadute");
    c.list = {QStringLiteral("TfrmDaRinnovare"), QStringLiteral("Riepilogo rate in scadenza o scadute")};
    // A record whose date or notice does not convert is left out; the others still list.
    c.fill = [] { return InstalmentsDue(); };
    // The tag "clienti" selects the ClientHandOver row for TfrmAnagrafica, so it must match that
    // table's spelling.
    c.reopen = [](int record) {
        HandOverRecord(ClientHandOver(), ClientLayout(), Env::programFile(ClientLayout().fileName()),
                       QStringLiteral("clienti"), record);
    };
    install(std::move(c));
}

TfrmDaRinnovare::~TfrmDaRinnovare() = default;

void OpenInstalmentsDue(QWidget* owner)
{
    RunModal(new TfrmDaRinnovare(owner));
}
