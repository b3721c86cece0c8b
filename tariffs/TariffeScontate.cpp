/*
 * Shows the services flagged as discounted in a list window: DiscountedTariffs() supplies the
 * lines, and a chosen line goes back to the tariff card by its record number.
 */
#include "tariffs/TariffeScontate.h"

#include "core/Env.h"
#include "tariffs/TariffLists.h"
#include "tariffs/TariffRecord.h"
#include "tariffs/TrovaTariffario.h"
#include "ui/SearchWindow.h"
#include "ui/Seams.h"
#include "ui_TariffeScontate.h"

TfrmTariffeScontate* frmTariffeScontate = nullptr;

TfrmTariffeScontate::TfrmTariffeScontate(QWidget* parent) : ListDialog(parent), ui(new Ui::TfrmTariffeScontate)
{
    ui->setupUi(this);
    ListDialogConfig c;
    c.caption = QStringLiteral(" Riepilogo servizi con tariffa scontata");
    c.list = {QStringLiteral("TfrmTariffeScontate"), QStringLiteral("Riepilogo servizi con tariffa scontata")};
    c.fill = [] { return DiscountedTariffs(); };
    // The listed record itself, by its number: never another one with the same line.
    c.reopen = [](int record) {
        // Uses the same hand-over table as the tariff search, with the tag of the tariff card, so
        // both windows reopen a tariff by the same rule.
        HandOverRecord(TariffHandOver(), TariffLayout(), Env::programFile(TariffLayout().fileName()),
                       QStringLiteral("tariffario"), record);
    };
    install(std::move(c));
}

TfrmTariffeScontate::~TfrmTariffeScontate() = default;

void OpenDiscountedTariffs(QWidget* owner)
{
    RunModal(new TfrmTariffeScontate(owner));
}
