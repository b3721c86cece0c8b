// The service card: one service of the chosen year at a time, saved into the
// year's archive whose path the year choice puts in lblFile.
#pragma once

#include <memory>

#include "ui/CardWindow.h"

#include "core/CardProtocol.h"
#include "ui/CardBinding.h"

class FileField;

namespace Ui {
class TfrmServizi;
}

class TfrmServizi : public CardWindow {
    Q_OBJECT
public:
    explicit TfrmServizi(QWidget* parent = nullptr);
    ~TfrmServizi() override;

    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsportaClick();
    void cmdStampaClick();
    void cmdFileClick();
    void cmdNonPagatiClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void impClienteClick();
    void impServizioOrdClick();
    void impServizioScoClick();
    void btnCodFiscClick();
    void btnIvaClick();
    void btnSfogliaClick();
    void btnApriClick();
    void imgCancella01Click();
    void txtCopiaChange();

    // The full path of the year's archive the card works on.
    QString archivePath() const;
    CardProtocol& protocol() { return m_protocol; }


private:
    void FormShow() override;
    void subNuovoRecord();
    void openDatePicker(const QString& tag);

    std::unique_ptr<Ui::TfrmServizi> ui;
    FileField* m_file = nullptr;
    CardBinding m_binding;
    CardProtocol m_protocol;
};

extern TfrmServizi* frmServizi;
