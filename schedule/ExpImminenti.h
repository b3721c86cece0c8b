// The imminent due dates of the current year, in date and time order, and their export "Scadenze_Imminenti.xls".
#pragma once

#include <memory>

#include "ui/ExportWindow.h"

namespace Ui {
class TfrmExpImminenti;
}

class TfrmExpImminenti : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpImminenti(QWidget* parent = nullptr);
    ~TfrmExpImminenti() override;

    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmExpImminenti> ui;
};

extern TfrmExpImminenti* frmExpImminenti;

// The OK button of the schedule window.
void OpenImminentList(QWidget* owner);
