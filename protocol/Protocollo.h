// The protocol card: one registered document at a time, in the archive of
// the year chosen in the year window.
#pragma once

#include <memory>

#include "ui/CardWindow.h"

#include "core/CardProtocol.h"
#include "ui/CardBinding.h"

class FileField;

namespace Ui {
class TfrmProtocollo;
}

class TfrmProtocollo : public CardWindow {
    Q_OBJECT
public:
    explicit TfrmProtocollo(QWidget* parent = nullptr);
    ~TfrmProtocollo() override;

    void cmdNuovoClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdRiepilogoClick();
    void cmdFileClick();
    void cmdStampaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsportaClick();
    void cmdNumerazioneClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void btnSfogliaClick();
    void btnApriClick();
    void imgCancella01Click();
    void txtCopiaChange();
    void txtDataRegKeyDown();

    CardProtocol& protocol() { return m_protocol; }
    // The year's archive the card works on (the trimmed lblFile).
    QString archivePath() const;


private:
    void FormShow() override;
    void FormClose() override;
    void subNuovoRecord();

    std::unique_ptr<Ui::TfrmProtocollo> ui;
    // The number "Nuovo" put in the card, until the card is emptied again.
    QString m_proposed;
    FileField* m_file = nullptr;
    CardBinding m_binding;
    CardProtocol m_protocol;
};

extern TfrmProtocollo* frmProtocollo;
