// The appointments of the open year whose payment is still to make; a double click loads one into the schedule card.
#pragma once

#include <memory>

#include "ui/ListWindow.h"

namespace Ui {
class TfrmConfermati;
}

class TfrmConfermati : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmConfermati(QWidget* parent = nullptr);
    ~TfrmConfermati() override;

private:
    std::unique_ptr<Ui::TfrmConfermati> ui;
};

extern TfrmConfermati* frmConfermati;

// Opens the list modally (its picture on the schedule card).
void OpenPaymentsToMake(QWidget* owner);
