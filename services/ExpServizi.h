// The service export: the year's archive in a preview grid, written to
// "Servizi.xls" in the program folder on request.
#pragma once

#include <memory>

#include "ui/ExportWindow.h"

namespace Ui {
class TfrmExpServizi;
}

class TfrmExpServizi : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpServizi(QWidget* parent = nullptr);
    ~TfrmExpServizi() override;

private:
    std::unique_ptr<Ui::TfrmExpServizi> ui;
};

extern TfrmExpServizi* frmExpServizi;

// The service card's export picture: a fresh window, shown modally, destroyed.
void OpenServiceExport(QWidget* owner);
