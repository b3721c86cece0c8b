// The client folder: "Cliente_" + the record number in the program folder,
// created when needed and opened in the desktop's file manager.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCartella;
}

class TfrmCartella : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCartella(QWidget* parent = nullptr);
    ~TfrmCartella() override;

    void btnApriCartellaClick();
    void btnChiudiClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmCartella> ui;
};

extern TfrmCartella* frmCartella;

// The client card's folder picture, for a saved card: `recordNumber` is the
// card's record number label.
void OpenClientFolder(QWidget* owner, const QString& recordNumber);
