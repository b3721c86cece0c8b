// The service search: finds the services of the card's year by up to ten
// filters, lists them, and on a double click reopens the chosen service in
// the card (caller tag "servizi").
#pragma once

#include <memory>

#include "ui/SearchWindow.h"

namespace Ui {
class TfrmTrovaServizi;
}

class TfrmTrovaServizi : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaServizi(QWidget* parent = nullptr);
    ~TfrmTrovaServizi() override;

private:
    std::unique_ptr<Ui::TfrmTrovaServizi> ui;
};

extern TfrmTrovaServizi* frmTrovaServizi;

// Where a service goes by caller tag: "servizi", the service card, whole.
const HandOverTable& ServiceHandOver();
// The archive of the year open in the service card (its lblFile, trimmed).
QString ServiceCardArchive();

// Opens the search modally for a caller ("servizi": the service card).
void OpenServiceSearch(QWidget* owner, const QString& tag);
