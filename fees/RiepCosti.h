// The fee summary: the services of the chosen year requested in the range
// that match the filters, one line each, the exact total of their tariffs,
// find next and the print. A fresh window per summary.
#pragma once

#include <exception>
#include <memory>

#include "fees/FeeSummary.h"
#include "ui/ListWindow.h"

namespace Ui {
class TfrmRiepCosti;
}

class TfrmRiepCosti : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmRiepCosti(QWidget* parent = nullptr);
    ~TfrmRiepCosti() override;

    // Reads the filter window's fields and builds the summary. False when
    // the archive cannot be read (nothing is shown then); failure() says why.
    bool prepare();
    std::exception_ptr failure() const { return m_failure; }
    const FeeSummary& summary() const { return m_summary; }

    // What the print holds: the title and the memo's lines (the list, then
    // the interval and the total).
    QString printTitle() const;
    QStringList printLines() const;

    void FormShow() override;
    void FormClose() override;
    void btnStampaClick();
    void imgGuidaClick();
    void btnEsciClick();

private:
    std::unique_ptr<Ui::TfrmRiepCosti> ui;
    FeeSummary m_summary;
    std::exception_ptr m_failure;
};

extern TfrmRiepCosti* frmRiepCosti;
