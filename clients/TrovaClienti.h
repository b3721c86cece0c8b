// The client search and picker: finds clients by up to ten filters, lists
// them, and on a double click hands the chosen client to the window whose
// tag is in `lblMemory` (the client card reopens it, the other cards copy a
// few fields).
#pragma once

#include <QDialog>
#include <memory>

#include "common/SearchWindow.h"

namespace Ui {
class TfrmTrovaClienti;
}
class SearchWindowModel;

class TfrmTrovaClienti : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaClienti(QWidget* parent = nullptr);
    ~TfrmTrovaClienti() override;

    SearchWindowModel* model() const { return m_model; }

    void FormShow();
    void FormClose();
    void btnCercaClick();
    void lstRecordsDblClick();
    void btnTrovaClick();
    void btnStampaClick();
    void btnAnnullaClick();
    void btnChiudiClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmTrovaClienti> ui;
    SearchWindowModel* m_model;
};

extern TfrmTrovaClienti* frmTrovaClienti;

// What each caller tag of the client picker writes, and where.
const HandOverTable& ClientHandOver();

// Opens the search modally for a caller: "clienti" (client card),
// "tariffario", "servizi", "scadenzario" or "riepilogo".
void OpenClientSearch(QWidget* owner, const QString& tag);
