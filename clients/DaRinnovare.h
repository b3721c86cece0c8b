// The clients whose next instalment falls due within its notice days or is
// overdue, one line each; a double click reopens the client in the card.
#pragma once

#include <memory>

#include "ui/ListWindow.h"

namespace Ui {
class TfrmDaRinnovare;
}

class TfrmDaRinnovare : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmDaRinnovare(QWidget* parent = nullptr);
    ~TfrmDaRinnovare() override;

private:
    std::unique_ptr<Ui::TfrmDaRinnovare> ui;
};

extern TfrmDaRinnovare* frmDaRinnovare;

// Opens the list modally (the client card's button).
void OpenInstalmentsDue(QWidget* owner);
