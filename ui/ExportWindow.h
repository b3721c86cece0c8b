// The export window model: a preview grid filled from an archive when the
// window is shown, and a spreadsheet file written from the grid (as the user
// may have edited it) after a confirmation. Each export window is its own
// form (grdRecords, cmdEsporta, cmdGuida, cmdEsci, panInfo) and an ExportSpec.
#pragma once

#include <QDialog>
#include <QString>

#include "core/ExportTable.h"

class QTableWidget;
class GridDelegate;

extern const QString kExportConfirmText;
extern const QString kExportDoneText;
extern const QString kExportFailedText;
extern const QString kExportInfoText;  // the description line when the window opens

class ExportWindow : public QDialog {
    Q_OBJECT
public:
    ~ExportWindow() override;

    const ExportSpec& table() const { return m_table; }
    QTableWidget* grid() const { return m_grid; }
    // False after a preview fill that failed: the grid does not show the archive.
    bool gridComplete() const { return m_complete; }
    // The full path of the file the export writes.
    QString exportPath() const;

    virtual void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    explicit ExportWindow(QWidget* parent = nullptr);
    // Called by the window after setupUi: sets the grid up from its ExportSpec and
    // wires the pictures and the description line.
    void install(ExportSpec table, QString helpTitle, QString helpText);

    // Fills the grid from the archive; a failure is reported with the archive
    // message and leaves the grid marked incomplete. Returns false on failure.
    bool fillFromArchive();
    void setGridComplete(bool complete) { m_complete = complete; }
    // Ends any edit in progress so its text counts.
    void commitEdit();
    // The texts of row r, grid columns 1..N.
    QVector<QString> rowCells(int r) const;

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    ExportSpec m_table;
    QString m_helpTitle;
    QString m_helpText;
    QTableWidget* m_grid = nullptr;
    GridDelegate* m_delegate = nullptr;
    bool m_complete = true;
};

