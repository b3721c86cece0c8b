// The registration-date summary: the documents of the card's year registered
// within a typed date range, in the export grid, written to "Protocollo.xls"
// on request.
#pragma once

#include <memory>

#include "ui/ExportWindow.h"

namespace Ui {
class TfrmRiepProtocollo;
}

class TfrmRiepProtocollo : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmRiepProtocollo(QWidget* parent = nullptr);
    ~TfrmRiepProtocollo() override;

    void FormShow() override;
    void cmdTrovaClick();

private:
    std::unique_ptr<Ui::TfrmRiepProtocollo> ui;
};

extern TfrmRiepProtocollo* frmRiepProtocollo;

// The protocol card's summary picture: a fresh window, shown modally, destroyed.
void OpenProtocolSummary(QWidget* owner);
