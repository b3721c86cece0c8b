// The appointments of the open year that await confirmation; a double click loads one into the schedule card.
#pragma once

#include <memory>

#include "ui/ListWindow.h"

namespace Ui {
class TfrmDaConfermare;
}

class TfrmDaConfermare : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmDaConfermare(QWidget* parent = nullptr);
    ~TfrmDaConfermare() override;

private:
    std::unique_ptr<Ui::TfrmDaConfermare> ui;
};

extern TfrmDaConfermare* frmDaConfermare;

// Opens the list modally (its picture on the schedule card).
void OpenToConfirm(QWidget* owner);
