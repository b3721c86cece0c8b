/*
 * Lists the unpaid services of the year open in the service card and puts a chosen one back into
 * it.
 */
#include "services/NonPagati.h"

#include "services/ServiceLists.h"
#include "services/ServiceRecord.h"
#include "services/TrovaServizi.h"
#include "ui/SearchWindow.h"
#include "ui/Seams.h"
#include "ui_NonPagati.h"

TfrmNonPagati* frmNonPagati = nullptr;

TfrmNonPagati::TfrmNonPagati(QWidget* parent) : ListDialog(parent), ui(new Ui::TfrmNonPagati)
{
    ui->setupUi(this);
    ListDialogConfig c;
    c.caption = QStringLiteral(" Riepilogo servizi non saldati");
    c.list = {QStringLiteral("TfrmNonPagati"), QStringLiteral("Riepilogo servizi non saldati")};
    c.fill = [] { return UnpaidServices(ServiceCardArchive()); };
    // Uses the record number from the list and asks for the card's archive again, so both must
    // still refer to the same year.
    c.reopen = [](int record) {
        HandOverRecord(ServiceHandOver(), ServiceLayout(), ServiceCardArchive(), QStringLiteral("servizi"), record);
    };
    install(std::move(c));
}

TfrmNonPagati::~TfrmNonPagati() = default;

void OpenUnpaidServices(QWidget* owner)
{
    RunModal(new TfrmNonPagati(owner));
}
