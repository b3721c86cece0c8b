// The fee summary's filter window: the year, the client's tax code, the
// service type and the date range; "Visualizza riepilogo" checks them and
// opens the summary of that year's service archive.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TfrmMenuRiepCosti;
}

class TfrmMenuRiepCosti : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMenuRiepCosti(QWidget* parent = nullptr);
    ~TfrmMenuRiepCosti() override;

    void impClienteClick();
    void btnVisualizzaMouseDown();
    void btnVisualizzaClick();
    void btnEsciClick();
    void txtAnnoChange();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TfrmMenuRiepCosti> ui;
};

extern TfrmMenuRiepCosti* frmMenuRiepCosti;
