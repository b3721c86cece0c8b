// The client card: one client at a time, saved into "Clienti.dak".
#pragma once

#include <memory>

#include "ui/CardWindow.h"

#include "ui/CardBinding.h"
#include "core/CardProtocol.h"
#include "ui/InfoSheet.h"

namespace Ui {
class TfrmAnagrafica;
}

class TfrmAnagrafica : public CardWindow {
    Q_OBJECT
public:
    explicit TfrmAnagrafica(QWidget* parent = nullptr);
    ~TfrmAnagrafica() override;

    void cmdNuovoClick();
    void cmdSalvaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdTrovaClick();
    void cmdCartellaClick();
    void cmdFileClick();
    void cmdStampaClick();
    void cmdEsportaClick();
    void cmdScadutiClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void btnCodFiscClick();
    void btnIvaClick();
    void btnIbanClick();
    void btnCartaClick();
    void btnEmailClick();

    // The card's record protocol, for the windows that reopen a client in it.
    CardProtocol& protocol() { return m_protocol; }


private:
    void FormShow() override;
    void newCard();
public:
    // The printed information sheet, from the controls as they are shown.
    InfoSheet informationSheet() const;

private:

    std::unique_ptr<Ui::TfrmAnagrafica> ui;
    CardBinding m_binding;
    CardProtocol m_protocol;
};

extern TfrmAnagrafica* frmAnagrafica;
