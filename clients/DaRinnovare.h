// The clients whose next instalment falls due within its notice days or is
// overdue, one line each; a double click reopens the client in the card.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmDaRinnovare;
}
class ListWindowModel;

class TfrmDaRinnovare : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDaRinnovare(QWidget* parent = nullptr);
    ~TfrmDaRinnovare() override;

    ListWindowModel* list() const { return m_list; }

    void FormShow();
    void FormClose();
    void lstRecordsDblClick();
    void btnTrovaClick();
    void btnStampaClick();
    void btnChiudiClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmDaRinnovare> ui;
    ListWindowModel* m_list;
};

extern TfrmDaRinnovare* frmDaRinnovare;

// Opens the list modally (the client card's button).
void OpenInstalmentsDue(QWidget* owner);
