// The protocol search: finds the documents of the card's year by up to ten
// filters, lists them, and reopens the double-clicked one in the card.
#pragma once

#include <memory>

#include "ui/SearchWindow.h"

namespace Ui {
class TfrmTrovaProtocollo;
}

class TfrmTrovaProtocollo : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaProtocollo(QWidget* parent = nullptr);
    ~TfrmTrovaProtocollo() override;

private:
    std::unique_ptr<Ui::TfrmTrovaProtocollo> ui;
};

extern TfrmTrovaProtocollo* frmTrovaProtocollo;

// Opens the search modally for a caller ("protocollo": the protocol card).
void OpenProtocolSearch(QWidget* owner, const QString& tag);
