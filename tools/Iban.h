// The IBAN check: the two check digits, remainder 1 modulo 97.
#pragma once

#include <memory>

#include "tools/CheckWindow.h"

namespace Ui {
class TfrmIban;
}

class TfrmIban : public TfrmCheck {
    Q_OBJECT
public:
    explicit TfrmIban(QWidget* parent = nullptr);
    ~TfrmIban() override;

private:
    std::unique_ptr<Ui::TfrmIban> ui;
};

extern TfrmIban* frmIban;
