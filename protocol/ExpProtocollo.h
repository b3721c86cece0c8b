// The year export: the whole protocol archive of the card's year in a
// preview grid, written to "Protocollo.xls" on request.
#pragma once

#include <memory>

#include "ui/ExportWindow.h"

namespace Ui {
class TfrmExpProtocollo;
}

class TfrmExpProtocollo : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpProtocollo(QWidget* parent = nullptr);
    ~TfrmExpProtocollo() override;

private:
    std::unique_ptr<Ui::TfrmExpProtocollo> ui;
};

extern TfrmExpProtocollo* frmExpProtocollo;

// The protocol card's export picture: a fresh window, shown modally, destroyed.
void OpenProtocolExport(QWidget* owner);
