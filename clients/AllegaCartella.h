// The attach window shared by the client, tariff, service and protocol cards:
// three attached files (path and description) edited here and written back
// into the calling card's hidden labels, which the card saves with its record.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "core/StoredPath.h"

namespace Ui {
class TfrmAllegaCartella;
}
class QLineEdit;
class QPushButton;

class TfrmAllegaCartella : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAllegaCartella(QWidget* parent = nullptr);
    ~TfrmAllegaCartella() override;

    void btnSfoglia01Click() { browse(0); }
    void btnSfoglia02Click() { browse(1); }
    void btnSfoglia03Click() { browse(2); }
    void btnApri01Click() { openFile(0); }
    void btnApri02Click() { openFile(1); }
    void btnApri03Click() { openFile(2); }
    void imgCancella01Click() { clearPath(0); }
    void imgCancella02Click() { clearPath(1); }
    void imgCancella03Click() { clearPath(2); }
    void txtFile01Change() { pathChanged(0); }
    void txtFile02Change() { pathChanged(1); }
    void txtFile03Change() { pathChanged(2); }
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Row {
        QLineEdit* file;
        QLineEdit* desc;
        QPushButton* apri;
    };
    void browse(int row);
    void openFile(int row);
    void clearPath(int row);
    void pathChanged(int row);
    // Explains why a path cannot be kept by the card; empty when it can.
    QString pathProblem(int row) const;

    std::unique_ptr<Ui::TfrmAllegaCartella> ui;
    std::array<Row, 3> m_rows;
};

extern TfrmAllegaCartella* frmAllegaCartella;

// The caller tags: "anagrafica", "tariffario", "servizi", "protocollo".
// Opens the attach window for a card, each row pre-filled (trimmed).
void OpenAttachments(QWidget* owner, const QString& tag, const std::array<QString, 3>& paths,
                     const std::array<QString, 3>& descs);
// The same, pre-filled from the card's own lblFile01..03 and lblDesc01..03.
void OpenAttachments(QWidget* card, const QString& tag);
