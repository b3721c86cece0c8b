// The credit-card check: the Luhn check digit and the card type.
#pragma once

#include <memory>

#include "tools/CheckWindow.h"

namespace Ui {
class TfrmCarta;
}

class TfrmCarta : public TfrmCheck {
    Q_OBJECT
public:
    explicit TfrmCarta(QWidget* parent = nullptr);
    ~TfrmCarta() override;

private:
    std::unique_ptr<Ui::TfrmCarta> ui;
};

extern TfrmCarta* frmCarta;
