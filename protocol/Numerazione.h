// The numbering window: where the register's numbering starts and whether
// the year follows the number, kept in "Varlendo.ini".
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmNumerazione;
}

class TfrmNumerazione : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNumerazione(QWidget* parent = nullptr);
    ~TfrmNumerazione() override;

    void FormShow();
    void txtInizioExit();
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool forProtocol() const;

    std::unique_ptr<Ui::TfrmNumerazione> ui;
};

extern TfrmNumerazione* frmNumerazione;

// Opens the window for a caller ("protocollo": the protocol card).
void OpenNumbering(QWidget* owner, const QString& tag);
