// The tariff export: the whole tariff archive in a preview grid, written to
// "Tariffario.xls" in the program folder on request.
#pragma once

#include <memory>

#include "ui/ExportWindow.h"

namespace Ui {
class TfrmExpTariffario;
}

class TfrmExpTariffario : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpTariffario(QWidget* parent = nullptr);
    ~TfrmExpTariffario() override;

private:
    std::unique_ptr<Ui::TfrmExpTariffario> ui;
};

extern TfrmExpTariffario* frmExpTariffario;

// The tariff card's export picture: a fresh window, shown modally, destroyed.
void OpenTariffExport(QWidget* owner);
