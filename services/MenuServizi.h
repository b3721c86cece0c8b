// The service register's year choice: the year's archive "<year>.ser" in the
// program folder, opened in the service card.
#pragma once

#include <memory>

#include "ui/YearChoice.h"

namespace Ui {
class TfrmMenuServizi;
}

class TfrmMenuServizi : public YearChoiceWindow {
    Q_OBJECT
public:
    explicit TfrmMenuServizi(QWidget* parent = nullptr);
    ~TfrmMenuServizi() override;

private:
    std::unique_ptr<Ui::TfrmMenuServizi> ui;
};

extern TfrmMenuServizi* frmMenuServizi;
