// The date picker: writes the chosen date into the date edit its caller
// names with a tag in lblMemory.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCalendario;
}

class TfrmCalendario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* parent = nullptr);
    ~TfrmCalendario() override;

    void FormCreate();
    void btnImportaDataClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmCalendario> ui;
};

extern TfrmCalendario* frmCalendario;
