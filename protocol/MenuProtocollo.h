// The protocol register's year choice: the year's archive "<year>.prt" in
// the program folder, opened in the protocol card.
#pragma once

#include <memory>

#include "ui/YearChoice.h"

namespace Ui {
class TfrmMenuProtocollo;
}

class TfrmMenuProtocollo : public YearChoiceWindow {
    Q_OBJECT
public:
    explicit TfrmMenuProtocollo(QWidget* parent = nullptr);
    ~TfrmMenuProtocollo() override;

private:
    std::unique_ptr<Ui::TfrmMenuProtocollo> ui;
};

extern TfrmMenuProtocollo* frmMenuProtocollo;
