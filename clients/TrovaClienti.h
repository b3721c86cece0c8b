// The client search and picker: finds clients by up to ten filters, lists
// them, and on a double click hands the chosen client to the window whose
// tag is in `lblMemory` (the client card reopens it, the other cards copy a
// few fields).
#pragma once

#include <memory>

#include "ui/SearchWindow.h"

namespace Ui {
class TfrmTrovaClienti;
}

class TfrmTrovaClienti : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaClienti(QWidget* parent = nullptr);
    ~TfrmTrovaClienti() override;

private:
    std::unique_ptr<Ui::TfrmTrovaClienti> ui;
};

extern TfrmTrovaClienti* frmTrovaClienti;

// What each caller tag of the client picker writes, and where.
const HandOverTable& ClientHandOver();

// Opens the search modally for a caller: "clienti" (client card),
// "tariffario", "servizi", "scadenzario" or "riepilogo".
void OpenClientSearch(QWidget* owner, const QString& tag);
