// The document sheet: one A4 page with a title bar, sixteen framed rows of
// caption and value and the date and time of printing, printed from a card
// as it is shown. The tariff, service and protocol prints share its template
// (repDocumento) and its print window; each one is a DocumentSheet.
#pragma once

#include <QDialog>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

#include "ui/Report.h"

namespace Ui {
class TfrmStampaScheda;
}

constexpr int DocumentSheetRows = 16;

struct DocumentRow {
    QString caption;  // "Codice ID servizio:"
    QString memo;     // the value memo, named like the card's edit ("txtID")
    // A second field printed on the same line after `joiner`, blanks and all
    // ("  -  N. pagine: " and "txtPagine"); none when empty.
    QString joiner = {};
    QString joinedMemo = {};
};

struct DocumentSheet {
    QString reportName;  // "Scheda Tariffa"
    QString title;       // "SCHEDA TARIFFA SERVIZIO"
    QVector<DocumentRow> rows;  // exactly 16
    // The text of a card's edit as the card shows it now.
    std::function<QString(const QString& memo)> value;
};

// Loads the template, names and fills the rows (each field trimmed and put
// on one line, a joined field after its joiner), sets the footer from the
// clock seam and prepares the page, without printing. Throws ReportError for
// a sheet without 16 rows.
Report PrepareDocumentSheet(const DocumentSheet& sheet);

// The print window: Annulla closes it, Stampa prints through the print
// dialog and closes it, whether the dialog was confirmed or cancelled. A
// print that fails is reported and the window stays open.
class DocumentPrintWindow : public QDialog {
    Q_OBJECT
public:
    ~DocumentPrintWindow() override;

    const DocumentSheet& sheet() const { return m_sheet; }

    void btnAnnullaClick();
    void btnStampaClick();

protected:
    DocumentPrintWindow(QWidget* parent, DocumentSheet sheet);
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmStampaScheda> ui;
    DocumentSheet m_sheet;
};
