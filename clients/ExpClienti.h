// The client export: the whole client archive in a preview grid, written to
// "Clienti.xls" in the program folder on request.
#pragma once

#include <memory>

#include "ui/ExportWindow.h"

namespace Ui {
class TfrmExpClienti;
}

class TfrmExpClienti : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpClienti(QWidget* parent = nullptr);
    ~TfrmExpClienti() override;

private:
    std::unique_ptr<Ui::TfrmExpClienti> ui;
};

extern TfrmExpClienti* frmExpClienti;

// The client card's export picture: a fresh window, shown modally, destroyed.
void OpenClientExport(QWidget* owner);
