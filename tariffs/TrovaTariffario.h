// The tariff search and picker: finds tariffs by up to ten filters, lists
// them, and on a double click hands the chosen tariff to the window whose tag
// is in `lblMemory` (the tariff card reopens it, the service and schedule
// cards copy a few fields).
#pragma once

#include <memory>

#include "ui/SearchWindow.h"

namespace Ui {
class TfrmTrovaTariffario;
}

class TfrmTrovaTariffario : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaTariffario(QWidget* parent = nullptr);
    ~TfrmTrovaTariffario() override;

private:
    std::unique_ptr<Ui::TfrmTrovaTariffario> ui;
};

extern TfrmTrovaTariffario* frmTrovaTariffario;

// What each caller tag of the tariff picker writes, and where.
const HandOverTable& TariffHandOver();

// Opens the search modally for a caller: "tariffario" (tariff card),
// "serviziord" or "servizisco" (service card, ordinary or discounted tariff)
// or "scadenzario" (schedule card).
void OpenTariffSearch(QWidget* owner, const QString& tag);
