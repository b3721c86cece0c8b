// Every appointment of the year open in the schedule window, in archive order, and their export "Scadenze_e_Appuntamenti.xls".
#pragma once

#include <memory>

#include "ui/ExportWindow.h"

namespace Ui {
class TfrmExpScadenzario;
}

class TfrmExpScadenzario : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpScadenzario(QWidget* parent = nullptr);
    ~TfrmExpScadenzario() override;

    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmExpScadenzario> ui;
};

extern TfrmExpScadenzario* frmExpScadenzario;

// The schedule card's export picture.
void OpenYearExport(QWidget* owner);
