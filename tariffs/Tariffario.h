// The tariff card: one service of the practice's price list at a time,
// saved into "Tariffario.dak".
#pragma once

#include <memory>

#include "ui/CardWindow.h"

#include "core/CardProtocol.h"
#include "ui/CardBinding.h"

class FileField;

namespace Ui {
class TfrmTariffario;
}

class TfrmTariffario : public CardWindow {
    Q_OBJECT
public:
    explicit TfrmTariffario(QWidget* parent = nullptr);
    ~TfrmTariffario() override;

    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdFileClick();
    void cmdStampaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsportaClick();
    void cmdScontateClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void impPersonaClick();
    void btnCodFiscClick();
    void btnEmailClick();
    void btnSfogliaClick();
    void btnApriClick();
    void imgCancella01Click();
    void txtCopiaChange();

    // The card's record protocol, for the windows that reopen a tariff in it.
    CardProtocol& protocol() { return m_protocol; }


private:
    void FormShow() override;
    void subNuovoRecord();

    std::unique_ptr<Ui::TfrmTariffario> ui;
    FileField* m_file = nullptr;
    CardBinding m_binding;
    CardProtocol m_protocol;
};

extern TfrmTariffario* frmTariffario;
