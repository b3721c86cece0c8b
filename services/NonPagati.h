// The services of the card's year not yet paid, one line each; a double
// click reopens the service in the card.
#pragma once

#include <memory>

#include "ui/ListWindow.h"

namespace Ui {
class TfrmNonPagati;
}

class TfrmNonPagati : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmNonPagati(QWidget* parent = nullptr);
    ~TfrmNonPagati() override;

private:
    std::unique_ptr<Ui::TfrmNonPagati> ui;
};

extern TfrmNonPagati* frmNonPagati;

// Opens the list modally (the service card's button).
void OpenUnpaidServices(QWidget* owner);
