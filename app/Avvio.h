// The launcher: the home window from which the work areas are opened.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TfrmAvvio;
}

class TfrmAvvio : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget* parent = nullptr);
    // Defined in the .cpp, where Ui::TfrmAvvio is complete: unique_ptr cannot delete a type that
    // is only declared, as it is here.
    ~TfrmAvvio() override;

    void imgAnagraficaClick();
    void imgTariffarioClick();
    void imgScadenzeClick();
    void imgRegistroClick();
    void imgRiepilogoClick();
    void imgProtocolloClick();
    void imgGuidaClick();
    void imgInfoClick();
    void imgCreditiClick();
    void icoSitoClick();
    void imgEsciClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Does nothing, and leaves the launcher visible, when there is no Shell or it has no window of
    // that class name.
    void openArea(const char* className);
    std::unique_ptr<Ui::TfrmAvvio> ui;
};

extern TfrmAvvio* frmAvvio;
