// The schedule window: a start panel where the year is chosen, the calendar
// calls up a day's or a month's due dates and the reminder signals the
// imminent ones, and a card panel that edits one appointment of the open
// year's archive at a time.
#pragma once

#include <QDate>
#include <memory>

#include "ui/CardWindow.h"

#include "core/CardProtocol.h"
#include "ui/CardBinding.h"
#include "ui/InfoSheet.h"

namespace Ui {
class TfrmScadenzario;
}

class TfrmScadenzario : public CardWindow {
    Q_OBJECT
public:
    explicit TfrmScadenzario(QWidget* parent = nullptr);
    ~TfrmScadenzario() override;

    // Start panel.
    void btnApriClick();
    void btnGiornoClick();
    void btnMeseClick();
    void btnOKClick();
    void imgGuidaClick();
    void imgEsciClick();

    // Card panel.
    void cmdNuovoClick();
    void cmdSalvaClick();
    void cmdDuplicaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdTrovaClick();
    void cmdStampaClick();
    void cmdEsportaClick();
    void cmdImportaClick();
    void impPersonaClick();
    void btnCodFiscClick();
    void cmdDaConfermareClick();
    void cmdDaEffettuareClick();
    void cmdEffettuateClick();
    void cmdEsciClick();

    // The archive of the open year (the trimmed archive-path label).
    QString archivePath() const;
    // The date selected in the calendar, which the day and month lists use.
    QDate calendarDate() const;
    // The printed sheet, from the controls as they are shown.
    InfoSheet informationSheet() const;


private:
    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void runReminder();
    void newCard();

    std::unique_ptr<Ui::TfrmScadenzario> ui;
    CardBinding m_binding;
    CardProtocol m_protocol;
};

extern TfrmScadenzario* frmScadenzario;

// "Attenzione: non è stato possibile leggere l'archivio delle scadenze..."
extern const QString kReminderUnreadableText;
// "La scheda corrente è stata salvata in archivio."
extern const QString kScheduleSavedText;
