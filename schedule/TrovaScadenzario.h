// The schedule search: finds appointments of the open year by up to ten
// filters, lists them, and on a double click loads the chosen one into the
// schedule card (tag "Scadenzario").
#pragma once

#include <memory>

#include "ui/SearchWindow.h"

namespace Ui {
class TfrmTrovaScadenzario;
}

class TfrmTrovaScadenzario : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaScadenzario(QWidget* parent = nullptr);
    ~TfrmTrovaScadenzario() override;

private:
    std::unique_ptr<Ui::TfrmTrovaScadenzario> ui;
};

extern TfrmTrovaScadenzario* frmTrovaScadenzario;

// The card's search button.
void OpenScheduleSearch(QWidget* owner);
