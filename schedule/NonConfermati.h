// The appointments of the open year whose payment has been made; a double click loads one into the schedule card.
#pragma once

#include <memory>

#include "ui/ListWindow.h"

namespace Ui {
class TfrmNonConfermati;
}

class TfrmNonConfermati : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmNonConfermati(QWidget* parent = nullptr);
    ~TfrmNonConfermati() override;

private:
    std::unique_ptr<Ui::TfrmNonConfermati> ui;
};

extern TfrmNonConfermati* frmNonConfermati;

// Opens the list modally (its picture on the schedule card).
void OpenPaymentsMade(QWidget* owner);
