// The tax-code check: the check character of a 16-character code.
#pragma once

#include <memory>

#include "tools/CheckWindow.h"

namespace Ui {
class TfrmCodFisc;
}

class TfrmCodFisc : public TfrmCheck {
    Q_OBJECT
public:
    explicit TfrmCodFisc(QWidget* parent = nullptr);
    ~TfrmCodFisc() override;

private:
    std::unique_ptr<Ui::TfrmCodFisc> ui;
};

extern TfrmCodFisc* frmCodFisc;
