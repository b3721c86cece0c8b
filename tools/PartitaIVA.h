// The VAT-number check: the number's check digit and its issuing office.
#pragma once

#include <memory>

#include "tools/CheckWindow.h"

namespace Ui {
class TfrmPartitaIva;
}

class TfrmPartitaIva : public TfrmCheck {
    Q_OBJECT
public:
    explicit TfrmPartitaIva(QWidget* parent = nullptr);
    ~TfrmPartitaIva() override;

private:
    std::unique_ptr<Ui::TfrmPartitaIva> ui;
};

extern TfrmPartitaIva* frmPartitaIva;
