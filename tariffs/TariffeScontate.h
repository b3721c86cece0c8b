// The services offered at the discounted tariff, one line each with the
// discounted amount; a double click reopens the tariff in the card.
#pragma once

#include <memory>

#include "ui/ListWindow.h"

namespace Ui {
class TfrmTariffeScontate;
}

class TfrmTariffeScontate : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmTariffeScontate(QWidget* parent = nullptr);
    ~TfrmTariffeScontate() override;

private:
    std::unique_ptr<Ui::TfrmTariffeScontate> ui;
};

extern TfrmTariffeScontate* frmTariffeScontate;

// Opens the list modally (the tariff card's button).
void OpenDiscountedTariffs(QWidget* owner);
