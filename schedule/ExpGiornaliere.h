// The due dates of the day chosen in the schedule window's calendar, in time order, and their export "Scadenze_Giornaliere.xls".
#pragma once

#include <memory>

#include "ui/ExportWindow.h"

namespace Ui {
class TfrmExpGiornaliere;
}

class TfrmExpGiornaliere : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpGiornaliere(QWidget* parent = nullptr);
    ~TfrmExpGiornaliere() override;

    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmExpGiornaliere> ui;
};

extern TfrmExpGiornaliere* frmExpGiornaliere;

// The day button under the schedule window's calendar.
void OpenDayList(QWidget* owner);
