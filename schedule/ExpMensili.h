// The due dates of the month of the day chosen in the schedule window's calendar, in date and time order, and their export "Scadenze_Mensili.xls".
#pragma once

#include <memory>

#include "ui/ExportWindow.h"

namespace Ui {
class TfrmExpMensili;
}

class TfrmExpMensili : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpMensili(QWidget* parent = nullptr);
    ~TfrmExpMensili() override;

    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmExpMensili> ui;
};

extern TfrmExpMensili* frmExpMensili;

// The month button under the schedule window's calendar.
void OpenMonthList(QWidget* owner);
